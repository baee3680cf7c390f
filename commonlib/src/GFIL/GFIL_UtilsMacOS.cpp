#include "GFIL_Utils.h"

#if GEOMETRY_FLAVOUR_MAC

#include "GFIL_Exception.h"
#include "GFIL_FileSpecMacOS.h"
#include "GFIL_FileSystemMacOS.h"

#include "Carbon.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace {

const char* const kSourceFile = "GFIL_UtilsMacOS";
const OSType kUnknownType = 0x3F3F3F3F;   // '????'
const OSType kTemporaryType = 0x54656D70; // 'Temp'
const char kQuote = '"';
// A name taken by another file moves on to the next number; after this many the creation
// gives up.
const int kMaxTemporaryNameAttempts = 1000;

// Added to the tick count in temporary names: processes that create files in the same tick
// choose different names, so none takes over a name that another has just reserved.
UInt32 TemporaryNameOffset() {
    static const UInt32 offset = std::random_device{}();
    return offset;
}

// The number of the last temporary name this process took.
UInt32 sLastTemporaryNumber = 0;
bool sTookTemporaryNumber = false;

// The number of the first name to try: the tick count plus the offset, or, when the process took
// that number or a later one already, the number after the last taken. Many files made within one
// tick so do not try every name taken before them.
UInt32 FirstTemporaryNumber() {
    const UInt32 number = TickCount() + TemporaryNameOffset();
    if (sTookTemporaryNumber && static_cast<SInt32>(number - sLastTemporaryNumber) <= 0) {
        return sLastTemporaryNumber + 1;
    }
    return number;
}

[[noreturn]] void Raise(const GLIB_OStringStream& message, int line) {
    throw GFIL_Exception(GFIL_InvalidSpecError, message.str().c_str(), kSourceFile, line);
}

// Creates the next free "GFIL-" name in the folder; its FSSpec.
FSSpec NewTemporaryFile(SInt16 volume, SInt32 folderID) {
    FSSpec item;
    item.vRefNum = volume;
    item.parID = folderID;
    OSErr error = noErr;
    UInt32 number = FirstTemporaryNumber();
    for (int attempt = 0;; ++attempt, ++number) {
        char name[31];
        std::snprintf(name, sizeof name, "GFIL-%lx", static_cast<unsigned long>(number));
        Str255 pascal;
        GLIB_CStringToPascal(name, pascal);
        std::memcpy(item.name, pascal, pascal[0] + 1);
        error = FSpCreate(&item, kUnknownType, kTemporaryType, smSystemScript);
        if (error != dupFNErr || attempt + 1 == kMaxTemporaryNameAttempts) {
            break;
        }
    }
    if (error != noErr) {
        GLIB_OStringStream message;
        message << "Failed to create the temporary file as requested; the MacOS error code: "
                << error;
        Raise(message, __LINE__);
    }
    sLastTemporaryNumber = number;
    sTookTemporaryNumber = true;
    return item;
}

const FSSpec& SpecOf(const GFIL_FileSpec& spec) {
    return *static_cast<const FSSpec*>(spec->PlatformSpecPtr());
}

// The item a relative path names in the application's folder; the item need not exist.
FSSpec ResolveRelative(const GLIB_String& path) {
    ProcessSerialNumber process = {0, kCurrentProcess};
    FSSpec application;
    ProcessInfoRec info;
    std::memset(&info, 0, sizeof info);
    info.processInfoLength = sizeof info;
    info.processAppSpec = &application;
    OSErr error = GetProcessInformation(&process, &info);
    GLIB_OStringStream message;
    if (error != noErr) {
        message << "Failed to get the application.\nthe MacOS error code: " << error;
        Raise(message, __LINE__);
    }
    Str255 name;
    GLIB_CStringToPascal(path.c_str(), name);
    FSSpec item;
    error = FSMakeFSSpec(application.vRefNum, application.parID, name, &item);
    if (error != noErr && error != fnfErr) {
        message << "Failed to resolve the relative path " << kQuote << path << kQuote
                << " to a full path.\nthe MacOS error code: " << error;
        Raise(message, __LINE__);
    }
    return item;
}

// Disposes of an alias on every path.
class AliasGuard {
public:
    explicit AliasGuard(AliasHandle alias) : m_alias(alias) {}
    ~AliasGuard() { DisposeHandle(reinterpret_cast<Handle>(m_alias)); }
    AliasGuard(const AliasGuard&) = delete;
    AliasGuard& operator=(const AliasGuard&) = delete;

private:
    AliasHandle m_alias;
};

} // namespace

GLIB_WString GFIL_PlatformPathFromSpec(const GFIL_FileSpec& spec) {
    if (!spec.HasFileSpec()) {
        return GLIB_WString();
    }
    GLIB_WString path = spec->FileSpecName();
    GFIL_FileSpec current = spec;
    while (!current->FileSpecIsTheRoot()) {
        current = current.Parent();
        path = current.Name() + L":" + path;
    }
    if (spec->FileSpecIsTheRoot() || spec->FileSpecIsAFolder()) {
        path += L":";
    }
    return path;
}

GFIL_FileSpec GFIL_SpecFromPlatformPath(const GLIB_WString& path) {
    GLIB_String narrow = GLIB_WToNString(path);
    if (!GFIL_FileSystemMacOS::IsSpelledExactly(path)) {
        // The path goes into the message as it was given.
        const std::wstring message =
            L"The path \"" + path + L"\" has characters that the MacOS cannot spell.";
        throw GFIL_Exception(GFIL_InvalidSpecError, message.c_str(), kSourceFile, __LINE__);
    }
    if (narrow.size() > 255) {
        GLIB_OStringStream message;
        message << "The path " << kQuote << narrow << kQuote << " is too long.";
        Raise(message, __LINE__);
    }
    if (!narrow.empty() && narrow[0] == ':') {
        return GFIL_FileSpecMacOS(ResolveRelative(narrow));
    }
    const unsigned char noName[1] = {0};
    AliasHandle alias = nullptr;
    OSErr error = NewAliasMinimalFromFullPath(static_cast<SInt16>(narrow.size()), narrow.c_str(),
                                              noName, noName, &alias);
    if (error != noErr) {
        if (narrow.size() >= 255) {
            GLIB_OStringStream message;
            message << "The path " << kQuote << narrow << kQuote << " is too long.";
            Raise(message, __LINE__);
        }
        return GFIL_FileSpecMacOS(ResolveRelative(":" + narrow));
    }
    AliasGuard disposeAlias(alias);
    FSSpec item;
    Boolean changed = false;
    error = ResolveAlias(nullptr, alias, &item, &changed);
    if (error != noErr && error != fnfErr) {
        GLIB_OStringStream message;
        message << "Failed to resolve the full path " << kQuote << narrow << kQuote
                << " into an FSSpec; the MacOS error code: " << error;
        Raise(message, __LINE__);
    }
    return GFIL_FileSpecMacOS(item);
}

GFIL_FileSpec GFIL_CreateTempSpec() {
    SInt16 volume = 0;
    SInt32 folderID = 0;
    OSErr error =
        FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &volume, &folderID);
    if (error != noErr) {
        GLIB_OStringStream message;
        message << "Failed to locate a temporary folder; the MacOS error code: " << error;
        Raise(message, __LINE__);
    }
    // FindFolder gives an existing folder and its directory ID: the file is made there at once.
    return GFIL_FileSpecMacOS(NewTemporaryFile(volume, folderID));
}

GFIL_FileSpec GFIL_CreateTempSpec(const GFIL_FileSpec& folder) {
    GLIB_OStringStream message;
    if (folder.FileSystem() && folder->HasFileSpec() && !folder->FileSpecExists()) {
        SInt32 createdID = 0;
        FSpDirCreate(&SpecOf(folder), smSystemScript, &createdID);
    }
    if (!folder.FileSpecIsAFolder()) {
        GLIB_WString path = GFIL_PlatformPathFromSpec(folder);
        message << "The specified temporary folder " << kQuote << path << kQuote
                << " is not really a folder.";
        Raise(message, __LINE__);
    }
    const FSSpec& folderSpec = SpecOf(folder);
    Str255 folderName;
    std::memcpy(folderName, folderSpec.name, folderSpec.name[0] + 1);
    CInfoPBRec info;
    std::memset(&info, 0, sizeof info);
    info.hFileInfo.ioNamePtr = folderName;
    info.hFileInfo.ioVRefNum = folderSpec.vRefNum;
    info.hFileInfo.ioDirID = folderSpec.parID;
    OSErr error = PBGetCatInfoSync(&info);
    if (error != noErr) {
        message << "Failed to query the temporary file target folder; the MacOS error code: "
                << error;
        Raise(message, __LINE__);
    }
    return GFIL_FileSpecMacOS(NewTemporaryFile(folderSpec.vRefNum, info.dirInfo.ioDrDirID));
}

GFIL_FileHandle GFIL_CreateTempFile(uint32_t flags) {
    GFIL_FileHandle handle(GFIL_CreateTempSpec());
    try {
        // The file that reserved the name is private to this process; it is opened, not
        // replaced by one that others may read.
        handle->OpenToRemoveOnClose(flags);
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

GLIB_String GFIL_URLFromFileSpec(const GFIL_FileSpec& spec, GFIL_URLType type) {
    auto encode = type == GFIL_URLUnencoded ? GFIL_DummyEncode : GFIL_URLEncodeString;
    GLIB_String path = encode(GLIB_WToNString(spec->FileSpecName()));
    GFIL_FileSpec current = spec;
    while (!current->FileSpecIsTheRoot()) {
        current = current.Parent();
        path = encode(GLIB_WToNString(current.Name())) + "/" + path;
    }
    return "file:///" + path;
}

#endif
