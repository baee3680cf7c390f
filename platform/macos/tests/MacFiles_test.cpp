/*
 * Tests the file layer, which maps named volumes to host folders. It covers specs from full and
 * partial paths, Mac Roman to UTF-8 names, catalog look-ups, fork access and 64-bit positions, and
 * case-insensitive names. It also covers companion files holding Finder information, bulk
 * iteration, the temporary folder, aliases, the manual tick clock and injected failures. The
 * fixture makes a temporary host folder, registers it as volume "Disk" and its subfolder "other"
 * as volume "Other". TearDown resets faults, the batch limit, the tick mode and the volumes before
 * removing the folder, so one test's settings do not reach the next.
 */
#include "Carbon.h"
#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Returns a full 256-byte buffer, the length byte followed by the text and zeros, so its data can
// be passed where a Str255 is expected.
std::vector<unsigned char> Str255Of(const std::string& text) {
    std::vector<unsigned char> pascal(256, 0);
    pascal[0] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), pascal.begin() + 1);
    return pascal;
}

std::string NameOf(const FSSpec& spec) {
    return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

class MacFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs a writable, null-terminated buffer, so the path is copied into a vector
        // with a terminator added.
        std::string pattern = (std::filesystem::temp_directory_path() / "macfiles-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        root = mkdtemp(name.data());
        standin::MacSetVolumes({{"Disk", root.string()}, {"Other", (root / "other").string()}});
        std::filesystem::create_directories(root / "other");
    }
    void TearDown() override {
        standin::ClearFaults();
        standin::MacSetBulkBatchLimit(0);
        standin::MacSetManualTicks(false);
        standin::MacResetVolumes();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Creates any missing parent folders, then writes contents. With no contents the file is
    // empty.
    void Make(const std::string& relative, const std::string& contents = "") {
        std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }

    std::filesystem::path root;
};

TEST_F(MacFilesTest, MakeFSSpecWalksFullAndPartialPaths) {
    Make("Docs/Sub/file");
    FSSpec docs;
    ASSERT_EQ(noErr, FSMakeFSSpec(0, 0, Str255Of("Disk:Docs").data(), &docs));
    // Each case gives a volume, a folder ID, a path, the expected result, the expected leaf name,
    // and the host path relative to root, where empty means root itself. Names match in any case
    // but come back in the host's spelling ("FILE" gives "file"). A trailing colon or a bare
    // "Disk:" names that folder or the volume's root. A missing leaf gives fnfErr with a usable
    // spec, but a missing middle folder gives dirNFErr. Volume -1 is "Disk" and -2 is "Other",
    // folder 2 is a volume's root, "::" steps up one folder, and ".." is refused as a name.
    const struct {
        SInt16 volume;
        SInt32 folder;
        std::string path;
        OSErr result;
        std::string name;
        std::string host;
    } cases[] = {
        {0, 0, "Disk:Docs:Sub:file", noErr, "file", "Docs/Sub/file"},
        {0, 0, "disk:DOCS:sub:FILE", noErr, "file", "Docs/Sub/file"},
        {0, 0, "Disk:Docs:Sub:", noErr, "Sub", "Docs/Sub"},
        {0, 0, "Disk:", noErr, "Disk", ""},
        {0, 0, "Disk:Docs:missing", fnfErr, "missing", "Docs/missing"},
        {0, 0, "Disk:none:file", dirNFErr, "", ""},
        {0, 0, "Nowhere:file", nsvErr, "", ""},
        {-1, docs.parID, ":Docs:Sub:file", noErr, "file", "Docs/Sub/file"},
        {-1, docs.parID, "Docs", noErr, "Docs", "Docs"},
        {-2, 2, "x", fnfErr, "x", "other/x"},
        {0, 0, "Disk:Docs:Sub::Sub:file", noErr, "file", "Docs/Sub/file"},
        {0, 0, "Disk:Docs:..", bdNamErr, "", ""},
    };
    for (const auto& c : cases) {
        FSSpec spec = {};
        EXPECT_EQ(c.result, FSMakeFSSpec(c.volume, c.folder, Str255Of(c.path).data(), &spec))
            << c.path;
        // Only noErr and fnfErr fill the spec with a name and place, so the other results check
        // just the error code.
        if (c.result == noErr || c.result == fnfErr) {
            EXPECT_EQ(c.name, NameOf(spec)) << c.path;
            // An empty host part stands for root itself, compared without a trailing slash.
            std::string expected = c.host.empty() ? root.string() : (root / c.host).string();
            EXPECT_EQ(expected, standin::MacHostPathOf(spec)) << c.path;
        }
    }
}

TEST_F(MacFilesTest, NamesAreMacRomanOnTheMacAndUtf8OnTheHost) {
    // python3 gives the UTF-8 form of every Mac Roman byte 0x80 to 0xFF, in byte order, as the
    // reference the host names must match.
    const char* command = "/usr/bin/python3 -c \"import sys; sys.stdout.buffer.write("
                          "bytes(range(0x80, 0x100)).decode('mac_roman').encode('utf-8'))\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    std::string utf8;
    char chunk[1024];
    // Reads until end of file. A null pipe stops the loop at once, and the ASSERT after it then
    // fails.
    for (size_t count; pipe && (count = fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) {
        utf8.append(chunk, count);
    }
    ASSERT_FALSE(utf8.empty());
    // Names are "n" plus 32 high bytes at a time, giving four names that start at 0x80, 0xA0, 0xC0
    // and 0xE0.
    for (int high = 0x80; high < 0x100; high += 32) {
        std::string macName = "n";
        for (int byte = high; byte < high + 32; ++byte) {
            macName += static_cast<char>(byte);
        }
        FSSpec spec;
        // The file does not exist yet, so fnfErr is expected, but the spec still names it in the
        // root of "Disk" for FSpCreate.
        ASSERT_EQ(fnfErr, FSMakeFSSpec(-1, 2, Str255Of(macName).data(), &spec));
        ASSERT_EQ(noErr, FSpCreate(&spec, 0, 0, smSystemScript));
        std::string host = standin::MacHostPathOf(spec);
        std::string leaf = host.substr(host.rfind('/') + 1);
        size_t begin = 0;
        // Each Mac Roman byte above 0x7F becomes two UTF-8 bytes if the lead byte is below 0xE0
        // and three otherwise. Walking the sequences of the bytes before this group finds where
        // the group starts: for 0xA0, 32 sequences are skipped.
        for (int byte = 0x80; byte < high; ++byte) {
            unsigned char lead = utf8[begin];
            begin += lead < 0xE0 ? 2 : 3;
        }
        size_t end = begin;
        for (int byte = high; byte < high + 32; ++byte) {
            unsigned char lead = utf8[end];
            end += lead < 0xE0 ? 2 : 3;
        }
        EXPECT_EQ("n" + utf8.substr(begin, end - begin), leaf) << high;
    }
    // '/' is allowed in a Mac name but separates host folders, so "a/b" is stored on the host as
    // "a:b". The spec call's result is not checked here.
    FSSpec slash;
    FSMakeFSSpec(-1, 2, Str255Of("a/b").data(), &slash);
    EXPECT_EQ((root / "a:b").string(), standin::MacHostPathOf(slash));
}

TEST_F(MacFilesTest, CatalogLookUpsByNameByIndexAndOfTheFolderItself) {
    Make("Docs/a");
    Make("Docs/b");
    FSSpec docs;
    ASSERT_EQ(noErr, FSMakeFSSpec(-1, 2, Str255Of("Docs").data(), &docs));
    Str255 name;
    // ioFDirIndex is 0 after the reset, so the look-up is by name in folder 2. Docs is a folder,
    // so its own ID comes back in ioDrDirID with parent 2.
    CInfoPBRec info = {};
    std::vector<unsigned char> docsName = Str255Of("Docs");
    info.hFileInfo.ioNamePtr = docsName.data();
    info.hFileInfo.ioVRefNum = -1;
    info.hFileInfo.ioDirID = 2;
    ASSERT_EQ(noErr, PBGetCatInfoSync(&info));
    EXPECT_TRUE(info.hFileInfo.ioFlAttrib & kioFlAttribDirMask);
    SInt32 docsID = info.dirInfo.ioDrDirID;
    EXPECT_EQ(2, info.dirInfo.ioDrParID);

    info = {};
    info.dirInfo.ioNamePtr = name;
    info.dirInfo.ioVRefNum = -1;
    // A positive index picks an entry of folder docsID. Index 2 is "b", a file, with Docs as its
    // parent.
    info.dirInfo.ioFDirIndex = 2;
    info.dirInfo.ioDrDirID = docsID;
    ASSERT_EQ(noErr, PBGetCatInfoSync(&info));
    EXPECT_EQ("b", std::string(reinterpret_cast<char*>(name + 1), name[0]));
    EXPECT_FALSE(info.hFileInfo.ioFlAttrib & kioFlAttribDirMask);
    EXPECT_EQ(docsID, info.hFileInfo.ioFlParID);

    info = {};
    info.dirInfo.ioNamePtr = name;
    // A negative index describes folder ioDrDirID itself and writes its name. For folder 2 that is
    // the volume root "Disk", whose parent is 1, and an unknown ID gives dirNFErr.
    info.dirInfo.ioFDirIndex = -1;
    info.dirInfo.ioVRefNum = -1;
    info.dirInfo.ioDrDirID = docsID;
    ASSERT_EQ(noErr, PBGetCatInfoSync(&info));
    EXPECT_EQ("Docs", std::string(reinterpret_cast<char*>(name + 1), name[0]));
    info.dirInfo.ioDrDirID = 2;
    ASSERT_EQ(noErr, PBGetCatInfoSync(&info));
    EXPECT_EQ("Disk", std::string(reinterpret_cast<char*>(name + 1), name[0]));
    EXPECT_EQ(1, info.dirInfo.ioDrParID);
    info.dirInfo.ioDrDirID = 9999;
    EXPECT_EQ(dirNFErr, PBGetCatInfoSync(&info));
}

TEST_F(MacFilesTest, ForksHonourPermissionsAndSixtyFourBitPositions) {
    Make("f", "0123456789");
    FSSpec spec;
    FSMakeFSSpec(-1, 2, Str255Of("f").data(), &spec);
    SInt16 reader = 0;
    SInt16 writer = 0;
    SInt16 secondWriter = 0;
    ASSERT_EQ(noErr, FSpOpenDF(&spec, fsRdPerm, &reader));
    ASSERT_EQ(noErr, FSpOpenDF(&spec, fsRdWrPerm, &writer));
    // A second read/write opener is refused with opWrErr, and deleting a file with open forks
    // gives fBsyErr.
    EXPECT_EQ(opWrErr, FSpOpenDF(&spec, fsRdWrPerm, &secondWriter));
    EXPECT_EQ(fBsyErr, FSpDelete(&spec));

    ByteCount count = 0;
    EXPECT_EQ(wrPermErr, FSWriteFork(reader, fsFromStart, 0, 1, "x", &count));
    // far is 2^33 + 3 = 8589934595, beyond any 32-bit position. The file is 10 bytes, so writing
    // there gets eofErr with nothing written. After FSSetForkSize grows the file to far, the same
    // write lands at the end and the size becomes far + 2.
    const SInt64 far = (SInt64(1) << 33) + 3;
    EXPECT_EQ(eofErr, FSWriteFork(writer, fsFromStart, far, 2, "ab", &count));
    EXPECT_EQ(0u, count);
    SInt64 size = 0;
    EXPECT_EQ(noErr, FSGetForkSize(reader, &size));
    EXPECT_EQ(10, size);
    EXPECT_EQ(noErr, FSSetForkSize(writer, fsFromStart, far));
    EXPECT_EQ(noErr, FSWriteFork(writer, fsFromStart, far, 2, "ab", &count));
    EXPECT_EQ(noErr, FSGetForkSize(reader, &size));
    EXPECT_EQ(far + 2, size);
    char bytes[8] = {};
    // Asking for 8 bytes at far finds only the 2 just written, so the call returns eofErr with
    // count 2.
    EXPECT_EQ(eofErr, FSReadFork(reader, fsFromStart, far, sizeof bytes, bytes, &count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(posErr, FSReadFork(reader, fsFromStart, -1, 1, bytes, &count));
    // Bytes 8 and 9 of "0123456789" read as "89", so growing the file kept the old data in place.
    EXPECT_EQ(noErr, FSReadFork(reader, fsFromStart, 8, 2, bytes, &count));
    EXPECT_EQ("89", std::string(bytes, 2));
    // The reader may not change the size, but the writer cuts the file to 4 bytes, as the host
    // file size later shows.
    EXPECT_EQ(wrPermErr, FSSetForkSize(reader, fsFromStart, 1));
    EXPECT_EQ(noErr, FSSetForkSize(writer, fsFromStart, 4));
    EXPECT_EQ(noErr, FSClose(writer));
    EXPECT_EQ(noErr, FSClose(reader));
    // A reference number that is already closed gives rfNumErr.
    EXPECT_EQ(rfNumErr, FSClose(reader));
    EXPECT_EQ(4, static_cast<SInt64>(std::filesystem::file_size(root / "f")));

    SInt16 shared = 0;
    SInt16 alsoShared = 0;
    // Shared read/write permission lets two openers hold the fork at once. Once both are closed
    // the delete succeeds, and a second delete gives fnfErr.
    EXPECT_EQ(noErr, FSpOpenDF(&spec, fsRdWrShPerm, &shared));
    EXPECT_EQ(noErr, FSpOpenDF(&spec, fsRdWrShPerm, &alsoShared));
    FSClose(shared);
    FSClose(alsoShared);
    EXPECT_EQ(noErr, FSpDelete(&spec));
    EXPECT_EQ(fnfErr, FSpDelete(&spec));
}

TEST_F(MacFilesTest, ForkCallsRefuseUnknownReferencesAndTheWrongAccess) {
    Make("f", "0123");
    FSSpec spec;
    FSMakeFSSpec(-1, 2, Str255Of("f").data(), &spec);
    SInt16 writeOnly = 0;
    ASSERT_EQ(noErr, FSpOpenDF(&spec, fsWrPerm, &writeOnly));
    // Only one fork is open in this test, so writeOnly + 100 names no open fork.
    const SInt16 unknown = static_cast<SInt16>(writeOnly + 100);
    char bytes[4] = {};
    const struct {
        const char* call;
        SInt16 refNum;
        bool write;
        OSErr expected;
    } cases[] = {
        {"read, write-only fork", writeOnly, false, afpAccessDenied},
        {"read, unknown fork", unknown, false, rfNumErr},
        {"write, unknown fork", unknown, true, rfNumErr},
    };
    for (const auto& c : cases) {
        // count starts at 99, so each case proves a failing call sets it to 0.
        ByteCount count = 99;
        OSErr result = c.write ? FSWriteFork(c.refNum, fsFromStart, 0, 1, "x", &count)
                               : FSReadFork(c.refNum, fsFromStart, 0, 1, bytes, &count);
        EXPECT_EQ(c.expected, result) << c.call;
        EXPECT_EQ(0u, count) << c.call;
    }
    EXPECT_EQ(rfNumErr, FSSetForkSize(unknown, fsFromStart, 0));
    // Write-only access is enough to set the size, which cuts "0123" to 2 bytes.
    EXPECT_EQ(noErr, FSSetForkSize(writeOnly, fsFromStart, 2));
    FSClose(writeOnly);
    EXPECT_EQ(2, static_cast<SInt64>(std::filesystem::file_size(root / "f")));
}

TEST_F(MacFilesTest, CreateIsExclusiveAndEachFolderCreationReturnsANewID) {
    FSSpec spec;
    FSMakeFSSpec(-1, 2, Str255Of("new").data(), &spec);
    EXPECT_EQ(noErr, FSpCreate(&spec, 0, 0, smSystemScript));
    EXPECT_EQ(dupFNErr, FSpCreate(&spec, 0, 0, smSystemScript));
    FSSpec folder;
    FSMakeFSSpec(-1, 2, Str255Of("Folder").data(), &folder);
    SInt32 id = 0;
    EXPECT_EQ(noErr, FSpDirCreate(&folder, smSystemScript, &id));
    FSSpec inside;
    // The spec names a file inside the new folder, with parID equal to the ID FSpDirCreate
    // returned.
    EXPECT_EQ(fnfErr, FSMakeFSSpec(-1, id, Str255Of("x").data(), &inside));
    EXPECT_EQ(id, inside.parID);
    // Made again, the folder is another one: specs of the old one fail.
    ASSERT_EQ(noErr, FSpDelete(&folder));
    SInt32 again = 0;
    ASSERT_EQ(noErr, FSpDirCreate(&folder, smSystemScript, &again));
    EXPECT_NE(id, again);
    // The old spec's parID no longer names a folder, so creating through it fails. The file does
    // not appear in the new folder of the same name.
    EXPECT_EQ(dirNFErr, FSpCreate(&inside, 0, 0, smSystemScript));
    EXPECT_FALSE(std::filesystem::exists(root / "Folder" / "x"));
    // The fields are volume, parent ID and name. Folder 4242 is never made, so the create fails
    // with dirNFErr.
    FSSpec nowhere = {-1, 4242, {}};
    nowhere.name[0] = 1;
    nowhere.name[1] = 'x';
    EXPECT_EQ(dirNFErr, FSpCreate(&nowhere, 0, 0, smSystemScript));
}

TEST_F(MacFilesTest, ANameTakenInAnyCaseIsTheSameFile) {
    Make("Folder/README", "text");
    Make("Folder/\xC3\xA9mile", "text");
    // A "._" companion left with no "other" file beside it.
    Make("Folder/._other", "");
    const struct {
        const char* name;
        OSErr create;
    } cases[] = {
        {"Readme", dupFNErr},
        {"README", dupFNErr},
        // Mac Roman 0x83 is a capital e with acute: the host's small one takes the name.
        {"\x83MILE", dupFNErr},
        // A companion left behind is no file of the Mac's; the new file drops it.
        {"other", noErr},
        {"new", noErr},
    };
    for (const auto& c : cases) {
        FSSpec spec;
        FSMakeFSSpec(0, 0, Str255Of(std::string("Disk:Folder:") + c.name).data(), &spec);
        // Whether creating succeeds or not, the open that follows must find the file under the
        // name used.
        EXPECT_EQ(c.create, FSpCreate(&spec, 0, 0, smSystemScript)) << c.name;
        // Whatever case it is named in, the file opens.
        SInt16 refNum = 0;
        ASSERT_EQ(noErr, FSpOpenDF(&spec, fsRdPerm, &refNum)) << c.name;
        EXPECT_EQ(noErr, FSClose(refNum));
    }
    FSSpec readme;
    FSMakeFSSpec(0, 0, Str255Of("Disk:Folder:readme").data(), &readme);
    // "readme" in small letters deletes README, and the repeat finds nothing. The listing then
    // holds no README and no "._other".
    EXPECT_EQ(noErr, FSpDelete(&readme));
    EXPECT_EQ(fnfErr, FSpDelete(&readme));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Folder")) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ((std::set<std::string>{"new", "other", "\xC3\xA9mile"}), left);
}

TEST_F(MacFilesTest, BulkReadsComeInBatchesUntilNoMoreItems) {
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        Make(std::string("Folder/") + name);
    }
    FSSpec folder;
    FSMakeFSSpec(-1, 2, Str255Of("Folder").data(), &folder);
    FSRef ref;
    ASSERT_EQ(noErr, FSpMakeFSRef(&folder, &ref));
    FSCatalogInfo info;
    ASSERT_EQ(noErr, FSGetCatalogInfo(&ref, kFSCatInfoValence, &info, nullptr, nullptr, nullptr));
    EXPECT_EQ(5u, info.valence);
    // At most 2 items come per call although 10 are asked for. The five entries therefore arrive
    // as 2, 2 and 1, then errFSNoMoreItems with count 0.
    standin::MacSetBulkBatchLimit(2);
    FSIterator iterator = nullptr;
    ASSERT_EQ(noErr, FSOpenIterator(&ref, kFSIterateFlat, &iterator));
    // MacOpenIterators counts iterators not yet closed. Closing this one brings the count back to
    // 0.
    EXPECT_EQ(1, standin::MacOpenIterators());
    std::vector<ItemCount> batches;
    std::string names;
    FSSpec specs[10];
    for (;;) {
        ItemCount count = 0;
        OSErr result = FSGetCatalogInfoBulk(iterator, 10, &count, nullptr, kFSCatInfoNone, nullptr,
                                            nullptr, specs, nullptr);
        if (result == errFSNoMoreItems) {
            EXPECT_EQ(0u, count);
            break;
        }
        ASSERT_EQ(noErr, result);
        batches.push_back(count);
        for (ItemCount i = 0; i < count; ++i) {
            names += NameOf(specs[i]);
        }
    }
    // Names arrive in the order a to e across the batches.
    EXPECT_EQ((std::vector<ItemCount>{2, 2, 1}), batches);
    EXPECT_EQ("abcde", names);
    EXPECT_EQ(noErr, FSCloseIterator(iterator));
    EXPECT_EQ(0, standin::MacOpenIterators());
}

TEST_F(MacFilesTest, TheTemporaryFolderIsPrivateToItsOwner) {
    SInt16 volume = 0;
    SInt32 folder = 0;
    // With kDontCreateFolder a missing temporary folder gives fnfErr. With kCreateFolder it is
    // made under tmp in the volume folder, named after the user ID and open to its owner only
    // (mode 0700), on volume -1.
    EXPECT_EQ(fnfErr,
              FindFolder(kOnSystemDisk, kTemporaryFolderType, kDontCreateFolder, &volume, &folder));
    ASSERT_EQ(noErr,
              FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &volume, &folder));
    EXPECT_EQ(-1, volume);
    std::filesystem::path made = root / "tmp" / ("TemporaryItems." + std::to_string(getuid()));
    struct stat info;
    ASSERT_EQ(0, stat(made.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);

    std::filesystem::create_directories(root / "open");
    // A temporary folder open to everyone (mode 0777) is refused with afpAccessDenied.
    std::filesystem::permissions(root / "open", std::filesystem::perms::all);
    standin::MacSetTemporaryFolder((root / "open").string());
    EXPECT_EQ(afpAccessDenied,
              FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &volume, &folder));
    standin::MacSetTemporaryFolder("/nowhere-on-a-volume");
    // The temporary folder is now outside every registered volume, so FindFolder gives nsvErr.
    // This call also replaces the volume list, leaving only "Disk".
    standin::MacSetVolumes({{"Disk", root.string()}});
    EXPECT_EQ(nsvErr,
              FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &volume, &folder));
}

TEST_F(MacFilesTest, AliasesAndTheApplicationsOwnFile) {
    Make("Apps/Viewer", "program");
    standin::MacSetApplicationFile((root / "Apps/Viewer").string());
    ProcessSerialNumber current;
    GetCurrentProcess(&current);
    FSSpec application;
    Str255 name;
    // The record holds its size, a name buffer, a zeroed process number and a pointer to the spec
    // that receives the application file.
    ProcessInfoRec info = {static_cast<UInt32>(sizeof(ProcessInfoRec)), name, {}, &application};
    ASSERT_EQ(noErr, GetProcessInformation(&current, &info));
    EXPECT_EQ("Viewer", NameOf(application));
    EXPECT_EQ((root / "Apps/Viewer").string(), standin::MacHostPathOf(application));
    // A process number other than the current one is refused.
    ProcessSerialNumber other = {0, 77};
    EXPECT_NE(noErr, GetProcessInformation(&other, &info));

    const std::string full = "Disk:Apps:Later";
    AliasHandle alias = nullptr;
    // An alias can be made to a file that does not exist yet. Resolving it gives fnfErr but still
    // fills target with the name "Later", and reports changed as false.
    ASSERT_EQ(noErr, NewAliasMinimalFromFullPath(static_cast<SInt16>(full.size()), full.data(),
                                                 Str255Of("").data(), Str255Of("").data(), &alias));
    FSSpec target;
    Boolean changed = true;
    EXPECT_EQ(fnfErr, ResolveAlias(nullptr, alias, &target, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ("Later", NameOf(target));
    DisposeHandle(reinterpret_cast<Handle>(alias));
    EXPECT_EQ(noErr, MemError());
    // Both calls pass null zone and server names. A path with no colon gives paramErr, and one
    // naming the unregistered volume "Gone" gives nsvErr.
    EXPECT_EQ(paramErr, NewAliasMinimalFromFullPath(5, "Later", nullptr, nullptr, &alias));
    EXPECT_EQ(nsvErr, NewAliasMinimalFromFullPath(8, "Gone:x:y", nullptr, nullptr, &alias));
}

TEST_F(MacFilesTest, TheManualTickClockMovesOnlyWithDelay) {
    // In manual mode the clock starts at 100 and moves only through Delay: Delay(10) gives 110 and
    // TickCount stays there. With the real clock, Delay(3) is checked for at least 2 ticks to
    // allow for a tick boundary.
    standin::MacSetManualTicks(true, 100);
    EXPECT_EQ(100u, TickCount());
    UInt32 final = 0;
    Delay(10, &final);
    EXPECT_EQ(110u, final);
    EXPECT_EQ(110u, TickCount());
    standin::MacSetManualTicks(false);
    UInt32 start = TickCount();
    Delay(3, &final);
    EXPECT_GE(final, start + 2);
}

TEST_F(MacFilesTest, ATestCanMakeAChosenCallFail) {
    FSSpec spec;
    FSMakeFSSpec(-1, 2, Str255Of("f").data(), &spec);
    // Only the next FSpCreate fails. The repeat creates the file.
    standin::FailNextCall("FSpCreate", dskFulErr);
    EXPECT_EQ(dskFulErr, FSpCreate(&spec, 0, 0, smSystemScript));
    EXPECT_EQ(noErr, FSpCreate(&spec, 0, 0, smSystemScript));
    standin::FailNextCall("PBGetCatInfoSync", ioErr);
    CInfoPBRec info = {};
    info.hFileInfo.ioNamePtr = spec.name;
    info.hFileInfo.ioVRefNum = -1;
    info.hFileInfo.ioDirID = 2;
    // The injected error is both returned and stored in ioResult.
    EXPECT_EQ(ioErr, PBGetCatInfoSync(&info));
    EXPECT_EQ(ioErr, info.hFileInfo.ioResult);
}

} // namespace

namespace {

TEST_F(MacFilesTest, FinderInfoComesFromTheAppleDoubleCompanion) {
    Make("Typed", "data");
    Make("Plain", "data");
    Make("Damaged", "data");
    // A damaged companion for "Damaged".
    Make("._Damaged", std::string("\0\5\x16\7\0\2\0\0", 8) + std::string(18, '\0') + "\0\1");
    Make("Folder/inside");
    // Type and creator are set by host path before any look-up.
    ASSERT_TRUE(standin::MacSetFinderInfo((root / "Typed").string(), 0x4C414E47, 0x4341524F));
    const struct {
        const char* path;
        OSErr error;
        OSType type;
        OSType creator;
    } cases[] = {
        {"Disk:Typed", noErr, 0x4C414E47, 0x4341524F},
        {"Disk:Plain", noErr, 0, 0},
        // one entry announced, none there
        {"Disk:Damaged", noErr, 0, 0},
        {"Disk:Folder", fnfErr, 0, 0},
        {"Disk:Missing", fnfErr, 0, 0},
    };
    for (const auto& c : cases) {
        FSSpec spec;
        FSMakeFSSpec(0, 0, Str255Of(c.path).data(), &spec);
        // Every field starts at 1, so each check proves the call wrote it. Files without Finder
        // information read as zero type, creator and flags, a folder gives fnfErr, and so does a
        // missing file.
        FInfo info{1, 1, 1, {1, 1}, 1};
        ASSERT_EQ(FSpGetFInfo(&spec, &info), c.error) << c.path;
        if (c.error == noErr) {
            EXPECT_EQ(info.fdType, c.type) << c.path;
            EXPECT_EQ(info.fdCreator, c.creator) << c.path;
            EXPECT_EQ(info.fdFlags, 0) << c.path;
        }
    }
}

TEST_F(MacFilesTest, CreateKeepsTypeAndCreatorAndCompanionsStayOutOfListings) {
    Make("Folder/Plain");
    FSSpec spec;
    FSMakeFSSpec(0, 0, Str255Of("Disk:Folder:Typed").data(), &spec);
    // FSpCreate takes the creator before the type, so the third argument comes back as fdType.
    ASSERT_EQ(noErr, FSpCreate(&spec, 0x4341524F, 0x4C414E47, smSystemScript));
    FInfo info{};
    ASSERT_EQ(noErr, FSpGetFInfo(&spec, &info));
    EXPECT_EQ(0x4C414E47u, info.fdType);
    EXPECT_EQ(0x4341524Fu, info.fdCreator);
    // Type and creator are kept in a "._Typed" companion beside the file.
    EXPECT_TRUE(std::filesystem::exists(root / "Folder" / "._Typed"));

    FSSpec folder;
    FSMakeFSSpec(0, 0, Str255Of("Disk:Folder").data(), &folder);
    FSRef folderRef;
    ASSERT_EQ(noErr, FSpMakeFSRef(&folder, &folderRef));
    FSCatalogInfo catalog{};
    ASSERT_EQ(noErr,
              FSGetCatalogInfo(&folderRef, kFSCatInfoValence, &catalog, nullptr, nullptr, nullptr));
    // The count is 2, Plain and Typed. The companion is not counted.
    EXPECT_EQ(2u, catalog.valence);
    CInfoPBRec folderInfo{};
    Str255 name;
    std::copy(folder.name, folder.name + folder.name[0] + 1, name);
    folderInfo.dirInfo.ioNamePtr = name;
    folderInfo.dirInfo.ioVRefNum = folder.vRefNum;
    // Looks the folder up by name in its parent to get its own directory ID for the listing below.
    folderInfo.dirInfo.ioDrDirID = folder.parID;
    ASSERT_EQ(noErr, PBGetCatInfoSync(&folderInfo));
    std::vector<std::string> listed;
    // Indexes from 1 until a call fails. The listing has no "._Typed", so companions stay hidden.
    for (short index = 1;; ++index) {
        Str255 entry = {0};
        CInfoPBRec byIndex{};
        byIndex.hFileInfo.ioNamePtr = entry;
        byIndex.hFileInfo.ioVRefNum = folder.vRefNum;
        byIndex.hFileInfo.ioDirID = folderInfo.dirInfo.ioDrDirID;
        byIndex.hFileInfo.ioFDirIndex = index;
        if (PBGetCatInfoSync(&byIndex) != noErr) {
            break;
        }
        listed.emplace_back(reinterpret_cast<const char*>(entry + 1), entry[0]);
    }
    EXPECT_EQ((std::vector<std::string>{"Plain", "Typed"}), listed);

    ASSERT_EQ(noErr, FSpDelete(&spec));
    // Deleting the file also removes its companion.
    EXPECT_FALSE(std::filesystem::exists(root / "Folder" / "._Typed"));
}

TEST_F(MacFilesTest, NamesMatchWithCaseFoldedBeyondAscii) {
    Make("\xC3\x84rger/\xC3\x89mile");
    FSSpec spec;
    // Mac Roman 0x8A is a small a with diaeresis, 0x8E a small e with acute, 0x83 its capital.
    EXPECT_EQ(noErr, FSMakeFSSpec(0, 0, Str255Of("Disk:\x8Arger:\x8EMILE").data(), &spec));
    // The leaf name comes back in the host's spelling, capital E with acute, converted to Mac
    // Roman. It is not the small letter that was asked for.
    EXPECT_EQ("\x83mile", NameOf(spec));
}

} // namespace
