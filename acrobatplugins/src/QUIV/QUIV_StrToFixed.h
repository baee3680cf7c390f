// Reads a typed number: optional white space, an optional minus, digits with an optional
// decimal point, optional white space, and nothing else.
#pragma once

#include <cstdint>

enum QUIV_NumberReading { QUIV_NotANumber, QUIV_NumberOutOfRange, QUIV_NumberRead };

// Reads text as exactly one number: QUIV_NumberRead with its value in out when it lies within
// -32768 to 32768, QUIV_NumberOutOfRange for one beyond, QUIV_NotANumber for anything else; out is
// written only when the number is read.
QUIV_NumberReading QUIV_ReadNumber(const char* text, int32_t* out);

// True when text is exactly one number from -32768 to 32768 (which saturates to the largest
// 16.16 value), with its value in out; out is written only on success.
bool QUIV_StrToFixed(const char* text, int32_t* out);
