// Encoder of the hexadecimal encoding, in lines of a set number of input bytes, ending with '>'.
#pragma once

#include "FILT_HexDigits.h"
#include "FILT_LineEncoder.h"

// Its line length counts input bytes, two characters each.
class FILT_ASCIIHexEncode : public FILT_LineEncoder {
public:
    FILT_ASCIIHexEncode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;

private:
    void EncodeWholeLines(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);
};
