// General text utilities: case conversion and folding, trimming, splitting, hexadecimal, UTF-8
// and UTF-16, and numbers written as decimals, Roman numerals and letters.
#pragma once

#include "GLIB_String.h"

#include <cstdint>
#include <vector>

bool GLIB_IsEmpty(const char* text);
bool GLIB_IsEmpty(const wchar_t* text);

// A copy from the runtime library's heap; the caller frees it with free.
char* GLIB_StrDup(const char* text);

// Compares with only A-Z mapped to a-z; the difference of the first differing characters.
int GLIB_StrICmp(const char* left, const char* right);
int GLIB_StrICmp(const GLIB_String& left, const GLIB_String& right);

// In place, by the runtime library's character classification.
void GLIB_StrToUpper(char* text);
void GLIB_StrToLower(char* text);
void GLIB_StrToUpper(wchar_t* text);
void GLIB_StrToLower(wchar_t* text);
char* GLIB_StrReverse(char* text);

// Copies mapped by the global locale's character-type facet.
GLIB_String GLIB_ToUpper(const GLIB_String& text);
GLIB_String GLIB_ToLower(const GLIB_String& text);
GLIB_WString GLIB_ToUpper(const GLIB_WString& text);
GLIB_WString GLIB_ToLower(const GLIB_WString& text);

GLIB_WString GLIB_FoldCase(const GLIB_WString& text);
// -1, 0 or 1 as the folded texts compare code unit by code unit.
int GLIB_CompareFolded(const GLIB_WString& left, const GLIB_WString& right);
int GLIB_CompareFolded(const wchar_t* left, const wchar_t* right);

// Without leading and trailing white space and control characters.
GLIB_String GLIB_Trim(const GLIB_String& text);
GLIB_WString GLIB_Trim(const GLIB_WString& text);

// The parts between the delimiters; an empty text gives none, a final delimiter a last empty part.
std::vector<GLIB_String> GLIB_SplitString(const GLIB_String& text, char delimiter);
GLIB_WStringVector GLIB_SplitString(const GLIB_WString& text, wchar_t delimiter);

// Decodes hexadecimal digits into buf; returns the bytes decoded, 0 for a bad digit or a short
// buffer. An odd last digit gives the high half of the last byte.
uint32_t GLIB_HexToBytes(const GLIB_String& hex, unsigned char* buf, uint32_t size);
GLIB_String GLIB_BytesToHex(const char* bytes, uint32_t count);

// Both return the count written without the terminator; malformed input gives an empty result
// and 0. size is the capacity of dst, terminator included.
int GLIB_UTF16ToUTF8(const wchar_t* src, char* dst, int size);
int GLIB_UTF8ToUTF16(const char* src, wchar_t* dst, int size);

// The value with at most decimals digits after the point, trailing zeros removed; returns buf.
char* GLIB_FormatDouble(double value, int decimals, char* buf, uint32_t size);

// Roman numerals for 1 to 4999; returns the position after the last letter.
char* GLIB_ToRomanNumeral(uint32_t n, char* buf, uint32_t size);
// A to Z, then AA to ZZ, AAA...; returns buf.
char* GLIB_ToRepeatedLetter(uint32_t n, char* buf, uint32_t size);
// Bijective base 26 with the digits A to Z; returns the position after the last letter.
char* GLIB_ToLetterNumber(uint32_t n, char* buf, uint32_t size);

bool GLIB_ContainsNonASCII(const GLIB_WString& text);
