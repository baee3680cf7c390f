/*
 * Decodes ASCII85 text into bytes as a filter that can resume across calls. Each ProcessBytes call
 * reads what the input buffer holds and writes four-byte words while the output has room for one,
 * and a group read halfway is kept in m_tupleValue and m_nextMultiplier until the next call. At a
 * group boundary a fast path decodes whole groups straight through the buffer pointers; ReadGroup
 * handles the rest byte by byte, skipping kSpace bytes, handling 'z' and the '~' of the end
 * marker, and throwing on any other byte. m_state goes from DECODING to TILDE_READ, then to DONE
 * once '>' arrives or the input ends, and to ERROR on failure, after which every call throws.
 */
#include "FILT_ASCII85Decode.h"

#include "FILT_FilterBuffer.h"
#include "FILT_FilterErrors.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

namespace {

const char* const kFile = "FILT_ASCII85Decode";

// Values below -1 in the table give a byte a special role; a digit is any value of zero or more.
constexpr signed char kSpace = -2;
constexpr signed char kZero = -3;
constexpr signed char kTilde = -4;

// Most significant byte first: 0x01020304 is written as 01 02 03 04.
void PutWord(unsigned char* out, uint32_t value) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

} // namespace

// clang-format off
const signed char FILT_ASCII85Decode::m_digitVal[256] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -2, -2, -2, -2, -2, -2, -1, -1, // 0x00
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x10
    -2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, // 0x20
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, // 0x30
    31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, // 0x40
    47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, // 0x50
    63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, // 0x60
    79, 80, 81, 82, 83, 84, -1, -1, -1, -1, -3, -1, -1, -1, -4, -1, // 0x70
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

const uint32_t FILT_ASCII85Decode::m_multiplier[5] = {52200625, 614125, 7225, 85, 1};

FILT_ASCII85Decode::FILT_ASCII85Decode() {
    Reset();
}

void FILT_ASCII85Decode::Reset() {
    m_state = DECODING;
    StartGroup();
}

void FILT_ASCII85Decode::StartGroup() {
    m_tupleValue = 0;
    m_nextMultiplier = 0;
}

const char* FILT_ASCII85Decode::Name() const {
    return "FILT_ASCII85Decode";
}

// Sets ERROR before throwing, so later calls throw too instead of decoding from a broken group.
void FILT_ASCII85Decode::Fail(const char* text, const FILT_FilterBuffer& inBuf, int line) {
    m_state = ERROR;
    GLIB_OStringStream message;
    message << text << ", offset = " << std::dec << inBuf.GetOffset();
    throw GLIB_Exception(1130004, message.str().c_str(), kFile, line);
}

void FILT_ASCII85Decode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    switch (m_state) {
    case DONE:
        outBuf.SetEOD(true);
        return;
    case ERROR:
        throw GLIB_Exception(1130004, "ASCII85Decode: ProcessBytes called while in the Error state",
                             kFile, __LINE__);
    case TILDE_READ:
        // The '~' has been consumed but '>' has not been seen yet. With no byte available, the
        // call returns to wait for more input, unless the input is at its end.
        if (inBuf.DataAvailable() == 0) {
            if (inBuf.IsEOD()) {
                // The data ends inside the end marker.
                Fail("ASCII85Decode: Encountered a '~' not followed by '>'", inBuf, __LINE__);
            }
            return;
        }
        inBuf.Consume(1);
        // Reads back the byte just consumed, since Consume has already moved the pointer past it.
        if (inBuf.GetPtr()[-1] != '>') {
            Fail("ASCII85Decode: Encountered a '~' not followed by '>'", inBuf, __LINE__);
        }
        m_state = DONE;
        outBuf.SetEOD(true);
        return;
    case DECODING:
        break;
    default: {
        const int state = m_state;
        m_state = ERROR;
        FILT_LogUnknownState("ASCII85Decode: unrecognized state: ", state, kFile, __LINE__);
        return;
    }
    }

    // Four bytes of room are needed because a complete group writes a whole word at once; a short
    // final group also fits in that room.
    while (inBuf.DataAvailable() > 0 && outBuf.SpaceRemaining() >= 4) {
        DecodeWholeGroups(inBuf, outBuf);
        if (inBuf.DataAvailable() == 0 || outBuf.SpaceRemaining() < 4) {
            break;
        }
        // False means either a '~' was met, and the recursive call consumes the '>' if it is
        // already present, or the input ran out mid-group, and the digits read so far stay saved
        // for the next call.
        if (!ReadGroup(inBuf, outBuf)) {
            if (m_state == TILDE_READ) {
                ProcessBytes(inBuf, outBuf);
            }
            return;
        }
        PutWord(outBuf.PutPtr(), m_tupleValue);
        outBuf.Produce(4);
        StartGroup();
    }
    // The input ended without an end marker, so the remaining digits are flushed and decoding
    // finishes.
    if (inBuf.IsAtEnd() && outBuf.SpaceRemaining() >= 4) {
        WritePartialTuple(outBuf);
        m_state = DONE;
        outBuf.SetEOD(true);
    }
}

// The common case at a group's start: five digits or a 'z', a table look-up per byte and one
// word written.
void FILT_ASCII85Decode::DecodeWholeGroups(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    // Runs only at a group boundary, because a partly read group is held in m_tupleValue, which
    // this path does not use.
    if (m_nextMultiplier != 0) {
        return;
    }
    const unsigned char* in = inBuf.GetPtr();
    const unsigned char* const inEnd = in + inBuf.DataAvailable();
    unsigned char* out = outBuf.PutPtr();
    unsigned char* const outEnd = out + outBuf.SpaceRemaining();
    while (outEnd - out >= 4 && in < inEnd) {
        // 'z' is tested before the five-byte check so that a lone 'z' at the end of the buffer
        // still decodes.
        if (*in == 'z') {
            PutWord(out, 0);
            in += 1;
            out += 4;
            continue;
        }
        if (inEnd - in < 5) {
            break;
        }
        const int d0 = m_digitVal[in[0]], d1 = m_digitVal[in[1]], d2 = m_digitVal[in[2]];
        const int d3 = m_digitVal[in[3]], d4 = m_digitVal[in[4]];
        // Any negative table value sets the sign bit of the OR, so one test finds a space, a
        // marker or a bad byte among the five; the slow path then handles it.
        if ((d0 | d1 | d2 | d3 | d4) < 0) {
            break;
        }
        // Horner form: for digit values 0, 0, 0, 1, 2 the word is 1*85+2 = 87, written as 00 00 00
        // 57.
        PutWord(out, (((static_cast<uint32_t>(d0) * 85 + d1) * 85 + d2) * 85 + d3) * 85 + d4);
        in += 5;
        out += 4;
    }
    // The pointers were advanced locally; the buffers learn the consumed and produced counts only
    // here.
    inBuf.Consume(static_cast<unsigned int>(in - inBuf.GetPtr()));
    outBuf.Produce(static_cast<unsigned int>(out - outBuf.PutPtr()));
}

bool FILT_ASCII85Decode::ReadGroup(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    // Stops when the group is complete or the input runs out; in the second case the digits read
    // so far remain for the next call.
    while (inBuf.DataAvailable() > 0 && m_nextMultiplier < GROUP_COMPLETE) {
        const unsigned char byte = *inBuf.GetPtr();
        inBuf.Consume(1);
        const signed char digit = m_digitVal[byte];
        if (digit >= 0) {
            // Each digit is weighted by the m_multiplier entry for its position, so the sum builds
            // up across calls.
            m_tupleValue += static_cast<uint32_t>(digit) * m_multiplier[m_nextMultiplier];
            ++m_nextMultiplier;
        } else if (digit == kSpace) {
            continue;
        } else if (digit == kZero) {
            if (m_nextMultiplier != 0) {
                Fail("ASCII85Decode: Encountered a 'z' in the middle of a tuple", inBuf, __LINE__);
            }
            // A 'z' completes the group at once with value zero, so ProcessBytes writes four zero
            // bytes.
            m_nextMultiplier = GROUP_COMPLETE;
        } else if (digit == kTilde) {
            // The digits read before the '~' form the last, short group.
            WritePartialTuple(outBuf);
            StartGroup();
            m_state = TILDE_READ;
            return false;
        } else {
            m_state = ERROR;
            FILT_ThrowIllegalCharacter("ASCII85Decode", byte, inBuf.GetOffset(), 1130004, kFile,
                                       __LINE__);
        }
    }
    return m_nextMultiplier == GROUP_COMPLETE;
}

void FILT_ASCII85Decode::WritePartialTuple(FILT_FilterBuffer& outBuf) {
    // A group of k digits yields k-1 bytes: after three digits, the top two bytes of the word are
    // written. A single digit yields no bytes and only logs a warning.
    const int digits = m_nextMultiplier;
    if (digits == 0) {
        return;
    }
    if (digits == 1) {
        GLIB_LogMessage::Log(GLIB_WARNING,
                             "ASCII85Decode: Last tuple can't have a single byte, ignoring", kFile,
                             __LINE__);
        return;
    }
    // Adds the weight of the last digit read in place of the missing low digits; then only the
    // word's top digits-1 bytes are kept.
    const uint32_t value = m_tupleValue + m_multiplier[digits - 1];
    unsigned char word[4];
    PutWord(word, value);
    for (int i = 0; i < digits - 1; ++i) {
        outBuf.PutPtr()[i] = word[i];
    }
    outBuf.Produce(static_cast<unsigned int>(digits - 1));
}
