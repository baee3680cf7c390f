// Encoder of the Flate encoding: a zlib stream at level 1.
#pragma once

#include "FILT_Filter.h"

#include <zlib.h>

class FILT_FlateEncode : public FILT_Filter {
public:
    FILT_FlateEncode();
    ~FILT_FlateEncode() override;

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    void ReleaseIfRequired();

private:
    enum State { START = 0, DEFLATING = 1, DONE = 2, ERROR = 3 };

    void Step(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);

    int m_state;
    bool m_initialized;
    z_stream m_stream;
    int m_level;
};
