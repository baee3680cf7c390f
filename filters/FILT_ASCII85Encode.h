// Encoder of the ASCII base-85 encoding, in lines of a set length, ending with "~>".
#pragma once

#include "FILT_EncoderText.h"
#include "FILT_Filter.h"
#include "FILT_TupleBufferR.h"

class FILT_ASCII85Encode : public FILT_Filter {
public:
    FILT_ASCII85Encode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // A group with the end-of-line text before it, or the end marker.
    unsigned int MinOutputBufferSize() const override;

    void SetLineLength(unsigned int lineLength);
    // Keeps at most 9 characters.
    void SetEOL(const char* eol);

private:
    enum State { NOT_STARTED = 0, ENCODING = 1, MARKER_PENDING = 2, DONE = 3 };
    void EncodeGroups(unsigned int count, FILT_FilterBuffer& outBuf);
    void OutputPartialTuple(FILT_FilterBuffer& outBuf);
    void AttemptToOutputEodMarker(FILT_FilterBuffer& outBuf);

    FILT_TupleBufferR m_tuples;
    unsigned int m_column;
    char m_eodMarker[FILT_ENCODER_TEXT_SIZE];
    unsigned int m_startColumn;
    unsigned int m_lineLength;
    char m_eol[FILT_ENCODER_TEXT_SIZE];
    int m_state;
};
