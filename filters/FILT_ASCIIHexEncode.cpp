#include "FILT_ASCIIHexEncode.h"

#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kFile = "FILT_ASCIIHexEncode";

} // namespace

const char gAsciiCode[513] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
                             "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
                             "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
                             "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f"
                             "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f"
                             "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf"
                             "c0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedf"
                             "e0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff";

FILT_ASCIIHexEncode::FILT_ASCIIHexEncode()
    : m_column(0), m_startColumn(0), m_lineLength(40), m_state(NOT_STARTED) {
    FILT_CopyEncoderText(m_eodMarker, ">");
    FILT_CopyEncoderText(m_eol, "\r\n");
}

const char* FILT_ASCIIHexEncode::Name() const {
    return "FILT_ASCIIHexEncode";
}

unsigned int FILT_ASCIIHexEncode::MinOutputBufferSize() const {
    return std::max(2 + FILT_EncoderTextLength(m_eol), FILT_EncoderTextLength(m_eodMarker));
}

void FILT_ASCIIHexEncode::SetLineLength(unsigned int lineLength) {
    m_lineLength = std::max(lineLength, 1u);
}

void FILT_ASCIIHexEncode::SetEOL(const char* eol) {
    FILT_CopyEncoderText(m_eol, eol);
}

void FILT_ASCIIHexEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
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
        message << "FILT_ASCIIHexEncode: Unknown state: " << m_state;
        throw GLIB_Exception(1130001, message.str().c_str(), kFile, __LINE__);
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
        const unsigned int count =
            std::min({outBuf.SpaceRemaining() / 2, m_lineLength - m_column, inBuf.DataAvailable()});
        if (count == 0) {
            if (inBuf.IsAtEnd()) {
                AttemptToOutputEodMarker(outBuf);
            }
            return;
        }
        const unsigned char* in = inBuf.GetPtr();
        char* out = reinterpret_cast<char*>(outBuf.PutPtr());
        for (unsigned int i = 0; i < count; ++i) {
            std::memcpy(out + 2 * i, gAsciiCode + 2 * in[i], 2);
        }
        inBuf.Consume(count);
        outBuf.Produce(2 * count);
        m_column += count;
    }
}

void FILT_ASCIIHexEncode::AttemptToOutputEodMarker(FILT_FilterBuffer& outBuf) {
    if (outBuf.SpaceRemaining() < FILT_EncoderTextLength(m_eodMarker)) {
        m_state = MARKER_PENDING;
        return;
    }
    FILT_WriteEncoderText(outBuf, m_eodMarker);
    outBuf.SetEOD(true);
    m_state = DONE;
}
