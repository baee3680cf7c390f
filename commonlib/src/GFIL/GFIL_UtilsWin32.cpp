/*
 * Gives the Win32 bodies of the file library's free functions. A spec's platform path is the wide
 * string its Win32 object holds. Temporary files get a unique name from the system, which also
 * creates the empty file. A handle then recreates that file to be removed on close, and removes it
 * again if that fails. File URLs are built by walking parents up to the root.
 */
#include "GFIL_Utils.h"

#if GEOMETRY_FLAVOUR_WIN

#include "GFIL_Exception.h"
#include "GFIL_FileSpecWin32.h"
#include "GFIL_FileSystem.h"
#include "GLIB_Win32TextUtils.h"
#include "TMPL_AutoArrayPtr.h"

#include "windows.h"

namespace {

const char* const kSourceFile = "GFIL_UtilsWin32";
const DWORD kPathRoom = 260;
const wchar_t kQuote = L'"';

// Messages are composed wide: paths and names stay as given, characters of no code page
// included.
[[noreturn]] void Raise(uint32_t code, const GLIB_WOStringStream& message, int line) {
    throw GFIL_Exception(code, message.str().c_str(), kSourceFile, line);
}

GLIB_String Narrow(const GLIB_WString& text) {
    return GLIB_WToNString(text);
}

// Creating with GFIL_ReplaceExisting reuses the empty file that reserving the name left, and
// GFIL_RemoveOnClose makes the last handle delete it.
GFIL_FileHandle CreateTempFileIn(const GFIL_FileSpec& spec, uint32_t flags) {
    GFIL_FileHandle handle(spec);
    try {
        handle->Create(flags | GFIL_ReplaceExisting | GFIL_RemoveOnClose);
    } catch (const GLIB_Exception&) {
        // The empty file that reserved the name must not stay behind.
        try {
            handle->RemoveFile();
        } catch (const GLIB_Exception&) {
        }
        throw;
    }
    return handle;
}

} // namespace

GLIB_WString GFIL_PlatformPathFromSpec(const GFIL_FileSpec& spec) {
    if (!spec.HasFileSpec()) {
        return GLIB_WString();
    }
    // The Win32 object keeps its expanded path as a GLIB_WString, so the pointer is read as one.
    return *static_cast<const GLIB_WString*>(spec->PlatformSpecPtr());
}

GFIL_FileSpec GFIL_SpecFromPlatformPath(const GLIB_WString& path) {
    return GFIL_FileSpecWin32(path);
}

GFIL_FileSpec GFIL_CreateTempSpec() {
    TMPL_AutoArrayPtr<wchar_t> buffer(new wchar_t[kPathRoom + 1]);
    DWORD length = GetTempPathW(kPathRoom, buffer.Get());
    // GetTempPathW returns 0 on failure, or the size it needs including the null when the buffer
    // is too small, so any length of kPathRoom or more means the path did not fit.
    if (length == 0 || length >= kPathRoom) {
        DWORD error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        GLIB_WOStringStream message;
        message << "Failed to retrieve the path of the directory designated for temporary files; "
                << GLIB_Win32ErrorWString(error);
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    return GFIL_CreateTempSpec(GFIL_FileSpecWin32(GLIB_WString(buffer.Get(), length)));
}

GFIL_FileSpec GFIL_CreateTempSpec(const GFIL_FileSpec& folder) {
    GLIB_WString path = GFIL_PlatformPathFromSpec(folder);
    if (!folder.FileSpecExists()) {
        // The result of this creation is not checked; the folder test below raises when no folder
        // results.
        CreateDirectoryW(path.c_str(), nullptr);
    }
    GLIB_WOStringStream message;
    if (!folder.FileSpecIsAFolder()) {
        message << "The specified temporary folder " << kQuote << path << kQuote
                << " is not really a folder.";
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    TMPL_AutoArrayPtr<wchar_t> name(new wchar_t[kPathRoom + 1]);
    // With 0 as the unique number, GetTempFileNameW picks a free name with the GFI prefix and
    // creates the empty file, which reserves that name.
    if (GetTempFileNameW(path.c_str(), L"GFI", 0, name.Get()) == 0) {
        message << "Failed to create a temporary pathname in the directory " << kQuote << path
                << kQuote << "; " << GLIB_Win32ErrorWString(GetLastError());
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    return GFIL_FileSpecWin32(GLIB_WString(name.Get()));
}

GFIL_FileHandle GFIL_CreateTempFile(uint32_t flags) {
    return CreateTempFileIn(GFIL_CreateTempSpec(), flags);
}

GFIL_FileHandle GFIL_CreateTempFile(const GFIL_FileSpec& folder, uint32_t flags) {
    return CreateTempFileIn(GFIL_CreateTempSpec(folder), flags);
}

void GFIL_CreateFolder(const GFIL_FileSpec& spec) {
    GLIB_WString path = *static_cast<const GLIB_WString*>(spec->PlatformSpecPtr());
    // CreateDirectoryW also fails when the folder already exists, so that case raises
    // GFIL_CreateFolderError too.
    if (!CreateDirectoryW(path.c_str(), nullptr)) {
        GLIB_WOStringStream message;
        message << "Failed to create the directory " << path << "; "
                << GLIB_Win32ErrorWString(GetLastError());
        Raise(GFIL_CreateFolderError, message, __LINE__);
    }
}

GLIB_String GFIL_URLFromFileSpec(const GFIL_FileSpec& spec, GFIL_URLType type) {
    auto encode = type == GFIL_URLUnencoded ? GFIL_DummyEncode : GFIL_URLEncodeString;
    GLIB_String path = encode(Narrow(spec->FileSpecName()));
    GFIL_FileSpec current = spec;
    while (true) {
        current = current.Parent();
        GLIB_String name = Narrow(current.Name());
        bool root = current->FileSpecIsTheRoot();
        GLIB_String component;
        if (!root) {
            component = encode(name);
        } else if (name.size() >= 2 && name.compare(name.size() - 2, 2, ":\\") == 0) {
            component = "/" + encode(name.substr(0, name.size() - 1));
        } else {
            // Any other root is taken as a share like \\server\share: the text between the leading
            // two characters and the last backslash becomes the server, giving ///server/share.
            size_t lastBackslash = name.rfind('\\');
            component = "///" + encode(name.substr(2, lastBackslash - 2)) + "/" +
                        encode(name.substr(lastBackslash + 1));
        }
        path = component + "/" + path;
        if (root) {
            break;
        }
    }
    return "file://" + path;
}

bool GFIL_FindAssgFile(const GFIL_FileSpec& folder, const GLIB_WString& extension,
                       GFIL_FileSpec* result) {
    if (!folder.FileSpecIsAFolder()) {
        return false;
    }
    GLIB_WString name = folder.Name();
    size_t dot = name.rfind(L'.');
    // The text from the last dot must equal the extension exactly, case included. Job7.job with
    // .job looks for the entry .Job7.assg.
    if (dot == GLIB_WString::npos || name.substr(dot) != extension) {
        return false;
    }
    GLIB_WString wanted = L"." + name.substr(0, dot) + L".assg";
    for (const GFIL_FileSpec& entry : folder->FolderContents()) {
        if (entry.Name() == wanted) {
            if (result) {
                *result = entry;
            }
            return true;
        }
    }
    return false;
}

bool GFIL_FindAssgFileInPFolder(const GFIL_FileSpec& folder, GFIL_FileSpec* result) {
    return GFIL_FindAssgFile(folder, L".p", result);
}

bool GFIL_FindAssgFileInJobFolder(const GFIL_FileSpec& folder, GFIL_FileSpec* result) {
    return GFIL_FindAssgFile(folder, L".job", result);
}

#endif
