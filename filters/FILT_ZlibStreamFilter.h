// What the Flate encoder and decoder share: one zlib stream, opened on the first call and run over
// the filter's buffers until it ends. A zlib error throws, then and on every later call.
#pragma once

#include "FILT_Filter.h"

#include <string>
#include <zlib.h>

class FILT_ZlibStreamFilter : public FILT_Filter {
public:
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) final;
    // Closes the stream if it is open.
    void ReleaseIfRequired();
    // The warning of the last stream, or "".
    const char* Message() const { return m_message.c_str(); }

protected:
    // openCall names zlib's opening call in the log of its failure; a zlib error throws errorCode
    // with errorFormat filled in with the result and zlib's text for it.
    FILT_ZlibStreamFilter(const char* openCall, const char* errorFormat, unsigned long errorCode);

    // zlib's result of opening the stream.
    virtual int Open() = 0;
    // The destructor of the class that overrides Close calls ReleaseIfRequired.
    virtual void Close() = 0;
    virtual z_stream& Stream() = 0;
    // One zlib call over Stream(); finishing tells that the input has ended.
    virtual int Run(bool finishing) = 0;
    // True when the data ends before any stream is opened.
    virtual bool EndsWithoutStream(const FILT_FilterBuffer& inBuf) const;
    // True when a stream cut short after giving some output ends with a warning, not an error.
    virtual bool AcceptsCutShortStream() const;

private:
    enum State { START = 0, RUNNING = 1, DONE = 2, ERROR = 3 };

    void Start(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);
    void Step(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);
    void Finish(FILT_FilterBuffer& outBuf);

    const char* const m_openCall;
    const char* const m_errorFormat;
    const unsigned long m_errorCode;
    int m_state;
    bool m_initialized;
    unsigned long m_produced; // bytes written since the stream was opened
    std::string m_message;
};
