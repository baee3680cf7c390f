/*
 * Decodes hexadecimal text: each pair of digits becomes one byte, white space is skipped, and '>'
 * or the end of the input ends the data. ProcessBytes is a state machine. While decoding, it tries
 * a bulk path for whole pairs and then falls back to one character at a time, keeping a half-built
 * byte in m_byteValue and m_nibbleCount between calls. EmitByte counts every byte against
 * m_maxBytes, and in a counting run it advances the output without storing anything. Finish marks
 * DONE and sets end of data.
 */
#include "FILT_ASCIIHexDecode.h"

#include "FILT_FilterBuffer.h"
#include "FILT_FilterErrors.h"
#include "FILT_HexDigits.h"
#include "GLIB_Exception.h"

namespace {

const char* const kFile = "FILT_ASCIIHexDecode";

// These match the codes that m_digitVal uses for white space and '>'.
constexpr signed char kSpace = -2;
constexpr signed char kEnd = -3;

} // namespace

// clang-format off
const signed char FILT_ASCIIHexDecode::m_digitVal[256] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -2, -2, -2, -2, -2, -2, -1, -1, // 0x00
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x10
    -2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x20
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1, -3, -1, // 0x30
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x40
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x50
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x60
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x70
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x80
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x90
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xA0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xB0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xC0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xD0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xE0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xF0
};
// clang-format on

FILT_ASCIIHexDecode::FILT_ASCIIHexDecode() {
    Reset(true);
}

void FILT_ASCIIHexDecode::Reset(bool writeOutput) {
    m_state = DECODING;
    m_byteValue = 0;
    m_nibbleCount = 0;
    m_writeOutput = writeOutput;
    m_maxBytes = 0;
    m_bytesDecoded = 0;
}

const char* FILT_ASCIIHexDecode::Name() const {
    return "FILT_ASCIIHexDecode";
}

void FILT_ASCIIHexDecode::Finish(FILT_FilterBuffer& outBuf) {
    m_state = DONE;
    outBuf.SetEOD(true);
}

bool FILT_ASCIIHexDecode::EmitByte(unsigned char value, FILT_FilterBuffer& outBuf) {
    if (m_writeOutput) {
        *outBuf.PutPtr() = value;
    }
    outBuf.Produce(1);
    ++m_bytesDecoded;
    // With a limit of 3, the third byte returns false, which stops the decoding.
    return m_maxBytes == 0 || m_bytesDecoded != m_maxBytes;
}

void FILT_ASCIIHexDecode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    switch (m_state) {
    case DONE:
        // A finished decoder reports end of data again on every later call.
        outBuf.SetEOD(true);
        return;
    case ERROR:
        throw GLIB_Exception(1130004,
                             "ASCIIHExDecode: ProcessBytes called while in the Error state", kFile,
                             __LINE__);
    case DECODING:
        break;
    default: {
        const int state = m_state;
        // The error state is recorded first, so any later call throws instead of decoding.
        m_state = ERROR;
        FILT_LogUnknownState("ASCIIHexDecode: unrecognized state: ", state, kFile, __LINE__);
        return;
    }
    }

    while (inBuf.DataAvailable() > 0 && outBuf.SpaceRemaining() > 0) {
        DecodeWholePairs(inBuf, outBuf);
        if (inBuf.DataAvailable() == 0 || outBuf.SpaceRemaining() == 0) {
            break;
        }
        // Reads one character at a time until a pair is complete or the input runs out.
        while (inBuf.DataAvailable() > 0 && m_nibbleCount < 2) {
            const unsigned char byte = *inBuf.GetPtr();
            inBuf.Consume(1);
            const signed char digit = m_digitVal[byte];
            if (digit >= 0) {
                // Example: "4A" gives 0 * 16 + 4 = 4, then 4 * 16 + 10 = 74 (0x4A).
                m_byteValue = static_cast<unsigned char>(m_byteValue * 16 + digit);
                ++m_nibbleCount;
            } else if (digit == kSpace) {
                continue;
            } else if (digit == kEnd) {
                // A lone pending digit becomes the high nibble, so "7>" yields 0x70, and only if
                // there is room for it.
                if (m_nibbleCount == 1 && outBuf.SpaceRemaining() > 0) {
                    EmitByte(static_cast<unsigned char>(m_byteValue * 16), outBuf);
                }
                Finish(outBuf);
                return;
            } else {
                // The state is set before the error is reported, so a later call throws as well.
                m_state = ERROR;
                FILT_ThrowIllegalCharacter("ASCIIHexDecode", byte, inBuf.GetOffset(), 1130002,
                                           kFile, __LINE__);
            }
        }
        // The input ended in the middle of a pair; the digit is kept for the next call.
        if (m_nibbleCount < 2) {
            return;
        }
        const unsigned char value = m_byteValue;
        // Cleared before emitting, so a stop at the byte limit leaves no pending digit behind.
        m_byteValue = 0;
        m_nibbleCount = 0;
        if (!EmitByte(value, outBuf)) {
            Finish(outBuf);
            return;
        }
    }
    // Input that ends without '>' is closed the same way, including the padding of an odd last
    // digit.
    if (inBuf.IsAtEnd() && outBuf.SpaceRemaining() > 0) {
        if (m_nibbleCount == 1) {
            EmitByte(static_cast<unsigned char>(m_byteValue * 16), outBuf);
        }
        Finish(outBuf);
    }
}

// The common case between bytes: whole digit pairs and white space between them, in bulk.
void FILT_ASCIIHexDecode::DecodeWholePairs(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    // The bulk path runs only at a byte boundary, in writing mode, and without a limit, because it
    // neither stores the half byte, nor skips storing, nor checks m_maxBytes. Whatever stops it is
    // left for the per-character loop.
    if (m_nibbleCount != 0 || !m_writeOutput || m_maxBytes != 0) {
        return;
    }
    size_t used = 0;
    const size_t produced = FILT_DecodeHexPairs(inBuf.GetPtr(), inBuf.DataAvailable(),
                                                outBuf.PutPtr(), outBuf.SpaceRemaining(), used);
    inBuf.Consume(static_cast<unsigned int>(used));
    outBuf.Produce(static_cast<unsigned int>(produced));
    // Keeps the byte count correct for EmitByte.
    m_bytesDecoded += static_cast<unsigned int>(produced);
}
