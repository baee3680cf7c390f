// Decoder of the run-length encoding: a length byte 0 to 127 precedes that many plus one literal
// bytes, 129 to 255 precedes one byte repeated 257 minus the length times, 128 ends the data.
#pragma once

#include "FILT_Filter.h"

class FILT_RunLengthDecode : public FILT_Filter {
public:
    FILT_RunLengthDecode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;

    struct State {
        int m_state;
        unsigned char m_count; // bytes of the current block still to be produced
        unsigned char m_value; // the byte being repeated
    };

private:
    enum Step {
        START = 0,
        READ_LENGTH = 1,
        READ_VALUE = 2,
        WRITE_RUN = 3,
        COPY_LITERAL = 4,
        DONE = 6,
        ERROR = 7
    };

    void DecodeWholeBlocks(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);

    State m_data;
};
