// Stand-in for the File Manager's control-block look-up: the volume, folder and name of an open
// file by its reference number. The stand-in knows the files registered with
// standin::MacRegisterOpenFile.
#pragma once

#include "MacFiles.h"
#include "MacTypes.h"

struct FCBPBRec {
    OSErr ioResult;
    StringPtr ioNamePtr; // receives the file's name when not null
    SInt16 ioVRefNum;    // 0: any volume
    SInt16 ioRefNum;
    SInt16 ioFCBIndx; // 0: look the file up by ioRefNum
    SInt16 ioFCBVRefNum;
    SInt32 ioFCBParID;
};
typedef FCBPBRec* FCBPBPtr;

// rfNumErr for a reference number that names no open file; paramErr for an indexed look-up.
OSErr PBGetFCBInfoSync(FCBPBPtr paramBlock);

namespace standin {

// The file open under the reference number (a resource file or a data fork).
void MacRegisterOpenFile(SInt16 refNum, const FSSpec& file);
void MacForgetOpenFile(SInt16 refNum);

} // namespace standin
