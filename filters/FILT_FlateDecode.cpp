#include "FILT_FlateDecode.h"

#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <cstdio>

namespace {

const char* const kFile = "FILT_FlateDecode";

} // namespace

FILT_FlateDecode::FILT_FlateDecode() : m_state(START), m_initialized(false) {}

FILT_FlateDecode::~FILT_FlateDecode() {
    ReleaseIfRequired();
}

const char* FILT_FlateDecode::Name() const {
    return "FILT_FlateDecode";
}

void FILT_FlateDecode::ReleaseIfRequired() {
    if (m_initialized) {
        m_inflater.End();
        m_initialized = false;
    }
}

void FILT_FlateDecode::Finish(FILT_FilterBuffer& outBuf) {
    ReleaseIfRequired();
    outBuf.SetEOD(true);
    m_state = DONE;
}

void FILT_FlateDecode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    switch (m_state) {
    case DONE:
        outBuf.SetEOD(true);
        return;
    case ERROR:
        ReleaseIfRequired();
        throw GLIB_Exception(1130012,
                             "FILT_FlateDecode: ProcessBytes called while in the Error state",
                             kFile, __LINE__);
    case START: {
        if (inBuf.IsAtEnd()) {
            Finish(outBuf);
            return;
        }
        ReleaseIfRequired();
        const int result = m_inflater.Init();
        if (result != Z_OK) {
            GLIB_OStringStream message;
            message << "FILT_FlateDecode: Error " << result << " calling inflateInit";
            GLIB_LogMessage::Log(GLIB_FATAL, message.str().c_str(), kFile, __LINE__);
            return;
        }
        m_initialized = true;
        m_state = INFLATING;
        Step(inBuf, outBuf);
        return;
    }
    case INFLATING:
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

void FILT_FlateDecode::Step(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    const bool finishing = inBuf.IsAtEnd();
    z_stream& stream = m_inflater.m_stream;
    stream.next_in = inBuf.GetPtr();
    stream.avail_in = inBuf.DataAvailable();
    stream.next_out = outBuf.PutPtr();
    stream.avail_out = outBuf.SpaceRemaining();
    const uInt inputGiven = stream.avail_in;
    const uInt roomGiven = stream.avail_out;

    const int result = m_inflater.Inflate();

    inBuf.Consume(inputGiven - stream.avail_in);
    outBuf.Produce(roomGiven - stream.avail_out);
    switch (result) {
    case Z_OK:
        return;
    case Z_STREAM_END:
    case FILT_Z_MISSING_CHECK:
    case FILT_Z_CHECK_MISMATCH:
        Finish(outBuf);
        return;
    case Z_BUF_ERROR:
        // No room to write into, or no input yet: call again. At the end of the input with room
        // to spare, the stream is cut short.
        if (outBuf.SpaceRemaining() == 0 || (inputGiven == 0 && !finishing)) {
            return;
        }
        break;
    default:
        break;
    }
    m_state = ERROR;
    char text[512];
    std::snprintf(text, sizeof text, "********* FILT_FlateDecode encountered a zlib error (%d): %s",
                  result, FILT_ZlibErrorText(result));
    throw GLIB_Exception(1130012, text, kFile, __LINE__);
}
