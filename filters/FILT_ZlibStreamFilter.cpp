/*
 * Runs one zlib stream, supplied by a derived class through Open, Stream, Run and Close, over
 * successive ProcessBytes calls. The first call opens it unless EndsWithoutStream finds no data.
 * Each call then points the stream at the unread input and the free output, makes one Run call,
 * and consumes and produces what zlib moved. A stream end closes the stream and sets end of data
 * on every later call. Other failures set ERROR and throw, and later calls close the stream and
 * throw again.
 */
#include "FILT_ZlibStreamFilter.h"

#include "FILT_FilterBuffer.h"
#include "FILT_FilterErrors.h"
#include "FILT_ZlibInflater.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <cstdio>
#include <string>

FILT_ZlibStreamFilter::FILT_ZlibStreamFilter(const char* openCall, const char* errorFormat,
                                             unsigned long errorCode)
    : m_openCall(openCall), m_errorFormat(errorFormat), m_errorCode(errorCode), m_state(START),
      m_initialized(false), m_produced(0) {}

bool FILT_ZlibStreamFilter::EndsWithoutStream(const FILT_FilterBuffer& /*inBuf*/) const {
    return false;
}

bool FILT_ZlibStreamFilter::AcceptsCutShortStream() const {
    return false;
}

void FILT_ZlibStreamFilter::ReleaseIfRequired() {
    if (m_initialized) {
        Close();
        m_initialized = false;
    }
}

void FILT_ZlibStreamFilter::Finish(FILT_FilterBuffer& outBuf) {
    ReleaseIfRequired();
    outBuf.SetEOD(true);
    m_state = DONE;
}

void FILT_ZlibStreamFilter::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    switch (m_state) {
    case DONE:
        outBuf.SetEOD(true);
        return;
    case ERROR: {
        ReleaseIfRequired();
        const std::string text =
            std::string(Name()) + ": ProcessBytes called while in the Error state";
        throw GLIB_Exception(1130012, text.c_str(), Name(), __LINE__);
    }
    case START:
        Start(inBuf, outBuf);
        return;
    case RUNNING:
        Step(inBuf, outBuf);
        return;
    default:
        FILT_LogUnknownState("Unrecognized state: ", m_state, Name(), __LINE__);
        return;
    }
}

void FILT_ZlibStreamFilter::Start(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (EndsWithoutStream(inBuf)) {
        Finish(outBuf);
        return;
    }
    // Closes any stream left from an earlier use before opening a new one.
    ReleaseIfRequired();
    const int result = Open();
    // The state stays START, so the next call tries to open again.
    if (result != Z_OK) {
        GLIB_OStringStream message;
        message << Name() << ": Error " << result << " calling " << m_openCall;
        GLIB_LogMessage::Log(GLIB_FATAL, message.str().c_str(), Name(), __LINE__);
        return;
    }
    m_initialized = true;
    m_produced = 0;
    m_message.clear();
    m_state = RUNNING;
    Step(inBuf, outBuf);
}

void FILT_ZlibStreamFilter::Step(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    const bool finishing = inBuf.IsAtEnd();
    z_stream& stream = Stream();
    stream.next_in = inBuf.GetPtr();
    stream.avail_in = inBuf.DataAvailable();
    stream.next_out = outBuf.PutPtr();
    stream.avail_out = outBuf.SpaceRemaining();
    // Kept so zlib's remaining counts can be turned into bytes consumed and produced.
    const uInt inputGiven = stream.avail_in;
    const uInt roomGiven = stream.avail_out;

    const int result = Run(finishing);

    inBuf.Consume(inputGiven - stream.avail_in);
    outBuf.Produce(roomGiven - stream.avail_out);
    m_produced += roomGiven - stream.avail_out;
    switch (result) {
    case Z_OK:
        return;
    case Z_STREAM_END:
    case FILT_Z_MISSING_CHECK:  // only the inflater's
    case FILT_Z_CHECK_MISMATCH: // only the inflater's
        Finish(outBuf);
        return;
    case Z_BUF_ERROR:
        // No room to write into, or no input yet: call again. At the end of the input with room
        // to spare, the stream is cut short.
        if (outBuf.SpaceRemaining() == 0 || (inputGiven == 0 && !finishing)) {
            return;
        }
        // m_produced counts bytes since Open, so a stream cut short before any output still
        // throws.
        if (AcceptsCutShortStream() && m_produced > 0) {
            // Producers that leave out the final block: keep what came out.
            m_message = std::string(Name()) + ": the data end before the last block; " +
                        std::to_string(m_produced) + " bytes decoded";
            GLIB_LogMessage::Log(GLIB_WARNING, m_message.c_str(), Name(), __LINE__);
            Finish(outBuf);
            return;
        }
        break;
    default:
        break;
    }
    // The stream stays open here; the next call finds ERROR and closes it.
    m_state = ERROR;
    char text[512];
    // m_errorFormat must take an int and then a string, in that order; the text is cut at 511
    // characters.
    std::snprintf(text, sizeof text, m_errorFormat, result, FILT_ZlibErrorText(result));
    throw GLIB_Exception(m_errorCode, text, Name(), __LINE__);
}
