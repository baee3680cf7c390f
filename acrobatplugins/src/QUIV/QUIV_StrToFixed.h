// Reads a typed number: optional white space, an optional minus, digits with an optional
// decimal point, optional white space, and nothing else.
#pragma once

#include <cstdint>

// True when text is exactly one number from -32768 to 32768 (which saturates to the largest
// 16.16 value), with its value in out; out is written only on success.
bool QUIV_StrToFixed(const char* text, int32_t* out);
