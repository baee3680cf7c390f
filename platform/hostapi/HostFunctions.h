// Selectors and signatures of the host functions that the plug-in calls by name.
// HostFunction<table, selector>::Proc is the type of the table entry; the plug-in's wrappers and
// the stand-in viewer's implementations both use it, so they agree on every signature.
#pragma once

#include "HostFrames.h"
#include "HostTables.h"
#include "HostTypes.h"

#include <cstdint>

// Only specializations of this primary template exist and it is never defined, so naming a table
// and selector pair with no specialization is a compile error instead of a silently wrong
// signature. The pair is a table identifier and the index of an entry within that table.
template <int Table, HostSelector Selector>
struct HostFunction;

// Turns a function type into the pointer type stored in a table. For example,
// HostFunctionOf<void(int32_t)>::Proc is void(*)(int32_t). Each specialization inherits from it,
// so Proc is the only member it carries.
template <typename Signature>
struct HostFunctionOf {
    using Proc = Signature*;
};

// Core
constexpr HostSelector kSelASAtomFromString = 5;
// A selector indexes one table only, so numbers repeat across tables: 3 is the frame pop in Core
// but free in AcroSupport, and 5 is atom-from-string in Core but error-string registration in
// AcroSupport. Core selectors 1 to 4 are the frame functions of HostFrames.h, which is why the
// names here start at 5.
constexpr HostSelector kSelASAtomGetString = 7;
constexpr HostSelector kSelASCallbackCreateWithExtensionID = 8;
constexpr HostSelector kSelASCallbackDestroy = 9;
constexpr HostSelector kSelASExtensionMgrGetHFT = 10;
constexpr HostSelector kSelASGetConfiguration = 11;
constexpr HostSelector kSelASExtensionGetFileName = 13;

// AcroSupport
constexpr HostSelector kSelASfree = 3;
// AcroSupport selector 1, host memory allocation, is declared with the dialog-manager functions,
// so this group starts at 3.
constexpr HostSelector kSelASGetErrorString = 4;
constexpr HostSelector kSelASRegisterErrorString = 5;
constexpr HostSelector kSelASFixedToCString = 14;
constexpr HostSelector kSelASCStringToFixed = 15;
constexpr HostSelector kSelASGetDefaultFileSys = 21;
constexpr HostSelector kSelASFileSysDIPathFromPath = 22;
constexpr HostSelector kSelASFileSysPathFromDIPath = 23;
constexpr HostSelector kSelASFileSysCreatePathName = 52;

// Cos
constexpr HostSelector kSelCosObjGetType = 2;
// Cos objects reach these entries as OPAQUE_64_BITS values passed by value, not by pointer. The
// wrapper and the implementation therefore both have to move the whole 8-byte value.
constexpr HostSelector kSelCosObjGetDoc = 5;
constexpr HostSelector kSelCosNewFixed = 8;
constexpr HostSelector kSelCosNewString = 11;
constexpr HostSelector kSelCosNewArray = 12;
constexpr HostSelector kSelCosNewDict = 13;
constexpr HostSelector kSelCosIntegerValue = 16;
constexpr HostSelector kSelCosFixedValue = 17;
constexpr HostSelector kSelCosDictGet = 21;
constexpr HostSelector kSelCosDictPut = 22;
constexpr HostSelector kSelCosDictKnown = 24;
constexpr HostSelector kSelCosArrayGet = 25;
constexpr HostSelector kSelCosArrayPut = 26;
constexpr HostSelector kSelCosArrayLength = 29;
constexpr HostSelector kSelCosDocGetRoot = 34;

// Cos object type codes.
constexpr int32_t kCosNullType = 0;
// These are the int32_t codes that kSelCosObjGetType returns, numbered without gaps from the null
// type at 0 to the stream type at 8.
constexpr int32_t kCosIntegerType = 1;
constexpr int32_t kCosFixedType = 2;
constexpr int32_t kCosBooleanType = 3;
constexpr int32_t kCosNameType = 4;
constexpr int32_t kCosStringType = 5;
constexpr int32_t kCosDictType = 6;
constexpr int32_t kCosArrayType = 7;
constexpr int32_t kCosStreamType = 8;

// PDModel
constexpr HostSelector kSelPDDocOpen = 66;
// Selector 305 of this table, the extra bytes of a host-encoded character, is declared with the
// dialog-manager functions.
constexpr HostSelector kSelPDDocGetCosDoc = 78;
constexpr HostSelector kSelPDDocGetNumPages = 83;
constexpr HostSelector kSelPDDocAcquirePage = 84;
constexpr HostSelector kSelPDDocGetPermissions = 114;
constexpr HostSelector kSelPDPageNotifyContentsDidChange = 136;
constexpr HostSelector kSelPDPageGetNumber = 137;
constexpr HostSelector kSelPDPageRelease = 138;
constexpr HostSelector kSelPDPageGetDoc = 139;
constexpr HostSelector kSelPDPageGetCosObj = 140;
constexpr HostSelector kSelPDPageGetRotate = 142;
constexpr HostSelector kSelPDPageGetMediaBox = 144;
constexpr HostSelector kSelPDPageSetMediaBox = 145;
constexpr HostSelector kSelPDPageSetCropBox = 147;
// A second notification entry besides 136. It takes the same page plus an ASBool, and the two are
// separate selectors that must not be swapped.
constexpr HostSelector kSelPDPageNotifyContentsDidChangeEx = 262;

// clang-format off
template <> struct HostFunction<kHostTableCore, kCoreRaiseSelector> : HostFunctionOf<void(int32_t)> {};
// Takes the plug-in's frame record and the routine the host calls with that record when an error
// is raised inside the frame. Selector 3 pops it again.
template <> struct HostFunction<kHostTableCore, kCorePushFrameSelector> : HostFunctionOf<void(void*, HostFrameRestoreProc)> {};
template <> struct HostFunction<kHostTableCore, kCorePopFrameSelector> : HostFunctionOf<void()> {};
template <> struct HostFunction<kHostTableCore, kCoreCurrentErrorSelector> : HostFunctionOf<int32_t()> {};
// Atoms go both ways: this entry maps a C string to an ASAtom, and selector 7 maps an ASAtom back
// to a string.
template <> struct HostFunction<kHostTableCore, kSelASAtomFromString> : HostFunctionOf<ASAtom(const char*)> {};
template <> struct HostFunction<kHostTableCore, kSelASAtomGetString> : HostFunctionOf<const char*(ASAtom)> {};
template <> struct HostFunction<kHostTableCore, kSelASCallbackCreateWithExtensionID> : HostFunctionOf<ASCallback(ASExtension*, void*)> {};
template <> struct HostFunction<kHostTableCore, kSelASCallbackDestroy> : HostFunctionOf<void(ASCallback)> {};
// Looks up another host table by an atom name and an unsigned version number.
template <> struct HostFunction<kHostTableCore, kSelASExtensionMgrGetHFT> : HostFunctionOf<HFT(ASAtom, uint32_t)> {};
template <> struct HostFunction<kHostTableCore, kSelASGetConfiguration> : HostFunctionOf<void*(ASAtom)> {};
// The caller supplies the buffer and its size as the last two arguments, and the result is an
// int32_t.
template <> struct HostFunction<kHostTableCore, kSelASExtensionGetFileName> : HostFunctionOf<int32_t(ASExtension*, char*, int32_t)> {};

template <> struct HostFunction<kHostTableAcroSupport, kSelASfree> : HostFunctionOf<void(void*)> {};
// Takes an error code, a caller buffer and that buffer's size, and returns a char pointer.
template <> struct HostFunction<kHostTableAcroSupport, kSelASGetErrorString> : HostFunctionOf<char*(int32_t, char*, int32_t)> {};
template <> struct HostFunction<kHostTableAcroSupport, kSelASRegisterErrorString> : HostFunctionOf<int32_t(int8_t, const char*)> {};
// Writes the fixed value into a caller buffer whose size is given as uint32_t. The int16_t
// argument that follows is passed through as it stands.
template <> struct HostFunction<kHostTableAcroSupport, kSelASFixedToCString> : HostFunctionOf<void(ASFixed, char*, uint32_t, int16_t)> {};
template <> struct HostFunction<kHostTableAcroSupport, kSelASCStringToFixed> : HostFunctionOf<ASFixed(const char*)> {};
// The default file system returned here is what the path conversions below take as their first
// argument.
template <> struct HostFunction<kHostTableAcroSupport, kSelASGetDefaultFileSys> : HostFunctionOf<ASFileSysRec*()> {};
template <> struct HostFunction<kHostTableAcroSupport, kSelASFileSysDIPathFromPath> : HostFunctionOf<char*(ASFileSysRec*, ASPathNameRec*, ASPathNameRec*)> {};
template <> struct HostFunction<kHostTableAcroSupport, kSelASFileSysPathFromDIPath> : HostFunctionOf<ASPathNameRec*(ASFileSysRec*, const char*, ASPathNameRec*)> {};
template <> struct HostFunction<kHostTableAcroSupport, kSelASFileSysCreatePathName> : HostFunctionOf<ASPathNameRec*(ASFileSysRec*, ASAtom, const void*, const void*)> {};

// Returns one of the kCos type codes declared above for the given object.
template <> struct HostFunction<kHostTableCos, kSelCosObjGetType> : HostFunctionOf<int32_t(OPAQUE_64_BITS)> {};
template <> struct HostFunction<kHostTableCos, kSelCosObjGetDoc> : HostFunctionOf<CosDoc*(OPAQUE_64_BITS)> {};
// Every constructor takes the CosDoc the object is made in first, then an ASBool, and returns the
// new object by value.
template <> struct HostFunction<kHostTableCos, kSelCosNewFixed> : HostFunctionOf<OPAQUE_64_BITS(CosDoc*, ASBool, ASFixed)> {};
template <> struct HostFunction<kHostTableCos, kSelCosNewString> : HostFunctionOf<OPAQUE_64_BITS(CosDoc*, ASBool, const char*, int32_t)> {};
template <> struct HostFunction<kHostTableCos, kSelCosNewArray> : HostFunctionOf<OPAQUE_64_BITS(CosDoc*, ASBool, int32_t)> {};
template <> struct HostFunction<kHostTableCos, kSelCosNewDict> : HostFunctionOf<OPAQUE_64_BITS(CosDoc*, ASBool, int32_t)> {};
template <> struct HostFunction<kHostTableCos, kSelCosIntegerValue> : HostFunctionOf<int32_t(OPAQUE_64_BITS)> {};
template <> struct HostFunction<kHostTableCos, kSelCosFixedValue> : HostFunctionOf<ASFixed(OPAQUE_64_BITS)> {};
template <> struct HostFunction<kHostTableCos, kSelCosDictGet> : HostFunctionOf<OPAQUE_64_BITS(OPAQUE_64_BITS, ASAtom)> {};
template <> struct HostFunction<kHostTableCos, kSelCosDictPut> : HostFunctionOf<void(OPAQUE_64_BITS, ASAtom, OPAQUE_64_BITS)> {};
template <> struct HostFunction<kHostTableCos, kSelCosDictKnown> : HostFunctionOf<ASBool(OPAQUE_64_BITS, ASAtom)> {};
template <> struct HostFunction<kHostTableCos, kSelCosArrayGet> : HostFunctionOf<OPAQUE_64_BITS(OPAQUE_64_BITS, int32_t)> {};
template <> struct HostFunction<kHostTableCos, kSelCosArrayPut> : HostFunctionOf<void(OPAQUE_64_BITS, int32_t, OPAQUE_64_BITS)> {};
template <> struct HostFunction<kHostTableCos, kSelCosArrayLength> : HostFunctionOf<int32_t(OPAQUE_64_BITS)> {};
template <> struct HostFunction<kHostTableCos, kSelCosDocGetRoot> : HostFunctionOf<OPAQUE_64_BITS(CosDoc*)> {};

template <> struct HostFunction<kHostTablePDModel, kSelPDDocOpen> : HostFunctionOf<PDDoc*(ASPathNameRec*, ASFileSysRec*, PDDocAuthorizeProc, ASBool)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDDocGetCosDoc> : HostFunctionOf<CosDoc*(PDDoc*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDDocGetNumPages> : HostFunctionOf<int32_t(PDDoc*)> {};
// Returns a PDPage pointer for a document and an int32_t page number. Selector 138 takes a PDPage
// pointer of the same kind.
template <> struct HostFunction<kHostTablePDModel, kSelPDDocAcquirePage> : HostFunctionOf<PDPage*(PDDoc*, int32_t)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDDocGetPermissions> : HostFunctionOf<uint32_t(PDDoc*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageNotifyContentsDidChange> : HostFunctionOf<void(PDPage*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageGetNumber> : HostFunctionOf<int32_t(PDPage*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageRelease> : HostFunctionOf<void(PDPage*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageGetDoc> : HostFunctionOf<PDDoc*(PDPage*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageGetCosObj> : HostFunctionOf<OPAQUE_64_BITS(PDPage*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageGetRotate> : HostFunctionOf<int16_t(PDPage*)> {};
// The getter fills a rectangle through a pointer, while the two setters below take ASFixedRect by
// value. A wrapper that passes a pointer to either setter would not match the host's entry.
template <> struct HostFunction<kHostTablePDModel, kSelPDPageGetMediaBox> : HostFunctionOf<void(PDPage*, ASFixedRect*)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageSetMediaBox> : HostFunctionOf<void(PDPage*, ASFixedRect)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDPageSetCropBox> : HostFunctionOf<void(PDPage*, ASFixedRect)> {};
// Declared as a distinct entry from selector 136 because of the extra ASBool, so each wrapper must
// use its own selector.
template <> struct HostFunction<kHostTablePDModel, kSelPDPageNotifyContentsDidChangeEx> : HostFunctionOf<void(PDPage*, ASBool)> {};
// clang-format on
