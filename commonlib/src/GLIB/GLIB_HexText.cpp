/*
 * Converts between hexadecimal text and raw bytes: decoding packs two digits per byte, high digit
 * first, and encoding writes two uppercase digits per byte.
 */
#include "GLIB_TextUtils.h"

namespace {

// The value of a hexadecimal digit, -1 for any other character.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

uint32_t GLIB_HexToBytes(const GLIB_String& hex, unsigned char* buf, uint32_t size) {
    // Rounded up, so "ABC" needs 2 bytes and decodes to 0xAB, 0xC0, the lone last digit filling
    // the high half.
    const uint64_t needed = (static_cast<uint64_t>(hex.size()) + 1) / 2;
    if (size < needed) {
        return 0;
    }
    for (size_t i = 0; i < hex.size(); ++i) {
        const int value = DigitValue(hex[i]);
        // A bad digit returns 0 with the earlier bytes already written; empty text also gives 0.
        if (value < 0) {
            return 0;
        }
        if (i % 2 == 0) {
            buf[i / 2] = static_cast<unsigned char>(value * 16);
        } else {
            buf[i / 2] = static_cast<unsigned char>(buf[i / 2] + value);
        }
    }
    return static_cast<uint32_t>(needed);
}

GLIB_String GLIB_BytesToHex(const char* bytes, uint32_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    GLIB_String hex;
    hex.reserve(2 * static_cast<size_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}
