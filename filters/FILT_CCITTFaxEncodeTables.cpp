/*
 * Builds at load time the tables the CCITT encoder writes from. For each white, black and
 * two-dimensional code it stores the length, plus, for each of the 8 starting bit offsets, the
 * code shifted into a 4-byte word with the count of whole bytes it completes. For each byte and
 * carried bit value it stores the byte's run lengths. The words are built least significant byte
 * first; a static object swaps them at load so that word[0] is the first byte written, and swaps
 * them back at unload.
 */
#include "FILT_CCITTFaxEncodeTables.h"

#include <utility>

namespace {

using namespace FILT_CCITTCodes;

constexpr const char* G4EncodeCode(int index) {
    switch (index) {
    case G4E_V0:
        return kModes[V0];
    case G4E_VR1:
        return kModes[VR1];
    case G4E_VR2:
        return kModes[VR2];
    case G4E_VR3:
        return kModes[VR3];
    case G4E_VL1:
        return kModes[VL1];
    case G4E_VL2:
        return kModes[VL2];
    case G4E_VL3:
        return kModes[VL3];
    case G4E_HORIZONTAL:
        return kModes[HORIZONTAL];
    case G4E_PASS:
        return kModes[PASS];
    case G4E_EOL:
        return kModes[EOL];
    case 10:
        return "0000001";
    case 11:
        return "00000001";
    case 12:
        return "000000001";
    case 13:
        return "0000000001";
    default:
        return "00000000001";
    }
}

template <int N, class CodeOf>
constexpr FILT_CCITTEncodeTable<N> MakeTable(CodeOf codeOf) {
    FILT_CCITTEncodeTable<N> table{};
    for (int i = 0; i < N; ++i) {
        table.lengths[i] = Length(codeOf(i));
    }
    for (int p = 0; p < 8; ++p) {
        for (int i = 0; i < N; ++i) {
            const int length = table.lengths[i];
            // The code's first bit lands p bits below the top of the 32-bit word. With p = 5 and
            // length 7 the shift is 20, bytes is 12 / 8 = 1 and the next offset is 4.
            const uint32_t word = Value(codeOf(i)) << (32 - p - length);
            FILT_CCITTEncodeEntry& entry = table.entries[p][i];
            entry.bytes = static_cast<unsigned char>((p + length) / 8);
            for (int b = 0; b < 4; ++b) {
                entry.word[b] = static_cast<unsigned char>(word >> (8 * b));
            }
        }
    }
    return table;
}

constexpr FILT_CCITTRunSequences MakeRunSequences() {
    FILT_CCITTRunSequences result{};
    for (int half = 0; half < 2; ++half) {
        for (int byte = 0; byte < 256; ++byte) {
            unsigned char* entry = result.seq[half * 256 + byte];
            int bitValue = half;
            int count = 0;
            int slot = 0;
            // Counts equal bits from the most significant one, starting from the carried value
            // half, so only the first count can be 0 and a 0 ends the list. Example: 0xF0 gives
            // 4,4 with half 1 and 0,4,4 with half 0.
            for (int bit = 7; bit >= 0; --bit) {
                const int value = (byte >> bit) & 1;
                if (value != bitValue) {
                    entry[slot++] = static_cast<unsigned char>(count);
                    bitValue = value;
                    count = 0;
                }
                ++count;
            }
            entry[slot++] = static_cast<unsigned char>(count);
            entry[slot] = 0;
        }
    }
    return result;
}

template <int N>
void SwapTable(FILT_CCITTEncodeTable<N>& table) {
    for (auto& row : table.entries) {
        for (FILT_CCITTEncodeEntry& entry : row) {
            FILT_EncodeTableCode::Swap(entry.word);
        }
    }
}

} // namespace

FILT_CCITTEncodeTable<kRunCodeCount> g3WhiteEncodeTable =
    MakeTable<kRunCodeCount>([](int i) { return RunCode(1, i); });
FILT_CCITTEncodeTable<kRunCodeCount> g3BlackEncodeTable =
    MakeTable<kRunCodeCount>([](int i) { return RunCode(0, i); });
FILT_CCITTEncodeTable<kG4EncodeCodes> g4EncodeTable = MakeTable<kG4EncodeCodes>(G4EncodeCode);

const FILT_CCITTRunSequences encode_seq = MakeRunSequences();

FILT_EncodeTableCode::FILT_EncodeTableCode() {
    SwapAllTables();
}

FILT_EncodeTableCode::~FILT_EncodeTableCode() {
    SwapAllTables();
}

void FILT_EncodeTableCode::Swap(unsigned char* word) {
    std::swap(word[0], word[3]);
    std::swap(word[1], word[2]);
}

// Swapping twice restores a table, which is how the destructor undoes the constructor; swap_bytes
// is defined after the tables in this unit, so it is built after them.
void FILT_EncodeTableCode::SwapAllTables() {
    SwapTable(g3WhiteEncodeTable);
    SwapTable(g3BlackEncodeTable);
    SwapTable(g4EncodeTable);
}

// Defined beside the tables, so that every program that encodes runs it at load and unload.
static FILT_EncodeTableCode swap_bytes;
