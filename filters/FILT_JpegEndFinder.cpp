/*
 * Finds the end of a JPEG image in data that may arrive in pieces by stepping through its marker
 * structure. m_step, m_length and m_segmentLeft carry the position between calls to Walk, and
 * Reset starts a new image.
 */
#include "FILT_JpegEndFinder.h"

#include <cstring>

namespace {

constexpr unsigned char kMarkerPrefix = 0xFF;
constexpr unsigned char kStuffed = 0x00;
constexpr unsigned char kTemporary = 0x01; // TEM
constexpr unsigned char kFirstRestart = 0xD0;
constexpr unsigned char kLastRestart = 0xD7;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned int kLengthFieldBytes = 2;

// Markers that stand alone, without a length field and a payload.
bool StandsAlone(unsigned char marker) {
    return marker == kTemporary || marker == kStartOfImage ||
           (marker >= kFirstRestart && marker <= kLastRestart);
}

} // namespace

void FILT_JpegEndFinder::Reset() {
    m_step = SCAN;
    m_length = 0;
    m_segmentLeft = 0;
}

// Returns the number of bytes taken from data: up to and including the end-of-image marker once it
// is reached, else all of size. After END it returns 0 until Reset.
size_t FILT_JpegEndFinder::Walk(const unsigned char* data, size_t size) {
    size_t at = 0;
    while (at < size && m_step != END) {
        switch (m_step) {
        case SCAN: {
            const void* prefix = std::memchr(data + at, kMarkerPrefix, size - at);
            if (prefix == nullptr) {
                return size;
            }
            at = static_cast<size_t>(static_cast<const unsigned char*>(prefix) - data) + 1;
            m_step = MARKER;
            break;
        }
        case MARKER: {
            const unsigned char marker = data[at++];
            if (marker == kMarkerPrefix) {
                break; // a fill byte before the marker
            }
            if (marker == kEndOfImage) {
                m_step = END;
            } else if (marker == kStuffed || StandsAlone(marker)) {
                m_step = SCAN;
            } else {
                m_step = LENGTH_HIGH;
            }
            break;
        }
        // The length is big-endian and counts its own two bytes: FF E0 00 10 gives 16, so 14
        // payload bytes follow.
        case LENGTH_HIGH:
            m_length = static_cast<unsigned int>(data[at++]) << 8;
            m_step = LENGTH_LOW;
            break;
        case LENGTH_LOW:
            m_length |= data[at++];
            // A length below its own two bytes is refused by libjpeg; nothing to step over.
            m_segmentLeft = m_length > kLengthFieldBytes ? m_length - kLengthFieldBytes : 0;
            m_step = m_segmentLeft > 0 ? SEGMENT : SCAN;
            break;
        case SEGMENT: {
            // Skips as much of the payload as this piece holds; the next call skips the rest.
            const size_t step = m_segmentLeft < size - at ? m_segmentLeft : size - at;
            at += step;
            m_segmentLeft -= step;
            if (m_segmentLeft == 0) {
                m_step = SCAN; // entropy-coded data may follow a start-of-scan segment
            }
            break;
        }
        case END:
            break;
        }
    }
    return at;
}
