// Every encoder behind a stream, at the sizes where the end of writing goes wrong: nothing, one
// byte, exactly one row, many rows. Each ends: with a stream that decodes to the input, or with a
// coded refusal.
#include "FILT_Filter.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLOB_StreamTestSupport.h"
#include "iGLOB_StreamLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const unsigned long kJpegEncoderError = 1130010;
const int kColumns = 8; // one row: 8 bytes of gray, or 8 pixels of fax (1 byte)

struct EncoderCase {
    const char* name;
    GLOB_Object (*filter)();
    // The parameters for an input of the given size.
    GLOB_Object (*parms)(size_t size);
    // An image encoder needs whole rows, at least one, and refuses less with this code; 0 for
    // the encoders of any bytes.
    unsigned long imageRefusal;
    bool lossy;
};

GLOB_Object NoParms(size_t) {
    return GLOB_Object();
}

GLOB_Object PredictorParms(size_t) {
    return DictObject({{"Predictor", IntObject(12)}, {"Columns", IntObject(kColumns)}});
}

// The image has as many rows as the input has whole rows, at least one.
GLOB_Object FaxParms(size_t size) {
    return DictObject({{"K", IntObject(-1)},
                       {"Columns", IntObject(kColumns * 8)},
                       {"Rows", IntObject(std::max(1, static_cast<int>(size / kColumns)))}});
}

GLOB_Object JpegParms(size_t size) {
    const int rows = static_cast<int>(size / kColumns);
    return DictObject({{"Colors", IntObject(1)},
                       {"Columns", IntObject(kColumns)},
                       {"Rows", IntObject(rows > 0 ? rows : 1)}});
}

GLOB_Object JpegInHexParms(size_t size) {
    return ArrayObject({DictObject({}), JpegParms(size)});
}

GLOB_Object ASCII85() {
    return NameObject("ASCII85Decode");
}
GLOB_Object ASCIIHex() {
    return NameObject("ASCIIHexDecode");
}
GLOB_Object RunLength() {
    return NameObject("RunLengthDecode");
}
GLOB_Object Flate() {
    return NameObject("FlateDecode");
}
GLOB_Object Fax() {
    return NameObject("CCITTFaxDecode");
}
GLOB_Object Jpeg() {
    return NameObject("DCTDecode");
}
GLOB_Object JpegInHex() {
    return ArrayObject({NameObject("ASCIIHexDecode"), NameObject("DCTDecode")});
}

const unsigned long kFaxParameterError = 1130007;

const EncoderCase kEncoders[] = {
    {"ASCII85", ASCII85, NoParms, 0, false},
    {"ASCIIHex", ASCIIHex, NoParms, 0, false},
    {"RunLength", RunLength, NoParms, 0, false},
    {"Flate", Flate, NoParms, 0, false},
    {"Flate with PNG predictor", Flate, PredictorParms, 0, false},
    {"CCITT fax", Fax, FaxParms, kFaxParameterError, false},
    {"DCT", Jpeg, JpegParms, kJpegEncoderError, true},
    {"DCT inside ASCIIHex", JpegInHex, JpegInHexParms, kJpegEncoderError, true},
};

struct SizeCase {
    const char* name;
    size_t size;
};

// A ramp along each row, which JPEG keeps nearly exactly.
Bytes Input(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(64 + (i % kColumns) * 16);
    }
    return bytes;
}

bool CloseEnough(const Bytes& decoded, const Bytes& input) {
    if (decoded.size() != input.size()) {
        return false;
    }
    for (size_t i = 0; i < input.size(); ++i) {
        if (std::abs(int(decoded[i]) - int(input[i])) > 24) {
            return false;
        }
    }
    return true;
}

TEST(GLOB_StreamEncoders, EveryEncoderFinishesOrRefusesAtEverySize) {
    for (const EncoderCase& encoder : kEncoders) {
        const SizeCase sizes[] = {{"empty", 0},
                                  {"one byte", 1},
                                  {"exactly one row", kColumns},
                                  {"many rows", size_t(kColumns) * 700}};
        for (const SizeCase& size : sizes) {
            SCOPED_TRACE(std::string(encoder.name) + ", " + size.name);
            const Bytes input = Input(size.size);
            const bool refused =
                encoder.imageRefusal != 0 && (size.size < kColumns || size.size % kColumns != 0);
            GLOB_StreamData stream(encoder.filter(), encoder.parms(size.size),
                                   GLOB_StreamWriteEncoded);
            const CaughtError error = CatchError([&] {
                if (!input.empty()) { // the empty stream is never written to
                    FILT_FilterBuffer buffer(static_cast<unsigned int>(input.size()));
                    Put(buffer, input);
                    stream.Write(buffer);
                }
                stream.FinishWriting();
            });
            if (refused) {
                EXPECT_EQ(error.code, encoder.imageRefusal) << error.message;
                continue;
            }
            ASSERT_EQ(error.code, 0u) << error.message;
            EXPECT_EQ(stream.DecodedLength(), size.size);
            const Bytes decoded = ReadStream(stream, GLOB_StreamReadDecoded);
            if (encoder.lossy) {
                EXPECT_TRUE(CloseEnough(decoded, input));
            } else {
                EXPECT_EQ(decoded, input);
            }
        }
    }
}

} // namespace
