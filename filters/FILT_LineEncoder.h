// What the ASCII encoders share: their output in lines of a set length, each ended by an
// end-of-line text, and an end marker after the data.
#pragma once

#include "FILT_Filter.h"

class FILT_LineEncoder : public FILT_Filter {
public:
    enum { MAX_TEXT = 9 };

    // At least 1, else no group would ever be written.
    void SetLineLength(unsigned int lineLength);
    // Keeps at most MAX_TEXT characters; null gives no end-of-line text.
    void SetEOL(const char* eol);
    // A group with the end-of-line text before it, or the end marker.
    unsigned int MinOutputBufferSize() const override;

protected:
    // The end-of-line text starts as "\r\n"; groupSize is the length of one encoded group.
    FILT_LineEncoder(unsigned int lineLength, const char* eodMarker, unsigned int groupSize);

    // True once the data has ended: writes the end marker if it is still waiting for room, and
    // sets end of data once the marker is out.
    bool HasEnded(FILT_FilterBuffer& outBuf);
    // Writes the end-of-line text after a full line; false when there is no room for it.
    bool BreakFullLine(FILT_FilterBuffer& outBuf);
    bool IsLineFull() const { return m_column >= m_lineLength; }
    unsigned int ColumnsLeft() const { return m_lineLength - m_column; }
    void Advance(unsigned int columns) { m_column += columns; }
    unsigned int LineLength() const { return m_lineLength; }
    const char* Eol() const { return m_eol; }
    // Ends the data: writes the end marker and sets end of data, or waits for room.
    void End(FILT_FilterBuffer& outBuf);

private:
    enum State { ENCODING, MARKER_PENDING, DONE };

    State m_state;
    unsigned int m_column;
    unsigned int m_lineLength;
    const unsigned int m_groupSize;
    char m_eol[MAX_TEXT + 1];
    char m_eodMarker[MAX_TEXT + 1];
};
