/*
 * Decodes run-length data. A length byte below 128 is followed by length + 1 literal bytes, one
 * above 128 by a single byte repeated 257 - length times, and 128 ends the data. Each READ_LENGTH
 * first lets DecodeWholeBlocks handle as many whole blocks as fit directly between the buffers. It
 * then decodes one block byte by byte through READ_VALUE, WRITE_RUN and COPY_LITERAL, keeping the
 * count in m_data so that a block cut across calls resumes where it stopped.
 */
#include "FILT_RunLengthDecode.h"

#include "FILT_FilterBuffer.h"
#include "FILT_FilterErrors.h"
#include "GLIB_Exception.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kFile = "FILT_RunLengthDecode";

} // namespace

FILT_RunLengthDecode::FILT_RunLengthDecode() : m_data{START, 0, 0} {}

// Whole blocks while the input holds the longest one and the output has room for it: each block
// is copied or filled as 128 bytes, a fixed size that compiles to a few vector moves, and the
// write position advances by its true length (the bytes beyond are room, written over next).
void FILT_RunLengthDecode::DecodeWholeBlocks(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    constexpr long kLongest = 128;
    const unsigned char* in = inBuf.GetPtr();
    const unsigned char* const inEnd = in + inBuf.DataAvailable();
    unsigned char* out = outBuf.PutPtr();
    unsigned char* const outEnd = out + outBuf.SpaceRemaining();
    // More than 128 input bytes covers the longest literal block: a length byte and the 128 bytes
    // the memcpy reads. 128 bytes of room covers the fixed-size write.
    while (inEnd - in > kLongest && outEnd - out >= kLongest) {
        const unsigned int length = *in;
        if (length < 128) {
            std::memcpy(out, in + 1, kLongest);
            in += length + 2;
            out += length + 1;
        } else if (length > 128) {
            std::memset(out, in[1], kLongest);
            in += 2;
            // For example, length 254 is a run of 3, taken from the block's two bytes.
            out += 257 - length;
        } else {
            break; // the end of the data, for the step by step loop
        }
    }
    inBuf.Consume(static_cast<unsigned int>(in - inBuf.GetPtr()));
    outBuf.Produce(static_cast<unsigned int>(out - outBuf.PutPtr()));
}

const char* FILT_RunLengthDecode::Name() const {
    return "FILT_RunLengthDecode";
}

void FILT_RunLengthDecode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    for (;;) {
        switch (m_data.m_state) {
        case START:
            m_data = State{READ_LENGTH, 0, 0};
            break;
        case READ_LENGTH: {
            DecodeWholeBlocks(inBuf, outBuf);
            if (inBuf.DataAvailable() == 0) {
                // With no input and no end of data, the call waits for more. Data that ends
                // without the 128 byte ends normally.
                if (!inBuf.IsEOD()) {
                    return;
                }
                m_data.m_state = DONE;
                break;
            }
            const unsigned char length = *inBuf.GetPtr();
            inBuf.Consume(1);
            if (length == 128) {
                m_data.m_state = DONE;
            } else if (length < 128) {
                // Counts fit in a byte: the longest literal is 127 + 1 = 128 and the longest run
                // is 257 - 129 = 128.
                m_data.m_count = static_cast<unsigned char>(length + 1);
                m_data.m_state = COPY_LITERAL;
            } else {
                m_data.m_count = static_cast<unsigned char>(257 - length);
                m_data.m_state = READ_VALUE;
            }
            break;
        }
        case READ_VALUE:
            if (inBuf.DataAvailable() == 0) {
                // Data cut inside a block ends like data without the end byte.
                if (inBuf.IsEOD()) {
                    m_data.m_state = DONE;
                    break;
                }
                return;
            }
            m_data.m_value = *inBuf.GetPtr();
            inBuf.Consume(1);
            m_data.m_state = WRITE_RUN;
            break;
        case WRITE_RUN: {
            // The value was already read, so a run cut short by a full output resumes here without
            // needing input.
            const unsigned int n = std::min<unsigned int>(m_data.m_count, outBuf.SpaceRemaining());
            std::memset(outBuf.PutPtr(), m_data.m_value, n);
            outBuf.Produce(n);
            m_data.m_count = static_cast<unsigned char>(m_data.m_count - n);
            if (m_data.m_count > 0) {
                return;
            }
            m_data.m_state = READ_LENGTH;
            break;
        }
        case COPY_LITERAL: {
            const unsigned int n = std::min({static_cast<unsigned int>(m_data.m_count),
                                             inBuf.DataAvailable(), outBuf.SpaceRemaining()});
            std::memcpy(outBuf.PutPtr(), inBuf.GetPtr(), n);
            inBuf.Consume(n);
            outBuf.Produce(n);
            m_data.m_count = static_cast<unsigned char>(m_data.m_count - n);
            if (m_data.m_count > 0) {
                // Input that ends inside a literal ends the data with the bytes copied so far.
                if (inBuf.IsAtEnd()) {
                    m_data.m_state = DONE;
                    break;
                }
                return;
            }
            m_data.m_state = READ_LENGTH;
            break;
        }
        case DONE:
            // Each later call sets end of data again.
            outBuf.SetEOD(true);
            return;
        case ERROR:
            throw GLIB_Exception(1130019,
                                 "RunLengthDecode: ProcessBytes called while in the Error state",
                                 kFile, __LINE__);
        default:
            FILT_LogUnknownState("Unrecognized state: ", m_data.m_state, kFile, __LINE__);
            return;
        }
    }
}
