/*
 * Encodes bytes with run-length coding as a state machine in m_data that ProcessBytes advances
 * until it must wait for input or output room, so one block can span many calls. Gather adds bytes
 * to m_literal and tracks the run of equal bytes at its end. A third equal byte cuts that run out,
 * the literal before it is written, and ExtendRun lengthens the run to at most 128 bytes before it
 * goes out as two bytes. NextAfterBlock picks the next state from what the last block left, and
 * the end of the input leads to the end marker 128.
 */
#include "FILT_RunLengthEncode.h"

#include "FILT_FilterBuffer.h"
#include "FILT_FilterErrors.h"
#include "GLIB_Exception.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kFile = "FILT_RunLengthEncode";

// A literal length byte of 0 to 127 stands for 1 to 128 bytes, and a run byte of 129 to 254 stands
// for 128 down to 3 repeats.
constexpr unsigned int kLongestBlock = 128;
constexpr unsigned int kShortestRun = 3;

} // namespace

FILT_RunLengthEncode::FILT_RunLengthEncode() : m_data() {
    m_data.m_state = START;
}

const char* FILT_RunLengthEncode::Name() const {
    return "FILT_RunLengthEncode";
}

void FILT_RunLengthEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    for (;;) {
        switch (m_data.m_state) {
        case START:
            m_data.m_runCount = 0;
            m_data.m_literalCount = 0;
            m_data.m_state = BEGIN_BLOCK;
            break;
        case BEGIN_BLOCK: {
            // With no input yet, return and wait; at the end of the input only the end marker
            // remains.
            if (inBuf.DataAvailable() == 0) {
                if (!inBuf.IsEOD()) {
                    return;
                }
                m_data.m_state = WRITE_END;
                break;
            }
            // The block's first byte starts both the literal and a run of one.
            const unsigned char byte = *inBuf.GetPtr();
            inBuf.Consume(1);
            m_data.m_literal[0] = byte;
            m_data.m_literalCount = 1;
            m_data.m_lastByte = byte;
            m_data.m_runCount = 1;
            m_data.m_state = GATHER;
            break;
        }
        case GATHER:
            Gather(inBuf);
            if (m_data.m_state == GATHER) {
                return;
            }
            break;
        case EXTEND_RUN:
            ExtendRun(inBuf);
            if (m_data.m_state == EXTEND_RUN) {
                return;
            }
            break;
        case WRITE_LITERAL: {
            // Needs room for the length byte and every held byte, not just the 128 written, so 130
            // held bytes ask for 131 bytes of room.
            if (outBuf.SpaceRemaining() <= m_data.m_literalCount) {
                return;
            }
            const unsigned int n = std::min(m_data.m_literalCount, kLongestBlock);
            unsigned char* out = outBuf.PutPtr();
            out[0] = static_cast<unsigned char>(n - 1);
            std::memcpy(out + 1, m_data.m_literal, n);
            outBuf.Produce(n + 1);
            m_data.m_literalCount -= n;
            // Gather can stop holding 129 or 130 bytes; the one or two bytes past 128 move to the
            // front and start the next literal.
            std::memmove(m_data.m_literal, m_data.m_literal + n, m_data.m_literalCount);
            NextAfterBlock();
            break;
        }
        case WRITE_RUN: {
            if (outBuf.SpaceRemaining() < kShortestRun) {
                return;
            }
            unsigned char* out = outBuf.PutPtr();
            // Example: a run of 3 gives 254, and a run of 128 gives 129.
            out[0] = static_cast<unsigned char>(257 - m_data.m_runCount);
            out[1] = m_data.m_lastByte;
            outBuf.Produce(2);
            m_data.m_runCount = 0;
            NextAfterBlock();
            break;
        }
        case WRITE_END:
            if (outBuf.SpaceRemaining() == 0) {
                return;
            }
            *outBuf.PutPtr() = 128;
            outBuf.Produce(1);
            outBuf.SetEOD(true);
            m_data.m_state = DONE;
            return;
        case DONE:
            outBuf.SetEOD(true);
            return;
        case ERROR:
            throw GLIB_Exception(1130019,
                                 "RunLengthEncode: ProcessBytes called while in the Error state",
                                 kFile, __LINE__);
        default:
            FILT_LogUnknownState("Unrecognized state: ", m_data.m_state, kFile, __LINE__);
            return;
        }
    }
}

// Appends input bytes to the literal until a run of three shows, the literal passes 128 bytes
// or the input runs out. Works on locals: the literal's bytes could otherwise alias the counts.
void FILT_RunLengthEncode::Gather(FILT_FilterBuffer& inBuf) {
    const unsigned char* in = inBuf.GetPtr();
    const unsigned char* const end = in + inBuf.DataAvailable();
    unsigned char* const literal = m_data.m_literal;
    unsigned int count = m_data.m_literalCount;
    unsigned int run = m_data.m_runCount;
    unsigned char last = m_data.m_lastByte;
    int next = GATHER;
    while (in < end) {
        const unsigned char byte = *in++;
        literal[count++] = byte;
        if (byte == last) {
            if (++run == kShortestRun) {
                // For example, with ABCDDD the three Ds leave the literal, ABC is written first,
                // and the run of D is then extended.
                count -= run;
                next = count == 0 ? EXTEND_RUN : WRITE_LITERAL;
                break;
            }
        } else {
            last = byte;
            run = 1;
            if (count > kLongestBlock) {
                next = WRITE_LITERAL;
                break;
            }
        }
    }
    m_data.m_literalCount = count;
    m_data.m_runCount = static_cast<unsigned char>(run);
    m_data.m_lastByte = last;
    m_data.m_state = next;
    inBuf.Consume(static_cast<unsigned int>(in - inBuf.GetPtr()));
    // At the end of the input the gathered bytes go out as a short literal, including a trailing
    // pair of equal bytes.
    if (m_data.m_state == GATHER && inBuf.IsAtEnd()) {
        m_data.m_state = WRITE_LITERAL;
    }
}

void FILT_RunLengthEncode::ExtendRun(FILT_FilterBuffer& inBuf) {
    const unsigned char* in = inBuf.GetPtr();
    const unsigned char* const end = in + inBuf.DataAvailable();
    while (in < end) {
        if (*in != m_data.m_lastByte) {
            m_data.m_state = WRITE_RUN;
            break;
        }
        ++in;
        // Equal bytes past 128 start the next block.
        if (++m_data.m_runCount == kLongestBlock) {
            m_data.m_state = WRITE_RUN;
            break;
        }
    }
    inBuf.Consume(static_cast<unsigned int>(in - inBuf.GetPtr()));
    if (m_data.m_state == EXTEND_RUN && inBuf.IsAtEnd()) {
        m_data.m_state = WRITE_RUN;
    }
}

void FILT_RunLengthEncode::NextAfterBlock() {
    // A run found by Gather is extended once the literal before it is out; leftover literal bytes
    // go back to GATHER.
    if (m_data.m_runCount >= kShortestRun) {
        m_data.m_state = m_data.m_literalCount == 0 ? EXTEND_RUN : WRITE_LITERAL;
    } else {
        m_data.m_state = m_data.m_literalCount == 0 ? BEGIN_BLOCK : GATHER;
    }
}
