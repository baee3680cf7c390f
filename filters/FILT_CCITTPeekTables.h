// Tables that read a whole code from the next bits of the input in one lookup, for the decoder's
// quick path through the common codes of two-dimensional lines. Codes they do not know (EOL,
// invalid and extension codes) are left to the code trees.
#pragma once

#include <cstdint>

class FILT_CCITTPeekTables {
public:
    using Entry = uint16_t; // code length in the low 4 bits, value in the upper 12; 0: not known

    static constexpr int kModeBits = 7;   // the longest mode code
    static constexpr int kWhiteBits = 12; // the longest white run code
    static constexpr int kBlackBits = 13; // the longest black run code

    static int Length(Entry entry) { return entry & 0xF; }
    static int Value(Entry entry) { return entry >> 4; }

    // Indexed by the next kModeBits, kWhiteBits or kBlackBits bits, first bit most significant.
    Entry mode[1 << kModeBits];
    Entry white[1 << kWhiteBits];
    Entry black[1 << kBlackBits];

    // Built on first use and read-only afterwards.
    static const FILT_CCITTPeekTables& Get();

private:
    FILT_CCITTPeekTables();
};
