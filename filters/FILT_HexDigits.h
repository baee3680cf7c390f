// Hexadecimal digits in bulk for the ASCIIHex filters: AVX2 or SSSE3 where the processor has
// them (checked at run time), a plain loop elsewhere; the results are the same on every path.
#pragma once

#include <cstddef>

// The two lower-case hexadecimal digits of every byte value, in order.
extern const char gAsciiCode[513];

// Writes the two lower-case digits of each of count bytes: 2 × count characters.
void FILT_EncodeHexDigits(const unsigned char* in, size_t count, unsigned char* out);

// Writes lines lines of count bytes each, every line as the eolLength characters of eol followed
// by the two digits of each byte: lines × (eolLength + 2 × count) characters.
void FILT_EncodeHexLines(const unsigned char* in, size_t lines, size_t count, const char* eol,
                         size_t eolLength, unsigned char* out);

// Decodes pairs of digits (either case) from the start of in, size characters, skipping white
// space (0x08 to 0x0D, the space) between pairs, into at most room bytes: the number of bytes
// written, with the characters read in used. Stops at the end of in, when room is full, and
// before a byte that is neither (or a digit whose partner does not follow it). May write up to
// 16 bytes beyond the bytes it counts, within room.
size_t FILT_DecodeHexPairs(const unsigned char* in, size_t size, unsigned char* out, size_t room,
                           size_t& used);

// The ways the routines above can take, each slower than the next; they take the fastest that the
// processor offers. The ...With forms take the one named (it must be at most the fastest), so that
// tests check every way on one machine. Decoding has no SSSE3 way of its own: it is the plain loop.
enum class FILT_HexPath { Scalar, Ssse3, Avx2 };
FILT_HexPath FILT_FastestHexPath();
void FILT_EncodeHexLinesWith(FILT_HexPath path, const unsigned char* in, size_t lines, size_t count,
                             const char* eol, size_t eolLength, unsigned char* out);
size_t FILT_DecodeHexPairsWith(FILT_HexPath path, const unsigned char* in, size_t size,
                               unsigned char* out, size_t room, size_t& used);
