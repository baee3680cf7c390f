// Encoder of the run-length encoding: runs of three to 128 equal bytes become two bytes, other
// bytes go out in literal blocks of up to 128, and the byte 128 ends the data.
#pragma once

#include "FILT_Filter.h"

class FILT_RunLengthEncode : public FILT_Filter {
public:
    FILT_RunLengthEncode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // A literal block is written only with room for more than the bytes gathered.
    unsigned int MinOutputBufferSize() const override { return LITERAL_ROOM + 1; }

    enum { LITERAL_ROOM = 130 };

    struct State {
        int m_state;
        unsigned char m_runCount;    // equal bytes that end the data gathered so far
        unsigned char m_lastByte;    // the value of that run
        unsigned int m_literalCount; // bytes held in m_literal
        unsigned char m_literal[LITERAL_ROOM];
    };

private:
    enum Step {
        START = 0,
        BEGIN_BLOCK = 1,
        GATHER = 2,
        EXTEND_RUN = 3,
        WRITE_LITERAL = 4,
        WRITE_RUN = 5,
        WRITE_END = 6,
        DONE = 7,
        ERROR = 8
    };

    void Gather(FILT_FilterBuffer& inBuf);
    void ExtendRun(FILT_FilterBuffer& inBuf);
    void NextAfterBlock();

    State m_data;
};
