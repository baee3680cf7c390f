#include "StandInFaults.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class WinFilesTest : public ::testing::Test {
protected:
    // The drive and share mappings must exist before C:\Work can be created under root and made
    // the current directory.
    void SetUp() override {
        root = MakeFolder("winfiles-XXXXXX");
        share = MakeFolder("winshare-XXXXXX");
        standin::WinSetDrive(L'C', root.string());
        standin::WinSetShare(L"srv", L"shr", share.string());
        std::filesystem::create_directories(root / "Work");
        standin::WinSetCurrentDirectory(L"C:\\Work");
    }
    void TearDown() override {
        // Faults are cleared first so a failure queued but never consumed cannot leak into the
        // reset or the next test.
        standin::ClearFaults();
        standin::WinResetFileSystem();
        // A test that leaves a file or search handle open fails here.
        EXPECT_EQ(0, standin::WinOpenHandles());
        // Removal errors are ignored so a failed cleanup does not hide the test's own result.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        std::filesystem::remove_all(share, ignored);
    }

    static std::filesystem::path MakeFolder(const std::string& name) {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
        // NUL-terminated buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        return mkdtemp(buffer.data());
    }

    void Make(const std::string& relative, const std::string& contents = "") {
        // Paths are relative to root, which is drive C, so "Docs/x" is reached as C:\Docs\x.
        std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the contents byte for byte; an empty string still creates the file.
        std::ofstream(file, std::ios::binary) << contents;
    }

    // The names a search finds, each with its short name after a slash when it has one.
    static std::vector<std::wstring> Search(const std::wstring& pattern) {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW(pattern.c_str(), &data);
        // On a failed search the last error is left as FindFirstFileW set it, so callers can check
        // it after an empty result.
        if (search == INVALID_HANDLE_VALUE) {
            return found;
        }
        do {
            std::wstring entry = data.cFileName;
            // An empty alternate name means the entry has no short name, and nothing is appended.
            if (data.cAlternateFileName[0]) {
                entry += L"/" + std::wstring(data.cAlternateFileName);
            }
            found.push_back(entry);
        } while (FindNextFileW(search, &data));
        // The loop ends on the first failed FindNextFileW, which must be the normal end of the
        // list rather than another error.
        EXPECT_EQ(ERROR_NO_MORE_FILES, GetLastError());
        EXPECT_TRUE(FindClose(search));
        return found;
    }

    std::filesystem::path root;
    std::filesystem::path share;
};

TEST_F(WinFilesTest, FullPathsAreExpandedWithTheirFilePart) {
    const struct {
        const wchar_t* given;
        const wchar_t* full;
        const wchar_t* filePart;
    } cases[] = {
        {L"a.txt", L"C:\\Work\\a.txt", L"a.txt"},
        {L"..\\b\\.\\c", L"C:\\b\\c", L"c"},
        {L"c:/x/y/", L"C:\\x\\y\\", nullptr},
        {L"C:x", L"C:\\Work\\x", L"x"},
        {L"D:x", L"D:\\x", L"x"},
        {L"\\top", L"C:\\top", L"top"},
        {L"C:\\", L"C:\\", nullptr},
        {L"C:\\..\\..", L"C:\\", nullptr},
        {L"\\\\srv\\shr\\d\\..\\e", L"\\\\srv\\shr\\e", L"e"},
        {L"\\\\srv\\shr", L"\\\\srv\\shr", L"shr"},
        {L"C:\\a\\b.txt. .", L"C:\\a\\b.txt", L"b.txt"},
        {L"C:\\a\\...", L"C:\\a", L"a"},
        {L"C:\\a.\\b", L"C:\\a.\\b", L"b"},
        {L"C:\\dir\\NUL.txt", L"\\\\.\\NUL", L"NUL"},
        {L"com1 .log", L"\\\\.\\com1", L"com1"},
        {L"C:\\lpt1\\x", L"C:\\lpt1\\x", L"x"},
        {L"C:\\console", L"C:\\console", L"console"},
    };
    for (const auto& c : cases) {
        wchar_t buffer[MAX_PATH];
        LPWSTR filePart = nullptr;
        // The return value is the length without the terminator, and filePart points into buffer
        // at the last component, or stays null when the path ends in a separator or is a bare
        // root.
        DWORD length = GetFullPathNameW(c.given, MAX_PATH, buffer, &filePart);
        EXPECT_EQ(std::wstring(c.full).size(), length);
        EXPECT_EQ(std::wstring(c.full), std::wstring(buffer));
        EXPECT_EQ(c.filePart ? std::wstring(c.filePart) : std::wstring(),
                  filePart ? std::wstring(filePart) : std::wstring());
    }
    // With a buffer of 4 the call answers the size needed including the terminator: 13 characters
    // for C:\Work\a.txt plus 1 gives 14.
    wchar_t tiny[4];
    EXPECT_EQ(std::wstring(L"C:\\Work\\a.txt").size() + 1,
              GetFullPathNameW(L"a.txt", 4, tiny, nullptr));
    // An empty path is refused with 0.
    EXPECT_EQ(0u, GetFullPathNameW(L"", MAX_PATH, tiny, nullptr));
}

TEST_F(WinFilesTest, NamesMatchByUnicodeCaseFolding) {
    // The name is written to the host as UTF-8 and then opened and searched by paths whose letters
    // differ only in case.
    Make("\xC3\x84rger/\xCE\xA9mega.txt", "x");
    HANDLE file = CreateFileW(L"C:\\\u00E4RGER\\\u03C9MEGA.TXT", GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    // The entry carries a generated short name after the slash because the long name is not a
    // valid short name.
    EXPECT_EQ(std::vector<std::wstring>{L"\u03A9mega.txt/_MEGA~1.TXT"},
              Search(L"C:\\\u00C4rger\\\u03C9*"));
}

TEST_F(WinFilesTest, DeviceNamesAreNeverWrittenAsPlainFiles) {
    // Each of these names refers to a device whatever its folder, extension or trailing space, so
    // whether or not the open succeeds, nothing may appear in Work.
    for (const wchar_t* name : {L"C:\\Work\\NUL", L"C:\\Work\\con.txt", L"C:\\Work\\Com1 .log"}) {
        HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(root / "Work"));
}

TEST_F(WinFilesTest, SearchesListDotsOutsideRootsMatchWildcardsAndGiveShortNames) {
    Make("Docs/readme.txt");
    Make("Docs/Long File Name.text");
    Make("Docs/Long File Other.text");
    Make("Docs/a+b.txt");
    Make("Docs/\xd0\x96.txt");
    std::filesystem::create_directories(root / "Docs" / "sub");
    // Entries come back sorted, with . and .. first in a subfolder; names sharing their first six
    // short characters get ~1 and ~2, and characters not allowed in short names become
    // underscores.
    EXPECT_EQ((std::vector<std::wstring>{L".", L"..", L"Long File Name.text/LONGFI~1.TEX",
                                         L"Long File Other.text/LONGFI~2.TEX", L"a+b.txt/A_B~1.TXT",
                                         L"readme.txt", L"sub", L"\u0416.txt/_~1.TXT"}),
              Search(L"C:\\Docs\\*.*"));
    // At the root of a drive the . and .. entries are not listed.
    EXPECT_EQ((std::vector<std::wstring>{L"Docs", L"Work"}), Search(L"C:\\*"));
    EXPECT_EQ((std::vector<std::wstring>{L"readme.txt"}), Search(L"C:\\docs\\READ?E.*"));
    // A pattern without wildcards finds the folder itself, keeping the case stored on disk.
    EXPECT_EQ((std::vector<std::wstring>{L"Docs"}), Search(L"C:\\DOCS"));
    // A trailing separator names no entry and fails with ERROR_FILE_NOT_FOUND.
    EXPECT_TRUE(Search(L"C:\\Docs\\").empty());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_TRUE(Search(L"C:\\").empty());
    EXPECT_TRUE(Search(L"C:\\Docs\\none").empty());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    // A missing folder in the middle of the path gives ERROR_PATH_NOT_FOUND rather than file not
    // found.
    EXPECT_TRUE(Search(L"C:\\none\\x").empty());
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    EXPECT_TRUE(Search(L"Q:\\x").empty());
    // A share that was never registered gives ERROR_BAD_NETPATH.
    EXPECT_TRUE(Search(L"\\\\other\\shr\\x").empty());
    EXPECT_EQ(ERROR_BAD_NETPATH, GetLastError());
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(L"C:\\Docs\\sub", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(search);
    // Closing the same search handle twice fails on the second call.
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
}

TEST_F(WinFilesTest, CreateFileFollowsDispositionsAndShareModes) {
    Make("f", "abc");
    const struct {
        const wchar_t* path;
        DWORD disposition;
        DWORD error;
    } opens[] = {
        {L"C:\\f", CREATE_NEW, ERROR_FILE_EXISTS},
        {L"C:\\missing", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {L"C:\\none\\f", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"C:\\Work", OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"C:\\a|b", CREATE_ALWAYS, ERROR_INVALID_NAME},
    };
    for (const auto& o : opens) {
        // The last error is cleared so each expected error must come from this open.
        SetLastError(0);
        EXPECT_EQ(INVALID_HANDLE_VALUE,
                  CreateFileW(o.path, GENERIC_READ, 0, nullptr, o.disposition, 0, nullptr));
        EXPECT_EQ(o.error, GetLastError());
    }

    const struct {
        DWORD firstAccess;
        DWORD firstShare;
        DWORD secondAccess;
        DWORD secondShare;
        bool opens;
    } shares[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, 0, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_WRITE, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
         GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    // A second open succeeds only when each open's share mode covers the other's access: a writer
    // that shares read and a reader that shares write fit together, but the same reader sharing
    // only read does not.
    for (const auto& s : shares) {
        HANDLE first =
            CreateFileW(L"C:\\f", s.firstAccess, s.firstShare, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, first);
        // The second path differs in case, so the conflict is found on the same file regardless of
        // spelling.
        HANDLE second = CreateFileW(L"C:\\F", s.secondAccess, s.secondShare, nullptr, OPEN_EXISTING,
                                    0, nullptr);
        EXPECT_EQ(s.opens, second != INVALID_HANDLE_VALUE);
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            EXPECT_EQ(ERROR_SHARING_VIOLATION, GetLastError());
        }
        // While the first handle is open, none of these share modes allows deletion.
        EXPECT_FALSE(DeleteFileW(L"C:\\f"));
        EXPECT_EQ(ERROR_SHARING_VIOLATION, GetLastError());
        CloseHandle(first);
    }
    // CREATE_ALWAYS on an existing file succeeds, truncates it to zero bytes and still sets
    // ERROR_ALREADY_EXISTS.
    HANDLE replaced = CreateFileW(L"C:\\f", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
    EXPECT_EQ(0u, std::filesystem::file_size(root / "f"));
    CloseHandle(replaced);
    EXPECT_TRUE(DeleteFileW(L"C:\\f"));
    EXPECT_FALSE(DeleteFileW(L"C:\\f"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    // A handle already closed is refused.
    EXPECT_FALSE(CloseHandle(replaced));
}

TEST_F(WinFilesTest, PointersSizesAndEndsOfFilesAreSixtyFourBits) {
    HANDLE file =
        CreateFileW(L"C:\\big", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // With a high part of 1 the target is 2^32 + 5; the call answers the low 5 and leaves 1 in
    // high.
    LONG high = 1;
    EXPECT_EQ(5u, SetFilePointer(file, 5, &high, FILE_BEGIN));
    EXPECT_EQ(1, high);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "xy", 2, &written, nullptr));
    DWORD sizeHigh = 0;
    // Writing 2 bytes there makes the size 2^32 + 7, split into 7 and a high part of 1.
    EXPECT_EQ(7u, GetFileSize(file, &sizeHigh));
    EXPECT_EQ(1u, sizeHigh);
    // Without a high part the distance is signed, so -1 from the start is a negative seek.
    EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(file, -1, nullptr, FILE_BEGIN));
    EXPECT_EQ(ERROR_NEGATIVE_SEEK, GetLastError());
    EXPECT_EQ(3u, SetFilePointer(file, 3, nullptr, FILE_BEGIN));
    // Setting the end at the current position 3 truncates the file to 3 bytes.
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(3u, GetFileSize(file, &sizeHigh));
    EXPECT_EQ(0u, sizeHigh);
    // NO_ERROR confirms the size query succeeded.
    EXPECT_EQ(NO_ERROR, GetLastError());
    char bytes[8];
    // Starting at 99 shows the read count is actually written.
    DWORD read = 99;
    EXPECT_EQ(0u, SetFilePointer(file, 0, nullptr, FILE_BEGIN));
    EXPECT_TRUE(ReadFile(file, bytes, sizeof bytes, &read, nullptr));
    EXPECT_EQ(3u, read);
    // Reading at the end of the file succeeds and reports 0 bytes.
    EXPECT_TRUE(ReadFile(file, bytes, sizeof bytes, &read, nullptr));
    EXPECT_EQ(0u, read);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);

    HANDLE readOnly = CreateFileW(L"C:\\big", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A handle opened only for reading refuses writes and truncation with ERROR_ACCESS_DENIED.
    EXPECT_FALSE(WriteFile(readOnly, "x", 1, &written, nullptr));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_FALSE(SetEndOfFile(readOnly));
    CloseHandle(readOnly);
}

TEST_F(WinFilesTest, HandleCallsRefuseUnknownHandlesAndTheWrongAccess) {
    Make("f", "0123");
    HANDLE readOnly = CreateFileW(L"C:\\f", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE writeOnly = CreateFileW(L"C:\\f", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, readOnly);
    ASSERT_NE(INVALID_HANDLE_VALUE, writeOnly);
    // The test never opened this handle, so every call must refuse it.
    HANDLE unknown = reinterpret_cast<HANDLE>(uintptr_t{0x7fff});
    char bytes[4];
    // Starting at 99 shows the failed calls leave the transferred count at zero.
    DWORD moved = 99;
    const struct {
        const char* call;
        std::function<BOOL(HANDLE)> run;
        HANDLE wrongAccess;
    } cases[] = {
        {"ReadFile", [&](HANDLE h) { return ReadFile(h, bytes, 1, &moved, nullptr); }, writeOnly},
        {"WriteFile", [&](HANDLE h) { return WriteFile(h, "x", 1, &moved, nullptr); }, readOnly},
        {"SetEndOfFile", [](HANDLE h) { return SetEndOfFile(h); }, readOnly},
        {"FlushFileBuffers", [](HANDLE h) { return FlushFileBuffers(h); }, readOnly},
    };
    // Each call is tried first with the unknown handle, then with the handle lacking the access it
    // needs, and the two failures must give different errors.
    for (const auto& c : cases) {
        EXPECT_FALSE(c.run(unknown)) << c.call;
        EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError()) << c.call;
        EXPECT_FALSE(c.run(c.wrongAccess)) << c.call;
        EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError()) << c.call;
        EXPECT_EQ(0u, moved) << c.call;
    }
    CloseHandle(readOnly);
    CloseHandle(writeOnly);
}

TEST_F(WinFilesTest, TemporaryNamesAreUnpredictableExclusiveAndPrivate) {
    wchar_t path[MAX_PATH];
    standin::WinSetTempPath(L"C:\\Work\\");
    DWORD length = GetTempPathW(MAX_PATH, path);
    EXPECT_EQ(std::wstring(L"C:\\Work\\"), std::wstring(path));
    // The length excludes the terminator; with a buffer of 4 the call answers 9, the size needed
    // including it.
    EXPECT_EQ(8u, length);
    EXPECT_EQ(9u, GetTempPathW(4, path));

    std::set<std::wstring> names;
    for (int i = 0; i < 20; ++i) {
        wchar_t name[MAX_PATH];
        // With 0 as the number, each call picks a name and creates the file; only the first three
        // characters of the prefix are used.
        UINT unique = GetTempFileNameW(L"C:\\Work", L"GFIX", 0, name);
        ASSERT_NE(0u, unique);
        std::wstring made = name;
        EXPECT_EQ(L"C:\\Work\\GFI", made.substr(0, 11));
        EXPECT_EQ(L".TMP", made.substr(made.size() - 4));
        names.insert(made);
        struct stat info;
        ASSERT_EQ(0, stat(standin::WinHostPathOf(made).c_str(), &info));
        // Created files are readable and writable by the owner only.
        EXPECT_EQ(0600u, info.st_mode & 0777);
    }
    // All 20 names differ.
    EXPECT_EQ(20u, names.size());
    wchar_t named[MAX_PATH];
    // A number given by the caller becomes four hex digits in the name and is returned, and no
    // file is created.
    EXPECT_EQ(0x12u, GetTempFileNameW(L"C:\\Work", L"ab", 0x12, named));
    EXPECT_EQ(std::wstring(L"C:\\Work\\ab0012.TMP"), std::wstring(named));
    EXPECT_FALSE(std::filesystem::exists(root / "Work" / "ab0012.TMP"));
    EXPECT_EQ(0u, GetTempFileNameW(L"C:\\none", L"x", 0, named));
    // A folder that does not exist gives ERROR_DIRECTORY.
    EXPECT_EQ(ERROR_DIRECTORY, GetLastError());
}

TEST_F(WinFilesTest, FoldersAreCreatedOnce) {
    EXPECT_TRUE(CreateDirectoryW(L"C:\\New", nullptr));
    // Folder names are matched without regard to case, so a second creation differing only in case
    // fails.
    EXPECT_FALSE(CreateDirectoryW(L"C:\\new", nullptr));
    EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
    EXPECT_FALSE(CreateDirectoryW(L"C:\\none\\New", nullptr));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
}

TEST_F(WinFilesTest, SystemTextsNeedInsertsIgnoredWhenTheyHaveInserts) {
    // Allocated message buffers are counted so the test can show the text is released exactly
    // once.
    int blocksBefore = standin::LiveLocalBlocks();
    LPWSTR text = nullptr;
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    DWORD length =
        FormatMessageW(flags, nullptr, 2, 0x0400, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    EXPECT_EQ(std::wstring(L"The system cannot find the file specified.\r\n"),
              std::wstring(text, length));
    EXPECT_EQ(blocksBefore + 1, standin::LiveLocalBlocks());
    EXPECT_EQ(nullptr, LocalFree(text));
    // LocalFree answers null on success and gives the pointer back when the block was already
    // freed.
    EXPECT_EQ(text, LocalFree(text));
    EXPECT_EQ(blocksBefore, standin::LiveLocalBlocks());

    // This message has an insert, so without FORMAT_MESSAGE_IGNORE_INSERTS and with no arguments
    // the call fails.
    EXPECT_EQ(0u,
              FormatMessageW(flags, nullptr, 317, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    length = FormatMessageW(flags | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 317, 0,
                            reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    // With inserts ignored the placeholder stays in the text.
    EXPECT_NE(std::wstring::npos, std::wstring(text, length).find(L"0x%1"));
    LocalFree(text);
    EXPECT_EQ(
        0u, FormatMessageW(flags, nullptr, 424242, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr));
    EXPECT_EQ(ERROR_MR_MID_NOT_FOUND, GetLastError());

    wchar_t small[8];
    // Without FORMAT_MESSAGE_ALLOCATE_BUFFER the text must fit the caller's 8 characters, or the
    // call fails.
    EXPECT_EQ(0u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, small, 8, nullptr));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
}

TEST(WinCompareString, ComparesWithOptionalCaseAndWidthFolding) {
    const struct {
        const wchar_t* first;
        const wchar_t* second;
        DWORD flags;
        int result;
    } cases[] = {
        {L".", L".", 0, CSTR_EQUAL},
        {L"..", L".", 0, CSTR_GREATER_THAN},
        {L"abc", L"ABC", 0, CSTR_GREATER_THAN},
        {L"abc", L"ABC", NORM_IGNORECASE, CSTR_EQUAL},
        {L"\u00e9", L"\u00c9", NORM_IGNORECASE, CSTR_EQUAL},
        {L"\uff0e", L".", NORM_IGNOREWIDTH, CSTR_EQUAL},
        {L"\uff0e", L".", NORM_IGNORECASE, CSTR_GREATER_THAN},
        {L"ab", L"abc", NORM_IGNORECASE, CSTR_LESS_THAN},
    };
    // Without flags case matters and a lower-case letter sorts after its capital; a full-width
    // full stop equals a plain one only when width is ignored.
    for (const auto& c : cases) {
        EXPECT_EQ(c.result,
                  CompareStringW(LOCALE_SYSTEM_DEFAULT, c.flags, c.first, -1, c.second, -1));
    }
    // Explicit lengths of 2 compare only "ab" with "ab", so the differing third characters are not
    // seen.
    EXPECT_EQ(CSTR_EQUAL, CompareStringW(LOCALE_USER_DEFAULT, 0, L"abX", 2, L"abY", 2));
    EXPECT_EQ(0, CompareStringW(LOCALE_USER_DEFAULT, 0x8, L"a", -1, L"a", -1));
    EXPECT_EQ(ERROR_INVALID_FLAGS, GetLastError());
}

TEST_F(WinFilesTest, ATestCanMakeAChosenCallFail) {
    // The queued failure applies to the next CreateDirectoryW only.
    standin::FailNextCall("CreateDirectoryW", ERROR_DISK_FULL);
    EXPECT_FALSE(CreateDirectoryW(L"C:\\New", nullptr));
    EXPECT_EQ(ERROR_DISK_FULL, GetLastError());
    // The failed call created nothing, so the retry succeeds instead of reporting
    // ERROR_ALREADY_EXISTS.
    EXPECT_TRUE(CreateDirectoryW(L"C:\\New", nullptr));
}

} // namespace
