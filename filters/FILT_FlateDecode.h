// Decoder of the Flate encoding (a zlib stream). A missing, cut or wrong Adler-32 trailer ends the
// stream like a good one.
#pragma once

#include "FILT_Filter.h"
#include "FILT_ZlibInflater.h"

class FILT_FlateDecode : public FILT_Filter {
public:
    FILT_FlateDecode();
    ~FILT_FlateDecode() override;

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    void ReleaseIfRequired();

private:
    enum State { START = 0, INFLATING = 1, DONE = 2, ERROR = 3 };

    void Finish(FILT_FilterBuffer& outBuf);
    void Step(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);

    int m_state;
    bool m_initialized;
    FILT_ZlibInflater m_inflater;
};
