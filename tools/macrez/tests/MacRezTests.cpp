/*
 * Unit tests for the source reader and the fork builder. Statement cases compare whole byte
 * vectors, and refusal cases only check that a SourceError is thrown. The fork test walks the
 * built fork through its own offsets, from the header to the map, type list, reference lists, data
 * and names. The picture test writes a small art file into a fresh temporary folder so that image
 * statements have something to read.
 */
#include "MacRezFork.h"
#include "MacRezSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Wraps a statement body in a single 'TEST' resource with id 1. An empty vector comes back when no
// resource was parsed, so a failed count does not also index past the end.
Bytes DataOf(const std::string& body) {
    std::vector<macrez::Resource> resources =
        macrez::ParseSource("resource 'TEST' (1) {" + body + "}", ".");
    EXPECT_EQ(resources.size(), 1u);
    return resources.empty() ? Bytes() : resources[0].data;
}

// Reads width bytes big-endian starting at at; vector::at throws on a short fork, so a bad offset
// fails the test instead of reading stray memory.
uint32_t At(const Bytes& b, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | b.at(at + i);
    return value;
}

struct StatementCase {
    const char* body;
    Bytes expected;
};

TEST(MacRezSource, StatementsBecomeBigEndianBytes) {
    const StatementCase cases[] = {
        {"int8 1, 255, -1;", {0x01, 0xFF, 0xFF}},
        {"int16 -3, 0x1234;", {0xFF, 0xFD, 0x12, 0x34}},
        {"int32 'ICN#';", {'I', 'C', 'N', '#'}},
        {"int32 -2;", {0xFF, 0xFF, 0xFF, 0xFE}},
        {"pstring \"Apply\";", {5, 'A', 'p', 'p', 'l', 'y'}},
        {"pstring \"\";", {0}},
        {"string \"ab\";", {'a', 'b'}},
        {"pstring \"a\\nb\\r\\x8A\\\"\";", {6, 'a', '\n', 'b', '\r', 0x8A, '"'}},
        {"int8 1; align 2; int8 2; align 4;", {1, 0, 2, 0}},
        {"int8 1, 2; align 2;", {1, 2}},
        {"// a comment\n int8 7; // another\n", {7}},
    };
    for (const StatementCase& c : cases)
        EXPECT_EQ(DataOf(c.body), c.expected) << c.body;
}

TEST(MacRezSource, HeaderGivesTypeIdNameAndAttributes) {
    std::vector<macrez::Resource> resources = macrez::ParseSource(
        "resource 'DLOG' (-4, \"Page Geometry\", 32) {}\nresource 'STR ' (20027) {}", ".");
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(macrez::TypeToString(resources[0].type), "DLOG");
    EXPECT_EQ(resources[0].id, -4);
    EXPECT_TRUE(resources[0].hasName);
    EXPECT_EQ(resources[0].name, "Page Geometry");
    EXPECT_EQ(resources[0].attributes, 32);
    EXPECT_EQ(macrez::TypeToString(resources[1].type), "STR ");
    EXPECT_EQ(resources[1].id, 20027);
    EXPECT_FALSE(resources[1].hasName);
}

// Each source breaks one rule: a seven-character type, an id above 32767, values outside the int8
// and int16 ranges, an open quote, a raw UTF-8 byte, an unknown escape, an unknown statement, a
// missing ';', a missing '}', a picture file that does not exist, and a leading word other than
// resource.
TEST(MacRezSource, RefusesMalformedSourcesNamingTheLine) {
    const char* const bad[] = {
        "resource 'TOOLONG' (1) {}",
        "resource 'STR ' (40000) {}",
        "resource 'STR ' (1) { int8 256; }",
        "resource 'STR ' (1) { int16 -32769; }",
        "resource 'STR ' (1) { pstring \"unterminated; }",
        "resource 'STR ' (1) { pstring \"caf\xC3\xA9\"; }",
        "resource 'STR ' (1) { pstring \"\\q\"; }",
        "resource 'STR ' (1) { frobnicate 1; }",
        "resource 'STR ' (1) { int8 1 }",
        "resource 'STR ' (1) { int8 1;",
        "resource 'STR ' (1) { image \"missing.txt\" name bits; }",
        "thing 'STR ' (1) {}",
    };
    for (const char* source : bad)
        EXPECT_THROW(macrez::ParseSource(source, "."), macrez::SourceError) << source;
    try {
        macrez::ParseSource("resource 'STR ' (1) {\n\n int8 300; }", ".");
        FAIL();
    } catch (const macrez::SourceError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(
        macrez::ParseSource("resource 'S' (1) { pstring \"" + std::string(256, 'x') + "\"; }", "."),
        macrez::SourceError);
}

TEST(MacRezSource, ImagesArePackedFromThePictureFile) {
    char folder[] = "/tmp/macrez_testXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // A 3-by-2 picture: row 0 has '#' at x 1 and 'o' at x 2, and row 1 is transparent.
    std::ofstream(std::string(folder) + "/art.txt") << "image dot 3 2\n.#o\n...\nend\n";
    std::vector<macrez::Resource> resources = macrez::ParseSource(
        "resource 'ICON' (1) { image \"art.txt\" dot bits; image \"art.txt\" dot mask; "
        "image \"art.txt\" dot bits scale 2; }",
        folder);
    // Cleans up before the assertions so that a failing check cannot leave the folder behind.
    std::remove((std::string(folder) + "/art.txt").c_str());
    std::remove(folder);
    ASSERT_EQ(resources.size(), 1u);
    // Rows of 2 bytes: bits (only '#'), mask ('#' and 'o'), then the doubled picture (4 rows).
    const Bytes expected = {0x40, 0, 0, 0, 0x60, 0, 0, 0, 0x30, 0, 0x30, 0, 0, 0, 0, 0};
    // Rows are (3 + 15) / 16 * 2 = 2 bytes. '#' at x 1 gives 0x80 >> 1 = 0x40, and the mask adds
    // 'o' at x 2 for 0x40 | 0x20 = 0x60. Scaled by 2, the row "..##oo" darkens x 2 and 3, giving
    // 0x30 twice, then two empty rows.
    EXPECT_EQ(resources[0].data, expected);
}

// The three resources hold 2, 10 and 1 data bytes, and each data entry is a 4-byte length followed
// by those bytes.
TEST(MacRezFork, LaysOutHeaderDataAndMap) {
    std::vector<macrez::Resource> resources =
        macrez::ParseSource("resource 'STR ' (128, \"hi\") { pstring \"A\"; }\n"
                            "resource 'PDCL' (1001) { int16 1, 0, 255, 0, 0; }\n"
                            "resource 'STR ' (-5) { int8 9; }\n",
                            ".");
    const Bytes fork = macrez::BuildFork(resources);

    const uint32_t dataStart = At(fork, 0, 4), mapStart = At(fork, 4, 4);
    const uint32_t dataLength = At(fork, 8, 4), mapLength = At(fork, 12, 4);
    EXPECT_EQ(dataStart, 256u);
    EXPECT_EQ(dataLength, (4 + 2) + (4 + 10) + (4 + 1));
    EXPECT_EQ(mapStart, dataStart + dataLength);
    EXPECT_EQ(fork.size(), mapStart + mapLength);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fork[mapStart + i], fork[i]) << "map's copy of the header, byte " << i;

    // The offsets at mapStart + 24 and + 26 point, relative to the map, to the type list and the
    // name list; 28 puts the type list directly after those two 2-byte fields.
    const uint32_t typeList = mapStart + At(fork, mapStart + 24, 2);
    const uint32_t nameList = mapStart + At(fork, mapStart + 26, 2);
    EXPECT_EQ(At(fork, mapStart + 24, 2), 28u);
    EXPECT_EQ(At(fork, typeList, 2), 1u) << "two types, stored minus one";
    // Each type entry is 8 bytes: the type, its count minus one, and a 2-byte offset of its
    // reference list from typeList. The second entry therefore begins at typeList + 10.
    EXPECT_EQ(At(fork, typeList + 2, 4), 0x53545220u) << "'STR ' first, as in the source";
    EXPECT_EQ(At(fork, typeList + 6, 2), 1u) << "two 'STR ', minus one";
    EXPECT_EQ(At(fork, typeList + 10, 4), 0x5044434Cu);
    EXPECT_EQ(At(fork, typeList + 14, 2), 0u);

    // Reference entries are 12 bytes: the id, a name offset at +2 and a 3-byte data offset at +5
    // counted from dataStart. The second 'STR ', id -5, reads back as 0xFFFB.
    const uint32_t strRefs = typeList + At(fork, typeList + 8, 2);
    EXPECT_EQ(At(fork, strRefs, 2), 128u);
    EXPECT_EQ(At(fork, strRefs + 2, 2), 0u) << "name at the start of the name list";
    EXPECT_EQ(At(fork, strRefs + 5, 3), 0u);
    EXPECT_EQ(At(fork, strRefs + 12, 2), 0xFFFBu);
    EXPECT_EQ(At(fork, strRefs + 14, 2), 0xFFFFu) << "no name";
    const uint32_t second = At(fork, strRefs + 12 + 5, 3);
    EXPECT_EQ(At(fork, dataStart + second, 4), 1u);
    EXPECT_EQ(fork[dataStart + second + 4], 9);

    // PDCL's data offset points at its 4-byte length of 10, and the int16 values follow, so colour
    // + 8 is the third value, 255.
    const uint32_t colourRef = typeList + At(fork, typeList + 16, 2);
    const uint32_t colour = dataStart + At(fork, colourRef + 5, 3);
    EXPECT_EQ(At(fork, colour, 4), 10u);
    EXPECT_EQ(At(fork, colour + 4 + 4, 2), 255u);

    // Names are stored length-prefixed, here 2 then "hi", and the first 'STR ' points at offset 0
    // of this list.
    EXPECT_EQ(fork[nameList], 2);
    EXPECT_EQ(std::string(fork.begin() + nameList + 1, fork.begin() + nameList + 3), "hi");
}

// Duplicates pass the parser; only BuildFork rejects the repeated type and id.
TEST(MacRezFork, RefusesAResourceGivenTwice) {
    std::vector<macrez::Resource> resources =
        macrez::ParseSource("resource 'STR ' (1) {} resource 'STR ' (1) {}", ".");
    EXPECT_THROW(macrez::BuildFork(resources), macrez::SourceError);
}

// With no resources the data area is empty, and the count at the start of the type list reads
// 0xFFFF, which is zero minus one in 16 bits.
TEST(MacRezFork, AnEmptySourceGivesAnEmptyMap) {
    const Bytes fork = macrez::BuildFork({});
    const uint32_t mapStart = At(fork, 4, 4);
    EXPECT_EQ(At(fork, 8, 4), 0u);
    EXPECT_EQ(At(fork, mapStart + 28, 2), 0xFFFFu) << "no types: count minus one";
}

} // namespace
