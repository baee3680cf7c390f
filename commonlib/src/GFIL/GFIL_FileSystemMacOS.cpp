#include "GFIL_FileSystemMacOS.h"

#if GEOMETRY_FLAVOUR_MAC

#include "GFIL_Exception.h"
#include "GFIL_FileSpecMacOS.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "TMPL_AutoArrayPtr.h"

#include <cstring>
#include <initializer_list>

namespace {

const char* const kSourceFile = "GFIL_FileSystemMacOS";
const OSType kUnknownType = 0x3F3F3F3F; // '????'
const char kQuote = '"';

[[noreturn]] void Raise(uint32_t code, const GLIB_OStringStream& message, int line) {
    throw GFIL_Exception(code, message.str().c_str(), kSourceFile, line);
}

bool IsOneOf(OSErr error, std::initializer_list<OSErr> errors) {
    for (OSErr candidate : errors) {
        if (error == candidate) {
            return true;
        }
    }
    return false;
}

GLIB_String NameOf(const FSSpec& spec) {
    char name[64];
    GLIB_PascalToCString(spec.name, name, sizeof name);
    return name;
}

// The name goes into the message as it was given, even where the Mac cannot spell it.
[[noreturn]] void RaiseInvalidName(const GLIB_WString& name, int line) {
    const std::wstring message = L"The name \"" + name + L"\" is invalid for the MacOS platform.";
    throw GFIL_Exception(GFIL_InvalidSpecError, message.c_str(), kSourceFile, line);
}

// The name in the length-prefixed form of an FSSpec.
void ToSpecName(const GLIB_WString& name, unsigned char* specName) {
    Str255 pascal;
    GLIB_CStringToPascal(GLIB_WToNString(name).c_str(), pascal);
    size_t length = pascal[0] < 63 ? pascal[0] : 63;
    specName[0] = static_cast<unsigned char>(length);
    std::memcpy(specName + 1, pascal + 1, length);
}

[[noreturn]] void RaiseBusy(const FSSpec& spec, OSErr error, int line) {
    GLIB_OStringStream message;
    message << "The file " << kQuote << spec << kQuote
            << " or its disk is busy or locked; MacOS error code = " << error;
    Raise(GFIL_FileBusyError, message, line);
}

[[noreturn]] void RaiseUnknown(OSErr error, int line) {
    GLIB_OStringStream message;
    message << "An unknown error occured; the MacOS error code = " << error;
    Raise(GFIL_UnknownError, message, line);
}

// call names the failing call with the separator that follows it.
[[noreturn]] void RaiseDuring(const char* call, OSErr error, int line) {
    GLIB_OStringStream message;
    message << "An unknown error occured during " << call << "the error code = " << error;
    Raise(GFIL_UnknownError, message, line);
}

// The failures of Open and RemoveFile that name an invalid spec or a missing file.
void RaiseInvalidOrMissing(const FSSpec& spec, OSErr error, int line) {
    GLIB_OStringStream message;
    if (IsOneOf(error, {nsvErr, bdNamErr, dirNFErr})) {
        message << "Unable to opem the file " << kQuote << spec << kQuote
                << " because its an invalid spec; the MacOS error code: " << error;
        Raise(GFIL_InvalidSpecError, message, line);
    }
    if (error == fnfErr) {
        message << "Unable to locate the file " << kQuote << spec << kQuote
                << "; the MacOS error code: " << error;
        Raise(GFIL_FileNotFoundError, message, line);
    }
}

// Closes a folder iterator on every path.
class IteratorGuard {
public:
    explicit IteratorGuard(FSIterator iterator) : m_iterator(iterator) {}
    ~IteratorGuard() { FSCloseIterator(m_iterator); }
    IteratorGuard(const IteratorGuard&) = delete;
    IteratorGuard& operator=(const IteratorGuard&) = delete;

private:
    FSIterator m_iterator;
};

} // namespace

std::ostream& operator<<(std::ostream& stream, const FSSpec& spec) {
    return stream << "FSSpec[" << spec.vRefNum << "," << spec.parID << NameOf(spec) << "]";
}

GFIL_FileSystemMacOS::GFIL_FileSystemMacOS(const FSSpec& spec) {
    GLIB_String name = NameOf(spec);
    if (!IsPlatformNameValid(name)) {
        GLIB_OStringStream message;
        message << "The file name " << kQuote << name << kQuote << " is invalid.";
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    m_spec = spec;
}

GFIL_FileSystemMacOS::~GFIL_FileSystemMacOS() {
    Close();
}

bool GFIL_FileSystemMacOS::IsPlatformNameValid(const GLIB_WString& name) {
    if (name.empty() || name.size() > 31 || !IsSpelledExactly(name)) {
        return false;
    }
    for (wchar_t c : name) {
        if (c == L':' || c < 0x20) {
            return false;
        }
    }
    return true;
}

bool GFIL_FileSystemMacOS::IsSpelledExactly(const GLIB_WString& text) {
    return GLIB_NToWString(GLIB_WToNString(text)) == text;
}

bool GFIL_FileSystemMacOS::IsPlatformNameValid(const GLIB_String& name) {
    return IsPlatformNameValid(GLIB_NToWString(name));
}

OSErr GFIL_FileSystemMacOS::LookUp(CInfoPBRec* info, Str255 name) const {
    std::memcpy(name, m_spec.name, m_spec.name[0] + 1);
    std::memset(info, 0, sizeof *info);
    info->hFileInfo.ioNamePtr = name;
    info->hFileInfo.ioVRefNum = m_spec.vRefNum;
    info->hFileInfo.ioDirID = m_spec.parID;
    info->hFileInfo.ioFDirIndex = 0;
    return PBGetCatInfoSync(info);
}

bool GFIL_FileSystemMacOS::HasFileSpec() const {
    return m_spec.name[0] != 0;
}

bool GFIL_FileSystemMacOS::FileSpecExists() const {
    CInfoPBRec info;
    Str255 name;
    return LookUp(&info, name) == noErr;
}

bool GFIL_FileSystemMacOS::FileSpecIsAFolder() const {
    CInfoPBRec info;
    Str255 name;
    return LookUp(&info, name) == noErr && (info.hFileInfo.ioFlAttrib & kioFlAttribDirMask);
}

bool GFIL_FileSystemMacOS::FileSpecIsAFile() const {
    CInfoPBRec info;
    Str255 name;
    return LookUp(&info, name) == noErr && !(info.hFileInfo.ioFlAttrib & kioFlAttribDirMask);
}

bool GFIL_FileSystemMacOS::FileSpecIsTheRoot() const {
    return m_spec.parID == 1;
}

GLIB_WString GFIL_FileSystemMacOS::FileSpecName() const {
    return GLIB_NToWString(NameOf(m_spec));
}

GFIL_FileSpec GFIL_FileSystemMacOS::FileSpecParent() const {
    if (FileSpecIsTheRoot()) {
        GLIB_OStringStream message;
        message << "The existing spec " << kQuote << m_spec << kQuote
                << " is the root object; cannot retrieve a parent.";
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    FSSpec parent = m_spec;
    CInfoPBRec info;
    std::memset(&info, 0, sizeof info);
    info.dirInfo.ioNamePtr = parent.name;
    info.dirInfo.ioVRefNum = parent.vRefNum;
    info.dirInfo.ioFDirIndex = -1;
    info.dirInfo.ioDrDirID = parent.parID;
    OSErr error = PBGetCatInfoSync(&info);
    if (error != noErr) {
        GLIB_OStringStream message;
        message << "Failed to get the volume catalog info for the spec " << kQuote << m_spec
                << "; the MacOS error code: " << error;
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    parent.parID = info.dirInfo.ioDrParID;
    return GFIL_FileSpecMacOS(parent);
}

bool GFIL_FileSystemMacOS::FileSpecContains(const GLIB_WString& name) const {
    if (!IsPlatformNameValid(name)) {
        RaiseInvalidName(name, __LINE__);
    }
    CInfoPBRec info;
    Str255 ownName;
    OSErr error = LookUp(&info, ownName);
    if (error != noErr) {
        GLIB_OStringStream message;
        message << "Failed to get the volume catalog info for the spec " << kQuote << m_spec
                << "; the MacOS error code: " << error;
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    SInt32 folderID = info.dirInfo.ioDrDirID;
    Str255 wanted;
    GLIB_CStringToPascal(GLIB_WToNString(name).c_str(), wanted);
    std::memset(&info, 0, sizeof info);
    info.hFileInfo.ioNamePtr = wanted;
    info.hFileInfo.ioVRefNum = m_spec.vRefNum;
    info.hFileInfo.ioDirID = folderID;
    return PBGetCatInfoSync(&info) == noErr;
}

GFIL_FileSpec GFIL_FileSystemMacOS::FileSpecConcat(const GLIB_WString& name) {
    GLIB_OStringStream message;
    if (!IsPlatformNameValid(name)) {
        RaiseInvalidName(name, __LINE__);
    }
    if (FileSpecIsAFile()) {
        message << "The specification " << kQuote << m_spec << kQuote << " is not a folder.";
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    if (!FileSpecExists()) {
        SInt32 createdID = 0;
        OSErr error = FSpDirCreate(&m_spec, smSystemScript, &createdID);
        if (error != noErr) {
            message << "The folder specification " << kQuote << m_spec << kQuote
                    << " could not be created; the MacOS error code: " << error;
            Raise(GFIL_InvalidSpecError, message, __LINE__);
        }
    }
    CInfoPBRec info;
    Str255 ownName;
    OSErr error = LookUp(&info, ownName);
    if (error != noErr) {
        message << "Failed to get the volume catalog info for the spec " << kQuote << m_spec
                << kQuote << "; the MacOS error code: " << error;
        Raise(GFIL_InvalidSpecError, message, __LINE__);
    }
    FSSpec item;
    item.vRefNum = m_spec.vRefNum;
    item.parID = info.dirInfo.ioDrDirID;
    ToSpecName(name, item.name);
    return GFIL_FileSpecMacOS(item);
}

void GFIL_FileSystemMacOS::Create(uint32_t flags) {
    if (flags & GFIL_ReplaceExisting) {
        FSpDelete(&m_spec);
    }
    OSErr error = FSpCreate(&m_spec, kUnknownType, kUnknownType, smSystemScript);
    if (error != noErr) {
        GLIB_OStringStream message;
        if (IsOneOf(error, {nsvErr, bdNamErr, fnfErr, dirNFErr, -5025})) {
            message << "Unable to create the file " << kQuote << m_spec << kQuote
                    << " because its an invalid spec; the MacOS error code: " << error;
            Raise(GFIL_InvalidSpecError, message, __LINE__);
        }
        if (IsOneOf(error, {wPrErr, vLckdErr, afpAccessDenied}) ||
            (error == dupFNErr && (flags & GFIL_ReplaceExisting))) {
            RaiseBusy(m_spec, error, __LINE__);
        }
        if (error == dupFNErr) {
            message << "Unable to create the file " << kQuote << m_spec << kQuote
                    << " because it already exists; the MacOS error code: " << error;
            Raise(GFIL_FileExistsError, message, __LINE__);
        }
        if (IsOneOf(error, {-33, dskFulErr})) {
            message << "Unable to create the file " << kQuote << m_spec << kQuote
                    << " because the disk is full; the MacOS error code: " << error;
            Raise(GFIL_DiskFullError, message, __LINE__);
        }
        RaiseUnknown(error, __LINE__);
    }
    StoreCreateOptions(flags);
    Open(flags);
}

void GFIL_FileSystemMacOS::Open(uint32_t flags) {
    SInt8 permission = fsCurPerm;
    if (flags & GFIL_OpenWrite) {
        permission = (flags & GFIL_OpenShared) ? 5 : fsRdWrPerm;
    } else if (flags & GFIL_OpenRead) {
        permission = fsRdPerm;
    }
    SInt16 refNum = 0;
    OSErr error = FSpOpenDF(&m_spec, permission, &refNum);
    if (error != noErr) {
        if (IsOneOf(error, {opWrErr, permErr, afpAccessDenied})) {
            RaiseBusy(m_spec, error, __LINE__);
        }
        RaiseInvalidOrMissing(m_spec, error, __LINE__);
        RaiseUnknown(error, __LINE__);
    }
    // A second opening replaces the first, which is closed rather than leaked.
    Close();
    m_refNum = refNum;
    StoreOpenMode(flags);
    SetOpen(true);
}

void GFIL_FileSystemMacOS::Close() {
    if (!IsOpen()) {
        return;
    }
    OSErr error = FSClose(m_refNum);
    if (error != noErr) {
        GLIB_OStringStream message;
        message << "FSClose() caused an internal error; the MacOS error code: " << error;
        GLIB_LogMessage::Log(GLIB_ERROR, message.str().c_str(), kSourceFile, __LINE__);
    }
    m_refNum = 0;
    SetOpen(false);
}

void GFIL_FileSystemMacOS::RemoveFile() {
    OSErr error = FSpDelete(&m_spec);
    if (error == noErr) {
        return;
    }
    RaiseInvalidOrMissing(m_spec, error, __LINE__);
    if (IsOneOf(error, {fLckdErr, vLckdErr, fBsyErr, wrPermErr, afpAccessDenied})) {
        RaiseBusy(m_spec, error, __LINE__);
    }
    RaiseUnknown(error, __LINE__);
}

int64_t GFIL_FileSystemMacOS::FileSize() {
    SInt64 size = 0;
    OSErr error = FSGetForkSize(m_refNum, &size);
    if (error != noErr) {
        RaiseUnknown(error, __LINE__);
    }
    return size;
}

void GFIL_FileSystemMacOS::SetFileSize(const int64_t& size) {
    OSErr error = FSSetForkSize(m_refNum, fsFromStart, size);
    if (error == noErr) {
        return;
    }
    if (IsOneOf(error, {wPrErr, fLckdErr, vLckdErr, wrPermErr})) {
        RaiseBusy(m_spec, error, __LINE__);
    }
    if (error == dskFulErr) {
        GLIB_OStringStream message;
        message << "Unable to set the file size because the disk is full; the MacOS error code: "
                << error;
        Raise(GFIL_DiskFullError, message, __LINE__);
    }
    RaiseUnknown(error, __LINE__);
}

GFIL_DataBuffer GFIL_FileSystemMacOS::ReadBuffer(const int64_t& position) {
    GFIL_DataBuffer buffer = AcquireWriteBuffer();
    buffer.ClearBuffer();
    ByteCount count = 0;
    OSErr error = FSReadFork(m_refNum, fsFromStart, position, buffer.Capacity(),
                             buffer.Memory() + buffer.DataOffset(), &count);
    if (error == posErr) {
        RaiseDuring("SetFPos(); ", error, __LINE__);
    }
    if (error != noErr && error != eofErr) {
        RaiseDuring("FSRead(); ", error, __LINE__);
    }
    buffer.SetDataSize(static_cast<uint32_t>(count));
    buffer.SetEndOfFile(error == eofErr);
    return buffer;
}

GFIL_DataBuffer GFIL_FileSystemMacOS::AcquireWriteBuffer() {
    uint32_t capacity = DefaultDataBufferSize();
    void* memory = ::operator new(capacity, __LINE__, kSourceFile);
    return MakeDataBuffer(static_cast<uint8_t*>(memory), capacity);
}

void GFIL_FileSystemMacOS::ReleaseBuffer(GFIL_DataBuffer& buffer) {
    KeepAlive keepAlive(this);
    ::operator delete(buffer.Memory());
    ClearDataBuffer(buffer);
}

void GFIL_FileSystemMacOS::WriteBuffer(GFIL_DataBuffer& buffer, const int64_t& position) {
    KeepAlive keepAlive(this);
    ByteCount written = 0;
    OSErr error = FSWriteFork(m_refNum, fsFromStart, position, buffer.DataSize(),
                              buffer.Memory() + buffer.DataOffset(), &written);
    // A write lands where asked: a fork that ends before it is extended, then written. When the
    // size cannot be had, the write itself reports why.
    SInt64 size = 0;
    if (error == eofErr && FSGetForkSize(m_refNum, &size) == noErr && position > size) {
        SetFileSize(position);
        error = FSWriteFork(m_refNum, fsFromStart, position, buffer.DataSize(),
                            buffer.Memory() + buffer.DataOffset(), &written);
    }
    if (error == posErr) {
        RaiseDuring("SetFPos(); ", error, __LINE__);
    }
    if (error == dskFulErr) {
        GLIB_OStringStream message;
        message << "Unable to write the file because the disk is full; the MacOS error code: "
                << error;
        Raise(GFIL_DiskFullError, message, __LINE__);
    }
    if (error != noErr) {
        RaiseDuring("FSWrite(); ", error, __LINE__);
    }
    if (written != buffer.DataSize()) {
        GLIB_OStringStream message;
        message << "FSWrite() wrote " << written << " of " << buffer.DataSize() << " bytes.";
        Raise(GFIL_UnknownError, message, __LINE__);
    }
    ReleaseBuffer(buffer);
}

void GFIL_FileSystemMacOS::FlushToDisk() {
    ParamBlockRec block;
    std::memset(&block, 0, sizeof block);
    block.ioParam.ioRefNum = m_refNum;
    OSErr error = PBFlushFileSync(&block);
    if (error != noErr) {
        GLIB_OStringStream message;
        message << "An unknown error occured during PBFlushFileSync(); the MacOS error code = "
                << error;
        GLIB_LogMessage::Log(GLIB_ERROR, message.str().c_str(), kSourceFile, __LINE__);
    }
}

GFIL_FileSpecVector GFIL_FileSystemMacOS::FolderContents() const {
    GFIL_FileSpecVector contents;
    FSRef folder;
    OSErr error = FSpMakeFSRef(&m_spec, &folder);
    if (error != noErr) {
        RaiseDuring("FSpMakeFSRef();", error, __LINE__);
    }
    FSCatalogInfo catalog;
    error = FSGetCatalogInfo(&folder, kFSCatInfoValence, &catalog, nullptr, nullptr, nullptr);
    if (error != noErr) {
        RaiseDuring("FSGetCatalogInfo(); ", error, __LINE__);
    }
    ItemCount total = catalog.valence;
    TMPL_AutoArrayPtr<FSSpec> specs(total > 0 ? new FSSpec[total] : nullptr);
    ItemCount read = 0;
    if (total > 0) {
        FSIterator iterator = nullptr;
        error = FSOpenIterator(&folder, kFSIterateFlat, &iterator);
        if (error != noErr) {
            RaiseDuring("FSOpenIterator(); ", error, __LINE__);
        }
        IteratorGuard closeIterator(iterator);
        while (read < total) {
            ItemCount batch = 0;
            error = FSGetCatalogInfoBulk(iterator, total - read, &batch, nullptr, kFSCatInfoNone,
                                         nullptr, nullptr, specs.Get() + read, nullptr);
            read += batch;
            if (error == errFSNoMoreItems || (error == noErr && batch == 0)) {
                break;
            }
            if (error != noErr) {
                RaiseDuring("FSGetCatalogInfoBulk(); ", error, __LINE__);
            }
        }
    }
    for (ItemCount i = 0; i < read; ++i) {
        try {
            contents.push_back(GFIL_FileSpecMacOS(specs[static_cast<int>(i)]));
        } catch (const GFIL_Exception&) {
            // A name the Mac cannot hold in a spec: the item is left out.
        }
    }
    return contents;
}

#endif
