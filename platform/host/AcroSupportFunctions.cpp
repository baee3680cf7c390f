// The AcroSupport table: host memory, error texts, fixed-point texts, the file system and path
// names.
#include "FixedDecimal.h"
#include "HostDIPaths.h"
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "StandinHost.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstring>

namespace standin {
namespace {

HostResources& Resources() {
    return Host::Current().Resources();
}

// Copies at most size - 1 bytes and then a NUL, so a longer text is cut: 10 characters into an
// 8-byte buffer keep 7.
void CopyText(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0) {
        throw HostError(kHostErrorBadArgument, "no room for the text");
    }
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void Free(void* block) {
    Resources().FreeHostMemory(block);
}

char* GetErrorString(int32_t error, char* buffer, int32_t size) {
    // Checked before the cast, since a negative size would become a huge size_t.
    if (size <= 0) {
        throw HostError(kHostErrorBadArgument, "no room for the error text");
    }
    CopyText(Resources().ErrorText(error), buffer, static_cast<size_t>(size));
    return buffer;
}

int32_t RegisterErrorString(int8_t severity, const char* text) {
    if (!text) {
        throw HostError(kHostErrorBadArgument, "error string of no text");
    }
    return Resources().RegisterErrorString(severity, text);
}

// A null buffer or a size of 0 throws in CopyText.
void FixedToCString(ASFixed value, char* buffer, uint32_t size, int16_t decimals) {
    CopyText(FixedToRoundedText(value, decimals), buffer, size);
}

ASFixed CStringToFixed(const char* text) {
    if (!text) {
        throw HostError(kHostErrorBadArgument, "number of no text");
    }
    std::string trimmed(text);
    // White space at both ends is cut before parsing; the reverse find's base() points just past
    // the last non-space, and all-space text ends up empty.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    trimmed.erase(trimmed.begin(), std::find_if(trimmed.begin(), trimmed.end(), notSpace));
    trimmed.erase(std::find_if(trimmed.rbegin(), trimmed.rend(), notSpace).base(), trimmed.end());
    ASFixed value = 0;
    // Text that DecimalTextToFixed rejects yields 0, not an error.
    return DecimalTextToFixed(trimmed, &value) ? value : 0;
}

ASFileSysRec* GetDefaultFileSys() {
    return Resources().DefaultFileSystem();
}

// Device-independent paths of the stand-in are the POSIX paths.
char* DIPathFromPath(ASFileSysRec* fileSystem, ASPathNameRec* path, ASPathNameRec* relative) {
    Resources().CheckFileSystem(fileSystem);
    const std::string& text = Resources().DIPathText(path);
    // relative is passed to PathText, but its text plays no part in the result, which is path's DI
    // text copied into host memory.
    if (relative) {
        Resources().PathText(relative);
    }
    return Resources().CopyToHostMemory(text);
}

ASPathNameRec* PathFromDIPath(ASFileSysRec* fileSystem, const char* text, ASPathNameRec* relative) {
    Resources().CheckFileSystem(fileSystem);
    if (!text) {
        throw HostError(kHostErrorBadArgument, "path of no text");
    }
    std::string path = text;
    // Only text not starting with '/' is joined to relative, keeping the base up to its last
    // slash: base /a/b.pdf and text c.pdf give /a/c.pdf; a base with no slash gives npos + 1,
    // which is 0, so the text stays alone.
    if (relative && path.rfind('/', 0) != 0) {
        const std::string& base = Resources().PathText(relative);
        path = base.substr(0, base.rfind('/') + 1) + path;
    }
    return Resources().NewPath(path);
}

ASPathNameRec* CreatePathName(ASFileSysRec* fileSystem, ASAtom type, const void* data,
                              const void* /*second*/) {
    Resources().CheckFileSystem(fileSystem);
    const char* typeName = Host::Current().Atoms().ToString(type);
    // Both the type's name and the data are needed before any type is tried, so an atom with no
    // text fails here too.
    if (!typeName || !data) {
        throw HostError(kHostErrorBadArgument, "a path name needs a type and data");
    }
    if (std::strcmp(typeName, "Cstring") == 0) {
        // The viewer's platform path: the Windows viewer's lies on a drive of the Win32 stand-in.
        const std::string platformPath = static_cast<const char*>(data);
        // The DI path is stored only when it differs from the platform path; otherwise an empty
        // string goes to NewPath.
        const std::string diPath = DIPathOfPlatformPath(platformPath);
        return Resources().NewPath(HostPathOfPlatformPath(platformPath),
                                   diPath == platformPath ? std::string() : diPath);
    }
#if GEOMETRY_FLAVOUR_MAC
    // The Mac viewer also names files by the operating system's file specifications.
    if (std::strcmp(typeName, "FSSpec") == 0) {
        const std::string hostPath = MacHostPathOf(*static_cast<const FSSpec*>(data));
        if (hostPath.empty()) {
            throw HostError(kHostErrorBadArgument, "the FSSpec names no file");
        }
        return Resources().NewPath(hostPath);
    }
#endif
    // Any other type, and FSSpec too on other flavours, is refused with its name in the message.
    throw HostError(kHostErrorBadArgument, std::string("no path names of type ") + typeName);
}

} // namespace

void InstallAcroSupportFunctions(HostTableRegistry& tables) {
    // Each line registers one function of this file under its AcroSupport selector.
    InstallHostFunction<kHostTableAcroSupport, kSelASfree, &Free>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASGetErrorString, &GetErrorString>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASRegisterErrorString, &RegisterErrorString>(
        tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASFixedToCString, &FixedToCString>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASCStringToFixed, &CStringToFixed>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASGetDefaultFileSys, &GetDefaultFileSys>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASFileSysDIPathFromPath, &DIPathFromPath>(
        tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASFileSysPathFromDIPath, &PathFromDIPath>(
        tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASFileSysCreatePathName, &CreatePathName>(
        tables);
}

} // namespace standin
