/*
 * Tracks the line state that the ASCII encoders share: a column count that subclasses move with
 * Advance, the end-of-line and end-marker texts held in fixed arrays, and a three-step end state.
 * A subclass calls BreakFullLine before each group, calls Advance after writing it, and calls End
 * once its input is done. HasEnded, checked at the start of each call, finishes a marker that
 * earlier found no room.
 */
#include "FILT_LineEncoder.h"

#include "FILT_FilterBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most MAX_TEXT characters of src (null gives the empty text).
void CopyText(char (&dst)[FILT_LineEncoder::MAX_TEXT + 1], const char* src) {
    size_t length = 0;
    if (src != nullptr) {
        length = std::min<size_t>(std::strlen(src), FILT_LineEncoder::MAX_TEXT);
        std::memcpy(dst, src, length);
    }
    // The terminator is written for null or over-long input too, so dst is always a valid string
    // of at most MAX_TEXT characters.
    dst[length] = '\0';
}

unsigned int TextLength(const char* text) {
    return static_cast<unsigned int>(std::strlen(text));
}

// Writes the text at outBuf's write position; the caller has checked the room.
void WriteText(FILT_FilterBuffer& outBuf, const char* text) {
    const unsigned int length = TextLength(text);
    std::memcpy(outBuf.PutPtr(), text, length);
    outBuf.Produce(length);
}

} // namespace

FILT_LineEncoder::FILT_LineEncoder(unsigned int lineLength, const char* eodMarker,
                                   unsigned int groupSize)
    : m_state(ENCODING), m_column(0), m_lineLength(lineLength), m_groupSize(groupSize) {
    CopyText(m_eol, "\r\n");
    CopyText(m_eodMarker, eodMarker);
}

void FILT_LineEncoder::SetLineLength(unsigned int lineLength) {
    m_lineLength = std::max(lineLength, 1u);
}

void FILT_LineEncoder::SetEOL(const char* eol) {
    CopyText(m_eol, eol);
}

unsigned int FILT_LineEncoder::MinOutputBufferSize() const {
    // BreakFullLine may write the end-of-line text just before a group, so both must fit at once.
    // For example, a group of 5 with "\r\n" needs 7, unless the marker is longer.
    return std::max(m_groupSize + TextLength(m_eol), TextLength(m_eodMarker));
}

bool FILT_LineEncoder::HasEnded(FILT_FilterBuffer& outBuf) {
    switch (m_state) {
    case MARKER_PENDING:
        End(outBuf);
        return true;
    case DONE:
        outBuf.SetEOD(true);
        return true;
    case ENCODING:
        break;
    }
    return false;
}

bool FILT_LineEncoder::BreakFullLine(FILT_FilterBuffer& outBuf) {
    if (!IsLineFull()) {
        return true;
    }
    if (outBuf.SpaceRemaining() < TextLength(m_eol)) {
        return false;
    }
    WriteText(outBuf, m_eol);
    m_column = 0;
    return true;
}

void FILT_LineEncoder::End(FILT_FilterBuffer& outBuf) {
    if (outBuf.SpaceRemaining() < TextLength(m_eodMarker)) {
        // Nothing is written yet; HasEnded calls End again on each later call until the whole
        // marker fits.
        m_state = MARKER_PENDING;
        return;
    }
    WriteText(outBuf, m_eodMarker);
    outBuf.SetEOD(true);
    m_state = DONE;
}
