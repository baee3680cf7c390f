/*
 * Tests the resource layer: resource forks read from companion files, a fork laid out by hand,
 * damaged or truncated forks being refused, search through the chain of open files, sharing and
 * release of loaded handles, handle state bits, open failures and icon suites. The fixture records
 * each reference number it opens in m_open, so TearDown closes them before removing the temporary
 * folder and clearing faults. Tests that open files by other calls add to m_open themselves.
 */
#include "Carbon.h"
#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr ResType kString = 0x53545220; // 'STR '
constexpr ResType kColour = 0x5044434C; // 'PDCL'
constexpr ResType kLargeIcon = kLarge1BitMask;
constexpr ResType kSmallIcon = kSmall1BitMask;

using Bytes = std::vector<uint8_t>;

// The vector starts filled with the length, and the text then overwrites everything after the
// first byte.
Bytes Pascal(const std::string& text) {
    Bytes out(text.size() + 1, static_cast<uint8_t>(text.size()));
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

std::string TextOf(Handle h) {
    // The length byte is read unsigned, so lengths above 127 stay positive.
    return std::string(*h + 1, static_cast<size_t>(static_cast<unsigned char>(**h)));
}

class MacResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/macres_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        for (ResFileRefNum refNum : m_open)
            CloseResFile(refNum);
        std::filesystem::remove_all(m_folder);
        standin::ClearFaults();
    }

    std::string Write(const std::string& name, const std::vector<standin::MacResourceData>& res) {
        std::string path = m_folder + "/" + name;
        // EXPECT records a failed write but still returns the path. Opening that path then fails
        // in the calling test.
        EXPECT_TRUE(standin::MacWriteResourceFile(path, res));
        return path;
    }
    // A file whose resource fork holds these bytes.
    std::string WriteBytes(const std::string& name, const Bytes& bytes) {
        std::string path = m_folder + "/" + name;
        EXPECT_TRUE(standin::MacSetResourceFork(path, bytes));
        return path;
    }
    void WriteHostFile(const std::string& name, const Bytes& bytes) {
        std::ofstream(m_folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    ResFileRefNum Open(const std::string& path) {
        ResFileRefNum refNum = standin::MacOpenResFileAtPath(path, fsRdPerm);
        // Only successful opens are recorded, so TearDown never closes -1.
        if (refNum != -1)
            m_open.push_back(refNum);
        return refNum;
    }
    void Close(ResFileRefNum refNum) {
        CloseResFile(refNum);
        // Removes every copy of refNum. Opening an open file again returns the same number, so it
        // can be recorded twice.
        m_open.erase(std::remove(m_open.begin(), m_open.end(), refNum), m_open.end());
    }

    std::string m_folder;
    std::vector<ResFileRefNum> m_open;
};

// A fork written byte by byte: data right after the header, one 'STR ' 7 named "n".
Bytes HandMadeFork() {
    return {0, 0,  0,   16,  0,   0,   0,   24,  0, 0,  0, 8,  0, 0, 0, 52, // header
            0, 0,  0,   4,   3,   'a', 'b', 'c',                            // data: length, "abc"
            0, 0,  0,   16,  0,   0,   0,   24,  0, 0,  0, 8,  0, 0, 0, 52, // map: header copy
            0, 0,  0,   0,   0,   0,   0,   0,   0, 28, 0, 50, // handle, file, attributes, lists
            0, 0,  'S', 'T', 'R', ' ', 0,   0,   0, 10,        // one type, one resource
            0, 7,  0,   0,   0,   0,   0,   0,   0, 0,  0, 0,  // id 7, name 0, data 0
            1, 'n'};                                           // name list
}

TEST_F(MacResourcesTest, ReadsAForkLaidOutByHand) {
    ASSERT_NE(Open(WriteBytes("hand.rsrc", HandMadeFork())), -1);
    Handle h = Get1Resource(kString, 7);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(TextOf(h), "abc");
    // The data length of 4 covers the length byte and "abc", so the size on disk and the handle
    // size agree.
    EXPECT_EQ(GetResourceSizeOnDisk(h), 4);
    EXPECT_EQ(GetHandleSize(h), 4);
    ResID id = 0;
    ResType type = 0;
    Str255 name;
    GetResInfo(h, &id, &type, name);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(type, kString);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "n");
}

TEST_F(MacResourcesTest, TheResourceForkIsInTheCompanionNotInTheData) {
    const Bytes fork = HandMadeFork();
    WriteHostFile("plain", fork);
    WriteHostFile("typed", {});
    ASSERT_TRUE(standin::MacSetFinderInfo(m_folder + "/typed", 0x4C414E47, 0x4341524F));
    WriteHostFile("odd", {});
    WriteHostFile("._odd", fork);
    WriteBytes("gone", fork);
    // WriteBytes puts the fork in a companion. Removing the data file leaves that companion with
    // no file, and opening gives fnfErr.
    std::remove((m_folder + "/gone").c_str());
    const struct {
        const char* name;
        OSErr error;
    } refused[] = {
        {"plain", eofErr},   // a data file laid out as a fork
        {"typed", eofErr},   // Finder information only
        {"odd", mapReadErr}, // a companion that is no AppleDouble file
        {"gone", fnfErr},    // a companion left without its file
    };
    for (const auto& c : refused) {
        EXPECT_EQ(Open(m_folder + "/" + c.name), -1) << c.name;
        EXPECT_EQ(ResError(), c.error) << c.name;
    }

    // The same bytes as the fork open, and Finder information set later keeps the fork.
    const std::string path = WriteBytes("forked", fork);
    ASSERT_TRUE(standin::MacSetFinderInfo(path, 0x4C414E47, 0x4341524F));
    ASSERT_NE(Open(path), -1);
    EXPECT_EQ(TextOf(Get1Resource(kString, 7)), "abc");
    // Opening at the end makes tellg give the data fork's size.
    std::ifstream data(path, std::ios::binary | std::ios::ate);
    EXPECT_EQ(data.tellg(), 0) << "the data fork stays empty";
}

TEST_F(MacResourcesTest, ANewFileHasNoResourceForkWhateverACompanionLeft) {
    // The fork is written to a companion and the data file removed, so only the stale companion
    // stays behind.
    const std::string path = WriteBytes("new", HandMadeFork());
    std::remove(path.c_str());
    standin::MacSetVolumes({{"Test Disk", m_folder}});
    FSSpec spec{};
    // A Pascal string whose first byte is the length 4 of ":new". The leading colon makes it
    // relative to folder 2.
    const unsigned char name[] = "\x04:new";
    ASSERT_EQ(FSMakeFSSpec(-1, 2, name, &spec), fnfErr);
    ASSERT_EQ(FSpCreate(&spec, 0x4341524F, 0x4C414E47, smSystemScript), noErr);
    // The stale companion's fork is not used for the new file, so there is no resource fork and
    // the open gives eofErr. The Finder information, though, is that of the new file.
    EXPECT_EQ(FSpOpenResFile(&spec, fsRdPerm), -1);
    EXPECT_EQ(ResError(), eofErr);
    FInfo info{};
    EXPECT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, 0x4C414E47u);
    standin::MacResetVolumes();
}

TEST_F(MacResourcesTest, DamagedForksAreRefused) {
    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Damage cases[] = {
        {"data area past the end", 11, 200},
        {"map past the end", 15, 200},
        {"type list offset past the map", 49, 60},
        {"reference list past the map", 61, 200},
        {"resource data past the data area", 69, 9},
        {"resource length past the data area", 19, 5},
        {"name past the map", 65, 10},
    };
    for (const Damage& d : cases) {
        Bytes fork = HandMadeFork();
        // Each case damages a fresh copy, so only one fault is present per file, and every damaged
        // fork must be refused with mapReadErr.
        fork[d.at] = d.value;
        EXPECT_EQ(Open(WriteBytes(std::string(d.what) + ".rsrc", fork)), -1) << d.what;
        EXPECT_EQ(ResError(), mapReadErr) << d.what;
    }
    Bytes cut = HandMadeFork();
    // Every truncation from 0 bytes up to one byte short of the whole fork is refused. Only the -1
    // is checked here, not ResError.
    for (size_t size = 0; size < cut.size(); ++size) {
        const std::string name = "cut" + std::to_string(size) + ".rsrc";
        EXPECT_EQ(Open(WriteBytes(name, Bytes(cut.begin(), cut.begin() + size))), -1)
            << "cut to " << size << " bytes";
    }
}

TEST_F(MacResourcesTest, ChainSearchFollowsTheCurrentFile) {
    const std::string lower =
        Write("lower.rsrc", {{kString, 1, Pascal("lower one")}, {kString, 2, Pascal("lower two")}});
    const std::string upper = Write("upper.rsrc", {{kString, 1, Pascal("upper one")}});
    const ResFileRefNum lowerRef = Open(lower);
    const ResFileRefNum upperRef = Open(upper);
    ASSERT_NE(lowerRef, -1);
    ASSERT_NE(upperRef, -1);
    EXPECT_EQ(CurResFile(), upperRef) << "the file opened last is current";

    // GetResource searches from the current file down the chain, while Get1Resource looks only in
    // the current file.
    EXPECT_EQ(TextOf(GetResource(kString, 1)), "upper one");
    EXPECT_EQ(TextOf(GetResource(kString, 2)), "lower two") << "searched down the chain";
    EXPECT_EQ(Get1Resource(kString, 2), nullptr) << "the current file only";
    EXPECT_EQ(ResError(), resNotFound);

    UseResFile(lowerRef);
    EXPECT_EQ(TextOf(Get1Resource(kString, 1)), "lower one");
    EXPECT_EQ(GetResource(kString, 3), nullptr);
    EXPECT_EQ(ResError(), resNotFound);

    // An unknown reference number sets resFNotFound and leaves the current file as it was.
    UseResFile(lowerRef + 1000);
    EXPECT_EQ(ResError(), resFNotFound);
    EXPECT_EQ(CurResFile(), lowerRef) << "an unknown file leaves the current one";

    // lowerRef is now recorded twice, and the removal in Close takes both.
    EXPECT_EQ(Open(lower), lowerRef) << "opening an open file gives its number again";
    // Closing upper, which is not current, leaves lower current.
    Close(upperRef);
    EXPECT_EQ(CurResFile(), lowerRef);
}

TEST_F(MacResourcesTest, AHandleIsSharedUntilReleased) {
    ASSERT_NE(Open(Write("a.rsrc", {{kColour, 1001, {0, 1, 0, 0, 0, 255, 0, 0, 0, 0}}})), -1);
    Handle first = Get1Resource(kColour, 1001);
    ASSERT_NE(first, nullptr);
    // While loaded, the same resource gives back the same handle.
    EXPECT_EQ(Get1Resource(kColour, 1001), first);
    EXPECT_EQ(HomeResFile(first), CurResFile());
    (*first)[1] = 7; // a change lives in the loaded copy only
    // Releasing drops the loaded copy along with its change. The next Get1Resource reads the file
    // again, so byte 1 is 1 once more; first is not used after this.
    ReleaseResource(first);
    EXPECT_EQ(ResError(), noErr);
    Handle again = Get1Resource(kColour, 1001);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ((*again)[1], 1);

    // A handle not loaded from a resource gives resNotFound on release and -1 as its size on disk.
    Handle plain = NewHandle(4);
    ReleaseResource(plain);
    EXPECT_EQ(ResError(), resNotFound) << "not a resource";
    EXPECT_EQ(GetResourceSizeOnDisk(plain), -1);
    DisposeHandle(plain);
}

TEST_F(MacResourcesTest, HandleStateKeepsLockAndResourceBits) {
    ASSERT_NE(Open(Write("a.rsrc", {{kString, 1, Pascal("x")}})), -1);
    Handle resource = Get1Resource(kString, 1);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(HGetState(resource), kHandleIsResourceBit);
    HLock(resource);
    EXPECT_EQ(HGetState(resource), kHandleIsResourceBit | kHandleLockedBit);
    // Setting just the resource bit clears the lock that HLock set.
    HSetState(resource, kHandleIsResourceBit);
    EXPECT_EQ(HGetState(resource), kHandleIsResourceBit);
    Handle plain = NewHandle(1);
    HLock(plain);
    EXPECT_EQ(HGetState(plain), kHandleLockedBit);
    HUnlock(plain);
    EXPECT_EQ(HGetState(plain), 0);
    DisposeHandle(plain);
}

TEST_F(MacResourcesTest, OpenFailures) {
    EXPECT_EQ(Open(m_folder + "/missing.rsrc"), -1);
    EXPECT_EQ(ResError(), fnfErr);
    const std::string path = Write("a.rsrc", {{kString, 1, Pascal("x")}});
    // Read/write access through this call is refused with permErr. The call goes direct, not
    // through Open, so nothing is recorded.
    EXPECT_EQ(standin::MacOpenResFileAtPath(path, fsRdWrPerm), -1);
    EXPECT_EQ(ResError(), permErr);
    // Only the next open fails, with -35, and the open after it succeeds.
    standin::FailNextCall("MacOpenResFileAtPath", -35);
    EXPECT_EQ(Open(path), -1);
    EXPECT_EQ(ResError(), -35);
    EXPECT_NE(Open(path), -1);
    standin::FailNextCall("Get1Resource", memFullErr);
    EXPECT_EQ(Get1Resource(kString, 1), nullptr);
    EXPECT_EQ(ResError(), memFullErr);
}

TEST_F(MacResourcesTest, OpensTheFileAnFSSpecNames) {
    const std::string path = Write("spec.rsrc", {{kString, 1, Pascal("by spec")}});
    standin::MacSetVolumes({{"Test Disk", m_folder}});
    FSSpec spec{};
    // A Pascal string whose first byte is the length 10 of ":spec.rsrc", relative to folder 2.
    const unsigned char name[] = "\x0A:spec.rsrc";
    ASSERT_EQ(FSMakeFSSpec(-1, 2, name, &spec), noErr);
    const ResFileRefNum refNum = FSpOpenResFile(&spec, fsRdPerm);
    // The volumes are reset right after the open. The open file stays usable, and its number is
    // recorded by hand so TearDown closes it.
    standin::MacResetVolumes();
    ASSERT_NE(refNum, -1);
    m_open.push_back(refNum);
    EXPECT_EQ(TextOf(Get1Resource(kString, 1)), "by spec");
    // Opening by host path finds the same file that the spec opened, so the same number comes
    // back.
    EXPECT_EQ(Open(path), refNum) << "the same file";
}

TEST_F(MacResourcesTest, AnOpenResourceFileIsKnownByItsReferenceNumber) {
    const std::string path = Write("known.rsrc", {{kString, 1, Pascal("x")}});
    standin::MacSetVolumes({{"Test Disk", m_folder}});
    const ResFileRefNum refNum = Open(path);
    ASSERT_NE(refNum, -1);
    Str255 name{};
    FCBPBRec block{};
    block.ioRefNum = refNum;
    block.ioNamePtr = name;
    // Gives the file's volume, its parent folder ID and its name. A spec made from these with an
    // empty name names the folder that holds the file.
    EXPECT_EQ(PBGetFCBInfoSync(&block), noErr);
    EXPECT_EQ(block.ioFCBVRefNum, -1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "known.rsrc");
    FSSpec folder{};
    const unsigned char noName[1] = {0};
    ASSERT_EQ(FSMakeFSSpec(block.ioFCBVRefNum, block.ioFCBParID, noName, &folder), noErr);
    EXPECT_EQ(standin::MacHostPathOf(folder), m_folder);
    Close(refNum);
    standin::MacResetVolumes();
    // After the close the same reference number is refused with rfNumErr.
    EXPECT_EQ(PBGetFCBInfoSync(&block), rfNumErr);
}

TEST_F(MacResourcesTest, ClosingAFileFreesItsResources) {
    const ResFileRefNum refNum = Open(Write("a.rsrc", {{kString, 1, Pascal("x")}}));
    ASSERT_NE(Get1Resource(kString, 1), nullptr);
    Close(refNum);
    // Closing the only open file leaves no current file (0), and its resources are no longer
    // found.
    EXPECT_EQ(CurResFile(), 0);
    EXPECT_EQ(GetResource(kString, 1), nullptr);
    // The second close is refused with resFNotFound. Close already took refNum out of m_open, so
    // TearDown does not close it again.
    CloseResFile(refNum);
    EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(MacResourcesTest, IconSuitesGatherTheFamilyOfAnId) {
    ASSERT_NE(Open(Write("a.rsrc", {{kLargeIcon, 2005, Bytes(256, 1)},
                                    {kSmallIcon, 2005, Bytes(64, 2)},
                                    {kSmallIcon, 2006, Bytes(64, 3)}})),
              -1);
    IconSuiteRef suite = nullptr;
    // The suite gathers the icon types that share ID 2005, large first and then small. The small
    // icon with ID 2006 is left out.
    ASSERT_EQ(GetIconSuite(&suite, 2005, kSelectorAllAvailableData), noErr);
    EXPECT_EQ(standin::MacIconSuiteTypes(suite), (std::vector<ResType>{kLargeIcon, kSmallIcon}));
    Handle small = nullptr;
    ASSERT_EQ(GetIconFromSuite(&small, suite, kSmallIcon), noErr);
    EXPECT_EQ(GetHandleSize(small), 64);
    EXPECT_EQ(DisposeIconSuite(suite, true), noErr);

    // No icons with ID 2007 exist, so the call gives resNotFound. It also writes nullptr over the
    // disposed suite's old value.
    EXPECT_EQ(GetIconSuite(&suite, 2007, kSelectorAllAvailableData), resNotFound);
    EXPECT_EQ(suite, nullptr);
}

} // namespace
