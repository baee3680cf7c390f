/*
 * Builds the decoder's one-lookup tables on the first call to Get. Every mode code before EOL and
 * every white and black run code below the EOL index fills each index that starts with it. All
 * other entries stay 0, meaning not known.
 */
#include "FILT_CCITTPeekTables.h"

#include "FILT_CCITTCodes.h"

namespace {

// Every index of a table of tableBits bits that starts with the code gets its entry.
void Fill(FILT_CCITTPeekTables::Entry* table, int tableBits, const char* code, int value) {
    // A code of length L fills the 2^(tableBits - L) indices that start with it: the 3-bit code
    // 011 in the 7-bit mode table fills 48 to 63.
    const int length = FILT_CCITTCodes::Length(code);
    const uint32_t first = FILT_CCITTCodes::Value(code) << (tableBits - length);
    const uint32_t count = 1u << (tableBits - length);
    const auto entry = static_cast<FILT_CCITTPeekTables::Entry>(value << 4 | length);
    for (uint32_t i = 0; i < count; ++i) {
        table[first + i] = entry;
    }
}

} // namespace

FILT_CCITTPeekTables::FILT_CCITTPeekTables() : mode(), white(), black() {
    using namespace FILT_CCITTCodes;
    for (int code = V0; code < EOL; ++code) {
        Fill(mode, kModeBits, kModes[code], code);
    }
    for (int index = 0; index < kEolIndex; ++index) {
        Fill(white, kWhiteBits, RunCode(1, index), RunOfIndex(index));
        Fill(black, kBlackBits, RunCode(0, index), RunOfIndex(index));
    }
}

const FILT_CCITTPeekTables& FILT_CCITTPeekTables::Get() {
    static const FILT_CCITTPeekTables tables;
    return tables;
}
