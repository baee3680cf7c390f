#include "FILT_HexDigits.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every way of the routines that this processor offers, the plain loop first.
std::vector<FILT_HexPath> Paths() {
    std::vector<FILT_HexPath> paths;
    for (FILT_HexPath path : {FILT_HexPath::Scalar, FILT_HexPath::Ssse3, FILT_HexPath::Avx2}) {
        if (path <= FILT_FastestHexPath()) {
            paths.push_back(path);
        }
    }
    return paths;
}

const char* PathName(FILT_HexPath path) {
    return path == FILT_HexPath::Avx2 ? "AVX2" : path == FILT_HexPath::Ssse3 ? "SSSE3" : "plain";
}

std::string TableDigits(const unsigned char* in, size_t count) {
    std::string digits;
    for (size_t i = 0; i < count; ++i) {
        digits.append(gAsciiCode + 2 * in[i], 2);
    }
    return digits;
}

// Every length across the vector steps (and the line tails they leave), at every alignment of
// the input within a word, on every way: the table's digits, nothing written before or after.
TEST(FILT_HexDigits, EncodesEveryLengthAndAlignmentLikeTheTable) {
    const Bytes input = PseudoRandom(300, 11);
    for (FILT_HexPath path : Paths()) {
        for (size_t offset = 0; offset < 4; ++offset) {
            for (size_t count = 0; count <= 200; ++count) {
                Bytes out(8 + 2 * count + 8, '#');
                FILT_EncodeHexLinesWith(path, input.data() + offset, 1, count, "", 0,
                                        out.data() + 8);
                ASSERT_EQ(std::string(out.begin(), out.end()),
                          "########" + TableDigits(input.data() + offset, count) + "########")
                    << PathName(path) << ", offset " << offset << ", count " << count;
            }
        }
    }
}

// Line lengths around every step width (4, 8, 16, 32, 64 and 96 bytes), so that each kind of
// tail step meets the end-of-line text of the next line.
TEST(FILT_HexDigits, EncodesLinesEachAfterItsEndOfLineText) {
    const Bytes input = PseudoRandom(5 * 100, 12);
    for (FILT_HexPath path : Paths()) {
        for (const std::string eol : {"", "\r", "\r\n", "123456789"}) {
            for (size_t count = 1; count <= 100; ++count) {
                const size_t lines = std::min<size_t>(input.size() / count, 5);
                std::string expected = "########";
                for (size_t line = 0; line < lines; ++line) {
                    expected += eol + TableDigits(input.data() + line * count, count);
                }
                expected += "########";
                Bytes out(expected.size(), '#');
                FILT_EncodeHexLinesWith(path, input.data(), lines, count, eol.data(), eol.size(),
                                        out.data() + 8);
                ASSERT_EQ(std::string(out.begin(), out.end()), expected)
                    << PathName(path) << ", count " << count << ", end of line " << eol.size();
            }
        }
    }
}

// The routine without a way named takes the fastest.
TEST(FILT_HexDigits, PublicRoutinesGiveTheSameBytes) {
    const Bytes input = PseudoRandom(1000, 13);
    Bytes ours(2 * input.size() + 3 * 10);
    FILT_EncodeHexLines(input.data(), 10, 100, "\r\n\r", 3, ours.data());
    Bytes plain(ours.size());
    FILT_EncodeHexLinesWith(FILT_HexPath::Scalar, input.data(), 10, 100, "\r\n\r", 3, plain.data());
    EXPECT_EQ(ours, plain);
    Bytes decoded(input.size());
    size_t used = 0;
    const std::string digits = TableDigits(input.data(), input.size());
    EXPECT_EQ(FILT_DecodeHexPairs(reinterpret_cast<const unsigned char*>(digits.data()),
                                  digits.size(), decoded.data(), decoded.size(), used),
              input.size());
    EXPECT_EQ(decoded, input);
}

// Inputs of every length (whole pairs and a lone last digit) across the vector step and its
// tail, with room for all of them, one pair less, or more: the pairs that fit, never beyond room.
TEST(FILT_HexDigits, DecodesEveryLengthWithinRoom) {
    const Bytes plain = PseudoRandom(80, 4);
    const std::string digits = TableDigits(plain.data(), plain.size());
    for (FILT_HexPath path : Paths()) {
        for (size_t size = 0; size <= digits.size(); ++size) {
            const size_t pairs = size / 2;
            for (size_t room : {pairs, pairs == 0 ? size_t(0) : pairs - 1, pairs + 16}) {
                Bytes out(room + 1, 0xEE);
                size_t used = 0;
                const size_t n = FILT_DecodeHexPairsWith(
                    path, reinterpret_cast<const unsigned char*>(digits.data()), size, out.data(),
                    room, used);
                const size_t expected = std::min(pairs, room);
                ASSERT_EQ(n, expected) << PathName(path) << ", size " << size << ", room " << room;
                ASSERT_EQ(used, 2 * n) << PathName(path) << ", size " << size << ", room " << room;
                ASSERT_TRUE(std::equal(out.begin(), out.begin() + long(n), plain.begin()))
                    << PathName(path) << ", size " << size << ", room " << room;
                ASSERT_EQ(out[room], 0xEE) << PathName(path) << ", written beyond room " << room;
            }
        }
    }
}

// Pairs up to the first byte that is no digit (at every place of a long run), within room and
// never beyond it.
TEST(FILT_HexDigits, DecodesPairsUpToTheFirstOtherByteWithinRoom) {
    const Bytes plain = PseudoRandom(64, 5);
    std::string digits = TableDigits(plain.data(), plain.size());
    for (size_t i = 0; i < plain.size(); i += 3) {
        digits[2 * i] = static_cast<char>(std::toupper(digits[2 * i]));
    }
    for (FILT_HexPath path : Paths()) {
        for (size_t stop = 0; stop <= digits.size(); ++stop) {
            for (const char other : {'g', '>', '\0', '\xB0', '\x07'}) {
                std::string text = digits;
                if (stop < text.size()) {
                    text[stop] = other;
                }
                for (size_t room : {size_t(0), size_t(7), size_t(16), size_t(17), size_t(64)}) {
                    Bytes out(room + 1, 0xEE);
                    size_t used = 0;
                    const size_t n = FILT_DecodeHexPairsWith(
                        path, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                        out.data(), room, used);
                    const size_t expected = std::min(stop / 2, room);
                    ASSERT_EQ(n, expected)
                        << PathName(path) << ", stop " << stop << ", room " << room;
                    ASSERT_EQ(used, 2 * n)
                        << PathName(path) << ", stop " << stop << ", room " << room;
                    ASSERT_TRUE(std::equal(out.begin(), out.begin() + long(n), plain.begin()))
                        << PathName(path) << ", stop " << stop << ", room " << room;
                    ASSERT_EQ(out[room], 0xEE) << "written beyond room " << room;
                }
            }
        }
    }
}

// White space between pairs is read over, at every place and of every kind; inside a pair it
// stops the bulk decoding before the pair.
TEST(FILT_HexDigits, SkipsWhiteSpaceBetweenPairsOnly) {
    const Bytes plain = PseudoRandom(40, 6);
    const std::string digits = TableDigits(plain.data(), plain.size());
    for (FILT_HexPath path : Paths()) {
        for (size_t at = 0; at <= digits.size(); at += 1) {
            for (const char* space : {" ", "\b", "\t", "\r\n", "\f  \x0B"}) {
                std::string text = digits;
                text.insert(at, space);
                Bytes out(plain.size());
                size_t used = 0;
                const size_t n = FILT_DecodeHexPairsWith(
                    path, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                    out.data(), out.size(), used);
                if (at % 2 == 0) {
                    ASSERT_EQ(n, plain.size()) << PathName(path) << ", at " << at;
                    ASSERT_EQ(used, text.size()) << PathName(path) << ", at " << at;
                    ASSERT_EQ(out, plain) << PathName(path) << ", at " << at;
                } else {
                    ASSERT_EQ(n, at / 2) << PathName(path) << ", at " << at;
                    ASSERT_EQ(used, at - 1) << PathName(path) << ", at " << at;
                }
            }
        }
    }
}

} // namespace
