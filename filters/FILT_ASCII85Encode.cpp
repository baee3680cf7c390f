#include "FILT_ASCII85Encode.h"

#include "FILT_FilterBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The five characters of a group, most significant first.
void EncodeValue(uint32_t value, unsigned char* out) {
    for (int i = 4; i >= 0; --i) {
        out[i] = static_cast<unsigned char>('!' + value % 85);
        value /= 85;
    }
}

uint32_t ReadWord(const unsigned char* in) {
    return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
           (static_cast<uint32_t>(in[2]) << 8) | in[3];
}

} // namespace

// Groups of five characters; a partial last group has fewer.
FILT_ASCII85Encode::FILT_ASCII85Encode() : FILT_LineEncoder(80, "~>", 5) {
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
        unsigned int groups = outBuf.SpaceRemaining() / 5;
        if (groups == 0) {
            return;
        }
        groups = std::min(groups, m_tuples.ContigTuplesAvailable());
        if (groups == 0) {
            if (inBuf.IsAtEnd()) {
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
    unsigned char* out = outBuf.PutPtr();
    unsigned int encoded = 0;
    while (encoded < count && !IsLineFull()) {
        const uint32_t value = ReadWord(in + 4 * encoded);
        ++encoded;
        if (value == 0) {
            *out++ = 'z';
            Advance(1);
        } else {
            EncodeValue(value, out);
            out += 5;
            Advance(5);
        }
    }
    outBuf.Produce(static_cast<unsigned int>(out - outBuf.PutPtr()));
    m_tuples.RemoveTuples(encoded);
}

void FILT_ASCII85Encode::OutputPartialTuple(FILT_FilterBuffer& outBuf) {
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
