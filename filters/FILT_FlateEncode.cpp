#include "FILT_FlateEncode.h"

#include "FILT_FilterBuffer.h"
#include "FILT_ZlibInflater.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kFile = "FILT_FlateEncode";

} // namespace

FILT_FlateEncode::FILT_FlateEncode()
    : m_state(START), m_initialized(false), m_stream(), m_level(1) {}

FILT_FlateEncode::~FILT_FlateEncode() {
    ReleaseIfRequired();
}

const char* FILT_FlateEncode::Name() const {
    return "FILT_FlateEncode";
}

void FILT_FlateEncode::ReleaseIfRequired() {
    if (m_initialized) {
        deflateEnd(&m_stream);
        m_initialized = false;
    }
}

void FILT_FlateEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    switch (m_state) {
    case DONE:
        outBuf.SetEOD(true);
        return;
    case ERROR:
        ReleaseIfRequired();
        throw GLIB_Exception(1130012,
                             "FILT_FlateEncode: ProcessBytes called while in the Error state",
                             kFile, __LINE__);
    case START: {
        ReleaseIfRequired();
        std::memset(&m_stream, 0, sizeof m_stream);
        const int result = deflateInit(&m_stream, m_level);
        if (result != Z_OK) {
            GLIB_OStringStream message;
            message << "FILT_FlateEncode: Error " << result << " calling delfateInit";
            GLIB_LogMessage::Log(GLIB_FATAL, message.str().c_str(), kFile, __LINE__);
            return;
        }
        m_initialized = true;
        m_state = DEFLATING;
        Step(inBuf, outBuf);
        return;
    }
    case DEFLATING:
        Step(inBuf, outBuf);
        return;
    default: {
        GLIB_OStringStream message;
        message << "Unrecognized state: " << m_state;
        GLIB_LogMessage::Log(GLIB_FATAL, message.str().c_str(), kFile, __LINE__);
        return;
    }
    }
}

void FILT_FlateEncode::Step(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    const bool finishing = inBuf.IsAtEnd();
    m_stream.next_in = inBuf.GetPtr();
    m_stream.avail_in = inBuf.DataAvailable();
    m_stream.next_out = outBuf.PutPtr();
    m_stream.avail_out = outBuf.SpaceRemaining();
    const uInt inputGiven = m_stream.avail_in;
    const uInt roomGiven = m_stream.avail_out;

    const int result = deflate(&m_stream, finishing ? Z_FINISH : Z_NO_FLUSH);

    inBuf.Consume(inputGiven - m_stream.avail_in);
    outBuf.Produce(roomGiven - m_stream.avail_out);
    switch (result) {
    case Z_OK:
        return;
    case Z_STREAM_END:
        ReleaseIfRequired();
        outBuf.SetEOD(true);
        m_state = DONE;
        return;
    case Z_BUF_ERROR:
        // No room to write into, or nothing to do until more input comes: call again.
        if (outBuf.SpaceRemaining() == 0 || (inputGiven == 0 && !finishing)) {
            return;
        }
        break;
    default:
        break;
    }
    m_state = ERROR;
    char text[512];
    std::snprintf(text, sizeof text, "FILT_FlateEncode encountered a zlib error (%d): %s", result,
                  FILT_ZlibErrorText(result));
    throw GLIB_Exception(1130013, text, kFile, __LINE__);
}
