/*
 * Gives a GFIL_FileSystem over a Win32 path. The constructor expands and checks the path once and
 * keeps the result in m_path, and every query and open works from that string. Questions about
 * existence, kind and contents use directory searches rather than an open handle, while Create and
 * Open both go through OpenWith, which holds m_handle until Close. Reads, writes and size changes
 * need an open handle, and each positions it with MoveTo before the transfer. Failures raise
 * GFIL_Exception with a wide message, except in Close and FlushToDisk, which only log.
 */
#include "GFIL_FileSystemWin32.h"

#if GEOMETRY_FLAVOUR_WIN

#include "GFIL_Exception.h"
#include "GFIL_FileSpecWin32.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLIB_Win32TextUtils.h"
#include "TMPL_AutoArrayPtr.h"

#include <cstring>

namespace {

// Source name attached to every raised exception and every logged message.
const char* const kSourceFile = "GFIL_FileSystemWin32";
// Character room given to GetFullPathNameW. The buffer is one slot larger than this, and a full
// path must be shorter than it.
const DWORD kPathRoom = 260;
const wchar_t kQuote = L'"';

// Messages are composed wide: paths and names stay as given, characters of no code page
// included.
[[noreturn]] void Raise(uint32_t code, const GLIB_WOStringStream& message, int line) {
    throw GFIL_Exception(code, message.str().c_str(), kSourceFile, line);
}

// The prefix of the full form of a DOS device name (CON, AUX, NUL, COM1 ...).
const wchar_t kDevicePrefix[] = L"\\\\.\\";
// Number of characters in kDevicePrefix, compared against the start of an expanded path.
const size_t kDevicePrefixLength = 4;

// The full form of a path, and where its file part begins (npos when it has none). False when
// the call fails, or when the full form does not fit: *needed then holds the room it needs.
bool ExpandPath(const GLIB_WString& path, GLIB_WString* full, size_t* filePart,
                DWORD* needed = nullptr) {
    TMPL_AutoArrayPtr<wchar_t> buffer(new wchar_t[kPathRoom + 1]);
    LPWSTR part = nullptr;
    // GetFullPathNameW answers the length without the terminator when the path fits, and the size
    // it needs with the terminator when it does not. Any answer of kPathRoom or more is therefore
    // a miss: a 300-character full path answers 301.
    DWORD length = GetFullPathNameW(path.c_str(), kPathRoom, buffer.Get(), &part);
    if (length == 0 || length >= kPathRoom) {
        if (needed) {
            *needed = length;
        }
        return false;
    }
    *full = GLIB_WString(buffer.Get(), length);
    *filePart = part ? static_cast<size_t>(part - buffer.Get()) : GLIB_WString::npos;
    return true;
}

// One search of a path; the attributes of the first entry found.
bool SearchAttributes(const GLIB_WString& path, DWORD* attributes) {
    WIN32_FIND_DATAW found;
    // Only the first match is read, and the search is closed before returning.
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    *attributes = found.dwFileAttributes;
    return true;
}

// The attributes of the item a path names: its own entry, else, for a folder that cannot be
// searched by its name (a root), the folder attribute when its contents can be searched.
bool Attributes(const GLIB_WString& path, DWORD* attributes) {
    if (SearchAttributes(path, attributes)) {
        return true;
    }
    GLIB_WString contents = path.back() == L'\\' ? path + L"*" : path + L"\\*";
    if (SearchAttributes(contents, attributes)) {
        *attributes = FILE_ATTRIBUTE_DIRECTORY;
        return true;
    }
    return false;
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Folds ASCII lower case only; every other character passes unchanged.
wchar_t UpperAscii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
}

// A DOS device name (AUX, CON, NUL, PRN, COM or LPT with a digit) in any case, with or without
// an extension and blanks before it: Windows opens the device, not a file.
bool IsDeviceName(const GLIB_WString& name) {
    // The base ends at the first dot. So "com1 .txt" gives "com1 ", which is trimmed to "com1",
    // upper-cased to "COM1", and then counts as numbered with the digit '1'.
    GLIB_WString base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') {
        base.pop_back();
    }
    for (wchar_t& c : base) {
        c = UpperAscii(c);
    }
    if (base == L"AUX" || base == L"CON" || base == L"NUL" || base == L"PRN") {
        return true;
    }
    bool numbered =
        base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0);
    // A base without the COM or LPT shape gets 0 here, which no test below accepts.
    wchar_t digit = numbered ? base[3] : 0;
    return (digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

[[noreturn]] void RaisePath(const GLIB_WString& path, const GLIB_WString& problem, int line) {
    GLIB_WOStringStream message;
    // The problem text follows the closing quote directly, so each problem supplies its own
    // leading blank.
    message << "The path " << kQuote << path << kQuote << problem;
    Raise(GFIL_InvalidSpecError, message, line);
}

void CheckOffset(const int64_t& offset) {
    // The comparison is unsigned, so a negative offset other than -2^63 also lands above the
    // limit. The message is logged at fatal level; this function itself raises nothing.
    if (static_cast<uint64_t>(offset) > (uint64_t(1) << 63)) {
        GLIB_LogMessage::Log(GLIB_FATAL, "Win32 cannot support file offsets greater than 2^63",
                             kSourceFile, __LINE__);
    }
}

// Closes a search on every path.
class SearchGuard {
public:
    // Takes a handle from a successful FindFirstFileW. Copying is deleted so that the handle is
    // closed only once.
    explicit SearchGuard(HANDLE search) : m_search(search) {}
    ~SearchGuard() { FindClose(m_search); }
    SearchGuard(const SearchGuard&) = delete;
    SearchGuard& operator=(const SearchGuard&) = delete;

private:
    HANDLE m_search;
};

bool IsDotEntry(const wchar_t* name) {
    const DWORD flags = NORM_IGNORECASE | NORM_IGNOREWIDTH;
    // Case and width are ignored, so the "." and ".." entries of a search are not reported as
    // children.
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, flags, name, -1, L".", -1) == CSTR_EQUAL ||
           CompareStringW(LOCALE_SYSTEM_DEFAULT, flags, name, -1, L"..", -1) == CSTR_EQUAL;
}

} // namespace

GFIL_FileSystemWin32::GFIL_FileSystemWin32(const GLIB_WString& path) {
    GLIB_WString full;
    size_t filePart = 0;
    DWORD needed = 0;
    // Checks run on the expanded form in this order: expansion, device names, characters, colons,
    // the drive or UNC shape, and each name component. Trailing separators are trimmed last.
    if (!ExpandPath(path, &full, &filePart, &needed)) {
        GLIB_WOStringStream message;
        message << "The path " << kQuote << path << kQuote << " cannot be expanded;";
        // The needed count includes the terminator. A 300-character full path reports 301, and the
        // message says 300 against a limit of 259.
        if (needed > kPathRoom) {
            // Not an error of the call: it answered the room the full path needs.
            message << " its full form of " << needed - 1 << " characters is too long (at most "
                    << kPathRoom - 1 << ")";
        } else {
            message << GLIB_Win32ErrorWString(GetLastError());
        }
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    // Expansion turns a bare device name such as NUL into \\.\NUL, which this prefix catches.
    if (full.compare(0, kDevicePrefixLength, kDevicePrefix) == 0) {
        GLIB_WOStringStream message;
        message << "The path " << kQuote << path << kQuote << " names the device " << kQuote
                << full.substr(kDevicePrefixLength) << kQuote;
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    // Forward slashes become separators before any later check, so C:/a/b is kept as C:\a\b.
    for (wchar_t& c : full) {
        if (c == L'/') {
            c = L'\\';
        } else if (c == L'<' || c == L'>' || c == L'*' || c == L'?' || c == L'"' || c == L'|') {
            GLIB_WOStringStream message;
            message << "The path " << kQuote << full << kQuote << " contains the invalid character "
                    << kQuote << GLIB_WString(1, c) << kQuote;
            Raise(GFIL_InvalidSpecError, message, __LINE__);
        } else if (c < 0x20) {
            GLIB_WOStringStream message;
            message << "The path " << kQuote << full << kQuote
                    << " contains the invalid character 0x" << std::hex << static_cast<unsigned>(c);
            Raise(GFIL_InvalidSpecError, message, __LINE__);
        }
    }
    size_t colon = full.find(L':');
    // A colon may appear only once, as the drive colon at index 1, so C:\a:b is refused.
    if (colon != GLIB_WString::npos && (colon != 1 || full.find(L':', 2) != GLIB_WString::npos)) {
        RaisePath(full, L" cannot contain \":\"", __LINE__);
    }
    bool drive = full.size() >= 2 && full[1] == L':';
    if (drive && !(IsAsciiLetter(full[0]) && full.size() >= 3 && full[2] == L'\\')) {
        RaisePath(full, L" isn't using the \"[A-Z]:\\\" format", __LINE__);
    }
    // A path that starts with a separator must start with two, as \\server\share does.
    bool unc = !full.empty() && full[0] == L'\\';
    if (unc && !(full.size() >= 2 && full[1] == L'\\')) {
        RaisePath(full, L" isn't using the \"\\\" UNC format", __LINE__);
    }
    // Components are walked from just after the prefix: from 2 for \\, from 3 for X:\, and
    // otherwise from 0.
    size_t start = unc ? 2 : drive ? 3 : 0;
    while (true) {
        size_t end = full.find(L'\\', start);
        GLIB_WString component = full.substr(start, end == GLIB_WString::npos ? end : end - start);
        if (end != GLIB_WString::npos && component.empty()) {
            GLIB_WOStringStream message;
            message << "The path " << kQuote << full << kQuote
                    << " contains an empty name component at pos " << start;
            Raise(GFIL_InvalidSpecError, message, __LINE__);
        }
        if (!IsPlatformNameValid(component)) {
            GLIB_WOStringStream message;
            message << "The path " << kQuote << full << kQuote
                    << " contains an invalid name component " << kQuote << component << kQuote;
            Raise(GFIL_InvalidSpecError, message, __LINE__);
        }
        // The walk stops at the last component, or when only a trailing separator is left.
        if (end == GLIB_WString::npos || end + 1 == full.size()) {
            break;
        }
        start = end + 1;
    }
    while (!full.empty() && full.back() == L'\\') {
        full.pop_back();
    }
    // Reached for a bare \\, whose separators are all trimmed.
    if (full.empty()) {
        RaisePath(path, L" names no item", __LINE__);
    }
    // Drive roots keep their separator, so m_path ends in one only for X:\, which ChildPath relies
    // on.
    if (full.size() == 2 && full[1] == L':') {
        full += L'\\';
    }
    m_path = full;
}

GFIL_FileSystemWin32::~GFIL_FileSystemWin32() {
    // Releases any handle still held; Close does nothing when none is open.
    Close();
}

bool GFIL_FileSystemWin32::IsPlatformNameValid(const GLIB_WString& name) {
    // Characters are checked first, so a name holding a separator or a wildcard is refused even
    // before the empty test.
    for (wchar_t c : name) {
        if (c < 0x20 || c == L'<' || c == L'>' || c == L'*' || c == L'?' || c == L':' ||
            c == L'/' || c == L'"' || c == L'\\') {
            return false;
        }
    }
    // The empty name is valid, and the constructor's component walk depends on that.
    if (name.empty()) {
        return true;
    }
    // Names ending in a dot or a blank are refused, which also covers "." and "..".
    if (name == L"." || name == L".." || name.back() == L'.' || name.back() == L' ') {
        return false;
    }
    return !IsDeviceName(name);
}

GLIB_WString GFIL_FileSystemWin32::ChildPath(const GLIB_WString& name) const {
    return m_path.back() == L'\\' ? m_path + name : m_path + L"\\" + name;
}

bool GFIL_FileSystemWin32::FileSpecExists() const {
    DWORD attributes = 0;
    // Existence is checked by a directory search, so no open handle is needed, and the item may be
    // either a file or a folder.
    return Attributes(m_path, &attributes);
}

bool GFIL_FileSystemWin32::FileSpecIsAFolder() const {
    DWORD attributes = 0;
    return Attributes(m_path, &attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool GFIL_FileSystemWin32::FileSpecIsAFile() const {
    DWORD attributes = 0;
    return Attributes(m_path, &attributes) && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool GFIL_FileSystemWin32::FileSpecIsTheRoot() const {
    // A drive root is exactly an ASCII letter, a colon and a separator.
    if (m_path.size() == 3 && IsAsciiLetter(m_path[0]) && m_path[1] == L':' && m_path[2] == L'\\') {
        return true;
    }
    if (m_path.size() < 2 || m_path[0] != L'\\' || m_path[1] != L'\\') {
        return false;
    }
    // Otherwise a UNC path is a root when it has at most three separators. \\server\share has
    // three and is a root; \\server\share\dir has four and is not.
    size_t backslashes = 0;
    for (wchar_t c : m_path) {
        backslashes += c == L'\\';
    }
    return backslashes <= 3;
}

GLIB_WString GFIL_FileSystemWin32::FileSpecName() const {
    if (FileSpecIsTheRoot()) {
        return m_path;
    }
    GLIB_WString full;
    size_t filePart = 0;
    if (!ExpandPath(m_path, &full, &filePart) || filePart == GLIB_WString::npos) {
        RaisePath(m_path,
                  L" cannot be divided into its parent and child parts; " +
                      GLIB_Win32ErrorWString(GetLastError()),
                  __LINE__);
    }
    // The name is the expanded text from the file part on, such as x.txt from C:\data\x.txt.
    return full.substr(filePart);
}

GFIL_FileSpec GFIL_FileSystemWin32::FileSpecParent() const {
    // Asking a root for its parent raises; the root is never returned as its own parent.
    if (FileSpecIsTheRoot()) {
        GLIB_WOStringStream message;
        message << "The spec " << kQuote << m_path << kQuote
                << " is the root object; cannot retrieve a parent.";
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    GLIB_WString full;
    size_t filePart = 0;
    if (!ExpandPath(m_path, &full, &filePart) || filePart == GLIB_WString::npos) {
        RaisePath(m_path,
                  L" cannot be divided into its parent and child parts; " +
                      GLIB_Win32ErrorWString(GetLastError()),
                  __LINE__);
    }
    GLIB_WString parent = full.substr(0, filePart);
    while (!parent.empty() && parent.back() == L'\\') {
        parent.pop_back();
    }
    if (parent.size() == 2 && parent[1] == L':') {
        parent += L'\\';
    }
    return GFIL_FileSpecWin32(parent);
}

bool GFIL_FileSystemWin32::FileSpecContains(const GLIB_WString& name) const {
    // The name is checked before joining, so a separator inside it cannot reach past the direct
    // child.
    if (!IsPlatformNameValid(name)) {
        GLIB_WOStringStream message;
        message << "The name " << kQuote << name << kQuote << " is invalid for the Win32 platform.";
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    DWORD attributes = 0;
    return Attributes(ChildPath(name), &attributes);
}

GFIL_FileSpec GFIL_FileSystemWin32::FileSpecConcat(const GLIB_WString& name) {
    if (!IsPlatformNameValid(name)) {
        GLIB_WOStringStream message;
        message << "The name " << kQuote << name << kQuote << " is invalid for the Win32 platform.";
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    // Returns a spec for the joined path whether or not that child exists.
    return GFIL_FileSpecWin32(ChildPath(name));
}

void GFIL_FileSystemWin32::OpenWith(uint32_t flags, DWORD disposition, const char* verb) {
    // The read and write flags choose both the access and, with GFIL_OpenShared, the matching
    // sharing. Without that flag the sharing stays 0, so no other opener gets access.
    bool reads = flags & GFIL_OpenRead;
    bool writes = flags & GFIL_OpenWrite;
    bool shared = flags & GFIL_OpenShared;
    bool creates = disposition != OPEN_EXISTING;
    DWORD access = 0;
    DWORD sharing = 0;
    if (reads) {
        access |= GENERIC_READ;
        sharing |= shared ? FILE_SHARE_READ : 0u;
    }
    if (writes) {
        access |= GENERIC_WRITE;
        sharing |= shared ? FILE_SHARE_WRITE : 0u;
    }
    // Shared opens hint sequential scans and private opens hint random access. A created file
    // marked for removal on close also gets the temporary attribute.
    DWORD attributes = shared ? FILE_FLAG_SEQUENTIAL_SCAN : FILE_FLAG_RANDOM_ACCESS;
    if (creates && (flags & GFIL_RemoveOnClose)) {
        attributes |= FILE_ATTRIBUTE_TEMPORARY;
    }
    HANDLE handle =
        CreateFileW(m_path.c_str(), access, sharing, nullptr, disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        GLIB_WString systemText = GLIB_Win32ErrorWString(error);
        GLIB_WOStringStream message;
        // Errors map to exception codes: not found, then busy or locked, then already exists (only
        // when creating). Anything else is raised as unknown, with the verb naming the action.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            message << "Unable to find the file " << kQuote << m_path << kQuote << "; "
                    << systemText;
            Raise(GFIL_FileNotFoundError, message, __LINE__);
        }
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
            error == ERROR_LOCK_VIOLATION) {
            message << "The file " << kQuote << m_path << kQuote << " is busy or locked; "
                    << systemText;
            Raise(GFIL_FileBusyError, message, __LINE__);
        }
        if (creates && error == ERROR_FILE_EXISTS) {
            message << "Unable to create the file " << kQuote << m_path << kQuote
                    << " because it already exists; " << systemText;
            Raise(GFIL_FileExistsError, message, __LINE__);
        }
        message << "Unable to " << verb << " the file " << kQuote << m_path << kQuote
                << ". An unknown error occured; " << systemText;
        Raise(GFIL_UnknownError, message, __LINE__);
    }
    // A second opening replaces the first, which is closed rather than leaked.
    Close();
    m_handle = handle;
    SetOpen(true);
}

void GFIL_FileSystemWin32::Create(uint32_t flags) {
    // Without GFIL_ReplaceExisting the create uses CREATE_NEW, which fails on an existing file and
    // so raises GFIL_FileExistsError in OpenWith.
    OpenWith(flags, (flags & GFIL_ReplaceExisting) ? CREATE_ALWAYS : CREATE_NEW, "create");
    // Options and mode are stored only after OpenWith has succeeded, because it raises on any
    // failure.
    StoreCreateOptions(flags);
    StoreOpenMode(flags);
}

void GFIL_FileSystemWin32::Open(uint32_t flags) {
    OpenWith(flags, OPEN_EXISTING, "open");
    StoreOpenMode(flags);
}

void GFIL_FileSystemWin32::Close() {
    // Closing twice, or before any open, does nothing.
    if (!IsOpen()) {
        return;
    }
    // A failed CloseHandle is logged rather than raised, and the handle is dropped either way, so
    // the destructor's call raises nothing from here.
    if (!CloseHandle(m_handle)) {
        GLIB_String text =
            "CloseHandle() caused an internal error; " + GLIB_Win32ErrorString(GetLastError());
        GLIB_LogMessage::Log(GLIB_ERROR, text.c_str(), kSourceFile, __LINE__);
    }
    m_handle = nullptr;
    SetOpen(false);
}

void GFIL_FileSystemWin32::RemoveFile() {
    // Deletes by path; any handle this object holds is not closed first.
    if (DeleteFileW(m_path.c_str())) {
        return;
    }
    DWORD error = GetLastError();
    GLIB_WString systemText = GLIB_Win32ErrorWString(error);
    GLIB_WOStringStream message;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        message << "Unable to find the file " << kQuote << m_path << kQuote << "; " << systemText;
        Raise(GFIL_FileNotFoundError, message, __LINE__);
    }
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
        error == ERROR_LOCK_VIOLATION) {
        message << "The file " << kQuote << m_path << kQuote << " is busy or locked; "
                << systemText;
        Raise(GFIL_FileBusyError, message, __LINE__);
    }
    message << "Unable to delete the file " << kQuote << m_path << kQuote
            << ". An unknown error occured; " << systemText;
    Raise(GFIL_UnknownError, message, __LINE__);
}

int64_t GFIL_FileSystemWin32::FileSize() {
    DWORD high = 0;
    // INVALID_FILE_SIZE is also a legal low word, so it means failure only together with a set
    // error.
    DWORD low = GetFileSize(m_handle, &high);
    DWORD error = GetLastError();
    if (low == INVALID_FILE_SIZE && error != NO_ERROR) {
        GLIB_WOStringStream message;
        message << "An unknown error occured; " << GLIB_Win32ErrorWString(error);
        Raise(GFIL_UnknownError, message, __LINE__);
    }
    // High 1 and low 5 give 2^32 + 5.
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

void GFIL_FileSystemWin32::MoveTo(const int64_t& position) {
    CheckOffset(position);
    // Position 0x100000010 is passed as high 1 and low 0x10.
    LONG high = static_cast<LONG>(position >> 32);
    DWORD low =
        SetFilePointer(m_handle, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN);
    DWORD error = GetLastError();
    // As with the size, the all-ones answer counts as failure only when an error is set.
    if (low == INVALID_SET_FILE_POINTER && error != NO_ERROR) {
        GLIB_WOStringStream message;
        message << "An unknown error occured during SetFilePointer(); "
                << GLIB_Win32ErrorWString(error);
        Raise(GFIL_UnknownError, message, __LINE__);
    }
}

void GFIL_FileSystemWin32::SetFileSize(const int64_t& size) {
    // The end of file is set at the file pointer. Moving there first makes SetEndOfFile cut or
    // extend the file to exactly size bytes.
    MoveTo(size);
    if (SetEndOfFile(m_handle)) {
        return;
    }
    DWORD error = GetLastError();
    GLIB_WOStringStream message;
    if (error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_FULL) {
        message << "The target disk is full; " << GLIB_Win32ErrorWString(error);
        Raise(GFIL_DiskFullError, message, __LINE__);
    }
    message << "An unknown error occured; " << GLIB_Win32ErrorWString(error);
    Raise(GFIL_UnknownError, message, __LINE__);
}

GFIL_DataBuffer GFIL_FileSystemWin32::ReadBuffer(const int64_t& position) {
    MoveTo(position);
    // The read buffer comes from AcquireWriteBuffer, so ReleaseBuffer frees its memory like any
    // other buffer's.
    GFIL_DataBuffer buffer = AcquireWriteBuffer();
    buffer.ClearBuffer();
    // A read fills the buffer from DataOffset up to Capacity.
    DWORD wanted = buffer.Capacity() - buffer.DataOffset();
    DWORD count = 0;
    if (!ReadFile(m_handle, buffer.Memory() + buffer.DataOffset(), wanted, &count, nullptr)) {
        DWORD error = GetLastError();
        if (error != ERROR_HANDLE_EOF) {
            GLIB_WOStringStream message;
            message << "An unknown error occured during ReadFile() ; "
                    << GLIB_Win32ErrorWString(error);
            Raise(GFIL_UnknownError, message, __LINE__);
        }
        buffer.SetEndOfFile(true);
    } else if (count < wanted) {
        buffer.SetEndOfFile(true);
    }
    // The size is set on each path that returns, including a zero count at end of file.
    buffer.SetDataSize(count);
    return buffer;
}

GFIL_DataBuffer GFIL_FileSystemWin32::AcquireWriteBuffer() {
    uint32_t capacity = DefaultDataBufferSize();
    // A fresh block of DefaultDataBufferSize bytes for each buffer, tagged with this line and
    // source name.
    void* memory = ::operator new(capacity, __LINE__, kSourceFile);
    return MakeDataBuffer(static_cast<uint8_t*>(memory), capacity);
}

void GFIL_FileSystemWin32::ReleaseBuffer(GFIL_DataBuffer& buffer) {
    KeepAlive keepAlive(this);
    ::operator delete(buffer.Memory());
    ClearDataBuffer(buffer);
}

void GFIL_FileSystemWin32::WriteBuffer(GFIL_DataBuffer& buffer, const int64_t& position) {
    KeepAlive keepAlive(this);
    MoveTo(position);
    DWORD written = 0;
    // Writes DataSize bytes, starting at DataOffset, at the given file position.
    if (!WriteFile(m_handle, buffer.Memory() + buffer.DataOffset(), buffer.DataSize(), &written,
                   nullptr)) {
        GLIB_WOStringStream message;
        message << "An unknown error occured during WriteFile(); "
                << GLIB_Win32ErrorWString(GetLastError());
        Raise(GFIL_UnknownError, message, __LINE__);
    }
    // A short write also raises. On any raise the buffer is not released and stays with the
    // caller.
    if (written != buffer.DataSize()) {
        GLIB_WOStringStream message;
        message << "WriteFile() wrote " << written << " of " << buffer.DataSize() << " bytes.";
        Raise(GFIL_UnknownError, message, __LINE__);
    }
    // Only a complete write frees the buffer, and the caller must not use it afterwards.
    ReleaseBuffer(buffer);
}

void GFIL_FileSystemWin32::FlushToDisk() {
    // A failed flush is logged, not raised.
    if (!FlushFileBuffers(m_handle)) {
        GLIB_String text =
            "FlushFileBuffers() generated an error; " + GLIB_Win32ErrorString(GetLastError());
        GLIB_LogMessage::Log(GLIB_ERROR, text.c_str(), kSourceFile, __LINE__);
    }
}

GFIL_FileSpecVector GFIL_FileSystemWin32::FolderContents() const {
    GFIL_FileSpecVector contents;
    WIN32_FIND_DATAW found;
    // The pattern *.* matches every entry. A missing or unreadable folder gives an empty list.
    HANDLE search = FindFirstFileW(ChildPath(L"*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return contents;
    }
    // The guard closes the search even when building a spec raises.
    SearchGuard closeSearch(search);
    do {
        // Entries are added in the order the search returns them.
        if (!IsDotEntry(found.cFileName)) {
            contents.push_back(GFIL_FileSpecWin32(ChildPath(found.cFileName)));
        }
    } while (FindNextFileW(search, &found));
    return contents;
}

#endif
