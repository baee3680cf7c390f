#include "Carbon.h"
#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Unicode of the bytes 0x80 to 0xFF in Python's Mac Roman codec.
std::vector<UniChar> PythonMacRomanHighHalf() {
    // Prints the 128 code points as space-separated hex words, e.g. "C4 C5 ...".
    const char* command = "/usr/bin/python3 -c \"print(' '.join('%X' % ord(c) for c in "
                          "bytes(range(128, 256)).decode('mac_roman')))\"";
    // If popen fails the read loop is skipped and the empty result fails the size assertion in the
    // caller, so the test does not pass with nothing checked.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    std::string output;
    char chunk[1024];
    for (size_t count; pipe && (count = fread(chunk, 1, sizeof(chunk), pipe.get())) > 0;) {
        output.append(chunk, count);
    }
    std::vector<UniChar> units;
    std::istringstream words(output);
    for (std::string word; words >> word;) {
        // Base 16: "C4" becomes 0xC4.
        units.push_back(static_cast<UniChar>(std::stoul(word, nullptr, 16)));
    }
    return units;
}

std::vector<UniChar> Characters(CFStringRef string) {
    // The length counts UTF-16 units, so a surrogate pair needs two slots.
    std::vector<UniChar> units(static_cast<size_t>(CFStringGetLength(string)));
    CFStringGetCharacters(string, CFRangeMake(0, CFStringGetLength(string)), units.data());
    return units;
}

CFStringRef MakeString(const std::vector<UniChar>& units) {
    return CFStringCreateWithCharacters(kCFAllocatorDefault, units.data(),
                                        static_cast<CFIndex>(units.size()));
}

class CFStringTest : public ::testing::Test {
protected:
    void TearDown() override { standin::ClearFaults(); }
};

} // namespace

TEST_F(CFStringTest, MacRomanAgreesWithPythonBothWays) {
    const std::vector<UniChar> expected = PythonMacRomanHighHalf();
    ASSERT_EQ(128u, expected.size());
    // Starts at 1 because byte 0 would end the C string and leave it empty.
    for (int byte = 1; byte < 256; ++byte) {
        const char text[] = {static_cast<char>(byte), 0};
        CFStringRef string =
            CFStringCreateWithCString(kCFAllocatorDefault, text, GetApplicationTextEncoding());
        ASSERT_NE(nullptr, string);
        // Below 0x80 Mac Roman matches ASCII, so each byte maps to itself.
        const UniChar unit = byte < 0x80 ? static_cast<UniChar>(byte) : expected[byte - 0x80];
        EXPECT_EQ(std::vector<UniChar>{unit}, Characters(string)) << byte;
        CFRelease(string);

        CFStringRef back = MakeString({unit});
        UInt8 converted = 0;
        CFIndex used = 0;
        // Converting the character back with no loss byte must succeed and give back the original
        // byte.
        EXPECT_EQ(1, CFStringGetBytes(back, CFRangeMake(0, 1), kCFStringEncodingMacRoman, 0, false,
                                      &converted, 1, &used));
        EXPECT_EQ(1, used);
        EXPECT_EQ(byte, converted);
        CFRelease(back);
    }
}

TEST_F(CFStringTest, GetBytesReplacesMissingCharactersAndKeepsWithinTheBuffer) {
    // "a", a CJK character, a surrogate pair (one character), "b".
    CFStringRef string = MakeString({0x61, 0x4E2D, 0xD83D, 0xDE00, 0x62});
    UInt8 bytes[8] = {};
    CFIndex used = 0;
    // Five units are consumed but four bytes are written, since the surrogate pair yields a single
    // '?'.
    EXPECT_EQ(5, CFStringGetBytes(string, CFRangeMake(0, 5), kCFStringEncodingMacRoman, '?', false,
                                  bytes, 8, &used));
    EXPECT_EQ(4, used);
    EXPECT_EQ("a??b", std::string(reinterpret_cast<char*>(bytes), 4));

    // A two-byte buffer stops the conversion after "a?", consuming two units.
    EXPECT_EQ(2, CFStringGetBytes(string, CFRangeMake(0, 5), kCFStringEncodingMacRoman, '?', false,
                                  bytes, 2, &used));
    EXPECT_EQ(2, used);

    EXPECT_EQ(1, CFStringGetBytes(string, CFRangeMake(0, 5), kCFStringEncodingMacRoman, 0, false,
                                  bytes, 8, &used))
        << "without a loss byte the conversion stops at the first missing character";
    EXPECT_EQ(1, used);

    // A null buffer makes the call count the bytes instead of writing them, and the count matches
    // the full-buffer case above.
    EXPECT_EQ(5, CFStringGetBytes(string, CFRangeMake(0, 5), kCFStringEncodingMacRoman, '?', false,
                                  nullptr, 0, &used));
    EXPECT_EQ(4, used) << "a null buffer only counts";
    CFRelease(string);
}

TEST_F(CFStringTest, UnknownEncodingsAndArmedFaults) {
    EXPECT_EQ(nullptr, CFStringCreateWithCString(kCFAllocatorDefault, "a", 0x08000100));
    EXPECT_EQ(kCFNotFound, CFStringGetMaximumSizeForEncoding(4, 0x08000100));
    // Mac Roman is one byte per character, so 4 characters need at most 4 bytes.
    EXPECT_EQ(4, CFStringGetMaximumSizeForEncoding(4, kCFStringEncodingMacRoman));

    // The fault is armed for a single call; the MakeString on the next lines then succeeds again.
    standin::FailNextCall("CFStringCreateWithCString", 0);
    EXPECT_EQ(nullptr, CFStringCreateWithCString(kCFAllocatorDefault, "a", 0));
    standin::FailNextCall("CFStringCreateWithCharacters", 0);
    EXPECT_EQ(nullptr, MakeString({0x61}));
    CFStringRef string = MakeString({0x61});
    ASSERT_NE(nullptr, string);
    EXPECT_EQ(1, CFStringGetLength(string));
    CFRelease(string);
}
