// Stand-in for the Resource Manager over resource forks in the classic layout, kept in each
// file's AppleDouble companion "._<name>" (the file's own bytes are its data fork, never read
// here). Open files form a chain, the most recently opened on top;
// GetResource searches from the current file down the chain, Get1Resource the current file
// only. Resources are read-only; a loaded resource's handle is shared until ReleaseResource.
// Also: handle states and icon suites.
#pragma once

#include "MacFiles.h"
#include "MacMemory.h"
#include "MacTypes.h"

#include <string>
#include <vector>

typedef OSType ResType;
typedef SInt16 ResID;
typedef SInt16 ResFileRefNum;

constexpr OSErr resNotFound = -192;
constexpr OSErr resFNotFound = -193;
constexpr OSErr mapReadErr = -199;
constexpr OSErr resourceInMemory = -188;

constexpr SInt8 kHandleLockedBit = static_cast<SInt8>(0x80);
constexpr SInt8 kHandlePurgeableBit = 0x40;
constexpr SInt8 kHandleIsResourceBit = 0x20;

// Opens the resource fork of the file (read permission only is offered); the file becomes the
// current resource file and PBGetFCBInfoSync knows it. A file opened already gives its reference
// number again. -1 and ResError on failure: fnfErr for a missing file, eofErr for a file without
// a resource fork (a plain data file, whatever its bytes), mapReadErr for a damaged fork or
// companion, permErr for a write permission.
ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission);
void CloseResFile(ResFileRefNum refNum);
ResFileRefNum CurResFile();
void UseResFile(ResFileRefNum refNum);
OSErr ResError();

Handle GetResource(ResType type, ResID id);
Handle Get1Resource(ResType type, ResID id);
// Forgets the resource's handle and frees it; the next GetResource reads it anew.
void ReleaseResource(Handle resource);
// The resource's data length as the file gives it; -1 and ResError for a non-resource handle.
SInt32 GetResourceSizeOnDisk(Handle resource);
void GetResInfo(Handle resource, ResID* id, ResType* type, Str255 name);
ResFileRefNum HomeResFile(Handle resource);

SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 state);
void HLock(Handle h);
void HUnlock(Handle h);

// Icon suites: the icon-family resources of one id found in the resource chain.
typedef Handle IconSuiteRef;
typedef UInt32 IconSelectorValue;
constexpr IconSelectorValue kSelectorAllAvailableData = 0xFFFFFFFF;
constexpr ResType kLarge1BitMask = 0x49434E23; // 'ICN#'
constexpr ResType kSmall1BitMask = 0x69637323; // 'ics#'

// resNotFound (and a null suite) when the chain holds no icon of the family.
OSErr GetIconSuite(IconSuiteRef* suite, SInt16 resID, IconSelectorValue selector);
// With disposeData the icons' resources are released too.
OSErr DisposeIconSuite(IconSuiteRef suite, Boolean disposeData);
OSErr GetIconFromSuite(Handle* icon, IconSuiteRef suite, ResType iconType);

namespace standin {

// Opens a resource file by its host path, as FSpOpenResFile does.
ResFileRefNum MacOpenResFileAtPath(const std::string& hostPath, SInt8 permission);

// Gives the host file (made, empty, when missing) this resource fork, keeping its data fork and
// Finder information.
bool MacSetResourceFork(const std::string& hostPath, const std::vector<uint8_t>& fork);

// Writes a resource file, resources grouped by type in order of first appearance (for tests):
// its resource fork as MacSetResourceFork does.
struct MacResourceData {
    ResType type;
    ResID id;
    std::vector<uint8_t> data;
};
bool MacWriteResourceFile(const std::string& hostPath,
                          const std::vector<MacResourceData>& resources);

// The icon types of a suite, in the order they were found.
std::vector<ResType> MacIconSuiteTypes(IconSuiteRef suite);

} // namespace standin
