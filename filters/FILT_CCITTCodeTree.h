// A byte-driven code tree of the CCITT fax decoder: one lookup per input byte, starting at any bit
// position, gives either a continuation state (the code goes on in the next byte) or a result.
#pragma once

#include <cstdint>
#include <vector>

struct FILT_CCITTCodeResult {
    uint8_t length; // bits of the code (12 for an EOL, whatever the fill before it)
    int16_t value;  // run length, -2 invalid, -3 EOL; for the mode tree the code number
};

// An entry is a continuation state, or a result with its length and value packed in, so that one
// load gives the whole answer.
class FILT_CCITTCodeTree {
public:
    using Entry = uint32_t;
    static constexpr Entry kResultFlag = 0x80000000u;
    static constexpr int16_t kInvalid = -2;
    static constexpr int16_t kEol = -3;

    static bool IsResult(Entry entry) { return (entry & kResultFlag) != 0; }
    static FILT_CCITTCodeResult Result(Entry entry) {
        return FILT_CCITTCodeResult{static_cast<uint8_t>(entry >> 16),
                                    static_cast<int16_t>(entry & 0xFFFFu)};
    }

    // The entry for the bitsLeft (1 to 8) low-order bits of byte, most significant first.
    Entry First(int bitsLeft, unsigned int byte) const { return m_first[bitsLeft * 256 + byte]; }
    // The entry for a whole byte after continuation state.
    Entry Next(int state, unsigned int byte) const { return m_next[state * 256 + byte]; }

    // The run-code trees by colour (0 black, 1 white) and the two-dimensional mode tree; built on
    // first use and read-only afterwards.
    static const FILT_CCITTCodeTree& RunTree(int color);
    static const FILT_CCITTCodeTree& ModeTree();

    struct Code {
        const char* bits;
        int16_t value;
    };
    // zeroRunInvalidFrom: the shortest run of zeros before a one that is an invalid code; runs of
    // 11 zeros and more before a one are an EOL with eolValue.
    FILT_CCITTCodeTree(const std::vector<Code>& codes, int zeroRunInvalidFrom, int16_t invalidValue,
                       int16_t eolValue);

private:
    std::vector<Entry> m_first; // 9 rows of 256, row 0 unused
    std::vector<Entry> m_next;  // one row of 256 per continuation state
};
