// Stand-in for the File Manager, Alias Manager and Process Manager calls, over POSIX.
// Volumes are folders of the host file system (a setting); names are Mac Roman, at most 63
// bytes in an FSSpec, looked up without regard to ASCII case.
#pragma once

#include "MacMemory.h"
#include "MacTypes.h"

#include <string>
#include <utility>
#include <vector>

constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr tmfoErr = -42;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr fLckdErr = -45;
constexpr OSErr vLckdErr = -46;
constexpr OSErr fBsyErr = -47;
constexpr OSErr dupFNErr = -48;
constexpr OSErr opWrErr = -49;
constexpr OSErr paramErr = -50;
constexpr OSErr rfNumErr = -51;
constexpr OSErr permErr = -54;
constexpr OSErr wrPermErr = -61;
constexpr OSErr dirNFErr = -120;
constexpr OSErr errFSNoMoreItems = -1417;
constexpr OSErr afpAccessDenied = -5000;

enum { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3, fsRdWrShPerm = 4 };

enum { fsAtMark = 0, fsFromStart = 1, fsFromLEOF = 2, fsFromMark = 3 };

enum { kOnSystemDisk = -32768 };
constexpr OSType kTemporaryFolderType = 0x74656D70; // 'temp'
enum : Boolean { kDontCreateFolder = 0, kCreateFolder = 1 };

enum { smSystemScript = -1 };

struct FSSpec {
    SInt16 vRefNum;
    SInt32 parID;
    Str63 name;
};
typedef FSSpec* FSSpecPtr;

// Finder information of a file.
struct FInfo {
    OSType fdType;
    OSType fdCreator;
    UInt16 fdFlags;
    Point fdLocation;
    SInt16 fdFldr;
};

struct FSRef {
    UInt8 hidden[80];
};

// Catalog look-up records: the two views share their layout, as on the Mac.
struct HFileInfo {
    OSErr ioResult;
    StringPtr ioNamePtr;
    SInt16 ioVRefNum;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt32 ioDirID;
    SInt32 ioFlParID;
};

struct DirInfo {
    OSErr ioResult;
    StringPtr ioNamePtr;
    SInt16 ioVRefNum;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt32 ioDrDirID;
    SInt32 ioDrParID;
};

union CInfoPBRec {
    HFileInfo hFileInfo;
    DirInfo dirInfo;
};
typedef CInfoPBRec* CInfoPBPtr;

enum { kioFlAttribDirMask = 0x10 };

struct IOParam {
    OSErr ioResult;
    SInt16 ioRefNum;
};

union ParamBlockRec {
    IOParam ioParam;
};
typedef ParamBlockRec* ParmBlkPtr;

typedef UInt32 FSCatalogInfoBitmap;
enum : FSCatalogInfoBitmap { kFSCatInfoNone = 0, kFSCatInfoValence = 0x2000 };

struct FSCatalogInfo {
    UInt32 valence;
};

struct HFSUniStr255 {
    UInt16 length;
    UniChar unicode[255];
};

typedef struct OpaqueFSIterator* FSIterator;
typedef UInt32 FSIteratorFlags;
enum : FSIteratorFlags { kFSIterateFlat = 0 };

struct AliasRecord;
typedef AliasRecord** AliasHandle;

struct ProcessSerialNumber {
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
};
enum { kNoProcess = 0, kSystemProcess = 1, kCurrentProcess = 2 };

struct ProcessInfoRec {
    UInt32 processInfoLength;
    StringPtr processName;
    ProcessSerialNumber processNumber;
    FSSpec* processAppSpec;
};

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
OSErr FSpDirCreate(const FSSpec* spec, ScriptCode scriptTag, SInt32* createdDirID);
OSErr FSpDelete(const FSSpec* spec);
OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr FSClose(SInt16 refNum);
// The file's type and creator, from its AppleDouble companion "._<name>" (zero without one);
// fnfErr for a missing file or a folder.
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info);
OSErr PBGetCatInfoSync(CInfoPBPtr paramBlock);
OSErr PBFlushFileSync(ParmBlkPtr paramBlock);

// Fork calls with 64-bit sizes and positions on a path opened by FSpOpenDF.
OSErr FSGetForkSize(SInt16 forkRefNum, SInt64* forkSize);
OSErr FSSetForkSize(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset);
OSErr FSReadFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                 ByteCount requestCount, void* buffer, ByteCount* actualCount);
// A write that starts past the fork's end fails with eofErr and writes nothing.
OSErr FSWriteFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                  ByteCount requestCount, const void* buffer, ByteCount* actualCount);

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
OSErr FSOpenIterator(const FSRef* container, FSIteratorFlags iteratorFlags, FSIterator* iterator);
OSErr FSCloseIterator(FSIterator iterator);
OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maximumObjects, ItemCount* actualObjects,
                           Boolean* containerChanged, FSCatalogInfoBitmap whichInfo,
                           FSCatalogInfo* catalogInfos, FSRef* refs, FSSpec* specs,
                           HFSUniStr255* names);

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum,
                 SInt32* foundDirID);

OSErr NewAliasMinimalFromFullPath(SInt16 fullPathLength, const void* fullPath,
                                  ConstStr32Param zoneName, ConstStr31Param serverName,
                                  AliasHandle* alias);
OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* target, Boolean* wasChanged);

OSErr GetCurrentProcess(ProcessSerialNumber* psn);
OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info);

UInt32 TickCount();
void Delay(UInt32 numTicks, UInt32* finalTicks);

// Settings of the stand-in, for tests and for the process that plays the Mac.
namespace standin {

// The mounted volumes, in order: vRefNum -1 is the first (the system disk), -2 the next, ...
// Each maps a volume name (Mac Roman) to a host folder. By default one volume "Macintosh HD"
// maps to "/".
void MacSetVolumes(const std::vector<std::pair<std::string, std::string>>& volumes);
void MacResetVolumes();

// The host folder that FindFolder gives for the temporary folder; it must lie on a volume. By
// default "tmp/TemporaryItems.<uid>" on the system disk, made private to the user.
void MacSetTemporaryFolder(const std::string& hostFolder);

// The host file of the running application; by default the process's own executable.
void MacSetApplicationFile(const std::string& hostFile);

// The most items one FSGetCatalogInfoBulk call returns (0: no limit).
void MacSetBulkBatchLimit(ItemCount limit);

// A tick clock that moves only when Delay is called or the test sets it.
void MacSetManualTicks(bool manual, UInt32 ticks = 0);

// The number of folder iterators open now.
int MacOpenIterators();

// The host path of the item an FSSpec names (empty when it cannot be resolved).
std::string MacHostPathOf(const FSSpec& spec);
// The FSSpec of a host path on a volume; false when it lies on none or has no Mac name.
bool MacSpecOfHostPath(const std::string& hostPath, FSSpec* spec);

// Gives the host file a type and creator in its AppleDouble companion "._<name>", keeping the
// resource fork the companion holds. Used at creation, so the companion is not flushed.
bool MacSetFinderInfo(const std::string& hostFile, OSType type, OSType creator);
// Removes the companion (Finder information and resource fork) of a host file, when it has one.
void MacRemoveCompanion(const std::string& hostFile);

} // namespace standin
