/*
 * Keeps a process-wide table from reference number to FSSpec, which the standin register and
 * forget calls fill and empty, and answers PBGetFCBInfoSync from it. Only look-ups by reference
 * number (index 0) are served, and a volume of 0 matches any entry.
 */
#include "MacFCBInfo.h"

#include <cstring>
#include <map>

namespace {

std::map<SInt16, FSSpec>& OpenFiles() {
    static std::map<SInt16, FSSpec> files;
    return files;
}

} // namespace

OSErr PBGetFCBInfoSync(FCBPBPtr paramBlock) {
    if (!paramBlock) {
        return paramErr;
    }
    OSErr result = noErr;
    if (paramBlock->ioFCBIndx != 0) {
        result = paramErr;
    } else {
        auto found = OpenFiles().find(paramBlock->ioRefNum);
        if (found == OpenFiles().end() ||
            (paramBlock->ioVRefNum != 0 && paramBlock->ioVRefNum != found->second.vRefNum)) {
            result = rfNumErr;
        } else {
            const FSSpec& file = found->second;
            paramBlock->ioFCBVRefNum = file.vRefNum;
            paramBlock->ioFCBParID = file.parID;
            if (paramBlock->ioNamePtr) {
                // The stored name's length byte plus that byte are copied: a 5-character name
                // copies 6 bytes.
                std::memcpy(paramBlock->ioNamePtr, file.name, file.name[0] + 1u);
            }
        }
    }
    paramBlock->ioResult = result;
    return result;
}

namespace standin {

void MacRegisterOpenFile(SInt16 refNum, const FSSpec& file) {
    // Registering a number again replaces its file.
    OpenFiles()[refNum] = file;
}

void MacForgetOpenFile(SInt16 refNum) {
    OpenFiles().erase(refNum);
}

} // namespace standin
