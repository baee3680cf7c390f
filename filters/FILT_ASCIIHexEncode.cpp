/*
 * Encodes bytes as two hexadecimal digits each, in lines whose length counts input bytes.
 * ProcessBytes alternates two paths. A bulk path copies whole lines, each preceded by the
 * end-of-line text, and runs only at a line boundary. A partial-line path is bounded by half the
 * output room, the columns left, and the input.
 */
#include "FILT_ASCIIHexEncode.h"

#include "FILT_FilterBuffer.h"
#include "FILT_HexDigits.h"

#include <algorithm>
#include <cstring>

FILT_ASCIIHexEncode::FILT_ASCIIHexEncode() : FILT_LineEncoder(40, ">", 2) {}

const char* FILT_ASCIIHexEncode::Name() const {
    return "FILT_ASCIIHexEncode";
}

// After a full line: whole lines, each after its end-of-line text, while the input and the room
// hold them, in one loop.
void FILT_ASCIIHexEncode::EncodeWholeLines(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    // The line counter is not advanced here, because each copied line leaves it full again.
    if (!IsLineFull()) {
        return;
    }
    const size_t line = LineLength();
    const char* const eol = Eol();
    const size_t eolLength = std::strlen(eol);
    // With a 40-byte line and a one-character end-of-line text, each line takes 81 characters, so
    // 100 input bytes with room for 200 give min(2, 2) = 2 lines.
    const size_t lines =
        std::min(inBuf.DataAvailable() / line, outBuf.SpaceRemaining() / (eolLength + 2 * line));
    FILT_EncodeHexLines(inBuf.GetPtr(), lines, line, eol, eolLength, outBuf.PutPtr());
    inBuf.Consume(static_cast<unsigned int>(lines * line));
    outBuf.Produce(static_cast<unsigned int>(lines * (eolLength + 2 * line)));
}

void FILT_ASCIIHexEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (HasEnded(outBuf)) {
        return;
    }
    for (;;) {
        EncodeWholeLines(inBuf, outBuf);
        if (!BreakFullLine(outBuf)) {
            return;
        }
        const unsigned int count =
            std::min({outBuf.SpaceRemaining() / 2, ColumnsLeft(), inBuf.DataAvailable()});
        if (count == 0) {
            if (inBuf.IsAtEnd()) {
                // End is written only once the input is finished; otherwise the call waits for
                // more input or room.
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
