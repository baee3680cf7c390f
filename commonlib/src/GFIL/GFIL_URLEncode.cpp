/*
 * Percent-encodes text byte by byte for file URLs, and gives an identity encoder with the same
 * signature, so a caller can choose either through one function pointer.
 */
#include "GFIL_Utils.h"

const GLIB_String DoNotEncodeInURL =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$-_.+!*'(),:";

GLIB_String GFIL_URLEncodeString(const GLIB_String& text) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    GLIB_String encoded;
    for (char c : text) {
        if (c != 0 && DoNotEncodeInURL.find(c) != GLIB_String::npos) {
            encoded += c;
        } else {
            // The byte is made unsigned first so values above 0x7F split into 0 to 15 nibbles;
            // 0xE9 gives %E9 and a space gives %20.
            unsigned char byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0xF];
        }
    }
    return encoded;
}

GLIB_String GFIL_DummyEncode(const GLIB_String& text) {
    return text;
}
