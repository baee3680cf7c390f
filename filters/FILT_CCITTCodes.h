// The facsimile code words (T.4 and T.6) as bit strings, shared by the CCITT fax encoder's
// emission tables and the decoder's code trees.
#pragma once

#include <cstdint>

namespace FILT_CCITTCodes {

constexpr int kTerminatingCodes = 64; // runs 0 to 63
constexpr int kMakeUpCodes = 27;      // runs 64 to 1728 of one colour
constexpr int kExtendedCodes = 13;    // runs 1792 to 2560, shared by both colours
constexpr int kMaxRun = 2560;         // the longest run one makeup code gives
constexpr int kEolZeros = 11;         // zeros before the one bit of an EOL

// Two-dimensional mode codes, in the decoder's code-number order.
enum Mode { V0, VR1, VR2, VR3, VL1, VL2, VL3, PASS, HORIZONTAL, EOL, INVALID, MODE_COUNT };

// clang-format off
inline constexpr const char* kWhiteTerminating[kTerminatingCodes] = {
    "00110101", "000111", "0111", "1000", "1011", "1100", "1110", "1111",
    "10011", "10100", "00111", "01000", "001000", "000011", "110100", "110101",
    "101010", "101011", "0100111", "0001100", "0001000", "0010111", "0000011", "0000100",
    "0101000", "0101011", "0010011", "0100100", "0011000", "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};

inline constexpr const char* kBlackTerminating[kTerminatingCodes] = {
    "0000110111", "010", "11", "10", "011", "0011", "0010", "00011",
    "000101", "000100", "0000100", "0000101", "0000111", "00000100", "00000111", "000011000",
    "0000010111", "0000011000", "0000001000", "00001100111", "00001101000", "00001101100",
    "00000110111", "00000101000", "00000010111", "00000011000", "000011001010", "000011001011",
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010",
    "000001101011", "000011010010", "000011010011", "000011010100", "000011010101",
    "000011010110", "000011010111", "000001101100", "000001101101", "000011011010",
    "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100",
    "000000110111", "000000111000", "000000100111", "000000101000", "000001011000",
    "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111",
};

// Runs 64, 128, ... 1728.
inline constexpr const char* kWhiteMakeUp[kMakeUpCodes] = {
    "11011", "10010", "010111", "0110111", "00110110", "00110111", "01100100", "01100101",
    "01101000", "01100111", "011001100", "011001101", "011010010", "011010011", "011010100",
    "011010101", "011010110", "011010111", "011011000", "011011001", "011011010", "011011011",
    "010011000", "010011001", "010011010", "011000", "010011011",
};

inline constexpr const char* kBlackMakeUp[kMakeUpCodes] = {
    "0000001111", "000011001000", "000011001001", "000001011011", "000000110011",
    "000000110100", "000000110101", "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101",
};

// Runs 1792, 1856, ... 2560.
inline constexpr const char* kExtendedMakeUp[kExtendedCodes] = {
    "00000001000", "00000001100", "00000001101", "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111",
};

inline constexpr const char* kModes[EOL + 1] = {
    "1", "011", "000011", "0000011", "010", "000010", "0000010", "0001", "001", "000000000001",
};
// clang-format on

inline constexpr const char* kEol = "000000000001";

constexpr int Length(const char* bits) {
    int length = 0;
    while (bits[length] != '\0') {
        ++length;
    }
    return length;
}

constexpr uint32_t Value(const char* bits) {
    uint32_t value = 0;
    for (int i = 0; bits[i] != '\0'; ++i) {
        value = (value << 1) | (bits[i] == '1' ? 1u : 0u);
    }
    return value;
}

// The run code of one colour (1 white, 0 black) by its encode-table index: 0 to 63 the
// terminating codes, 64 to 103 the makeup codes of 64 x (index - 63), 104 the EOL.
constexpr const char* RunCode(int color, int index) {
    if (index < kTerminatingCodes) {
        return color == 1 ? kWhiteTerminating[index] : kBlackTerminating[index];
    }
    if (index < kTerminatingCodes + kMakeUpCodes) {
        return color == 1 ? kWhiteMakeUp[index - kTerminatingCodes]
                          : kBlackMakeUp[index - kTerminatingCodes];
    }
    if (index < kTerminatingCodes + kMakeUpCodes + kExtendedCodes) {
        return kExtendedMakeUp[index - kTerminatingCodes - kMakeUpCodes];
    }
    return kEol;
}

constexpr int kRunCodeCount = kTerminatingCodes + kMakeUpCodes + kExtendedCodes + 1; // 105
constexpr int kEolIndex = kRunCodeCount - 1;                                         // 104

// The run length an encode-table index stands for (the EOL has none).
constexpr int RunOfIndex(int index) {
    return index < kTerminatingCodes ? index : (index - kTerminatingCodes + 1) * 64;
}

} // namespace FILT_CCITTCodes
