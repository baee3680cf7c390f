/*
 * Encodes bytes as base-85 text by reading the input as four-byte words through m_tuples and
 * writing five characters per word, or one 'z' for a zero word. ProcessBytes first lets the line
 * encoder break a full line, then encodes as many groups as both the output room and the
 * contiguous input allow. At the end of input, a last one to three bytes go out as a shortened
 * group before End closes the data.
 */
#include "FILT_ASCII85Encode.h"

#include "FILT_FilterBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The five characters of a group, most significant first: the first three from value / 85^2,
// the last two from the remainder, as two independent chains of divisions.
void EncodeValue(uint32_t value, unsigned char* out) {
    // Example: value 1 gives high 0 and low 1, so the group is four '!' followed by '"'.
    uint32_t high = value / (85 * 85);
    const uint32_t low = value % (85 * 85);
    out[4] = static_cast<unsigned char>('!' + low % 85);
    out[3] = static_cast<unsigned char>('!' + low / 85);
    out[2] = static_cast<unsigned char>('!' + high % 85);
    high /= 85;
    out[1] = static_cast<unsigned char>('!' + high % 85);
    out[0] = static_cast<unsigned char>('!' + high / 85);
}

// Big-endian: the first byte is the most significant.
uint32_t ReadWord(const unsigned char* in) {
    return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
           (static_cast<uint32_t>(in[2]) << 8) | in[3];
}

} // namespace

// Groups of five characters; a partial last group has fewer.
FILT_ASCII85Encode::FILT_ASCII85Encode() : FILT_LineEncoder(80, "~>", 5) {
    // Input is taken in four-byte tuples; partial tuples are allowed so that a short last tuple
    // can reach OutputPartialTuple through m_spanCount.
    m_tuples.Reset(4);
    m_tuples.m_allowPartial = true;
}

const char* FILT_ASCII85Encode::Name() const {
    return "FILT_ASCII85Encode";
}

void FILT_ASCII85Encode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    m_tuples.AssignNextBuffer(&inBuf);
    if (HasEnded(outBuf)) {
        return;
    }
    for (;;) {
        if (!BreakFullLine(outBuf)) {
            return;
        }
        // Counts five characters per group even when a zero word will take only one, so the room
        // can never be overrun.
        unsigned int groups = outBuf.SpaceRemaining() / 5;
        if (groups == 0) {
            return;
        }
        groups = std::min(groups, m_tuples.ContigTuplesAvailable());
        if (groups == 0) {
            if (inBuf.IsAtEnd()) {
                // A span count of 0 means nothing is left over, so only End is written.
                if (m_tuples.m_spanCount > 0 && m_tuples.m_spanCount < 4) {
                    OutputPartialTuple(outBuf);
                }
                End(outBuf);
            }
            return;
        }
        EncodeGroups(groups, outBuf);
    }
}

void FILT_ASCII85Encode::EncodeGroups(unsigned int count, FILT_FilterBuffer& outBuf) {
    const unsigned char* in = m_tuples.GetPtr();
    unsigned char* const start = outBuf.PutPtr();
    unsigned char* out = start;
    unsigned int columnsLeft = ColumnsLeft();
    unsigned int encoded = 0;
    // Stops once the line is full; a five-character group may run past the columns left, and the
    // count then saturates at 0 instead of wrapping.
    while (encoded < count && columnsLeft > 0) {
        const uint32_t value = ReadWord(in + 4 * encoded);
        ++encoded;
        if (value == 0) {
            *out++ = 'z';
            --columnsLeft;
        } else {
            EncodeValue(value, out);
            out += 5;
            columnsLeft = columnsLeft > 5 ? columnsLeft - 5 : 0;
        }
    }
    const unsigned int written = static_cast<unsigned int>(out - start);
    Advance(written);
    outBuf.Produce(written);
    m_tuples.RemoveTuples(encoded);
}

void FILT_ASCII85Encode::OutputPartialTuple(FILT_FilterBuffer& outBuf) {
    // The one to three bytes are zero-padded, encoded, and count + 1 characters are kept; for
    // example, two bytes give three characters, with no 'z' form. There is room for them because
    // ProcessBytes only gets here after finding space for a whole five-character group.
    const unsigned int count = m_tuples.m_spanCount;
    unsigned char group[4] = {0, 0, 0, 0};
    std::memcpy(group, m_tuples.GetPtr(), count);
    unsigned char characters[5];
    EncodeValue(ReadWord(group), characters);
    std::memcpy(outBuf.PutPtr(), characters, count + 1);
    outBuf.Produce(count + 1);
    Advance(count + 1);
    m_tuples.RemoveTuples(1);
}
