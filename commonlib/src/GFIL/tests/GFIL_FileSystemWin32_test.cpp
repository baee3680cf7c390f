/*
 * Checks the Win32 file layer against a simulated Windows in which drive C and the share \\srv\shr
 * are mapped onto temporary host folders. Each test builds GFIL_FileSpecWin32 paths, opens
 * GFIL_FileHandle objects or calls the GFIL utilities. It then compares the results, or the raised
 * code and message prefix, with a table of expected values. standin::FailNextCall and
 * ShortenNextCall arm the next call of a named Win32 function to fail or fall short, as the
 * expected system codes show; the faults are cleared after each case and in TearDown. TearDown
 * also checks that no Windows handle is still open, so every test must let its handles close.
 */
#if GEOMETRY_FLAVOUR_WIN

#include "GFIL_FileHandle.h"
#include "GFIL_FileSpecWin32.h"
#include "GFIL_FileSystemWin32.h"
#include "GFIL_TestSupport.h"
#include "GFIL_Utils.h"
#include "StandInFaults.h"

#include "windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace {

using gfil_test::CapturedLog;
using gfil_test::ExpectFileError;
using gfil_test::TemporaryFolder;

class Win32FileSystemTest : public ::testing::Test {
protected:
    // Relative paths in the tests expand under the current directory C:\Work, so "a.txt" becomes
    // C:\Work\a.txt. The Work and tmp folders are made so that the current directory and the temp
    // folder exist on the host.
    void SetUp() override {
        standin::WinSetDrive(L'C', drive.Path().string());
        standin::WinSetShare(L"srv", L"shr", share.Path().string());
        standin::WinSetCurrentDirectory(L"C:\\Work");
        drive.MakeFolder("Work");
        drive.MakeFolder("tmp");
        standin::WinSetTempPath(L"C:\\tmp\\");
    }
    // Clears any fault a test armed but never triggered, so it cannot carry over into the next
    // test. The final check fails any test that left a Windows handle open.
    void TearDown() override {
        standin::ClearFaults();
        standin::WinResetFileSystem();
        EXPECT_EQ(0, standin::WinOpenHandles());
    }

    // Returns the stored platform path of a spec, the form that the tables below compare against.
    static GLIB_WString PathOf(const GFIL_FileSpec& spec) {
        return GFIL_PlatformPathFromSpec(spec);
    }

    // drive backs C: and share backs \\srv\shr; each is a private host folder that is removed when
    // the fixture goes.
    TemporaryFolder drive;
    TemporaryFolder share;
};

TEST_F(Win32FileSystemTest, PathsAreExpandedAndStoredWithoutTrailingBackslashes) {
    const struct {
        const wchar_t* given;
        const wchar_t* stored;
    } cases[] = {
        {L"C:\\Docs\\", L"C:\\Docs"},
        {L"C:\\", L"C:\\"},
        {L"c:/Docs/a.txt", L"C:\\Docs\\a.txt"},
        {L"a.txt", L"C:\\Work\\a.txt"},
        {L"..\\x\\.\\y", L"C:\\x\\y"},
        {L"\\top", L"C:\\top"},
        {L"\\\\srv\\shr\\d\\", L"\\\\srv\\shr\\d"},
        {L"\\\\srv\\shr", L"\\\\srv\\shr"},
        {L"C:\\Docs\\a.txt. . ", L"C:\\Docs\\a.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.stored, PathOf(GFIL_FileSpecWin32(c.given))) << gfil_test::Narrow(c.given);
    }
    // A narrow constructor argument gives the same stored path, and both narrow and wide streams
    // print the stored path.
    EXPECT_EQ(L"C:\\Docs", PathOf(GFIL_FileSpecWin32("C:\\Docs\\")));
    std::ostringstream narrow;
    narrow << GFIL_FileSpecWin32(L"C:\\Docs");
    EXPECT_EQ("C:\\Docs", narrow.str());
    std::wostringstream wide;
    wide << GFIL_FileSpecWin32(L"C:\\Docs");
    EXPECT_EQ(L"C:\\Docs", wide.str());
}

// Each breach raises GFIL_InvalidSpecError naming the cause. Printable bad characters are quoted
// and control characters are shown in hex, and a colon after the drive prefix has its own text. A
// device name as the last component "names the device"; one in an earlier component, even with an
// extension, is "an invalid name component". A backslash or slash pair alone names no item.
TEST_F(Win32FileSystemTest, PathsThatBreakTheRulesAreRefusedWithTheirReason) {
    const struct {
        const wchar_t* path;
        std::string message;
    } cases[] = {
        {L"C:\\a|b", "The path \"C:\\a|b\" contains the invalid character \"|\""},
        {L"C:\\a<b", "The path \"C:\\a<b\" contains the invalid character \"<\""},
        {L"C:\\a*b", "The path \"C:\\a*b\" contains the invalid character \"*\""},
        {L"C:\\a?b", "The path \"C:\\a?b\" contains the invalid character \"?\""},
        {L"C:\\a\x1f"
         L"b",
         "The path \"C:\\a\x1f"
         "b\" contains the invalid character 0x1f"},
        {L"C:\\a:b", "The path \"C:\\a:b\" cannot contain \":\""},
        {L"1:\\a", "The path \"1:\\a\" isn't using the \"[A-Z]:\\\" format"},
        {L"C:\\dir\\aux", "The path \"C:\\dir\\aux\" names the device \"aux\""},
        {L"\\\\.\\con", "The path \"\\\\.\\con\" names the device \"con\""},
        {L"C:\\lpt1\\x", "The path \"C:\\lpt1\\x\" contains an invalid name component \"lpt1\""},
        {L"C:\\LPT1.txt\\x",
         "The path \"C:\\LPT1.txt\\x\" contains an invalid name component \"LPT1.txt\""},
        {L"C:\\dir\\Nul.txt", "The path \"C:\\dir\\Nul.txt\" names the device \"Nul\""},
        {L"C:\\a.\\b", "The path \"C:\\a.\\b\" contains an invalid name component \"a.\""},
        {L"\\\\", "The path \"\\\\\" names no item"},
        {L"//", "The path \"//\" names no item"},
    };
    for (const auto& c : cases) {
        // Constructing the spec is the whole call: the constructor does the checking and raises.
        ExpectFileError([&] { GFIL_FileSpecWin32 spec(c.path); }, GFIL_InvalidSpecError, c.message);
    }
    // The next GetFullPathNameW fails with ERROR_INVALID_NAME, so even the plain name "x" is
    // refused, and the system text with code 123 follows the semicolon.
    standin::FailNextCall("GetFullPathNameW", ERROR_INVALID_NAME);
    ExpectFileError([] { GFIL_FileSpecWin32 spec(L"x"); }, GFIL_InvalidSpecError,
                    "The path \"x\" cannot be expanded;The filename, directory name, or volume "
                    "label syntax is incorrect.\r\n (code: 123)");
    // C:\ and 257 or more letters make a full form of 260 characters or more.
    const struct {
        size_t letters;
        const char* tail;
    } longPaths[] = {
        {257, "\" cannot be expanded; its full form of 260 characters is too long (at most 259)"},
        {300, "\" cannot be expanded; its full form of 303 characters is too long (at most 259)"},
    };
    for (const auto& c : longPaths) {
        const std::wstring letters(c.letters, L'a');
        ExpectFileError([&] { GFIL_FileSpecWin32 spec(L"C:\\" + letters); }, GFIL_InvalidSpecError,
                        "The path \"C:\\" + std::string(c.letters, 'a') + c.tail);
    }
    // 256 letters give a full form of 3 + 256 = 259 characters, the longest that is accepted, and
    // the path is stored unchanged.
    EXPECT_EQ(GFIL_PlatformPathFromSpec(GFIL_FileSpecWin32(L"C:\\" + std::wstring(256, L'a'))),
              L"C:\\" + std::wstring(256, L'a'));
}

// IsPlatformNameValid refuses device names in any case, with an extension or a space before it,
// and COM with a superscript digit. Names that only begin like a device (lpt, lptx, nulx,
// console.txt) pass. It also refuses names made only of dots, names ending in a dot or space,
// wildcards, quotes, slashes and control characters. An empty name and a leading dot pass.
TEST_F(Win32FileSystemTest, NameChecksRefuseDevicesAndWildcardsButKeepOtherCase) {
    const struct {
        const wchar_t* name;
        bool valid;
    } cases[] = {
        {L"aux", false},        {L"AUX", false},       {L"con", false},
        {L"prn", false},        {L"lpt1", false},      {L"com9", false},
        {L"Com1", false},       {L"NUL.txt", false},   {L"nul .txt", false},
        {L"CON.tar.gz", false}, {L"com\u00B9", false}, {L"lpt", true},
        {L"lptx", true},        {L"nulx", true},       {L"console.txt", true},
        {L".", false},          {L"..", false},        {L"...", false},
        {L"a.", false},         {L"a ", false},        {L".profile", true},
        {L"a?c", false},        {L"a*c", false},       {L"a\"c", false},
        {L"a/c", false},        {L"a\\c", false},      {L"", true},
        {L"a\tb", false},       {L"a b.txt", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.valid, GFIL_FileSystemWin32::IsPlatformNameValid(c.name))
            << gfil_test::Narrow(c.name);
    }
    drive.Make("Dir/abc", "");
    GFIL_FileSpecWin32 folder(L"C:\\Dir");
    ExpectFileError([&] { folder->FileSpecContains(L"aux"); }, GFIL_InvalidSpecError,
                    "The name \"aux\" is invalid for the Win32 platform.");
    drive.Make("outside.txt", "");
    // The child name is checked before any lookup, so ".." raises even though it would lead to
    // C:\, an existing folder.
    ExpectFileError([&] { folder->FileSpecContains(L".."); }, GFIL_InvalidSpecError,
                    "The name \"..\" is invalid for the Win32 platform.");
    ExpectFileError([&] { folder->FileSpecConcat(L".."); }, GFIL_InvalidSpecError,
                    "The name \"..\" is invalid for the Win32 platform.");
    ExpectFileError([&] { folder->FileSpecConcat(L"abc."); }, GFIL_InvalidSpecError,
                    "The name \"abc.\" is invalid for the Win32 platform.");
    ExpectFileError([&] { folder->FileSpecContains(L"a?c"); }, GFIL_InvalidSpecError,
                    "The name \"a?c\" is invalid for the Win32 platform.");
    // "ABC" finds the file made as abc, so the lookup ignores case.
    EXPECT_TRUE(folder->FileSpecContains(L"ABC"));
    // FileSpecConcat needs no existing item: "new" is only appended to the folder path.
    EXPECT_EQ(L"C:\\Dir\\new", PathOf(folder->FileSpecConcat(L"new")));
    ExpectFileError([&] { folder->FileSpecConcat(L"con"); }, GFIL_InvalidSpecError,
                    "The name \"con\" is invalid for the Win32 platform.");
}

// The table gives, for each path, whether it is a root, its Name and its parent. A drive or share
// root is its own Name and has no parent, so Parent raises; a share path's parent stops at the
// share root.
TEST_F(Win32FileSystemTest, RootsNamesAndParents) {
    drive.Make("Docs/a.txt", "");
    share.Make("d/e.txt", "");
    const struct {
        const wchar_t* path;
        bool root;
        const wchar_t* name;
        const wchar_t* parent;
    } cases[] = {
        {L"C:\\", true, L"C:\\", nullptr},
        {L"\\\\srv\\shr", true, L"\\\\srv\\shr", nullptr},
        {L"\\\\srv\\shr\\d", false, L"d", L"\\\\srv\\shr"},
        {L"C:\\Docs", false, L"Docs", L"C:\\"},
        {L"C:\\Docs\\a.txt", false, L"a.txt", L"C:\\Docs"},
    };
    for (const auto& c : cases) {
        GFIL_FileSpecWin32 spec(c.path);
        EXPECT_EQ(c.root, spec.FileSpecIsTheRoot()) << gfil_test::Narrow(c.path);
        EXPECT_TRUE(spec.FileSpecExists()) << gfil_test::Narrow(c.path);
        EXPECT_EQ(c.name, spec.Name());
        if (c.parent) {
            EXPECT_EQ(c.parent, PathOf(spec.Parent()));
        } else {
            ExpectFileError([&] { spec.Parent(); }, GFIL_InvalidSpecError,
                            "The spec \"" + gfil_test::Narrow(c.path) +
                                "\" is the root object; cannot retrieve a parent.");
        }
    }
    EXPECT_TRUE(GFIL_FileSpecWin32(L"C:\\").FileSpecIsAFolder());
    EXPECT_TRUE(GFIL_FileSpecWin32(L"C:\\Docs").FileSpecIsAFolder());
    // The differently cased C:\docs\A.TXT still finds Docs/a.txt and reports it as a file.
    EXPECT_TRUE(GFIL_FileSpecWin32(L"C:\\docs\\A.TXT").FileSpecIsAFile());
    EXPECT_FALSE(GFIL_FileSpecWin32(L"C:\\Docs\\b.txt").FileSpecExists());
}

TEST_F(Win32FileSystemTest, CreateRefusesOrTruncatesAnExistingFileAndStoresTheFlags) {
    drive.Make("f.txt", "old");
    GFIL_FileHandle handle(GFIL_FileSpecWin32(L"C:\\f.txt"));
    // Create without GFIL_ReplaceExisting refuses a file that exists with GFIL_FileExistsError
    // (system code 80) and leaves the handle closed.
    ExpectFileError([&] { handle->Create(GFIL_OpenWrite); }, GFIL_FileExistsError,
                    "Unable to create the file \"C:\\f.txt\" because it already exists; The file "
                    "exists.\r\n (code: 80)");
    EXPECT_FALSE(handle->IsOpen());
    // With GFIL_ReplaceExisting the old file is truncated to size 0. The high bits 0xFF000000
    // passed in do not appear in StateWord; only the three known flags are kept.
    handle->Create(GFIL_ReplaceExisting | GFIL_OpenRead | GFIL_OpenWrite | 0xFF000000);
    EXPECT_EQ(uint32_t(GFIL_ReplaceExisting | GFIL_OpenRead | GFIL_OpenWrite), handle->StateWord());
    EXPECT_EQ(0, handle->FileSize());
    handle->Close();
    // After reopening for reading only, StateWord still carries GFIL_ReplaceExisting next to
    // GFIL_OpenRead.
    handle->Open(GFIL_OpenRead);
    EXPECT_EQ(uint32_t(GFIL_ReplaceExisting | GFIL_OpenRead), handle->StateWord());
    // Opening a file that does not exist raises GFIL_FileNotFoundError with system code 2.
    ExpectFileError([] { GFIL_FileSpecWin32(L"C:\\missing")->Open(GFIL_OpenRead); },
                    GFIL_FileNotFoundError,
                    "Unable to find the file \"C:\\missing\"; The system cannot find the file "
                    "specified.\r\n (code: 2)");
}

TEST_F(Win32FileSystemTest, SharingFollowsTheFlags) {
    // Each row opens the same file twice and says whether the second open succeeds. Without
    // GFIL_OpenShared on both opens it is refused. With it, two readers or two writers can share,
    // but a reader and a writer cannot. A refusal raises GFIL_FileBusyError with code 32.
    const struct {
        uint32_t first;
        uint32_t second;
        bool secondOpens;
    } cases[] = {
        {GFIL_OpenRead, GFIL_OpenRead, false},
        {GFIL_OpenRead | GFIL_OpenShared, GFIL_OpenRead | GFIL_OpenShared, true},
        {GFIL_OpenWrite | GFIL_OpenShared, GFIL_OpenWrite | GFIL_OpenShared, true},
        {GFIL_OpenRead | GFIL_OpenShared, GFIL_OpenWrite | GFIL_OpenShared, false},
        {GFIL_OpenWrite, GFIL_OpenRead | GFIL_OpenShared, false},
    };
    drive.Make("f.txt", "0123");
    for (const auto& c : cases) {
        // Both handles live in the loop body, so they close at the end of each row and the next
        // row finds the file free.
        GFIL_FileHandle first(GFIL_FileSpecWin32(L"C:\\f.txt"));
        GFIL_FileHandle second(GFIL_FileSpecWin32(L"C:\\f.txt"));
        first->Open(c.first);
        if (c.secondOpens) {
            EXPECT_NO_THROW(second->Open(c.second));
        } else {
            ExpectFileError([&] { second->Open(c.second); }, GFIL_FileBusyError,
                            "The file \"C:\\f.txt\" is busy or locked; The process cannot access "
                            "the file because it is being used by another process.\r\n (code: 32)");
        }
    }
}

TEST_F(Win32FileSystemTest, ReadsWritesAndWritesPastTheEnd) {
    GFIL_FileHandle handle(GFIL_FileSpecWin32(L"C:\\data"));
    handle->Create(GFIL_OpenRead | GFIL_OpenWrite);
    std::string bytes;
    // 70000 bytes, more than the 32768 that one ReadBuffer returns below, so reads near the end
    // cross a buffer boundary.
    for (int i = 0; i < 70000; ++i) {
        bytes += static_cast<char>(i % 251);
    }
    uint32_t length = static_cast<uint32_t>(bytes.size());
    // Write takes its length as a variable, as Read does, which reports the count it actually
    // moved. Here all 70000 bytes reach the host file.
    handle.Write(bytes.data(), length);
    EXPECT_EQ(70000, handle->FileSize());
    EXPECT_EQ(bytes, drive.Read("data"));

    const struct {
        int64_t position;
        uint32_t size;
        bool endOfFile;
    } reads[] = {{0, 32768, false}, {65536, 4464, true}, {70000, 0, true}, {80000, 0, true}};
    for (const auto& r : reads) {
        handle.SetPosition(r.position);
        GFIL_DataBuffer buffer = handle.ReadBuffer();
        EXPECT_EQ(r.size, buffer.DataSize()) << r.position;
        EXPECT_EQ(r.endOfFile, buffer.EndOfFile()) << r.position;
    }

    std::string read(10, '\0');
    // Asking for 10 bytes at 69995 gets the 5 that are left, and Read writes 5 back into length.
    handle.SetPosition(69995);
    length = 10;
    handle.Read(&read[0], length);
    EXPECT_EQ(5u, length);
    EXPECT_EQ(bytes.substr(69995), read.substr(0, 5));

    // Position 2^32 + 7 = 4294967303 needs the high 32 bits of the offset. Writing 2 bytes there
    // grows the file to 4294967305, and SetFileSize(3) then truncates it.
    const int64_t beyond32Bits = (int64_t(1) << 32) + 7;
    handle.SetPosition(beyond32Bits);
    length = 2;
    handle.Write("ok", length);
    EXPECT_EQ(beyond32Bits + 2, handle->FileSize());
    handle->SetFileSize(3);
    EXPECT_EQ(3, handle->FileSize());
    handle->FlushToDisk();
}

TEST_F(Win32FileSystemTest, AnOffsetAbove2To63IsFatal) {
    GFIL_FileHandle handle(GFIL_FileSpecWin32(L"C:\\data"));
    handle->Create(GFIL_OpenRead | GFIL_OpenWrite);
    CapturedLog log;
    // SetPosition(-1) is accepted. The following ReadBuffer reports the offset as beyond 2^63,
    // logs exactly one GLIB_FATAL entry and throws.
    handle.SetPosition(-1);
    EXPECT_ANY_THROW(handle.ReadBuffer());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(GLIB_FATAL, log.Entries()[0].severity);
    EXPECT_EQ(L"Win32 cannot support file offsets greater than 2^63", log.Entries()[0].message);
}

TEST_F(Win32FileSystemTest, ListingsLeaveOutTheDotEntriesAndRaiseForAnInvalidName) {
    drive.Make("Folder/b.txt", "");
    drive.Make("Folder/a.txt", "");
    drive.MakeFolder("Folder/sub");
    std::vector<std::wstring> names;
    // FolderContents leaves out . and .., and the names come back as a.txt, b.txt, sub even though
    // b.txt was made first.
    for (const GFIL_FileSpec& entry : GFIL_FileSpecWin32(L"C:\\Folder")->FolderContents()) {
        names.push_back(entry.Name());
    }
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt", L"sub"}), names);
    EXPECT_EQ(3u, GFIL_FileSpecWin32(L"C:\\")->FolderContents().size());
    // A folder that does not exist lists as empty rather than raising.
    EXPECT_TRUE(GFIL_FileSpecWin32(L"C:\\nothing")->FolderContents().empty());
    // An entry named aux cannot become a spec, so listing its folder raises.
    drive.Make("Folder/aux", "");
    EXPECT_THROW(GFIL_FileSpecWin32(L"C:\\Folder")->FolderContents(), GFIL_Exception);
}

TEST_F(Win32FileSystemTest, AShortWriteRaisesAndLeavesThePosition) {
    // WriteFile is cut to 2 of the 4 bytes; the write raises GFIL_UnknownError and the position
    // stays 0.
    gfil_test::ExpectShortWriteRaises(GFIL_FileSpecWin32(L"C:\\f"), "WriteFile",
                                      "WriteFile() wrote 2 of 4 bytes.");
}

TEST_F(Win32FileSystemTest, TemporaryFilesArePrivateAndUniqueAndGoWithTheirHandle) {
    // Each call makes a new file in C:\tmp whose name starts with GFI, so two calls give different
    // paths.
    GFIL_FileSpec first = GFIL_CreateTempSpec();
    GFIL_FileSpec second = GFIL_CreateTempSpec();
    EXPECT_NE(PathOf(first), PathOf(second));
    EXPECT_EQ(L"C:\\tmp", PathOf(first.Parent()));
    EXPECT_EQ(L"GFI", first.Name().substr(0, 3));
    struct stat info;
    // WinHostPathOf maps the Windows path to the host file so its permission bits can be read:
    // only the owner may read and write (0600).
    ASSERT_EQ(0, stat(standin::WinHostPathOf(PathOf(first)).c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);

    // C:\made does not exist yet, so it is created to hold the file.
    GFIL_FileSpec inNewFolder = GFIL_CreateTempSpec(GFIL_FileSpecWin32(L"C:\\made"));
    EXPECT_EQ(L"C:\\made", PathOf(inNewFolder.Parent()));
    drive.Make("plain", "");
    // A plain file given as the temp folder is refused with GFIL_InvalidSpecError.
    ExpectFileError([] { GFIL_CreateTempSpec(GFIL_FileSpecWin32(L"C:\\plain")); },
                    GFIL_InvalidSpecError,
                    "The specified temporary folder \"C:\\plain\" is not really a folder.");

    std::string host;
    {
        // GFIL_CreateTempFile returns an open handle whose file is removed when the handle goes at
        // the end of this block; the failing stat after the block checks that.
        GFIL_FileHandle handle =
            GFIL_CreateTempFile(GFIL_FileSpecWin32(L"C:\\made"), GFIL_OpenRead | GFIL_OpenWrite);
        EXPECT_TRUE(handle->IsOpen());
        host = standin::WinHostPathOf(PathOf(handle.FileSpec()));
        ASSERT_EQ(0, stat(host.c_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777);
    }
    EXPECT_NE(0, stat(host.c_str(), &info));
    // Without a folder argument, the temp file goes to C:\tmp.
    GFIL_FileHandle inTemp = GFIL_CreateTempFile(GFIL_OpenWrite);
    EXPECT_EQ(L"C:\\tmp", PathOf(inTemp.FileSpec().Parent()));
}

TEST_F(Win32FileSystemTest, FoldersAreCreatedOrTheFailureIsReported) {
    GFIL_CreateFolder(GFIL_FileSpecWin32(L"C:\\New"));
    EXPECT_TRUE(drive.Exists("New"));
    // A second create of the same folder raises GFIL_CreateFolderError with system code 183.
    ExpectFileError([] { GFIL_CreateFolder(GFIL_FileSpecWin32(L"C:\\New")); },
                    GFIL_CreateFolderError,
                    "Failed to create the directory C:\\New; Cannot create a file when that file "
                    "already exists.\r\n (code: 183)");
}

TEST_F(Win32FileSystemTest, FileURLsOfDriveAndNetworkPaths) {
    const struct {
        const wchar_t* path;
        GFIL_URLType type;
        const char* url;
    } cases[] = {
        {L"C:\\My Docs\\a b.pdf", GFIL_URLEncoded, "file:///C:/My%20Docs/a%20b.pdf"},
        {L"C:\\My Docs\\a b.pdf", GFIL_URLUnencoded, "file:///C:/My Docs/a b.pdf"},
        {L"\\\\srv\\shr\\a.pdf", GFIL_URLEncoded, "file://///srv/shr/a.pdf"},
        {L"C:\\x", GFIL_URLEncoded, "file:///C:/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.url, GFIL_URLFromFileSpec(GFIL_FileSpecWin32(c.path), c.type));
    }
    ExpectFileError([] { GFIL_URLFromFileSpec(GFIL_FileSpecWin32(L"C:\\"), GFIL_URLEncoded); },
                    GFIL_InvalidSpecError, "The spec \"C:\\\" is the root object");
}

TEST_F(Win32FileSystemTest, AssignmentFilesAreFoundByExactName) {
    // A job folder X.job must hold .X.assg with the same case. So .Other.assg in other.job and
    // .lower.assg in Lower.job are not found, and neither is anything in a missing job folder.
    drive.Make("Job7.job/.Job7.assg", "");
    drive.Make("other.job/.Other.assg", "");
    GFIL_FileSpec found;
    EXPECT_TRUE(GFIL_FindAssgFileInJobFolder(GFIL_FileSpecWin32(L"C:\\Job7.job"), &found));
    EXPECT_EQ(L".Job7.assg", found.Name());
    // GFIL_FindAssgFileInPFolder returns false for the same job folder.
    EXPECT_FALSE(GFIL_FindAssgFileInPFolder(GFIL_FileSpecWin32(L"C:\\Job7.job")));
    EXPECT_FALSE(GFIL_FindAssgFileInJobFolder(GFIL_FileSpecWin32(L"C:\\other.job")));
    EXPECT_FALSE(GFIL_FindAssgFile(GFIL_FileSpecWin32(L"C:\\missing.job"), L".job"));
    drive.Make("Lower.job/.lower.assg", "");
    EXPECT_FALSE(GFIL_FindAssgFileInJobFolder(GFIL_FileSpecWin32(L"C:\\Lower.job")));
}

TEST_F(Win32FileSystemTest, EachWin32FailureRaisesItsCodeAndText) {
    auto create = [](GFIL_FileSpec& s) { s->Create(GFIL_OpenWrite | GFIL_ReplaceExisting); };
    auto open = [](GFIL_FileSpec& s) { s->Open(GFIL_OpenRead); };
    auto remove = [](GFIL_FileSpec& s) { s->RemoveFile(); };
    // openThen opens the file for reading and writing before the step, so the armed failure falls
    // on the step's own call rather than on CreateFileW.
    auto openThen = [](std::function<void(GFIL_FileHandle&)> step) {
        return [step](GFIL_FileSpec& s) {
            GFIL_FileHandle handle(s);
            handle->Open(GFIL_OpenRead | GFIL_OpenWrite);
            step(handle);
        };
    };
    auto size = openThen([](GFIL_FileHandle& h) { h->FileSize(); });
    auto resize = openThen([](GFIL_FileHandle& h) { h->SetFileSize(2); });
    auto read = openThen([](GFIL_FileHandle& h) { h.ReadBuffer(); });
    auto write = openThen([](GFIL_FileHandle& h) {
        uint32_t length = 1;
        h.Write("x", length);
    });
    const std::string path = "\"C:\\f.txt\"";
    const std::string busy = "The file " + path + " is busy or locked; ";
    const struct {
        const char* call;
        DWORD error;
        // Each operation receives the spec. The resize and read rows show that SetFileSize and
        // ReadBuffer each go through SetFilePointer, since failing that call raises from them.
        std::function<void(GFIL_FileSpec&)> operation;
        uint32_t code;
        std::string message;
    } cases[] = {
        {"CreateFileW", 3, create, GFIL_FileNotFoundError,
         "Unable to find the file " + path +
             "; The system cannot find the path specified.\r\n "
             "(code: 3)"},
        {"CreateFileW", 33, create, GFIL_FileBusyError, busy + "The process cannot access the"},
        {"CreateFileW", 5, open, GFIL_FileBusyError, busy + "Access is denied.\r\n (code: 5)"},
        {"CreateFileW", 112, create, GFIL_UnknownError,
         "Unable to create the file " + path +
             ". An unknown error occured; There is not "
             "enough space on the disk.\r\n (code: 112)"},
        {"CreateFileW", 80, open, GFIL_UnknownError,
         "Unable to open the file " + path + ". An unknown error occured; The file exists."},
        {"DeleteFileW", 2, remove, GFIL_FileNotFoundError, "Unable to find the file " + path},
        {"DeleteFileW", 32, remove, GFIL_FileBusyError, busy},
        {"DeleteFileW", 19, remove, GFIL_UnknownError,
         "Unable to delete the file " + path +
             ". An unknown error occured; The media is write "
             "protected.\r\n (code: 19)"},
        {"GetFileSize", 6, size, GFIL_UnknownError,
         "An unknown error occured; The handle is invalid.\r\n (code: 6)"},
        {"SetFilePointer", 131, resize, GFIL_UnknownError,
         "An unknown error occured during SetFilePointer(); An attempt was made to move"},
        {"SetEndOfFile", 39, resize, GFIL_DiskFullError,
         "The target disk is full; The disk is full."},
        {"SetEndOfFile", 112, resize, GFIL_DiskFullError, "The target disk is full; There is not"},
        {"SetEndOfFile", 5, resize, GFIL_UnknownError,
         "An unknown error occured; Access is denied."},
        {"ReadFile", 6, read, GFIL_UnknownError,
         "An unknown error occured during ReadFile() ; The handle is invalid.\r\n (code: 6)"},
        {"SetFilePointer", 6, read, GFIL_UnknownError,
         "An unknown error occured during SetFilePointer(); The handle"},
        {"WriteFile", 112, write, GFIL_UnknownError,
         "An unknown error occured during WriteFile(); There is not enough space on the disk."},
    };
    for (const auto& c : cases) {
        // Every row starts from the same 3-byte f.txt. ClearFaults after the check disarms any
        // fault the operation never reached.
        drive.Make("f.txt", "abc");
        GFIL_FileSpec spec = GFIL_FileSpecWin32(L"C:\\f.txt");
        standin::FailNextCall(c.call, static_cast<int32_t>(c.error));
        ExpectFileError([&] { c.operation(spec); }, c.code, c.message);
        standin::ClearFaults();
    }
}

TEST_F(Win32FileSystemTest, MessagesKeepPathsAndNamesThatNoCodePageHolds) {
    // U+4E2D is in no narrow code page here: the wide message keeps it, the narrow one cannot.
    const std::wstring han(1, wchar_t(0x4E2D));
    drive.Make("\xE4\xB8\xAD.txt", "");
    const struct {
        std::function<void()> call;
        std::wstring message;
    } cases[] = {
        {[&] { GFIL_FileSpecWin32 spec(L"C:\\dir\\" + han + L"\\aux"); },
         L"The path \"C:\\dir\\" + han + L"\\aux\" names the device \"aux\""},
        {[&] { GFIL_FileSpecWin32 spec(L"C:\\" + han + L"\\lpt1\\x"); },
         L"The path \"C:\\" + han + L"\\lpt1\\x\" contains an invalid name component \"lpt1\""},
        {[&] { GFIL_FileSpecWin32 spec(L"C:\\" + han + L"|"); },
         L"The path \"C:\\" + han + L"|\" contains the invalid character \"|\""},
        {[&] { GFIL_FileSpecWin32(L"C:\\Work")->FileSpecConcat(han + L"<"); },
         L"The name \"" + han + L"<\" is invalid for the Win32 platform."},
        {[&] { GFIL_FileSpecWin32(L"C:\\" + han + L"\\f.txt")->Open(GFIL_OpenRead); },
         L"Unable to find the file \"C:\\" + han + L"\\f.txt\"; The system cannot find the path"},
        {[&] { GFIL_FileSpecWin32(L"C:\\" + han + L"\\f.txt")->RemoveFile(); },
         L"Unable to find the file \"C:\\" + han + L"\\f.txt\"; The system cannot find the path"},
        {[&] { GFIL_CreateTempSpec(GFIL_FileSpecWin32(L"C:\\" + han + L".txt")); },
         L"The specified temporary folder \"C:\\" + han + L".txt\" is not really a folder."},
        {[&] { GFIL_CreateFolder(GFIL_FileSpecWin32(L"C:\\" + han + L"\\sub")); },
         L"Failed to create the directory C:\\" + han + L"\\sub; The system cannot find the path"},
    };
    // Each call must raise. The wide message must start with the expected text, and print on a
    // wide stream must contain it.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << gfil_test::Narrow(c.message);
        } catch (const GFIL_Exception& failure) {
            const std::wstring wide = failure.WMessage();
            EXPECT_EQ(c.message, wide.substr(0, c.message.size())) << gfil_test::Narrow(wide);
            std::wostringstream printed;
            failure.print(printed);
            EXPECT_NE(std::wstring::npos, printed.str().find(c.message));
            // The narrow forms are code page 1252: only the character it lacks becomes "?".
            std::string narrow = gfil_test::Narrow(c.message);
            EXPECT_EQ(narrow, failure.NMessage().substr(0, narrow.size()));
        }
    }
}

TEST_F(Win32FileSystemTest, ReadingToTheEndReportedAsAnErrorEndsTheBuffer) {
    drive.Make("f.txt", "abc");
    GFIL_FileHandle handle(GFIL_FileSpecWin32(L"C:\\f.txt"));
    handle->Open(GFIL_OpenRead);
    // ReadFile failing with ERROR_HANDLE_EOF is not raised: ReadBuffer returns an empty buffer
    // marked end of file.
    standin::FailNextCall("ReadFile", ERROR_HANDLE_EOF);
    GFIL_DataBuffer buffer = handle.ReadBuffer();
    EXPECT_TRUE(buffer.EndOfFile());
    EXPECT_EQ(0u, buffer.DataSize());
}

TEST_F(Win32FileSystemTest, EachUtilityFailureRaisesItsText) {
    // GetTempPathW failing with access denied raises GFIL_InvalidSpecError carrying the system
    // text and code 5.
    standin::FailNextCall("GetTempPathW", ERROR_ACCESS_DENIED);
    ExpectFileError([] { GFIL_CreateTempSpec(); }, GFIL_InvalidSpecError,
                    "Failed to retrieve the path of the directory designated for temporary files; "
                    "Access is denied.\r\n (code: 5)");
    standin::WinSetTempPath(L"C:\\" + std::wstring(270, L't') + L"\\");
    ExpectFileError([] { GFIL_CreateTempSpec(); }, GFIL_InvalidSpecError,
                    "Failed to retrieve the path of the directory designated for temporary files");
    // GetTempFileNameW failing raises with the chosen folder quoted in the message.
    standin::FailNextCall("GetTempFileNameW", ERROR_ACCESS_DENIED);
    ExpectFileError([] { GFIL_CreateTempSpec(GFIL_FileSpecWin32(L"C:\\Work")); },
                    GFIL_InvalidSpecError,
                    "Failed to create a temporary pathname in the directory \"C:\\Work\"; Access "
                    "is denied.");
}

TEST_F(Win32FileSystemTest, CloseAndFlushLogTheirFailuresAndCloseStillCloses) {
    drive.Make("f.txt", "abc");
    GFIL_FileHandle handle(GFIL_FileSpecWin32(L"C:\\f.txt"));
    handle->Open(GFIL_OpenWrite);
    // FlushToDisk and Close log their failures instead of throwing: the flush failure as
    // GLIB_ERROR, then the close failure. Close still leaves the handle closed.
    CapturedLog log;
    standin::FailNextCall("FlushFileBuffers", ERROR_ACCESS_DENIED);
    handle->FlushToDisk();
    // The raw HANDLE is taken before Close so the test can release it itself afterwards; otherwise
    // TearDown's open-handle check would fail.
    HANDLE file = *static_cast<const HANDLE*>(handle->PlatformHandle());
    standin::FailNextCall("CloseHandle", ERROR_INVALID_HANDLE);
    handle->Close();
    EXPECT_FALSE(handle->IsOpen());
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ(GLIB_ERROR, log.Entries()[0].severity);
    EXPECT_EQ(L"FlushFileBuffers() generated an error; Access is denied.\r\n (code: 5)",
              log.Entries()[0].message);
    EXPECT_EQ(L"CloseHandle() caused an internal error; The handle is invalid.\r\n (code: 6)",
              log.Entries()[1].message);
    // The stand-in kept the handle whose closing was made to fail.
    EXPECT_TRUE(CloseHandle(file));
}

} // namespace

#endif
