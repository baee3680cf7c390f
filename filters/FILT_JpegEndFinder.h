// Finds the end-of-image marker of JPEG data by walking its structure from the start of a scan's
// entropy-coded data: stuffed 0xFF 0x00 bytes, restart markers and fill bytes stay in the scan,
// and marker segments between scans are stepped over by their length, so that an 0xFF 0xD9 inside
// a segment's payload is not taken for the end. The data may come in pieces of any size.
#pragma once

#include <cstddef>

class FILT_JpegEndFinder {
public:
    // Starts again at the beginning of a scan's entropy-coded data.
    void Reset();

    // Walks on through the next piece of the data; the number of its bytes that belong to the
    // image: all of them, or those up to and including the end-of-image marker.
    size_t Walk(const unsigned char* data, size_t size);

    bool Found() const { return m_step == END; }

private:
    enum Step { SCAN, MARKER, LENGTH_HIGH, LENGTH_LOW, SEGMENT, END };

    Step m_step = SCAN;
    unsigned int m_length = 0; // the segment's length field
    size_t m_segmentLeft = 0;  // payload bytes of the segment still to step over
};
