// Tables of the CCITT fax encoder: the run table that splits an input byte into its runs, and
// the emission tables that hold every code already shifted to each bit position.
#pragma once

#include "FILT_CCITTCodes.h"

#include <cstdint>

// One code at one bit position p: the whole bytes it completes, (p + length) / 8, and the code
// shifted so that its first bit lands at bit p of the word's first byte. The word's bytes are
// stored least significant first until the load-time swap puts them in output order.
struct FILT_CCITTEncodeEntry {
    unsigned char bytes;
    unsigned char unused[3];
    unsigned char word[4];
};

template <int N>
struct FILT_CCITTEncodeTable {
    int32_t lengths[N];
    FILT_CCITTEncodeEntry entries[8][N]; // [bit position][code index]
};

constexpr int kG4EncodeCodes = 15;
// Index order of g4EncodeTable (10 to 14: six to ten zeros and a one, never emitted).
enum FILT_G4EncodeIndex {
    G4E_V0 = 0,
    G4E_VR1 = 1,
    G4E_VR2 = 2,
    G4E_VR3 = 3,
    G4E_VL1 = 4,
    G4E_VL2 = 5,
    G4E_VL3 = 6,
    G4E_HORIZONTAL = 7,
    G4E_PASS = 8,
    G4E_EOL = 9
};

extern FILT_CCITTEncodeTable<FILT_CCITTCodes::kRunCodeCount> g3WhiteEncodeTable;
extern FILT_CCITTEncodeTable<FILT_CCITTCodes::kRunCodeCount> g3BlackEncodeTable;
extern FILT_CCITTEncodeTable<kG4EncodeCodes> g4EncodeTable;

// seq[256 when the run in progress is of 1 bits, else 0, + byte value]: the leading bits that
// continue the run in progress, then the lengths of the further runs in the byte, then 0.
struct FILT_CCITTRunSequences {
    unsigned char seq[512][10];
};
extern const FILT_CCITTRunSequences encode_seq;

// Reverses the byte order of every code word of the three emission tables when built (at load)
// and again when destroyed (at unload).
class FILT_EncodeTableCode {
public:
    FILT_EncodeTableCode();
    ~FILT_EncodeTableCode();
    FILT_EncodeTableCode(const FILT_EncodeTableCode&) = delete;
    FILT_EncodeTableCode& operator=(const FILT_EncodeTableCode&) = delete;

    // Reverses one 32-bit word in place.
    static void Swap(unsigned char* word);

private:
    static void SwapAllTables();
};
