#include "FILT_HexDigits.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every length across the vector widths, at every alignment of the input within a word.
TEST(FILT_HexDigits, EncodesEveryLengthAndAlignmentLikeTheTable) {
    const Bytes input = PseudoRandom(300, 11);
    for (size_t offset = 0; offset < 4; ++offset) {
        for (size_t count = 0; count <= 200; ++count) {
            std::string expected;
            for (size_t i = 0; i < count; ++i) {
                expected.append(gAsciiCode + 2 * input[offset + i], 2);
            }
            Bytes out(2 * count + 8, '#');
            FILT_EncodeHexDigits(input.data() + offset, count, out.data());
            ASSERT_EQ(std::string(out.begin(), out.begin() + long(2 * count)), expected)
                << "offset " << offset << ", count " << count;
            ASSERT_EQ(std::string(out.begin() + long(2 * count), out.end()), "########")
                << "nothing written after the digits";
        }
    }
}

TEST(FILT_HexDigits, EncodesLinesEachAfterItsEndOfLineText) {
    const Bytes input = PseudoRandom(5 * 70, 12);
    for (const std::string eol : {"", "\r", "\r\n", "123456789"}) {
        for (size_t count = 1; count <= 70; ++count) {
            const size_t lines = input.size() / count < 5 ? input.size() / count : 5;
            std::string expected;
            for (size_t line = 0; line < lines; ++line) {
                expected += eol;
                for (size_t i = 0; i < count; ++i) {
                    expected.append(gAsciiCode + 2 * input[line * count + i], 2);
                }
            }
            Bytes out(expected.size() + 8, '#');
            FILT_EncodeHexLines(input.data(), lines, count, eol.data(), eol.size(), out.data());
            ASSERT_EQ(std::string(out.begin(), out.end()), expected + "########")
                << "count " << count << ", end of line " << eol.size();
        }
    }
}

// Pairs up to the first byte that is no digit (at every place of a long run), within room and
// never beyond it.
TEST(FILT_HexDigits, DecodesPairsUpToTheFirstOtherByteWithinRoom) {
    const Bytes plain = PseudoRandom(64, 5);
    std::string digits;
    for (size_t i = 0; i < plain.size(); ++i) {
        digits.append(gAsciiCode + 2 * plain[i], 2);
        if (i % 3 == 0) {
            digits[2 * i] = static_cast<char>(std::toupper(digits[2 * i]));
        }
    }
    for (size_t stop = 0; stop <= digits.size(); ++stop) {
        for (const char other : {'g', '>', '\0', '\xB0', '\x07'}) {
            std::string text = digits;
            if (stop < text.size()) {
                text[stop] = other;
            }
            for (size_t room : {size_t(0), size_t(7), size_t(16), size_t(17), size_t(64)}) {
                Bytes out(room + 1, 0xEE);
                size_t used = 0;
                const size_t n =
                    FILT_DecodeHexPairs(reinterpret_cast<const unsigned char*>(text.data()),
                                        text.size(), out.data(), room, used);
                const size_t expected = std::min(stop / 2, room);
                ASSERT_EQ(n, expected) << "stop " << stop << ", room " << room;
                ASSERT_EQ(used, 2 * n) << "stop " << stop << ", room " << room;
                ASSERT_TRUE(std::equal(out.begin(), out.begin() + long(n), plain.begin()))
                    << "stop " << stop << ", room " << room;
                ASSERT_EQ(out[room], 0xEE) << "written beyond room " << room;
            }
        }
    }
}

// White space between pairs is read over, at every place and of every kind; inside a pair it
// stops the bulk decoding before the pair.
TEST(FILT_HexDigits, SkipsWhiteSpaceBetweenPairsOnly) {
    const Bytes plain = PseudoRandom(40, 6);
    std::string digits;
    for (unsigned char b : plain) {
        digits.append(gAsciiCode + 2 * b, 2);
    }
    for (size_t at = 0; at <= digits.size(); at += 1) {
        for (const char* space : {" ", "\b", "\t", "\r\n", "\f  \x0B"}) {
            std::string text = digits;
            text.insert(at, space);
            Bytes out(plain.size());
            size_t used = 0;
            const size_t n =
                FILT_DecodeHexPairs(reinterpret_cast<const unsigned char*>(text.data()),
                                    text.size(), out.data(), out.size(), used);
            if (at % 2 == 0) {
                ASSERT_EQ(n, plain.size()) << "at " << at;
                ASSERT_EQ(used, text.size()) << "at " << at;
                ASSERT_EQ(out, plain) << "at " << at;
            } else {
                ASSERT_EQ(n, at / 2) << "at " << at;
                ASSERT_EQ(used, at - 1) << "at " << at;
            }
        }
    }
}

} // namespace
