#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace standin;
using namespace standin_test;

namespace {

void SomeProcedure() {}

std::vector<std::string> g_endLines;

void NoteEndLine(const std::string& line) {
    g_endLines.push_back(line);
}

TEST(HostServices, AtItsEndTheHostReportsWhatIsOutstandingAndNotExpected) {
    const std::string left = "the stand-in host ended with this outstanding: ";
    const std::string gone = "the stand-in host ended without this expected outstanding: ";
    const struct {
        const char* what;
        std::vector<std::string> expected;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing expected",
         {},
         {left + "1 block(s) of host memory not freed", left + "1 text object(s) not destroyed"}},
        {"all expected",
         {"1 text object(s) not destroyed", "1 block(s) of host memory not freed"},
         {}},
        {"expected what is not there",
         {"1 text object(s) not destroyed", "drawer not ended"},
         {left + "1 block(s) of host memory not freed", gone + "drawer not ended"}},
    };
    const Host::EndReport before = Host::SetEndReport(&NoteEndLine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_endLines.clear();
        {
            Host host;
            host.DialogManager().NewText();
            host.Resources().AllocateHostMemory(8);
            host.ExpectOutstandingAtEnd(c.expected);
        }
        EXPECT_EQ(g_endLines, c.lines);
    }
    Host::SetEndReport(before);
}

TEST(HostServices, RegisteredErrorsGetCodesOfTheirOwnAndTheirTexts) {
    Host host;
    const int32_t first = AS<kSelASRegisterErrorString>(int8_t{4}, "Out of Memory");
    const int32_t second = AS<kSelASRegisterErrorString>(int8_t{4}, "Out of Memory");
    EXPECT_NE(first, second);
    EXPECT_EQ(host.Resources().ErrorSeverity(second), 4);

    const struct {
        int32_t error;
        int32_t size;
        const char* text;
    } rows[] = {
        {first, 64, "Out of Memory"},
        {second, 4, "Out"}, // cut to the buffer
        {kHostErrorWrongType, 64, "The object is of the wrong type."},
        {12345, 64, "Unknown error"},
    };
    for (const auto& row : rows) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(AS<kSelASGetErrorString>(row.error, buffer, row.size), buffer);
        EXPECT_STREQ(buffer, row.text) << row.error;
    }
    EXPECT_EQ(RaisedBy([] { AS<kSelASRegisterErrorString>(int8_t{4}, nullptr); }),
              kHostErrorBadArgument);
}

TEST(HostServices, FixedNumbersAsTextAndBack) {
    Host host;
    char buffer[32];
    AS<kSelASFixedToCString>(ASFixed{-0x18000}, buffer, uint32_t{32}, int16_t{3});
    EXPECT_STREQ(buffer, "-1.500");
    AS<kSelASFixedToCString>(ASFixed{0x10000 / 3}, buffer, uint32_t{4}, int16_t{2});
    EXPECT_STREQ(buffer, "0.3"); // cut to the buffer
    EXPECT_EQ(AS<kSelASCStringToFixed>(" 12.25 "), 0xC4000);
    EXPECT_EQ(AS<kSelASCStringToFixed>("twelve"), 0);
}

TEST(HostServices, PathsComeFromCStringsAndGoBackAsHostMemory) {
    Host host;
    ASFileSysRec* files = AS<kSelASGetDefaultFileSys>();
    const ASAtom cstring = Core<kSelASAtomFromString>("Cstring");
    ASPathNameRec* path = AS<kSelASFileSysCreatePathName>(
        files, cstring, static_cast<const void*>("/a/b/c.pdf"), static_cast<const void*>(nullptr));
    char* text = AS<kSelASFileSysDIPathFromPath>(files, path, static_cast<ASPathNameRec*>(nullptr));
    EXPECT_STREQ(text, "/a/b/c.pdf");
    EXPECT_EQ(host.Resources().LiveBlocks(), 1);
    AS<kSelASfree>(static_cast<void*>(text));
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
    EXPECT_EQ(RaisedBy([&] { AS<kSelASfree>(static_cast<void*>(text)); }), kHostErrorBadArgument);

    ASPathNameRec* sibling = AS<kSelASFileSysPathFromDIPath>(files, "d.pdf", path);
    EXPECT_EQ(host.Resources().PathText(sibling), "/a/b/d.pdf");

    const ASAtom other = Core<kSelASAtomFromString>("DIPath");
    EXPECT_EQ(RaisedBy([&] {
                  AS<kSelASFileSysCreatePathName>(files, other, static_cast<const void*>("x"),
                                                  static_cast<const void*>(nullptr));
              }),
              kHostErrorBadArgument);
}

TEST(HostServices, CallbacksAreCountedAndAnUnknownOneDestroyedIsAProtocolFault) {
    Host host;
    ASExtension* extension = host.Resources().Extension();
    void* procedure = reinterpret_cast<void*>(&SomeProcedure);
    ASCallback callback = Core<kSelASCallbackCreateWithExtensionID>(extension, procedure);
    EXPECT_EQ(callback, procedure);
    EXPECT_EQ(host.Resources().LiveCallbacks(), 1);
    Core<kSelASCallbackDestroy>(callback);
    EXPECT_EQ(host.Resources().LiveCallbacks(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
    Core<kSelASCallbackDestroy>(callback);
    EXPECT_EQ(host.ProtocolFaults(),
              std::vector<std::string>{"a callback that is not alive was destroyed"});
    EXPECT_EQ(RaisedBy([&] {
                  Core<kSelASCallbackCreateWithExtensionID>(static_cast<ASExtension*>(nullptr),
                                                            procedure);
              }),
              kHostErrorBadArgument);
}

TEST(HostServices, TablesConfigurationAndFileNameByAtom) {
    Host host;
    const ASAtom cos = Core<kSelASAtomFromString>("Cos");
    EXPECT_EQ(Core<kSelASExtensionMgrGetHFT>(cos, uint32_t{0x50000}),
              host.Table(kHostTableCos, 0x50000));
    EXPECT_EQ(Core<kSelASExtensionMgrGetHFT>(cos, uint32_t{0x30000}), nullptr);
    EXPECT_EQ(Core<kSelASExtensionMgrGetHFT>(ASAtom{9999}, uint32_t{0x50000}), nullptr);

    EXPECT_NE(Core<kSelASGetConfiguration>(Core<kSelASAtomFromString>("CanEdit")), nullptr);
    host.Resources().SetConfiguration("CanEdit", nullptr);
    EXPECT_EQ(Core<kSelASGetConfiguration>(Core<kSelASAtomFromString>("CanEdit")), nullptr);

    host.Resources().Extension()->fileName = "Geometry.api";
    char name[9];
    EXPECT_EQ(Core<kSelASExtensionGetFileName>(host.Resources().Extension(), name, int32_t{9}), 8);
    EXPECT_STREQ(name, "Geometry");
}

} // namespace
