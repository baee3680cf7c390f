#include "FILT_ASCIIHexEncode.h"

#include "FILT_FilterBuffer.h"
#include "FILT_HexDigits.h"

#include <algorithm>

FILT_ASCIIHexEncode::FILT_ASCIIHexEncode() : FILT_LineEncoder(40, ">", 2) {}

const char* FILT_ASCIIHexEncode::Name() const {
    return "FILT_ASCIIHexEncode";
}

void FILT_ASCIIHexEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (HasEnded(outBuf)) {
        return;
    }
    for (;;) {
        if (!BreakFullLine(outBuf)) {
            return;
        }
        const unsigned int count =
            std::min({outBuf.SpaceRemaining() / 2, ColumnsLeft(), inBuf.DataAvailable()});
        if (count == 0) {
            if (inBuf.IsAtEnd()) {
                End(outBuf);
            }
            return;
        }
        FILT_EncodeHexDigits(inBuf.GetPtr(), count, outBuf.PutPtr());
        inBuf.Consume(count);
        outBuf.Produce(2 * count);
        Advance(count);
    }
}
