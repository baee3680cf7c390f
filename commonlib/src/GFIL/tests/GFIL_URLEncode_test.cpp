/*
 * Checks GFIL_URLEncodeString against Python's urllib.parse.quote over all 256 byte values, then
 * against a fixed table of samples. It also checks that GFIL_DummyEncode hands every sample back
 * unchanged. The first test depends on /usr/bin/python3 being present.
 */
#include "GFIL_Utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Python's percent-encoding of the bytes 0 to 255 with the same safe set; Python keeps "~",
// which this encoding does not.
std::string PythonQuoteOfEveryByte() {
    const char* command =
        "/usr/bin/python3 -c \"import sys, urllib.parse; "
        "safe = ''.join(map(chr, [36, 43, 33, 42, 39, 40, 41, 44, 58])); "
        "sys.stdout.write(urllib.parse.quote(bytes(range(256)), safe=safe).replace('~', "
        "'%7E'))\"";
    // pclose is the deleter, so the pipe is closed on every return path. If popen fails, the
    // pointer is null, the loop never runs and the empty result trips the caller's ASSERT_FALSE.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    std::string output;
    char chunk[1024];
    // fread returns 0 at end of stream or on error, which ends the loop. Each chunk is appended by
    // its real count, not by its buffer size.
    for (size_t count; pipe && (count = fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) {
        output.append(chunk, count);
    }
    return output;
}

TEST(URLEncodeTest, EveryByteIsEncodedAsPythonEncodesItWithTildeEncoded) {
    GLIB_String everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    std::string expected = PythonQuoteOfEveryByte();
    // Stops here when Python gave no output, rather than comparing the encoder with an empty
    // string.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, GFIL_URLEncodeString(everyByte));
}

TEST(URLEncodeTest, SamplesAndTheDummyEncoder) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a b:c", "a%20b:c"}, {"line\nend", "line%0Aend"},
        {"a/b", "a%2Fb"},     {"\xE9", "%E9"},
        {"~", "%7E"},         {"", ""},
    };
    for (const auto& c : cases) {
        // Streaming c.text names the failing sample in the failure message.
        EXPECT_EQ(c.encoded, GFIL_URLEncodeString(c.text)) << c.text;
        EXPECT_EQ(c.text, GFIL_DummyEncode(c.text));
    }
}

} // namespace
