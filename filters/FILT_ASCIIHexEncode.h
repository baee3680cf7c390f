// Encoder of the hexadecimal encoding, in lines of a set number of input bytes, ending with '>'.
#pragma once

#include "FILT_EncoderText.h"
#include "FILT_Filter.h"

// The two lower-case hexadecimal digits of every byte value, in order.
extern const char gAsciiCode[513];

class FILT_ASCIIHexEncode : public FILT_Filter {
public:
    FILT_ASCIIHexEncode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // Two digits with the end-of-line text before them, or the end marker.
    unsigned int MinOutputBufferSize() const override;

    // Input bytes per line (two characters each), at least 1.
    void SetLineLength(unsigned int lineLength);
    // Keeps at most 9 characters.
    void SetEOL(const char* eol);

private:
    enum State { NOT_STARTED = 0, ENCODING = 1, MARKER_PENDING = 2, DONE = 3 };

    void AttemptToOutputEodMarker(FILT_FilterBuffer& outBuf);

    unsigned int m_column;
    char m_eodMarker[FILT_ENCODER_TEXT_SIZE];
    unsigned int m_startColumn;
    unsigned int m_lineLength;
    char m_eol[FILT_ENCODER_TEXT_SIZE];
    int m_state;
};
