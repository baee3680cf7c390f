#include "FILT_ASCII85Encode.h"

#include "FILT_EncoderText.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const char* const kFile = "FILT_ASCII85Encode";

// The five characters of a group, most significant first.
void EncodeValue(uint32_t value, unsigned char* out) {
    for (int i = 4; i >= 0; --i) {
        out[i] = static_cast<unsigned char>('!' + value % 85);
        value /= 85;
    }
}

uint32_t ReadWord(const unsigned char* in) {
    return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
           (static_cast<uint32_t>(in[2]) << 8) | in[3];
}

} // namespace

FILT_ASCII85Encode::FILT_ASCII85Encode()
    : m_column(0), m_startColumn(0), m_lineLength(80), m_state(NOT_STARTED) {
    m_tuples.Reset(4);
    m_tuples.m_allowPartial = true;
    FILT_CopyEncoderText(m_eodMarker, "~>");
    FILT_CopyEncoderText(m_eol, "\r\n");
}

const char* FILT_ASCII85Encode::Name() const {
    return "FILT_ASCII85Encode";
}

unsigned int FILT_ASCII85Encode::MinOutputBufferSize() const {
    const unsigned int line = 5 + FILT_EncoderTextLength(m_eol);
    return std::max(line, FILT_EncoderTextLength(m_eodMarker));
}

// A line holds at least one group, else no group would ever be written.
void FILT_ASCII85Encode::SetLineLength(unsigned int lineLength) {
    m_lineLength = std::max(lineLength, 1u);
}

void FILT_ASCII85Encode::SetEOL(const char* eol) {
    FILT_CopyEncoderText(m_eol, eol);
}

void FILT_ASCII85Encode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    m_tuples.AssignNextBuffer(&inBuf);
    switch (m_state) {
    case MARKER_PENDING:
        AttemptToOutputEodMarker(outBuf);
        return;
    case DONE:
        outBuf.SetEOD(true);
        return;
    case NOT_STARTED:
        m_column = m_startColumn;
        m_state = ENCODING;
        break;
    case ENCODING:
        break;
    default: {
        GLIB_OStringStream message;
        message << "FILT_ASCII85Encode: Unknown state: " << m_state;
        GLIB_LogMessage::Log(GLIB_FATAL, message.str().c_str(), kFile, __LINE__);
        return;
    }
    }

    const unsigned int eolLength = FILT_EncoderTextLength(m_eol);
    for (;;) {
        if (m_column >= m_lineLength) {
            if (outBuf.SpaceRemaining() < eolLength) {
                return;
            }
            FILT_WriteEncoderText(outBuf, m_eol);
            m_column = 0;
        }
        unsigned int groups = outBuf.SpaceRemaining() / 5;
        if (groups == 0) {
            return;
        }
        groups = std::min(groups, m_tuples.ContigTuplesAvailable());
        if (groups == 0) {
            if (inBuf.IsAtEnd()) {
                if (m_tuples.m_spanCount > 0 && m_tuples.m_spanCount < 4) {
                    OutputPartialTuple(outBuf);
                }
                AttemptToOutputEodMarker(outBuf);
            }
            return;
        }
        EncodeGroups(groups, outBuf);
    }
}

void FILT_ASCII85Encode::EncodeGroups(unsigned int count, FILT_FilterBuffer& outBuf) {
    const unsigned char* in = m_tuples.GetPtr();
    unsigned char* out = outBuf.PutPtr();
    unsigned int encoded = 0;
    while (encoded < count && m_column < m_lineLength) {
        const uint32_t value = ReadWord(in + 4 * encoded);
        ++encoded;
        if (value == 0) {
            *out++ = 'z';
            m_column += 1;
        } else {
            EncodeValue(value, out);
            out += 5;
            m_column += 5;
        }
    }
    outBuf.Produce(static_cast<unsigned int>(out - outBuf.PutPtr()));
    m_tuples.RemoveTuples(encoded);
}

void FILT_ASCII85Encode::OutputPartialTuple(FILT_FilterBuffer& outBuf) {
    const unsigned int count = m_tuples.m_spanCount;
    unsigned char group[4] = {0, 0, 0, 0};
    std::memcpy(group, m_tuples.GetPtr(), count);
    unsigned char characters[5];
    EncodeValue(ReadWord(group), characters);
    std::memcpy(outBuf.PutPtr(), characters, count + 1);
    outBuf.Produce(count + 1);
    m_column += count + 1;
    m_tuples.RemoveTuples(1);
}

void FILT_ASCII85Encode::AttemptToOutputEodMarker(FILT_FilterBuffer& outBuf) {
    if (outBuf.SpaceRemaining() < FILT_EncoderTextLength(m_eodMarker)) {
        m_state = MARKER_PENDING;
        return;
    }
    FILT_WriteEncoderText(outBuf, m_eodMarker);
    outBuf.SetEOD(true);
    m_state = DONE;
}
