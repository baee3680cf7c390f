/*
 * Carries the Win32 file, folder and search calls over onto the host's POSIX file system. A
 * Windows path is first made full by FullPath, its drive letter or server share is looked up in a
 * table of host folders, and each further component is matched to a host entry through Unicode
 * case folding, giving a host path for stat, open, unlink or mkdir. Open files and searches are
 * kept in two maps of one process-wide state, keyed by handle values from a single counter, and
 * sharing and delete checks compare the device and inode of every open file. Each public call
 * first lets standin::ShouldFail inject a failure and reports its outcome through SetLastError;
 * the standin functions at the end change the drive and share tables and the current and temp
 * folders, and let a test inspect host paths and open handles.
 */
#include "WinFiles.h"

#include "StandInFaults.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include <unicode/uchar.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One open file: the host descriptor, the device and inode that identify the file for sharing
// checks whatever name it was opened by, and the access and share flags given to CreateFileW.
struct FileObject {
    int fd;
    dev_t device;
    ino_t inode;
    DWORD access;
    DWORD share;
};

// A search's results, all gathered by FindFirstFileW up front; next is the index FindNextFileW
// hands out, so changes on disk after the search began are not seen.
struct FindObject {
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

// Drive letters are stored upper case and start with C: mapped to the host root; handle values
// start at 0x100 and only grow, so a closed handle's value is not given out again.
struct WinFilesState {
    std::map<WCHAR, std::string> drives{{L'C', "/"}};
    std::map<std::wstring, std::string> shares; // "SERVER\SHARE", upper case
    std::wstring currentDirectory = L"C:\\";
    std::wstring tempPath = L"C:\\tmp\\";
    std::map<uintptr_t, FileObject> files;
    std::map<uintptr_t, FindObject> finds;
    uintptr_t nextHandle = 0x100;
};

WinFilesState& State() {
    static WinFilesState state;
    return state;
}

// Consumes a failure a test armed for the named call and sets its code as the last error; callers
// return their failure value right after.
bool FailArmed(const char* name) {
    int32_t error = 0;
    if (!standin::ShouldFail(name, &error)) {
        return false;
    }
    SetLastError(static_cast<DWORD>(error));
    return true;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Only a to z are raised; other letters, including non-ASCII ones, are left as they are, which is
// how drive letters and share names are keyed.
WCHAR UpperAscii(WCHAR c) {
    return c >= L'a' && c <= L'z' ? static_cast<WCHAR>(c - 32) : c;
}

std::wstring UpperAscii(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](WCHAR c) { return UpperAscii(c); });
    return text;
}

// Unicode's simple case folding of each unit, as the file system matches names.
std::wstring Folded(std::wstring text) {
    // Each UTF-16 unit is folded on its own, so the halves of a surrogate pair pass through
    // unchanged and characters outside the BMP are compared exactly.
    for (WCHAR& c : text) {
        c = static_cast<WCHAR>(u_foldCase(static_cast<UChar32>(c) & 0xFFFF, U_FOLD_CASE_DEFAULT));
    }
    return text;
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return Folded(a) == Folded(b);
}

bool IsLetter(WCHAR c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// UTF-16 to UTF-8; false for a lone surrogate.
bool ToUtf8(const std::wstring& text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = static_cast<uint32_t>(text[i]) & 0xFFFF;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate at the end of the text reads 0 as its partner, which fails the
            // range check below.
            uint32_t low = i + 1 < text.size() ? (static_cast<uint32_t>(text[i + 1]) & 0xFFFF) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is then
            // written as four bytes.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xC0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out += static_cast<char>(0xE0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out += static_cast<char>(0xF0 | (code >> 18));
            *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

// UTF-8 to UTF-16; false for malformed input.
bool ToUtf16(const std::string& text, std::wstring* out) {
    out->clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // The lead byte decides the sequence length; a continuation byte or a byte of 0xF8 or
        // above as lead gives 0 and fails.
        size_t length = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // 0x7F >> length keeps the payload bits of the lead byte: for C3 A9, length 2 keeps C3 &
        // 0x1F = 0x03, and the loop makes (0x03 << 6) | 0x29 = 0xE9.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        i += length;
        // Code points above the BMP are split into a surrogate pair, the reverse of ToUtf8.
        if (code >= 0x10000) {
            code -= 0x10000;
            *out += static_cast<WCHAR>(0xD800 + (code >> 10));
            *out += static_cast<WCHAR>(0xDC00 + (code & 0x3FF));
        } else {
            *out += static_cast<WCHAR>(code);
        }
    }
    return true;
}

bool IsValidComponent(const std::wstring& name) {
    for (WCHAR c : name) {
        // Control characters and the reserved set are refused, '?' and '*' among them, so only
        // names meant to be plain are checked here, never search patterns.
        if (c < 0x20 || std::wcschr(L"<>:\"/\\|?*", c)) {
            return false;
        }
    }
    return true;
}

std::vector<std::wstring> Split(const std::wstring& text) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    // The loop runs while start is at most the size, so an empty text gives one empty part and a
    // trailing backslash a trailing empty part: "a\b\" splits into "a", "b" and "".
    while (start <= text.size()) {
        size_t end = std::min(text.find(L'\\', start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The drive ("C:\") or share ("\\srv\shr") that begins a full path, and the rest after it.
void SplitRoot(const std::wstring& full, std::wstring* root, std::wstring* rest) {
    // For "\\srv\shr\a\b" the root is "\\srv\shr" and the rest "a\b"; a share with no backslash
    // after it is all root with an empty rest. Any other path takes its first three units as a
    // drive root, so "C:\x" gives "C:\" and "x".
    if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') {
        size_t server = full.find(L'\\', 2);
        size_t share = server == std::wstring::npos ? server : full.find(L'\\', server + 1);
        *root = full.substr(0, share);
        *rest = share == std::wstring::npos ? std::wstring() : full.substr(share + 1);
    } else {
        *root = full.substr(0, 3);
        *rest = full.size() > 3 ? full.substr(3) : std::wstring();
    }
}

// AUX, CON, NUL, PRN, COM1-9 or LPT1-9 in any case, with or without an extension and blanks
// before it: the device, without the extension; empty for other names.
std::wstring DeviceName(const std::wstring& name) {
    // Everything from the first dot on is dropped and trailing blanks trimmed: "com1 .txt" becomes
    // "com1", upper-cased only for the comparison and returned in its own case.
    std::wstring base = name.substr(0, name.find(L'.'));
    base.erase(base.find_last_not_of(L' ') + 1);
    std::wstring upper = UpperAscii(base);
    if (upper == L"AUX" || upper == L"CON" || upper == L"NUL" || upper == L"PRN") {
        return base;
    }
    bool numbered =
        upper.size() == 4 && (upper.compare(0, 3, L"COM") == 0 || upper.compare(0, 3, L"LPT") == 0);
    WCHAR digit = numbered ? upper[3] : 0;
    // Besides the ASCII digits 1 to 9, three other single units after COM or LPT also count as a
    // device number.
    bool device =
        (digit >= L'1' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
    return device ? base : std::wstring();
}

// As Windows does: "." and ".." are resolved, the last name loses its trailing dots and blanks,
// and a last name that is a device gives the device path "\\.\NAME".
bool FullPath(std::wstring path, std::wstring* full) {
    // Forward slashes become backslashes before anything else; an empty path is the only input
    // refused.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.empty()) {
        return false;
    }
    const std::wstring& current = State().currentDirectory;
    bool unc = path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
    bool drive = path.size() >= 2 && path[1] == L':';
    // Drive-relative, as "d:x": on the current drive it continues from the current folder, on
    // another drive from that drive's root. With current "C:\work", "c:x" gives "C:\work\x" and
    // "d:x" gives "D:\x".
    if (drive && !(path.size() >= 3 && path[2] == L'\\')) {
        std::wstring base = SameIgnoringCase(current.substr(0, 2), path.substr(0, 2))
                                ? current
                                : path.substr(0, 2) + L"\\";
        path = base + (base.back() == L'\\' ? L"" : L"\\") + path.substr(2);
    } else if (!unc && !drive && path[0] == L'\\') {
        std::wstring root;
        std::wstring rest;
        SplitRoot(current, &root, &rest);
        path = root + (root.back() == L'\\' ? L"" : L"\\") + path.substr(1);
    } else if (!unc && !drive) {
        path = current + (current.back() == L'\\' ? L"" : L"\\") + path;
    }
    // The drive letter is upper-cased so that "d:\x" becomes "D:\x".
    if (path.size() >= 2 && path[1] == L':') {
        path[0] = UpperAscii(path[0]);
    }
    std::wstring root;
    std::wstring rest;
    SplitRoot(path, &root, &rest);
    // A path ending in a backslash keeps it, and its last name is neither trimmed nor tested as a
    // device.
    bool trailing = !rest.empty() && rest.back() == L'\\';
    std::vector<std::wstring> kept;
    for (const std::wstring& part : Split(rest)) {
        if (part.empty() || part == L".") {
            continue;
        }
        // A ".." above the root is dropped, so "C:\..\a" gives "C:\a".
        if (part == L"..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(part);
    }
    // Trailing dots and blanks are cut from the last name only: "b. " becomes "b", and a last name
    // of only dots, such as "...", disappears. A device last name replaces the whole path, so
    // "C:\work\nul.txt" gives "\\.\nul".
    if (!trailing && !kept.empty()) {
        std::wstring& last = kept.back();
        last.erase(last.find_last_not_of(L". ") + 1);
        if (last.empty()) {
            kept.pop_back();
        } else if (!DeviceName(last).empty()) {
            *full = L"\\\\.\\" + DeviceName(last);
            return true;
        }
    }
    *full = root;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (full->back() != L'\\') {
            *full += L'\\';
        }
        *full += kept[i];
    }
    if (trailing && !kept.empty()) {
        *full += L'\\';
    }
    return true;
}

// Expects a non-empty folder; no slash is doubled when the folder already ends in one.
std::string Join(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool HostExists(const std::string& host) {
    struct stat info;
    return stat(host.c_str(), &info) == 0;
}

bool HostIsFolder(const std::string& host) {
    struct stat info;
    return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Leaves out "." and ".." and sorts as std::string compares; an unreadable folder gives no
// entries.
std::vector<std::string> HostEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The host entry of a folder for a name: the exact one, else one that differs in ASCII case.
std::string HostEntry(const std::string& folder, const std::string& name) {
    // An exact host name wins, so of two entries differing only in case the one spelled as asked
    // is taken. When nothing matches the name comes back as given, so a path about to be created
    // keeps the caller's spelling.
    if (HostExists(Join(folder, name))) {
        return name;
    }
    std::wstring wanted;
    ToUtf16(name, &wanted);
    // Entries are tried in sorted order, so among several case variants the first in that order is
    // taken.
    for (const std::string& entry : HostEntries(folder)) {
        std::wstring candidate;
        if (ToUtf16(entry, &candidate) && SameIgnoringCase(candidate, wanted)) {
            return entry;
        }
    }
    return name;
}

// The host folder of a drive or share root; the error when there is none.
bool HostRoot(const std::wstring& root, std::string* host, DWORD* error) {
    // A share is keyed by "SERVER\SHARE" upper-cased, the key WinSetShare writes; a missing share
    // is ERROR_BAD_NETPATH, a missing drive ERROR_PATH_NOT_FOUND.
    if (root.size() >= 2 && root[0] == L'\\') {
        auto found = State().shares.find(UpperAscii(root.substr(2)));
        if (found == State().shares.end()) {
            *error = ERROR_BAD_NETPATH;
            return false;
        }
        *host = found->second;
        return true;
    }
    auto found = State().drives.find(UpperAscii(root[0]));
    if (found == State().drives.end()) {
        *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    *host = found->second;
    return true;
}

// The host path of a full path's folder part and its last component (empty for a root).
bool HostParts(const std::wstring& path, std::string* folder, std::wstring* last, DWORD* error) {
    // Every component but the last is checked and matched to a host entry in turn; a folder that
    // does not exist keeps the given spelling and shows up when the host call later fails. The
    // last component is left unchecked so FindFirstFileW can pass a pattern with wildcards.
    std::wstring full;
    if (!FullPath(path, &full)) {
        *error = ERROR_INVALID_NAME;
        return false;
    }
    std::wstring root;
    std::wstring rest;
    SplitRoot(full, &root, &rest);
    if (!HostRoot(root, folder, error)) {
        return false;
    }
    // An empty rest means the path is a root; Split would give one empty part for it.
    std::vector<std::wstring> parts = rest.empty() ? std::vector<std::wstring>() : Split(rest);
    *last = parts.empty() ? std::wstring() : parts.back();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string name;
        if (!IsValidComponent(parts[i]) || !ToUtf8(parts[i], &name)) {
            *error = ERROR_INVALID_NAME;
            return false;
        }
        *folder = Join(*folder, HostEntry(*folder, name));
    }
    return true;
}

// The host path of a Windows path whose last component is a plain name.
bool HostPath(const std::wstring& path, std::string* host, DWORD* error) {
    std::wstring last;
    if (!HostParts(path, host, &last, error)) {
        return false;
    }
    // A root needs no name matched and is its host folder as is.
    if (last.empty()) {
        return true;
    }
    std::string name;
    if (!IsValidComponent(last) || !ToUtf8(last, &name)) {
        *error = ERROR_INVALID_NAME;
        return false;
    }
    // The parent must be an existing folder, so a missing parent is ERROR_PATH_NOT_FOUND rather
    // than the caller's not-found code.
    if (!HostIsFolder(*host)) {
        *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    *host = Join(*host, HostEntry(*host, name));
    return true;
}

// missing is what ENOENT means to the caller, such as ERROR_PATH_NOT_FOUND when opening; errno
// values not listed become ERROR_ACCESS_DENIED.
DWORD ErrorFromErrno(int error, DWORD missing) {
    switch (error) {
    case ENOENT:
        return missing;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

// "*" and "*.*" match every name, even one without a dot. Otherwise '?' takes one unit and '*' any
// run, both sides case-folded, and on a mismatch the last '*' takes one more unit and matching
// resumes: "*.txt" against "a.b.txt" grows the star until ".txt" lines up with the end.
bool MatchesPattern(const std::wstring& pattern, const std::wstring& name) {
    if (pattern == L"*" || pattern == L"*.*") {
        return true;
    }
    std::wstring p = Folded(pattern);
    std::wstring n = Folded(name);
    size_t pi = 0;
    size_t ni = 0;
    size_t star = std::wstring::npos;
    size_t resume = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == L'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == L'*') {
            star = pi++;
            resume = ni;
        } else if (star != std::wstring::npos) {
            pi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    // Once the name is used up, only trailing stars may remain in the pattern.
    while (pi < p.size() && p[pi] == L'*') {
        ++pi;
    }
    return pi == p.size();
}

bool IsShortNameChar(WCHAR c) {
    return (c >= L'0' && c <= L'9') || IsLetter(c) ||
           (c < 0x80 && std::wcschr(L"$%'-_@~`!(){}^#&", c));
}

// The name in 8.3 form: upper case, no blanks, characters 8.3 names lack as "_".
std::wstring ShortForm(const std::wstring& text, size_t length) {
    // length caps the units kept after blanks and dots are skipped: "Long File Name" with length 6
    // gives "LONGFI".
    std::wstring out;
    for (WCHAR c : text) {
        if (c == L' ' || c == L'.') {
            continue;
        }
        if (out.size() == length) {
            break;
        }
        out += IsShortNameChar(c) ? UpperAscii(c) : L'_';
    }
    return out;
}

// One to eight short-name characters and, if there is a dot, one to three more after it with no
// second dot. Lower-case letters pass, so "readme.txt" counts and gets no generated short name.
bool IsValid83(const std::wstring& name) {
    size_t dot = name.find(L'.');
    std::wstring base = name.substr(0, dot);
    std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3 ||
        extension.find(L'.') != std::wstring::npos ||
        (dot != std::wstring::npos && extension.empty())) {
        return false;
    }
    return std::all_of(base.begin(), base.end(), IsShortNameChar) &&
           std::all_of(extension.begin(), extension.end(), IsShortNameChar);
}

// The key joins stem and extension with '|', which ShortForm never outputs because it turns that
// character into '_', so two names share a key exactly when both parts agree.
std::wstring GeneratedStem(const std::wstring& name) {
    size_t dot = name.rfind(L'.');
    std::wstring stem = ShortForm(name.substr(0, dot), 6);
    std::wstring extension =
        dot == std::wstring::npos ? std::wstring() : ShortForm(name.substr(dot + 1), 3);
    return stem + L"|" + extension;
}

// The short name of an entry among its sorted siblings; empty when the name is an 8.3 name.
std::wstring ShortName(const std::wstring& name, const std::vector<std::wstring>& siblings) {
    if (IsValid83(name)) {
        return std::wstring();
    }
    // The number is one plus the count of earlier siblings, in the order given, that also need a
    // generated name with the same key. Sorted, "Long File Name.txt" comes before "LongFinal.txt",
    // both keyed "LONGFI|TXT", giving LONGFI~1.TXT and LONGFI~2.TXT.
    std::wstring key = GeneratedStem(name);
    int number = 1;
    for (const std::wstring& sibling : siblings) {
        if (sibling == name) {
            break;
        }
        if (!IsValid83(sibling) && GeneratedStem(sibling) == key) {
            ++number;
        }
    }
    size_t bar = key.find(L'|');
    std::wstring stem = key.substr(0, bar);
    std::wstring extension = key.substr(bar + 1);
    // A name like ".profile" has an empty stem and gets "_~1.PRO".
    if (stem.empty()) {
        stem = L"_";
    }
    std::wstring result = stem + L"~" + std::to_wstring(number);
    return extension.empty() ? result : result + L"." + extension;
}

FILETIME FileTimeOf(time_t seconds) {
    // Seconds since the Unix epoch are moved to the FILETIME epoch and scaled to 100-nanosecond
    // ticks, then split into low and high halves.
    uint64_t ticks = (static_cast<uint64_t>(seconds) + 11644473600ULL) * 10000000ULL;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

bool FillFindData(const std::string& host, const std::wstring& name, const std::wstring& shortName,
                  WIN32_FIND_DATAW* data) {
    struct stat info;
    // A name that does not fit cFileName with its terminating zero is left out of the results; the
    // memset below supplies the terminators of both names.
    if (stat(host.c_str(), &info) != 0 || name.size() >= MAX_PATH) {
        return false;
    }
    std::memset(data, 0, sizeof *data);
    if (S_ISDIR(info.st_mode)) {
        data->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
        data->dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
        uint64_t size = static_cast<uint64_t>(info.st_size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->nFileSizeLow = static_cast<DWORD>(size);
    }
    // Read-only here means this process cannot write the entry, as access() judges it rather than
    // by the mode bits.
    if (access(host.c_str(), W_OK) != 0) {
        data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    }
    // The host's status-change time stands as the creation time.
    data->ftCreationTime = FileTimeOf(info.st_ctime);
    data->ftLastAccessTime = FileTimeOf(info.st_atime);
    data->ftLastWriteTime = FileTimeOf(info.st_mtime);
    std::copy(name.begin(), name.end(), data->cFileName);
    std::copy(shortName.begin(), shortName.end(), data->cAlternateFileName);
    return true;
}

HANDLE NewHandleValue() {
    return reinterpret_cast<HANDLE>(State().nextHandle++);
}

FileObject* FindFile(HANDLE handle) {
    auto found = State().files.find(reinterpret_cast<uintptr_t>(handle));
    return found == State().files.end() ? nullptr : &found->second;
}

// The open file behind a handle, when it was opened for the access asked for; otherwise null,
// with the last error saying why.
FileObject* FileOpenedFor(HANDLE handle, DWORD access) {
    FileObject* object = FindFile(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Any overlap with the access given at open is enough; a handle opened with only GENERIC_WRITE
    // fails reads with ERROR_ACCESS_DENIED.
    if (!(object->access & access)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return object;
}

// Whether a new opening with this access and sharing agrees with every handle open on the file.
bool SharingAllows(const struct stat& info, DWORD access, DWORD share) {
    // Both directions are checked against every handle on the same device and inode: with a handle
    // open for GENERIC_READ sharing only FILE_SHARE_READ, a new GENERIC_WRITE request is refused
    // by it, and a new GENERIC_READ request with share 0 is refused because it would lock that
    // reader out.
    for (const auto& entry : State().files) {
        const FileObject& other = entry.second;
        if (other.device != info.st_dev || other.inode != info.st_ino) {
            continue;
        }
        bool refusedByOther = ((access & GENERIC_READ) && !(other.share & FILE_SHARE_READ)) ||
                              ((access & GENERIC_WRITE) && !(other.share & FILE_SHARE_WRITE));
        bool refusedByNew = ((other.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
                            ((other.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE));
        if (refusedByOther || refusedByNew) {
            return false;
        }
    }
    return true;
}

// Any open handle on the file that lacks FILE_SHARE_DELETE blocks deletion.
bool DeleteAllowed(const struct stat& info) {
    for (const auto& entry : State().files) {
        const FileObject& other = entry.second;
        if (other.device == info.st_dev && other.inode == info.st_ino &&
            !(other.share & FILE_SHARE_DELETE)) {
            return false;
        }
    }
    return true;
}

} // namespace

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
    if (FailArmed("GetFullPathNameW")) {
        return 0;
    }
    std::wstring full;
    if (!fileName || !FullPath(fileName, &full)) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    DWORD length = static_cast<DWORD>(full.size());
    // Too small a buffer, or none, answers the size needed including the terminating zero, while
    // success answers the length without it: for "C:\a\b.txt", bufferLength 10 answers 11 and 11
    // answers 10.
    if (length >= bufferLength || !buffer) {
        return length + 1;
    }
    std::copy(full.begin(), full.end(), buffer);
    buffer[length] = 0;
    if (filePart) {
        // filePart points at the last name in the caller's buffer, or is null when the path ends
        // in a backslash.
        size_t slash = full.rfind(L'\\');
        *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
    }
    SetLastError(NO_ERROR);
    return length;
}

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    if (FailArmed("FindFirstFileW")) {
        return INVALID_HANDLE_VALUE;
    }
    std::string folder;
    std::wstring pattern;
    DWORD error = ERROR_FILE_NOT_FOUND;
    // pattern receives the last component unchecked, so wildcards reach it; a path naming a root
    // leaves it empty and is refused below.
    if (!fileName || !HostParts(fileName, &folder, &pattern, &error)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    if (!HostIsFolder(folder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::wstring> names;
    for (const std::string& entry : HostEntries(folder)) {
        std::wstring name;
        if (ToUtf16(entry, &name)) {
            names.push_back(name);
        }
    }
    // Sorted again in UTF-16 order once host names that are not valid UTF-8 were dropped;
    // ShortName numbers siblings in this order.
    std::sort(names.begin(), names.end());
    FindObject search;
    std::wstring full;
    FullPath(fileName, &full);
    std::wstring root;
    std::wstring rest;
    SplitRoot(full, &root, &rest);
    // "." and ".." are listed only outside a drive or share root, and only when the pattern
    // matches them; both describe the searched folder itself.
    bool isRootFolder = rest.find(L'\\') == std::wstring::npos;
    if (!isRootFolder) {
        for (const wchar_t* dots : {L".", L".."}) {
            WIN32_FIND_DATAW data;
            if (MatchesPattern(pattern, dots) && FillFindData(folder, dots, L"", &data)) {
                search.entries.push_back(data);
            }
        }
    }
    // Without '*' or '?' the pattern must equal the name after case folding, so "readme.TXT" finds
    // "README.txt".
    bool wildcard = pattern.find_first_of(L"*?") != std::wstring::npos;
    for (const std::wstring& name : names) {
        bool matches = wildcard ? MatchesPattern(pattern, name) : SameIgnoringCase(pattern, name);
        std::string host;
        WIN32_FIND_DATAW data;
        // Short names are numbered against all names in the folder, not just the matches, so a
        // file's short name does not change with the pattern.
        if (matches && ToUtf8(name, &host) &&
            FillFindData(Join(folder, host), name, ShortName(name, names), &data)) {
            search.entries.push_back(data);
        }
    }
    if (search.entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *findData = search.entries.front();
    // The first entry goes out now and the rest wait for FindNextFileW, which answers
    // ERROR_NO_MORE_FILES after the last.
    search.next = 1;
    HANDLE handle = NewHandleValue();
    State().finds[reinterpret_cast<uintptr_t>(handle)] = search;
    SetLastError(NO_ERROR);
    return handle;
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    if (FailArmed("FindNextFileW")) {
        return FALSE;
    }
    auto found = State().finds.find(reinterpret_cast<uintptr_t>(findFile));
    if (found == State().finds.end()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    FindObject& search = found->second;
    if (search.next >= search.entries.size()) {
        return Fail(ERROR_NO_MORE_FILES);
    }
    *findData = search.entries[search.next++];
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    if (FailArmed("FindClose")) {
        return FALSE;
    }
    // Only search handles are known here, so a file handle fails with ERROR_INVALID_HANDLE, as a
    // search handle does in CloseHandle.
    if (State().finds.erase(reinterpret_cast<uintptr_t>(findFile)) == 0) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return TRUE;
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD, HANDLE) {
    if (FailArmed("CreateFileW")) {
        return INVALID_HANDLE_VALUE;
    }
    std::string host;
    DWORD error = ERROR_FILE_NOT_FOUND;
    // ERROR_FILE_NOT_FOUND stays the error unless path resolution sets its own.
    if (!fileName || !HostPath(fileName, &host, &error)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    bool existed = stat(host.c_str(), &info) == 0;
    if (existed && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Existence checks come before sharing, so CREATE_NEW on an existing file reports
    // ERROR_FILE_EXISTS even when sharing would refuse it too.
    if (existed && creationDisposition == CREATE_NEW) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    if (!existed &&
        (creationDisposition == OPEN_EXISTING || creationDisposition == TRUNCATE_EXISTING)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A file that did not exist has no other handles, so sharing is checked only when it existed.
    if (existed && !SharingAllows(info, desiredAccess, shareMode)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    bool reads = (desiredAccess & GENERIC_READ) != 0;
    bool writes = (desiredAccess & GENERIC_WRITE) != 0;
    flags |= writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (creationDisposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Creating or truncating opens the host file read-write even without GENERIC_WRITE, so the
    // host open can create or cut it; the handle still records only the access asked for, so
    // WriteFile on it is refused.
    if ((flags & (O_TRUNC | O_CREAT)) && !writes) {
        flags = (flags & ~O_RDONLY) | O_RDWR;
    }
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno, ERROR_PATH_NOT_FOUND));
        return INVALID_HANDLE_VALUE;
    }
    // Read again after opening so a newly created file's device and inode are the ones recorded
    // for later sharing checks.
    fstat(fd, &info);
    HANDLE handle = NewHandleValue();
    State().files[reinterpret_cast<uintptr_t>(handle)] =
        FileObject{fd, info.st_dev, info.st_ino, desiredAccess, shareMode};
    // Success with CREATE_ALWAYS or OPEN_ALWAYS on a file that already existed sets
    // ERROR_ALREADY_EXISTS; every other success clears the last error.
    bool reportsExisting =
        existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return handle;
}

BOOL CloseHandle(HANDLE object) {
    if (FailArmed("CloseHandle")) {
        return FALSE;
    }
    FileObject* file = FindFile(object);
    if (!file) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // The entry is removed after closing, so a second close of the same value fails with
    // ERROR_INVALID_HANDLE.
    close(file->fd);
    State().files.erase(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR fileName) {
    if (FailArmed("DeleteFileW")) {
        return FALSE;
    }
    std::string host;
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (!fileName || !HostPath(fileName, &host, &error)) {
        return Fail(error);
    }
    struct stat info;
    if (stat(host.c_str(), &info) != 0) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    // Folders and entries this process cannot write are refused before sharing is checked.
    if (S_ISDIR(info.st_mode) || access(host.c_str(), W_OK) != 0) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (!DeleteAllowed(info)) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    if (unlink(host.c_str()) != 0) {
        return Fail(ErrorFromErrno(errno, ERROR_FILE_NOT_FOUND));
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
    if (FailArmed("GetFileSize")) {
        return INVALID_FILE_SIZE;
    }
    FileObject* object = FindFile(file);
    struct stat info;
    if (!object || fstat(object->fd, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    // Only the low 32 bits are returned, with the rest in fileSizeHigh when given.
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (fileSizeHigh) {
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    }
    // Success clears the last error, so a low part equal to INVALID_FILE_SIZE can be told from a
    // failure.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
    if (FailArmed("SetFilePointer")) {
        return INVALID_SET_FILE_POINTER;
    }
    FileObject* object = FindFile(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // With distanceToMoveHigh, the two halves form one signed 64-bit distance, the low half taken
    // unsigned: high 0 and low -1 move forward 4294967295 bytes. Without it the low half alone is
    // signed, so -1 moves back one byte.
    int64_t distance =
        distanceToMoveHigh
            ? static_cast<int64_t>(
                  (static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                  static_cast<uint32_t>(distanceToMove))
            : distanceToMove;
    // FILE_BEGIN keeps base at 0.
    int64_t base = 0;
    if (moveMethod == FILE_CURRENT) {
        base = lseek(object->fd, 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        struct stat info;
        fstat(object->fd, &info);
        base = info.st_size;
    } else if (moveMethod != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A target before the start, or past INT64_MAX, fails before the position changes: from offset
    // 10, FILE_CURRENT with -11 gives ERROR_NEGATIVE_SEEK.
    if ((distance < 0 && -distance > base) || (distance > 0 && distance > INT64_MAX - base)) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t position = base + distance;
    if (lseek(object->fd, position, SEEK_SET) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The new position is split back, its low half the return value and its high half written to
    // distanceToMoveHigh.
    if (distanceToMoveHigh) {
        *distanceToMoveHigh = static_cast<LONG>(position >> 32);
    }
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(position);
}

BOOL SetEndOfFile(HANDLE file) {
    if (FailArmed("SetEndOfFile")) {
        return FALSE;
    }
    FileObject* object = FileOpenedFor(file, GENERIC_WRITE);
    if (!object) {
        return FALSE;
    }
    // The file is cut or extended to the handle's current position.
    if (ftruncate(object->fd, lseek(object->fd, 0, SEEK_CUR)) != 0) {
        return Fail(ErrorFromErrno(errno, ERROR_ACCESS_DENIED));
    }
    return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED) {
    // Zeroed first so every failure path reports no bytes read.
    if (bytesRead) {
        *bytesRead = 0;
    }
    if (FailArmed("ReadFile")) {
        return FALSE;
    }
    FileObject* object = FileOpenedFor(file, GENERIC_READ);
    if (!object) {
        return FALSE;
    }
    DWORD done = 0;
    // Reads until the request is filled or the file ends; a short count at the end, even zero,
    // still returns TRUE.
    while (done < bytesToRead) {
        ssize_t count = read(object->fd, static_cast<char*>(buffer) + done, bytesToRead - done);
        if (count < 0) {
            return Fail(ErrorFromErrno(errno, ERROR_ACCESS_DENIED));
        }
        if (count == 0) {
            break;
        }
        done += static_cast<DWORD>(count);
    }
    if (bytesRead) {
        *bytesRead = done;
    }
    SetLastError(NO_ERROR);
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED) {
    if (bytesWritten) {
        *bytesWritten = 0;
    }
    if (FailArmed("WriteFile")) {
        return FALSE;
    }
    FileObject* object = FileOpenedFor(file, GENERIC_WRITE);
    if (!object) {
        return FALSE;
    }
    uint32_t limit = 0;
    // A test can cap the request so the call succeeds with fewer bytes written than asked.
    if (standin::ShouldShorten("WriteFile", &limit)) {
        bytesToWrite = std::min<DWORD>(bytesToWrite, limit);
    }
    DWORD done = 0;
    while (done < bytesToWrite) {
        ssize_t count =
            write(object->fd, static_cast<const char*>(buffer) + done, bytesToWrite - done);
        // On failure the bytes already written are still reported.
        if (count <= 0) {
            if (bytesWritten) {
                *bytesWritten = done;
            }
            return Fail(ErrorFromErrno(errno, ERROR_ACCESS_DENIED));
        }
        done += static_cast<DWORD>(count);
    }
    if (bytesWritten) {
        *bytesWritten = done;
    }
    SetLastError(NO_ERROR);
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    if (FailArmed("FlushFileBuffers")) {
        return FALSE;
    }
    FileObject* object = FileOpenedFor(file, GENERIC_WRITE);
    if (!object) {
        return FALSE;
    }
    // Needs write access; the host descriptor is synced.
    return fsync(object->fd) == 0 ? TRUE : Fail(ERROR_ACCESS_DENIED);
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
    if (FailArmed("GetTempPathW")) {
        return 0;
    }
    const std::wstring& path = State().tempPath;
    DWORD length = static_cast<DWORD>(path.size());
    // Same sizing rule as GetFullPathNameW.
    if (length >= bufferLength || !buffer) {
        return length + 1;
    }
    std::copy(path.begin(), path.end(), buffer);
    buffer[length] = 0;
    SetLastError(NO_ERROR);
    return length;
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName) {
    if (FailArmed("GetTempFileNameW")) {
        return 0;
    }
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring folder = pathName;
    if (folder.empty() || folder.back() != L'\\') {
        folder += L'\\';
    }
    // At most three units of the prefix are used.
    std::wstring prefix = prefixString ? std::wstring(prefixString).substr(0, 3) : std::wstring();
    std::random_device random;
    for (int attempt = 0; attempt < 65535; ++attempt) {
        // A nonzero unique is cut to its low 16 bits and used as is: nothing is created or checked
        // and the loop ends on its first pass. With 0 a number from 1 to 65535 is drawn, so
        // success never answers 0. Prefix "abcd" with unique 0x1A2B3 gives "abcA2B3.TMP" and
        // answers 0xA2B3.
        UINT number = unique != 0 ? (unique & 0xFFFF) : 1 + random() % 0xFFFF;
        wchar_t digits[8];
        const wchar_t* hex = L"0123456789ABCDEF";
        for (int i = 0; i < 4; ++i) {
            digits[i] = hex[(number >> (12 - 4 * i)) & 0xF];
        }
        digits[4] = 0;
        std::wstring name = folder + prefix + digits + L".TMP";
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        if (unique == 0) {
            std::string host;
            DWORD error = ERROR_PATH_NOT_FOUND;
            if (!HostPath(name, &host, &error)) {
                // A missing temp folder is reported as ERROR_DIRECTORY.
                SetLastError(error == ERROR_PATH_NOT_FOUND ? ERROR_DIRECTORY : error);
                return 0;
            }
            // Created exclusively and closed at once, so the name is taken on disk; a name already
            // in use draws another number, up to 65535 tries in all.
            int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) {
                continue;
            }
            if (fd < 0) {
                SetLastError(ErrorFromErrno(errno, ERROR_DIRECTORY));
                return 0;
            }
            close(fd);
        }
        std::copy(name.begin(), name.end(), tempFileName);
        tempFileName[name.size()] = 0;
        SetLastError(NO_ERROR);
        return number;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    if (FailArmed("CreateDirectoryW")) {
        return FALSE;
    }
    std::string host;
    DWORD error = ERROR_PATH_NOT_FOUND;
    if (!pathName || !HostPath(pathName, &host, &error)) {
        return Fail(error);
    }
    // Anything already at that path, file or folder, fails with ERROR_ALREADY_EXISTS.
    if (HostExists(host)) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    if (mkdir(host.c_str(), 0777) != 0) {
        return Fail(ErrorFromErrno(errno, ERROR_PATH_NOT_FOUND));
    }
    return TRUE;
}

namespace standin {

// The letter is upper-cased, matching how HostRoot looks drives up.
void WinSetDrive(WCHAR letter, const std::string& hostFolder) {
    State().drives[UpperAscii(letter)] = hostFolder;
}

// Keyed as HostRoot looks shares up: server and share joined by a backslash and upper-cased in
// ASCII.
void WinSetShare(const std::wstring& server, const std::wstring& share,
                 const std::string& hostFolder) {
    State().shares[UpperAscii(server + L"\\" + share)] = hostFolder;
}

// Restores the drive, share, current and temp folder settings; open files, searches and the handle
// counter are left as they are.
void WinResetFileSystem() {
    WinFilesState& state = State();
    state.drives = {{L'C', "/"}};
    state.shares.clear();
    state.currentDirectory = L"C:\\";
    state.tempPath = L"C:\\tmp\\";
}

// Stored as given; FullPath joins relative paths to it as it stands.
void WinSetCurrentDirectory(const std::wstring& path) {
    State().currentDirectory = path;
}

void WinSetTempPath(const std::wstring& path) {
    State().tempPath = path;
}

// The host path a Windows path resolves to, or empty when it does not resolve.
std::string WinHostPathOf(const std::wstring& path) {
    std::string host;
    DWORD error = 0;
    return HostPath(path, &host, &error) ? host : std::string();
}

// Counts file and search handles together, so a test can check that it closed everything.
int WinOpenHandles() {
    return static_cast<int>(State().files.size() + State().finds.size());
}

} // namespace standin
