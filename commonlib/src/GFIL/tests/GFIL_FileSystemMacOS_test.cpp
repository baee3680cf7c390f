/*
 * Tests the MacOS file-system layer against simulated volumes. Each fixture maps a volume named
 * "Disk" onto a temporary host folder and makes Apps/Viewer the running application, so relative
 * paths resolve into Disk:Apps. Tests build specs from colon-separated paths and check naming
 * rules, path round trips, create and open flags, buffered reads and writes, folder listings,
 * temporary files and error reporting. Failure tests arm one failing host call by name with
 * standin::FailNextCall, then check the exception's code and message. TearDown undoes every such
 * setting so that no test sees another's state.
 */
#if GEOMETRY_FLAVOUR_MAC

#include "GFIL_FileHandle.h"
#include "GFIL_FileSpecMacOS.h"
#include "GFIL_FileSystemMacOS.h"
#include "GFIL_HostCallCounter.h"
#include "GFIL_TestSupport.h"
#include "GFIL_Utils.h"
#include "StandInFaults.h"

#include "Carbon.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

using gfil_test::CapturedLog;
using gfil_test::ExpectFileError;
using gfil_test::TemporaryFolder;

// A spec resolved while the program loads, before any test changes the volumes.
struct ResolvedAtLoad {
    // Filled by ResolveOwnProgram while the program loads; the load-time test only reads the
    // stored results.
    bool exists = false;
    std::wstring name;
};

// Resolves ":gfil_tests" relative to the application before any fixture has set volumes. The name
// and whether it is a file are copied out here because the spec itself is not kept.
ResolvedAtLoad ResolveOwnProgram() {
    ResolvedAtLoad result;
    GFIL_FileSpec spec = GFIL_SpecFromPlatformPath(L":gfil_tests");
    result.exists = spec.FileSpecIsAFile();
    result.name = spec.Name();
    return result;
}

// A namespace-scope const, so it is initialised during static initialisation, before gtest runs
// any test or SetUp.
const ResolvedAtLoad kResolvedAtLoad = ResolveOwnProgram();

TEST(MacFileSystemAtLoad, ARelativePathResolvesDuringStaticInitialisation) {
    EXPECT_TRUE(kResolvedAtLoad.exists);
    EXPECT_EQ(L"gfil_tests", kResolvedAtLoad.name);
}

class MacFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The volume map goes first so that "Disk:" paths resolve into the temporary folder.
        standin::MacSetVolumes({{"Disk", volume.Path().string()}});
        // The application file must exist on the host before it is registered, so Make comes
        // before MacSetApplicationFile.
        volume.Make("Apps/Viewer", "program");
        // Relative paths resolve into the folder holding this file, so ":x" becomes Disk:Apps:x.
        standin::MacSetApplicationFile((volume.Path() / "Apps/Viewer").string());
    }
    void TearDown() override {
        // Each call resets a setting that some test changes: armed faults, the listing batch
        // limit, frozen ticks and the volume map.
        standin::ClearFaults();
        standin::MacSetBulkBatchLimit(0);
        standin::MacSetManualTicks(false);
        standin::MacResetVolumes();
    }

    // Prefixes the volume, so Spec(L"Docs:Report") resolves "Disk:Docs:Report".
    static GFIL_FileSpec Spec(const std::wstring& path) {
        return GFIL_SpecFromPlatformPath(L"Disk:" + path);
    }

    // Rewinds to 0 and appends each buffer's bytes from its DataOffset until a buffer reports
    // EndOfFile. That last buffer may hold 0 bytes, as a read at the exact end does, and is still
    // appended. The handle is left at the end of the file.
    static std::string Contents(GFIL_FileHandle& handle) {
        std::string bytes;
        handle.SetPosition(0);
        for (;;) {
            GFIL_DataBuffer buffer = handle.ReadBuffer();
            bytes.append(reinterpret_cast<const char*>(buffer.Memory() + buffer.DataOffset()),
                         buffer.DataSize());
            if (buffer.EndOfFile()) {
                return bytes;
            }
        }
    }

    TemporaryFolder volume;
};

// The table covers the limits: 31 characters pass and 32 fail, a colon, a tab or an empty name
// fails, and spaces, digits, "?" and é pass.
TEST_F(MacFileSystemTest, NamesFollowTheMacRules) {
    const struct {
        std::wstring name;
        bool valid;
    } cases[] = {
        {std::wstring(31, L'n'), true},
        {std::wstring(32, L'n'), false},
        {L"a:b", false},
        {L"a\tb", false},
        {L"", false},
        {L"Report 2.pdf", true},
        {L"Caf\u00E9?.txt", true},
    };
    for (const auto& c : cases) {
        // Each case is checked in both the wide form and the narrow form from GLIB_WToNString. The
        // size is streamed instead of the name on failure.
        EXPECT_EQ(c.valid, GFIL_FileSystemMacOS::IsPlatformNameValid(c.name)) << c.name.size();
        EXPECT_EQ(c.valid, GFIL_FileSystemMacOS::IsPlatformNameValid(GLIB_WToNString(c.name)));
    }
    // A character with no narrow Mac spelling makes the name invalid, even though it is short.
    EXPECT_FALSE(GFIL_FileSystemMacOS::IsPlatformNameValid(L"\u4E2D.txt"));
    // An FSSpec built by hand with volume -1, parent 2 and a 32-byte Pascal name. It shows that
    // the FSSpec constructor applies the same length rule as IsPlatformNameValid.
    FSSpec tooLong = {-1, 2, {}};
    GLIB_CStringToPascal(std::string(32, 'n').c_str(), tooLong.name);
    ExpectFileError([&] { GFIL_FileSpecMacOS spec(tooLong); }, GFIL_InvalidSpecError,
                    "The file name \"" + std::string(32, 'n') + "\" is invalid.");
}

// Each path is resolved and checked for name, existence, kind and root. Folder paths end in ":"
// and the volume alone is "Disk:".
TEST_F(MacFileSystemTest, PathsConvertBothWaysAndNameFilesFoldersAndVolumes) {
    volume.Make("Docs/Report", "r");
    const struct {
        std::wstring path;
        std::wstring name;
        bool folder;
        bool root;
    } cases[] = {
        {L"Disk:Docs:Report", L"Report", false, false},
        {L"Disk:Docs:", L"Docs", true, false},
        {L"Disk:", L"Disk", true, true},
        {L"disk:docs:report", L"Report", false, false},
    };
    for (const auto& c : cases) {
        GFIL_FileSpec spec = GFIL_SpecFromPlatformPath(c.path);
        EXPECT_EQ(c.name, spec.Name()) << gfil_test::Narrow(c.path);
        EXPECT_TRUE(spec.FileSpecExists());
        EXPECT_EQ(c.folder, spec.FileSpecIsAFolder());
        EXPECT_EQ(!c.folder, spec.FileSpecIsAFile());
        EXPECT_EQ(c.root, spec.FileSpecIsTheRoot());
    }
    // Converting back always writes a folder with a trailing colon, even when the spec was built
    // from "Docs" without one.
    EXPECT_EQ(L"Disk:Docs:Report", GFIL_PlatformPathFromSpec(Spec(L"Docs:Report")));
    EXPECT_EQ(L"Disk:Docs:", GFIL_PlatformPathFromSpec(Spec(L"Docs")));
    EXPECT_EQ(L"Disk:", GFIL_PlatformPathFromSpec(GFIL_SpecFromPlatformPath(L"Disk:")));
    std::ostringstream stream;
    // Streaming a spec writes its narrow platform path.
    stream << Spec(L"Docs:Report");
    EXPECT_EQ("Disk:Docs:Report", stream.str());
}

// With or without the leading colon, a name with no volume is taken relative to the application's
// folder. A name that does not exist still gives a spec there.
TEST_F(MacFileSystemTest, RelativePathsAreInTheApplicationsFolderEvenWhenMissing) {
    for (const wchar_t* path : {L":New File", L"New File"}) {
        GFIL_FileSpec spec = GFIL_SpecFromPlatformPath(path);
        EXPECT_EQ(L"New File", spec.Name());
        EXPECT_FALSE(spec.FileSpecExists());
        EXPECT_EQ(L"Disk:Apps:New File", GFIL_PlatformPathFromSpec(spec));
    }
    EXPECT_EQ(L"Disk:Apps:Viewer",
              GFIL_PlatformPathFromSpec(GFIL_SpecFromPlatformPath(L":Viewer")));
}

// "f" lies directly on the volume, so one Parent() step reaches the root. The root is described
// with parent ID 1 and has no parent, so a further Parent() throws.
TEST_F(MacFileSystemTest, TheParentOfAFileOnTheVolumeIsTheRootWhichHasNone) {
    volume.Make("f", "");
    GFIL_FileSpec root = Spec(L"f").Parent();
    EXPECT_TRUE(root.FileSpecIsTheRoot());
    EXPECT_EQ(L"Disk", root.Name());
    ExpectFileError([&] { root.Parent(); }, GFIL_InvalidSpecError,
                    "The existing spec \"FSSpec[-1,1Disk]\" is the root object; cannot retrieve "
                    "a parent.");
}

// Create without GFIL_ReplaceExisting refuses an existing file and leaves the handle closed.
TEST_F(MacFileSystemTest, CreateStoresItsFlagsAndRefusesOrReplacesAnExistingFile) {
    volume.Make("f", "old contents");
    GFIL_FileHandle handle(Spec(L"f"));
    ExpectFileError([&] { handle->Create(GFIL_OpenWrite); }, GFIL_FileExistsError,
                    "Unable to create the file \"FSSpec[-1,2f]\" because it already exists; the "
                    "MacOS error code: -48");
    EXPECT_FALSE(handle->IsOpen());
    // With ReplaceExisting the old contents are discarded, so the size is 0. The 0xFF000000 bits
    // are not kept in StateWord.
    handle->Create(GFIL_ReplaceExisting | GFIL_OpenRead | GFIL_OpenWrite | 0xFF000000);
    EXPECT_TRUE(handle->IsOpen());
    EXPECT_EQ(uint32_t(GFIL_ReplaceExisting | GFIL_OpenRead | GFIL_OpenWrite), handle->StateWord());
    EXPECT_EQ(0, handle->FileSize());
    // Reopening replaces the open flags, so OpenWrite leaves the state word while ReplaceExisting
    // stays.
    handle->Open(GFIL_OpenRead);
    EXPECT_EQ(uint32_t(GFIL_ReplaceExisting | GFIL_OpenRead), handle->StateWord());
}

// Two handles on one file. A writer excludes any second writer unless both ask for
// GFIL_OpenShared, and readers never block. A handle opened only for reading fails to Write with
// code -61.
TEST_F(MacFileSystemTest, OpenPermissionsFollowTheFlags) {
    const struct {
        uint32_t first;
        uint32_t second;
        bool secondOpens;
        bool firstWrites;
    } cases[] = {
        {GFIL_OpenRead, GFIL_OpenRead, true, false},
        {GFIL_OpenWrite, GFIL_OpenRead, true, true},
        {GFIL_OpenWrite, GFIL_OpenWrite, false, true},
        {GFIL_OpenWrite | GFIL_OpenShared, GFIL_OpenWrite | GFIL_OpenShared, true, true},
        {GFIL_OpenWrite | GFIL_OpenShared, GFIL_OpenWrite, false, true},
    };
    volume.Make("f", "0123456789");
    // Both handles are local to the loop body, so they close before the next case opens the file
    // again.
    for (const auto& c : cases) {
        GFIL_FileHandle first(Spec(L"f"));
        GFIL_FileHandle second(Spec(L"f"));
        first->Open(c.first);
        if (c.secondOpens) {
            EXPECT_NO_THROW(second->Open(c.second));
        } else {
            ExpectFileError([&] { second->Open(c.second); }, GFIL_FileBusyError,
                            "The file \"FSSpec[-1,2f]\" or its disk is busy or locked; MacOS "
                            "error code = -49");
        }
        uint32_t length = 1;
        if (c.firstWrites) {
            first.Write("x", length);
            EXPECT_EQ(1u, length);
        } else {
            ExpectFileError([&] { first.Write("x", length); }, GFIL_UnknownError,
                            "An unknown error occured during FSWrite(); the error code = -61");
        }
    }
}

// Writes 70000 bytes and reads them back through buffers of at most 32768 bytes. For example, a
// read at 65536 gets the remaining 70000 - 65536 = 4464 bytes and reports EndOfFile.
TEST_F(MacFileSystemTest, ReadsAndWritesMoveWholeBuffersAndWritesPastTheEndLandWhereAsked) {
    GFIL_FileHandle handle(Spec(L"data"));
    handle->Create(GFIL_OpenRead | GFIL_OpenWrite);
    std::string bytes;
    for (int i = 0; i < 70000; ++i) {
        // Taking the value mod 253 keeps the pattern from repeating on any power-of-two boundary,
        // so a misplaced buffer would compare unequal.
        bytes += static_cast<char>(i % 253);
    }
    uint32_t length = static_cast<uint32_t>(bytes.size());
    handle.Write(bytes.data(), length);
    EXPECT_EQ(70000, handle->FileSize());

    const struct {
        int64_t position;
        uint32_t size;
        bool endOfFile;
    } reads[] = {{0, 32768, false}, {65536, 4464, true}, {70000, 0, true}, {90000, 0, true}};
    for (const auto& r : reads) {
        handle.SetPosition(r.position);
        GFIL_DataBuffer buffer = handle.ReadBuffer();
        EXPECT_EQ(r.size, buffer.DataSize()) << r.position;
        EXPECT_EQ(r.endOfFile, buffer.EndOfFile()) << r.position;
        EXPECT_EQ(r.position + r.size, handle.Position());
    }
    EXPECT_EQ(bytes, Contents(handle));

    // Writing at 100000 in a 70000-byte file makes the size 100001. The 30000-byte gap reads back
    // as zeros.
    handle.SetPosition(100000);
    length = 1;
    handle.Write("!", length);
    EXPECT_EQ(100001, handle->FileSize());
    std::string after = Contents(handle);
    EXPECT_EQ(std::string(30000, '\0'), after.substr(70000, 30000));
    EXPECT_EQ('!', after.back());

    // 2^32 + 5 = 4294967301, so positions and sizes must carry 64 bits. The size becomes
    // 4294967304.
    const int64_t beyond32Bits = (int64_t(1) << 32) + 5;
    handle.SetPosition(beyond32Bits);
    length = 3;
    handle.Write("end", length);
    EXPECT_EQ(beyond32Bits + 3, handle->FileSize());
    handle.SetPosition(beyond32Bits);
    GFIL_DataBuffer tail = handle.ReadBuffer();
    // Memory() is read without DataOffset, so the buffer's data offset must be 0 here.
    EXPECT_EQ("end", std::string(reinterpret_cast<char*>(tail.Memory()), tail.DataSize()));

    // SetFileSize also shrinks: the file drops from over 4 GiB to 10 bytes.
    handle->SetFileSize(10);
    EXPECT_EQ(10, handle->FileSize());
}

// "bad\rname" has a character the Mac cannot hold and is left out of the listing. The rest arrive
// in name order whatever order they were made in.
TEST_F(MacFileSystemTest, ListingsSkipNamesTheMacCannotHoldAndCloseTheirIterator) {
    volume.Make("Folder/b", "");
    volume.Make("Folder/a", "");
    volume.Make("Folder/bad\rname", "");
    volume.MakeFolder("Folder/sub");
    // Batch limits 1 and 2 force the bulk catalog call to return the four entries over several
    // calls. After each listing no iterator may stay open.
    for (ItemCount batch : {0, 1, 2}) {
        standin::MacSetBulkBatchLimit(batch);
        std::vector<std::wstring> names;
        for (const GFIL_FileSpec& entry : Spec(L"Folder")->FolderContents()) {
            names.push_back(entry.Name());
        }
        EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"sub"}), names) << batch;
        EXPECT_EQ(0, standin::MacOpenIterators());
    }
    volume.MakeFolder("Empty");
    // An empty folder gives an empty listing rather than an error.
    EXPECT_TRUE(Spec(L"Empty")->FolderContents().empty());
}

TEST_F(MacFileSystemTest, ContainsAndConcatLookInsideTheFolder) {
    volume.Make("Folder/a", "");
    GFIL_FileSpec folder = Spec(L"Folder");
    // FileSpecContains ignores case, as the lookup of "A" shows, and rejects a name holding a
    // colon instead of returning false.
    EXPECT_TRUE(folder->FileSpecContains(L"a"));
    EXPECT_TRUE(folder->FileSpecContains(L"A"));
    EXPECT_FALSE(folder->FileSpecContains(L"z"));
    ExpectFileError([&] { folder->FileSpecContains(L"a:b"); }, GFIL_InvalidSpecError,
                    "The name \"a:b\" is invalid for the MacOS platform.");

    // Concat on a folder that does not exist creates it on the host and returns a spec for the
    // child inside it.
    GFIL_FileSpec inside = Spec(L"New")->FileSpecConcat(L"x");
    EXPECT_TRUE(volume.Exists("New"));
    EXPECT_EQ(L"Disk:New:x", GFIL_PlatformPathFromSpec(inside));
    // A file cannot take a child, so Concat on "Folder:a" throws.
    ExpectFileError([&] { Spec(L"Folder:a")->FileSpecConcat(L"x"); }, GFIL_InvalidSpecError,
                    "The specification \"FSSpec[-1,");
}

TEST_F(MacFileSystemTest, NamesTheMacCannotSpellAreRefusedRatherThanMadeIntoAnotherName) {
    // A real file whose name is "?" guards against a refused name being spelled with "?" and
    // landing on this file.
    volume.Make("Folder/?.txt", "keep");
    GFIL_FileSpec folder = Spec(L"Folder");
    // The messages give the names as they were given, not as the Mac spells them: whole in the
    // wide forms; the narrow forms are Mac Roman, where only what it lacks becomes "?".
    auto expectRefused = [](const std::function<void()>& call, const std::wstring& message) {
        // Each refused call must throw GFIL_InvalidSpecError. The wide message must match exactly,
        // and the narrow message must equal GLIB_WToNString of it. Both printed forms must contain
        // the message.
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const GFIL_Exception& failure) {
            EXPECT_EQ(GFIL_InvalidSpecError, failure.code());
            EXPECT_EQ(message, std::wstring(failure.WMessage()));
            std::wostringstream wide;
            failure.print(wide);
            EXPECT_NE(std::wstring::npos, wide.str().find(message));
            const GLIB_String narrow = GLIB_WToNString(message);
            EXPECT_EQ(narrow, failure.NMessage());
            std::ostringstream printed;
            failure.print(printed);
            EXPECT_NE(std::string::npos, printed.str().find(narrow));
            // é must survive as its single Mac Roman byte, not as "?", whenever the wide message
            // has it.
            EXPECT_EQ(message.find(L'\u00E9') != std::wstring::npos,
                      narrow.find('\x8E') != std::string::npos);
        }
    };
    // The third name mixes é with a character Mac Roman lacks, so its narrow message holds both
    // the é byte and a "?".
    for (const std::wstring name : {L"\u4E2D.txt", L"\u5B57.txt", L"\u00E9\u4E2D.txt"}) {
        const std::wstring message =
            L"The name \"" + name + L"\" is invalid for the MacOS platform.";
        expectRefused([&] { folder->FileSpecConcat(name); }, message);
        expectRefused([&] { folder->FileSpecContains(name); }, message);
    }
    // A full path with such a character is refused while the spec is built, before any file call.
    expectRefused(
        [] { Spec(L"Folder:\u4E2D.txt"); },
        L"The path \"Disk:Folder:\u4E2D.txt\" has characters that the MacOS cannot spell.");
    // The refusals never touched the file whose name a lossy conversion would have produced.
    EXPECT_EQ("keep", volume.Read("Folder/?.txt"));
}

TEST_F(MacFileSystemTest, RemoveDeletesAndReportsAMissingFile) {
    volume.Make("f", "");
    GFIL_FileSpec spec = Spec(L"f");
    spec->RemoveFile();
    EXPECT_FALSE(volume.Exists("f"));
    // The spec stays usable after its file is gone, and a second removal reports the file missing.
    ExpectFileError([&] { spec->RemoveFile(); }, GFIL_FileNotFoundError,
                    "Unable to locate the file \"FSSpec[-1,2f]\"; the MacOS error code: -43");
}

// Ticks are frozen at 0x1234, so both names are made within one tick.
TEST_F(MacFileSystemTest, TemporarySpecsMadeWithinOneTickGetDifferentPrivateFiles) {
    standin::MacSetManualTicks(true, 0x1234);
    GFIL_FileSpec first = GFIL_CreateTempSpec();
    GFIL_FileSpec second = GFIL_CreateTempSpec();
    // "GFIL-" and the tick count plus the process's own offset, in hexadecimal; the second takes
    // the next number at once, without waiting for the clock.
    auto number = [](const GFIL_FileSpec& spec) {
        const std::wstring name(spec.Name().c_str());
        EXPECT_EQ(0u, name.rfind(L"GFIL-", 0)) << std::string(name.begin(), name.end());
        // The text after "GFIL-" is parsed as hexadecimal.
        return static_cast<UInt32>(std::stoul(name.substr(5), nullptr, 16));
    };
    // The difference is taken in UInt32, so it is still 1 if the second number wrapped past
    // 0xFFFFFFFF.
    EXPECT_EQ(1u, static_cast<UInt32>(number(second) - number(first)));
    // The clock did not move, so the second name was not bought by waiting for the next tick.
    EXPECT_EQ(0x1234u, TickCount());
    EXPECT_TRUE(second.FileSpecIsAFile());
    EXPECT_EQ(first.Parent().Name(), second.Parent().Name());

    struct stat info;
    std::string file =
        standin::MacHostPathOf(*static_cast<const FSSpec*>(second->PlatformSpecPtr()));
    // The file is readable and writable only by its owner (0600). Its folder is owner-only (0700)
    // and lies under the volume's host folder.
    ASSERT_EQ(0, stat(file.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    ASSERT_EQ(0, stat(file.substr(0, file.rfind('/')).c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    EXPECT_EQ(volume.Path().string(), file.substr(0, volume.Path().string().size()));

    volume.Make("plain", "");
    // A temporary folder argument that names a file is refused.
    ExpectFileError([&] { GFIL_CreateTempSpec(Spec(L"plain")); }, GFIL_InvalidSpecError,
                    "The specified temporary folder \"Disk:plain\" is not really a folder.");
}

TEST_F(MacFileSystemTest, ATemporaryFileIsPrivateOpenAndGoesWithItsLastHandle) {
    std::string host;
    {
        // The handle is scoped so that its destruction can be checked below.
        GFIL_FileHandle handle = GFIL_CreateTempFile(GFIL_OpenRead | GFIL_OpenWrite);
        EXPECT_TRUE(handle->IsOpen());
        uint32_t length = 5;
        handle.Write("hello", length);
        host = standin::MacHostPathOf(*static_cast<const FSSpec*>(handle->PlatformSpecPtr()));
        EXPECT_FALSE(host.empty());
        struct stat info;
        ASSERT_EQ(0, stat(host.c_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777);
        EXPECT_EQ(5, info.st_size);
    }
    struct stat info;
    // Once the last handle is gone the host file no longer exists, so stat fails.
    EXPECT_NE(0, stat(host.c_str(), &info));
}

TEST_F(MacFileSystemTest, ATemporaryFilesLifeTakesNoRenameNoFailedRemovalAndOneListing) {
    // The temporary folder is made first, so that only the file's own life is counted.
    GFIL_CreateTempFile(GFIL_OpenRead | GFIL_OpenWrite);
    const std::string data(10000, 'x');
    gfil_test::HostCallCounter calls;
    {
        GFIL_FileHandle file = GFIL_CreateTempFile(GFIL_OpenRead | GFIL_OpenWrite);
        uint32_t length = 2;
        // Two writes, 2 bytes then 9998, so the write path runs more than once.
        file.Write(data.data(), length);
        length = static_cast<uint32_t>(data.size()) - 2;
        file.Write(data.data() + 2, length);
        EXPECT_EQ(static_cast<int64_t>(data.size()), file->FileSize());
        file->Close();
        // A second handle on the same spec reopens the closed file read-only and shared, and must
        // see all 10000 bytes.
        GFIL_FileHandle reader(file.FileSpec());
        reader->Open(GFIL_OpenRead | GFIL_OpenShared);
        EXPECT_EQ(data, Contents(reader));
    }
    // Made with its companion (type and creator), written, read and removed with it: the name is
    // checked against the folder once, each later call finds the file by one look-up.
    EXPECT_EQ(0, calls.Count("rename"));
    EXPECT_EQ(0, calls.Count("mkstemp"));
    EXPECT_EQ(2, calls.Count("unlink"));
    EXPECT_EQ(0, calls.Count("unlink failed"));
    EXPECT_EQ(1, calls.Count("opendir"));
    // At most four stat-style calls over the whole life.
    EXPECT_GE(4, calls.Count("stat") + calls.Count("lstat"));
}

// Fifty files are made while the tick stays at 77, and all their names must differ without the
// clock advancing.
TEST_F(MacFileSystemTest, ManyTemporaryFilesMadeInOneTickAreDistinctWithoutWaiting) {
    standin::MacSetManualTicks(true, 77);
    std::vector<GFIL_FileHandle> files;
    std::set<std::wstring> names;
    for (int i = 0; i < 50; ++i) {
        files.push_back(GFIL_CreateTempFile(GFIL_OpenRead | GFIL_OpenWrite));
        // Every handle is kept in the vector so that no file is removed, and no name freed, during
        // the loop.
        names.insert(files.back().FileSpec().Name().c_str());
    }
    EXPECT_EQ(50u, names.size());
    EXPECT_EQ(77u, TickCount());
}

// Each path component is percent-encoded separately, so spaces become %20 and the separators stay.
// The volume name becomes the first segment.
TEST_F(MacFileSystemTest, FileURLsEncodeEachComponent) {
    volume.Make("My Docs/a b.pdf", "");
    GFIL_FileSpec spec = Spec(L"My Docs:a b.pdf");
    EXPECT_EQ("file:///Disk/My%20Docs/a%20b.pdf", GFIL_URLFromFileSpec(spec, GFIL_URLEncoded));
    EXPECT_EQ("file:///Disk/My Docs/a b.pdf", GFIL_URLFromFileSpec(spec, GFIL_URLUnencoded));
    // Two Parent() steps from the file reach the volume root, whose URL has no trailing slash.
    EXPECT_EQ("file:///Disk", GFIL_URLFromFileSpec(spec.Parent().Parent(), GFIL_URLEncoded));
}

TEST_F(MacFileSystemTest, AShortWriteRaisesAndLeavesThePosition) {
    // The shared helper makes FSWriteFork write 2 of 4 bytes and expects the given message.
    gfil_test::ExpectShortWriteRaises(Spec(L"f"), "FSWriteFork", "FSWrite() wrote 2 of 4 bytes.");
}

TEST_F(MacFileSystemTest, AFailedWriteLeavesTheBufferWithItsOwner) {
    GFIL_DataBuffer buffer;
    {
        GFIL_FileHandle handle(Spec(L"f"));
        handle->Create(GFIL_OpenWrite);
        // The buffer outlives the scope. The handle closes the file there, but the buffer keeps a
        // reference to its owner.
        buffer = handle.AcquireWriteBuffer();
    }
    buffer.Memory()[0] = 'q';
    buffer.SetDataSize(1);
    // The file closed with its handle, so the write fails and the object stays with the buffer.
    EXPECT_THROW(buffer.Owner()->WriteBuffer(buffer, 0), GFIL_Exception);
    // After the failed write the owner has exactly one reference, held by the buffer.
    EXPECT_EQ(1, buffer.Owner()->ReferenceCount());
}

// One row per failure: the host call to fail, the error it returns, the operation that reaches it,
// and the expected exception code and message.
struct FailureCase {
    const char* call;
    OSErr error;
    std::function<void(GFIL_FileSpec&)> operation;
    uint32_t code;
    std::string message;
};

// The same error code maps to different exceptions by call. For example, -48 from create with
// ReplaceExisting is reported as busy, while the plain create test reported it as an existing
// file. -36 gives GFIL_UnknownError from every call.
TEST_F(MacFileSystemTest, EachFileManagerFailureRaisesItsCodeAndText) {
    auto create = [](uint32_t flags) {
        return [flags](GFIL_FileSpec& spec) { spec->Create(flags); };
    };
    auto open = [](GFIL_FileSpec& spec) { spec->Open(GFIL_OpenRead); };
    auto remove = [](GFIL_FileSpec& spec) { spec->RemoveFile(); };
    // Opens a read-write handle on the spec and runs one step on it, so the failure is armed for
    // that step's host call.
    auto openThen = [](std::function<void(GFIL_FileHandle&)> step) {
        return [step](GFIL_FileSpec& spec) {
            GFIL_FileHandle handle(spec);
            handle->Open(GFIL_OpenRead | GFIL_OpenWrite);
            step(handle);
        };
    };
    auto size = openThen([](GFIL_FileHandle& h) { h->FileSize(); });
    auto resize = openThen([](GFIL_FileHandle& h) { h->SetFileSize(3); });
    auto read = openThen([](GFIL_FileHandle& h) { h.ReadBuffer(); });
    auto write = openThen([](GFIL_FileHandle& h) {
        uint32_t length = 1;
        h.Write("x", length);
    });
    // Lists the parent of "f", which is the volume root, so the listing calls fail on the root
    // folder.
    auto list = [](GFIL_FileSpec& spec) { spec.Parent()->FolderContents(); };
    const std::string spec = "\"FSSpec[-1,2f]\"";
    const std::string invalidCreate = "Unable to create the file " + spec +
                                      " because its an invalid spec; the MacOS error code: ";
    const std::string busy =
        "The file " + spec + " or its disk is busy or locked; MacOS error code = ";
    const std::string invalidOpen =
        "Unable to opem the file " + spec + " because its an invalid spec; the MacOS error code: ";
    const std::string unknown = "An unknown error occured; the MacOS error code = ";
    const FailureCase cases[] = {
        {"FSpCreate", -35, create(0), GFIL_InvalidSpecError, invalidCreate + "-35"},
        {"FSpCreate", -5025, create(0), GFIL_InvalidSpecError, invalidCreate + "-5025"},
        {"FSpCreate", -44, create(0), GFIL_FileBusyError, busy + "-44"},
        {"FSpCreate", -48, create(GFIL_ReplaceExisting), GFIL_FileBusyError, busy + "-48"},
        {"FSpCreate", -34, create(0), GFIL_DiskFullError,
         "Unable to create the file " + spec +
             " because the disk is full; the MacOS error code: -34"},
        {"FSpCreate", -36, create(0), GFIL_UnknownError, unknown + "-36"},
        {"FSpOpenDF", -54, open, GFIL_FileBusyError, busy + "-54"},
        {"FSpOpenDF", -120, open, GFIL_InvalidSpecError, invalidOpen + "-120"},
        {"FSpOpenDF", -43, open, GFIL_FileNotFoundError,
         "Unable to locate the file " + spec + "; the MacOS error code: -43"},
        {"FSpOpenDF", -36, open, GFIL_UnknownError, unknown + "-36"},
        {"FSpDelete", -47, remove, GFIL_FileBusyError, busy + "-47"},
        {"FSpDelete", -37, remove, GFIL_InvalidSpecError, invalidOpen + "-37"},
        {"FSpDelete", -36, remove, GFIL_UnknownError, unknown + "-36"},
        {"FSGetForkSize", -36, size, GFIL_UnknownError, unknown + "-36"},
        {"FSSetForkSize", -45, resize, GFIL_FileBusyError, busy + "-45"},
        {"FSSetForkSize", -34, resize, GFIL_DiskFullError,
         "Unable to set the file size because the disk is full; the MacOS error code: -34"},
        {"FSSetForkSize", -36, resize, GFIL_UnknownError, unknown + "-36"},
        {"FSReadFork", -40, read, GFIL_UnknownError,
         "An unknown error occured during SetFPos(); the error code = -40"},
        {"FSReadFork", -36, read, GFIL_UnknownError,
         "An unknown error occured during FSRead(); the error code = -36"},
        {"FSWriteFork", -40, write, GFIL_UnknownError,
         "An unknown error occured during SetFPos(); the error code = -40"},
        {"FSWriteFork", -34, write, GFIL_DiskFullError,
         "Unable to write the file because the disk is full; the MacOS error code: -34"},
        {"FSWriteFork", -36, write, GFIL_UnknownError,
         "An unknown error occured during FSWrite(); the error code = -36"},
        {"FSpMakeFSRef", -36, list, GFIL_UnknownError,
         "An unknown error occured during FSpMakeFSRef();the error code = -36"},
        {"FSGetCatalogInfo", -36, list, GFIL_UnknownError,
         "An unknown error occured during FSGetCatalogInfo(); the error code = -36"},
        {"FSOpenIterator", -36, list, GFIL_UnknownError,
         "An unknown error occured during FSOpenIterator(); the error code = -36"},
        {"FSGetCatalogInfoBulk", -36, list, GFIL_UnknownError,
         "An unknown error occured during FSGetCatalogInfoBulk(); the error code = -36"},
        {"PBGetCatInfoSync", -120, [](GFIL_FileSpec& s) { s.Parent(); }, GFIL_InvalidSpecError,
         "Failed to get the volume catalog info for the spec \"FSSpec[-1,2f]; the MacOS error "
         "code: -120"},
    };
    for (const FailureCase& c : cases) {
        // The file is made again on each pass because the remove and resize cases change or delete
        // it.
        volume.Make("f", "abc");
        GFIL_FileSpec target = Spec(L"f");
        // Only the next call of that name fails. ClearFaults then removes any fault left unused,
        // so it cannot hit the next case.
        standin::FailNextCall(c.call, c.error);
        ExpectFileError([&] { c.operation(target); }, c.code, c.message);
        standin::ClearFaults();
        // Even a listing that fails part-way must close its iterator.
        EXPECT_EQ(0, standin::MacOpenIterators());
    }
}

// Failures in path resolution and temporary-file helpers all raise GFIL_InvalidSpecError whatever
// the code; only the text tells them apart.
TEST_F(MacFileSystemTest, EachUtilityFailureRaisesItsText) {
    const struct {
        const char* call;
        OSErr error;
        std::function<void()> operation;
        std::string message;
    } cases[] = {
        {"GetProcessInformation", -600, [] { GFIL_SpecFromPlatformPath(L":x"); },
         "Failed to get the application.\nthe MacOS error code: -600"},
        {"FSMakeFSSpec", -37, [] { GFIL_SpecFromPlatformPath(L":x"); },
         "Failed to resolve the relative path \":x\" to a full path.\nthe MacOS error code: -37"},
        {"ResolveAlias", -35, [] { GFIL_SpecFromPlatformPath(L"Disk:x"); },
         "Failed to resolve the full path \"Disk:x\" into an FSSpec; the MacOS error code: -35"},
        {"FindFolder", -43, [] { GFIL_CreateTempSpec(); },
         "Failed to locate a temporary folder; the MacOS error code: -43"},
        {"FSpCreate", -34, [] { GFIL_CreateTempSpec(); },
         "Failed to create the temporary file as requested; the MacOS error code: -34"},
    };
    for (const auto& c : cases) {
        standin::FailNextCall(c.call, c.error);
        ExpectFileError(c.operation, GFIL_InvalidSpecError, c.message);
        standin::ClearFaults();
    }
}

// A flush or close failure is logged as an error rather than thrown, and Close still leaves the
// handle closed. The second Close on a closed handle adds nothing to the log, hence exactly two
// entries.
TEST_F(MacFileSystemTest, CloseAndFlushLogTheirFailuresAndCloseStillCloses) {
    volume.Make("f", "abc");
    GFIL_FileHandle handle(Spec(L"f"));
    handle->Open(GFIL_OpenRead | GFIL_OpenWrite);
    CapturedLog log;
    standin::FailNextCall("PBFlushFileSync", -36);
    handle->FlushToDisk();
    standin::FailNextCall("FSClose", -36);
    handle->Close();
    EXPECT_FALSE(handle->IsOpen());
    handle->Close();
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ(GLIB_ERROR, log.Entries()[0].severity);
    EXPECT_EQ(L"An unknown error occured during PBFlushFileSync(); the MacOS error code = -36",
              log.Entries()[0].message);
    EXPECT_EQ(L"FSClose() caused an internal error; the MacOS error code: -36",
              log.Entries()[1].message);
}

} // namespace

#endif
