/*
 * Start scans the rest of the image's last byte. Take then passes later bytes through a hold of at
 * most three bytes, which keeps back a possible closing line end. Scan reads each byte it is given
 * bit by bit, most significant first, until it meets coded data.
 */
#include "FILT_CCITTTrailingData.h"

#include "FILT_CCITTCodes.h"

namespace {

constexpr unsigned char kCarriageReturn = '\r';
constexpr unsigned char kLineFeed = '\n';

// True while the held bytes could still be a whole line end or the start of one: none, a lone CR
// or LF, or CR LF.
bool IsLineEnd(const unsigned char* bytes, int count) {
    switch (count) {
    case 0:
        return true;
    case 1:
        return bytes[0] == kCarriageReturn || bytes[0] == kLineFeed;
    case 2:
        return bytes[0] == kCarriageReturn && bytes[1] == kLineFeed;
    default:
        return false;
    }
}

} // namespace

void FILT_CCITTTrailingData::Start(unsigned int byte, int bitCount, bool tagBits, bool afterEol) {
    m_zeros = 0;
    m_tagBits = tagBits;
    m_tagAllowed = tagBits && afterEol;
    m_coded = false;
    m_bytes = 0;
    m_heldCount = 0;
    Scan(byte, bitCount);
}

void FILT_CCITTTrailingData::Take(const unsigned char* from, const unsigned char* to) {
    for (; from < to; ++from) {
        m_held[m_heldCount++] = *from;
        while (!IsLineEnd(m_held, m_heldCount)) {
            Scan(m_held[0], 8);
            ++m_bytes;
            --m_heldCount;
            for (int i = 0; i < m_heldCount; ++i) {
                m_held[i] = m_held[i + 1];
            }
        }
    }
}

void FILT_CCITTTrailingData::Scan(unsigned int byte, int bitCount) {
    using FILT_CCITTCodes::kEolZeros;
    // A one after at least kEolZeros zeros ends an EOL and, with tag bits, lets the next bit be
    // its tag. A one straight after that EOL, while allowed, is the tag. Any other one is coded
    // data and stops the scan.
    for (int bit = bitCount - 1; bit >= 0 && !m_coded; --bit) {
        if (((byte >> bit) & 1) == 0) {
            m_zeros = m_zeros < kEolZeros ? m_zeros + 1 : kEolZeros;
            m_tagAllowed = false;
            continue;
        }
        if (m_zeros >= kEolZeros) {
            m_tagAllowed = m_tagBits;
        } else if (m_zeros == 0 && m_tagAllowed) {
            m_tagAllowed = false;
        } else {
            m_coded = true;
        }
        m_zeros = 0;
    }
}
