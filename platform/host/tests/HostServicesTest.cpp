/*
 * Tests host services that the plug-in reaches through the Core and AcroSupport tables: the report
 * a Host makes when it is destroyed, registered error texts, 16.16 fixed-point text conversion,
 * path names and the host memory they come back in, callback bookkeeping, table lookup by atom,
 * configuration, and the extension's file name. Each test builds its own Host, and the call
 * helpers reach it through Host::Current. What a Host still holds, or faulted on, when it ends is
 * compared against what the test declared with ExpectOutstandingAtEnd and ExpectProtocolFaults.
 */
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace standin;
using namespace standin_test;

namespace {

// Only its address is used, as a callback procedure and as a callback that was never created.
void SomeProcedure() {}

// Collects each line of the end report so a case can compare the whole report.
std::vector<std::string> g_endLines;

void NoteEndLine(const std::string& line) {
    g_endLines.push_back(line);
}

TEST(HostServices, AtItsEndTheHostReportsWhatIsOutstandingOrFaultyAndNotExpected) {
    const std::string left = "the stand-in host ended with this outstanding: ";
    const std::string gone = "the stand-in host ended without this expected outstanding: ";
    const std::string fault = "the stand-in host ended with this protocol fault: ";
    const std::string noFault = "the stand-in host ended without this expected protocol fault: ";
    const std::string destroyed = "a callback that is not alive was destroyed";
    const std::string memory = "1 block(s) of host memory not freed";
    const std::string text = "1 text object(s) not destroyed";
    // Every case creates one text object and one 8-byte host block, so both are reported
    // outstanding unless expected. The last three cases show that a leak already noted as a fault
    // by ReportLeaks is judged only as outstanding: its fault needs no expectation, and an
    // expectation given for it is accepted.
    const struct {
        const char* what;
        int faults; // times the host is told to destroy a callback that is not alive
        std::vector<std::string> expectedOutstanding;
        std::vector<std::string> expectedFaults;
        std::vector<std::string> lines;
        bool leaksNoted = false; // the dialog manager's leaks noted as faults as well
    } cases[] = {
        {"nothing expected", 1, {}, {}, {left + memory, left + text, fault + destroyed}},
        {"all expected", 1, {text, memory}, {destroyed}, {}},
        {"expected what is not there",
         0,
         {text, "drawer not ended"},
         {destroyed},
         {left + memory, gone + "drawer not ended", noFault + destroyed}},
        {"a fault made more often than expected",
         3,
         {text, memory},
         {destroyed, destroyed},
         {fault + destroyed}},
        {"leaks noted as faults and still held", 0, {text, memory}, {}, {}, true},
        {"leaks noted as faults and still held, not expected",
         0,
         {memory},
         {},
         {left + text},
         true},
        {"leaks noted as faults and still held, expected as both",
         0,
         {text, memory},
         {text},
         {},
         true},
    };
    // SetEndReport returns the reporter it replaces, which is put back afterwards so later tests
    // report as before.
    const Host::EndReport before = Host::SetEndReport(&NoteEndLine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_endLines.clear();
        {
            // The inner scope ends the Host, and with it the end report, before the lines are
            // compared.
            Host host;
            host.DialogManager().NewText();
            host.Resources().AllocateHostMemory(8);
            for (int i = 0; i < c.faults; ++i) {
                // Destroying a callback that was never created is the protocol fault counted by
                // c.faults. For example, 3 faults against 2 expected gives one fault line.
                Core<kSelASCallbackDestroy>(reinterpret_cast<ASCallback>(&SomeProcedure));
            }
            if (c.leaksNoted) {
                host.DialogManager().ReportLeaks();
            }
            host.ExpectOutstandingAtEnd(c.expectedOutstanding);
            host.ExpectProtocolFaults(c.expectedFaults);
        }
        EXPECT_EQ(g_endLines, c.lines);
    }
    Host::SetEndReport(before);
}

TEST(HostServices, RegisteredErrorsGetCodesOfTheirOwnAndTheirTexts) {
    Host host;
    // Registering the same text twice still yields two distinct codes, and each keeps its severity
    // of 4.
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
        // Filling with 'x' makes a missing terminator or an untouched buffer fail the string
        // comparison.
        std::memset(buffer, 'x', sizeof buffer);
        // The call returns the buffer it was given.
        EXPECT_EQ(AS<kSelASGetErrorString>(row.error, buffer, row.size), buffer);
        EXPECT_STREQ(buffer, row.text) << row.error;
    }
    EXPECT_EQ(RaisedBy([] { AS<kSelASRegisterErrorString>(int8_t{4}, nullptr); }),
              kHostErrorBadArgument);
}

TEST(HostServices, FixedNumbersAsTextAndBack) {
    Host host;
    char buffer[32];
    // In 16.16 fixed point, 0x18000 is 1.5 × 65536, so this is -1.5 written with 3 decimals.
    AS<kSelASFixedToCString>(ASFixed{-0x18000}, buffer, uint32_t{32}, int16_t{3});
    EXPECT_STREQ(buffer, "-1.500");
    // 0x10000 / 3 = 21845 ≈ 0.333. Two decimals would give "0.33", but a 4-byte buffer holds only
    // three characters.
    AS<kSelASFixedToCString>(ASFixed{0x10000 / 3}, buffer, uint32_t{4}, int16_t{2});
    EXPECT_STREQ(buffer, "0.3"); // cut to the buffer
    // 12.25 × 65536 = 802816 = 0xC4000. Surrounding spaces are accepted. Text that is not a number
    // gives 0.
    EXPECT_EQ(AS<kSelASCStringToFixed>(" 12.25 "), 0xC4000);
    EXPECT_EQ(AS<kSelASCStringToFixed>("twelve"), 0);
}

TEST(HostServices, PathsComeFromCStringsAndGoBackAsHostMemory) {
    Host host;
    ASFileSysRec* files = AS<kSelASGetDefaultFileSys>();
    // The "Cstring" atom selects the form in which the path is given as a C string.
    const ASAtom cstring = Core<kSelASAtomFromString>("Cstring");
    ASPathNameRec* path = AS<kSelASFileSysCreatePathName>(
        files, cstring, static_cast<const void*>("/a/b/c.pdf"), static_cast<const void*>(nullptr));
    // The returned text is a host memory block, counted in LiveBlocks until ASfree releases it. A
    // second free of the same pointer raises a bad argument.
    char* text = AS<kSelASFileSysDIPathFromPath>(files, path, static_cast<ASPathNameRec*>(nullptr));
    EXPECT_STREQ(text, "/a/b/c.pdf");
    EXPECT_EQ(host.Resources().LiveBlocks(), 1);
    AS<kSelASfree>(static_cast<void*>(text));
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
    EXPECT_EQ(RaisedBy([&] { AS<kSelASfree>(static_cast<void*>(text)); }), kHostErrorBadArgument);

    // The relative name is resolved against the directory of path: "/a/b/" plus "d.pdf".
    ASPathNameRec* sibling = AS<kSelASFileSysPathFromDIPath>(files, "d.pdf", path);
    EXPECT_EQ(host.Resources().PathText(sibling), "/a/b/d.pdf");

    // Any other path form, such as this atom, is refused by CreatePathName.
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
    // The created callback is the procedure pointer itself, and it is counted live until
    // destroyed.
    ASCallback callback = Core<kSelASCallbackCreateWithExtensionID>(extension, procedure);
    EXPECT_EQ(callback, procedure);
    EXPECT_EQ(host.Resources().LiveCallbacks(), 1);
    Core<kSelASCallbackDestroy>(callback);
    EXPECT_EQ(host.Resources().LiveCallbacks(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
    Core<kSelASCallbackDestroy>(callback);
    const std::vector<std::string> faults{"a callback that is not alive was destroyed"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    // Declaring the fault keeps it out of the end report.
    host.ExpectProtocolFaults(faults);
    EXPECT_EQ(RaisedBy([&] {
                  Core<kSelASCallbackCreateWithExtensionID>(static_cast<ASExtension*>(nullptr),
                                                            procedure);
              }),
              kHostErrorBadArgument);
}

TEST(HostServices, TablesConfigurationAndFileNameByAtom) {
    Host host;
    const ASAtom cos = Core<kSelASAtomFromString>("Cos");
    // Lookup by the "Cos" atom returns the same table as Host::Table at that version. An ungranted
    // version or an unknown atom gives null.
    EXPECT_EQ(Core<kSelASExtensionMgrGetHFT>(cos, uint32_t{0x50000}),
              host.Table(kHostTableCos, 0x50000));
    EXPECT_EQ(Core<kSelASExtensionMgrGetHFT>(cos, uint32_t{0x30000}), nullptr);
    EXPECT_EQ(Core<kSelASExtensionMgrGetHFT>(ASAtom{9999}, uint32_t{0x50000}), nullptr);

    EXPECT_NE(Core<kSelASGetConfiguration>(Core<kSelASAtomFromString>("CanEdit")), nullptr);
    // Setting a configuration value to null makes the lookup answer null.
    host.Resources().SetConfiguration("CanEdit", nullptr);
    EXPECT_EQ(Core<kSelASGetConfiguration>(Core<kSelASAtomFromString>("CanEdit")), nullptr);

    host.Resources().Extension()->fileName = "Geometry.api";
    char name[9];
    // From "Geometry.api" the extension is dropped. The returned 8 is the length without the
    // terminator, which fits the 9-byte buffer exactly.
    EXPECT_EQ(Core<kSelASExtensionGetFileName>(host.Resources().Extension(), name, int32_t{9}), 8);
    EXPECT_STREQ(name, "Geometry");
}

} // namespace
