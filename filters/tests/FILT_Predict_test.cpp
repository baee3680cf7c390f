/*
 * Tests the predictor filters. They run a table of hand-worked PNG and TIFF rows, check the error
 * code and message for bad row tags and parameters, and check which tag the encoder picks for each
 * row. They then round-trip many layouts at several buffer sizes and check agreement with qpdf in
 * both directions. Decode and Encode build a fresh filter per call, set the four parameters
 * through Configure, and pass the same size for input and output buffers to RunFilter.
 */
#include "FILT_FilterBuffer.h"
#include "FILT_FilterPipe.h"
#include "FILT_FlateDecode.h"
#include "FILT_FlateEncode.h"
#include "FILT_PredictDecode.h"
#include "FILT_PredictEncode.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

#include <regex>

namespace predict_tests {

// The fields are the Predictor, Columns, Colors and BitsPerComponent entries that the qpdf test
// writes into DecodeParms.
struct Parameters {
    int predictor;
    int columns;
    int colors;
    int bits;
};

template <class Filter>
void Configure(Filter& filter, const Parameters& p) {
    filter.SetPredictor(p.predictor);
    filter.SetColumns(p.columns);
    filter.SetColors(p.colors);
    filter.SetBitsPerComponent(p.bits);
}

Bytes Decode(const Parameters& p, const Bytes& input, size_t bufferSize = 16384) {
    FILT_PredictDecode decoder;
    Configure(decoder, p);
    return RunFilter(decoder, input, bufferSize, bufferSize);
}

Bytes Encode(const Parameters& p, const Bytes& input, size_t bufferSize = 16384) {
    FILT_PredictEncode encoder;
    Configure(encoder, p);
    return RunFilter(encoder, input, bufferSize, bufferSize);
}

// Used as the failure text so that a failing layout can be identified.
std::string Describe(const Parameters& p) {
    return "Predictor " + std::to_string(p.predictor) + " Columns " + std::to_string(p.columns) +
           " Colors " + std::to_string(p.colors) + " BitsPerComponent " + std::to_string(p.bits);
}

// Every predictor over a spread of layouts, short rows and sub-byte components included.
std::vector<Parameters> Layouts() {
    std::vector<Parameters> layouts;
    for (int predictor : {1, 2, 10, 11, 12, 13, 14, 15}) {
        for (Parameters p : {Parameters{0, 1, 1, 8}, Parameters{0, 7, 3, 8}, Parameters{0, 5, 1, 1},
                             Parameters{0, 9, 2, 2}, Parameters{0, 3, 4, 4},
                             Parameters{0, 6, 3, 16}, Parameters{0, 300, 4, 8}}) {
            // p is a copy, so setting the predictor changes only the entry that is pushed.
            p.predictor = predictor;
            layouts.push_back(p);
        }
    }
    return layouts;
}

// Zeroes the bits after the last component of every whole row, which the TIFF predictor does
// not carry.
Bytes ClearPadding(const Parameters& p, Bytes data) {
    // For example, {2, 5, 1, 1} gives rowBits 5 and a 1-byte row, padding 3, and mask 0xF8. Only
    // whole rows are touched (end <= size), and only predictor 2 is handled, because the TIFF
    // decoder writes 0 into those bits and the round trip would otherwise differ.
    const size_t rowBits = size_t(p.columns) * p.colors * p.bits;
    const size_t row = (rowBits + 7) / 8;
    const unsigned int padding = static_cast<unsigned int>(row * 8 - rowBits);
    if (p.predictor == 2 && padding > 0) {
        for (size_t end = row; end <= data.size(); end += row) {
            data[end - 1] &= static_cast<unsigned char>(0xFF << padding);
        }
    }
    return data;
}

// Worked cases: PNG Average row 3,1,1 under 10,20 gives 1 + 5 = 6, then 1 + (6 + 20) / 2 = 14. PNG
// Paeth gives 11, then 21, taking the byte above both times. TIFF 4 bits turns nibbles 1,2,3,4
// into running sums 1,3,6,10, giving 0x13 and 0x6A. TIFF 1 bit XORs bits through the row, so 0xFF
// becomes 0xAA. The padding case holds components 1,1,3, whose running sums mod 4 are 1,2,1,
// giving 0x64 with the padding cleared.
TEST(FILT_PredictDecode, DecodesTheTable) {
    const struct {
        const char* name;
        Parameters parameters;
        Bytes input;
        Bytes expected;
    } cases[] = {
        {"PNG Up", {12, 3, 1, 8}, Bytes{2, 1, 1, 1, 2, 1, 1, 1}, Bytes{1, 1, 1, 2, 2, 2}},
        {"PNG Sub", {10, 3, 1, 8}, Bytes{1, 1, 1, 1}, Bytes{1, 2, 3}},
        {"PNG Average", {10, 2, 1, 8}, Bytes{0, 10, 20, 3, 1, 1}, Bytes{10, 20, 6, 14}},
        {"PNG Paeth", {10, 2, 1, 8}, Bytes{0, 10, 20, 4, 1, 1}, Bytes{10, 20, 11, 21}},
        {"short last row", {12, 3, 1, 8}, Bytes{2, 1, 1, 1, 2, 5}, Bytes{1, 1, 1, 6}},
        {"TIFF 4 bits", {2, 4, 1, 4}, Bytes{0x12, 0x34}, Bytes{0x13, 0x6A}},
        {"TIFF 8 bits, 2 colours", {2, 2, 2, 8}, Bytes{10, 20, 1, 2}, Bytes{10, 20, 11, 22}},
        {"TIFF 16 bits", {2, 2, 1, 16}, Bytes{0x01, 0xFF, 0x00, 0x02}, Bytes{1, 0xFF, 2, 1}},
        {"TIFF 1 bit", {2, 8, 1, 1}, Bytes{0xFF}, Bytes{0xAA}},
        {"TIFF padding bits stay 0", {2, 3, 1, 2}, Bytes{0x5F, 0x5F}, Bytes{0x64, 0x64}},
        {"no prediction", {1, 2, 1, 8}, Bytes{7, 8, 9}, Bytes{7, 8, 9}},
        {"empty", {12, 3, 1, 8}, Bytes{}, Bytes{}},
    };
    for (const auto& c : cases) {
        // Size 1 forces a call per byte, so row state must survive between calls.
        for (size_t size : {size_t(1), size_t(16384)}) {
            EXPECT_EQ(Decode(c.parameters, c.input, size), c.expected)
                << c.name << ", buffer size " << size;
        }
    }
}

TEST(FILT_PredictDecode, RejectsBadTagsAndParameters) {
    FILT_PredictDecode decoder;
    Configure(decoder, {10, 2, 1, 8});
    FilterError error = RunFilterExpectingError(decoder, Bytes{0, 1, 2, 5, 1, 1});
    // The decoder reports 1130016 and the encoder 1130017; both must carry the same message text.
    EXPECT_EQ(error.code, 1130016u);
    EXPECT_NE(error.message.find("Unrecognized PNG Prediction Code detected: 5 Offset: 4"),
              std::string::npos)
        << error.message;

    const struct {
        Parameters parameters;
        const char* message;
    } cases[] = {
        {{3, 1, 1, 8}, "Unrecognized Prediction: 3"},
        {{16, 1, 1, 8}, "Unrecognized Prediction: 16"},
        {{12, 0, 1, 8}, "Unsupported prediction parameters"},
        {{12, 1, -1, 8}, "Unsupported prediction parameters"},
        {{12, 1, 1, 0}, "Unsupported prediction parameters"},
        {{2, 4, 1, 3}, "Unsupported prediction parameters"},
        {{12, 0x7FFFFFFF, 0x7FFFFFFF, 16}, "Unsupported prediction parameters"},
    };
    for (const auto& c : cases) {
        FILT_PredictDecode bad;
        Configure(bad, c.parameters);
        error = RunFilterExpectingError(bad, Bytes{1, 2, 3});
        EXPECT_EQ(error.code, 1130016u) << Describe(c.parameters);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;

        FILT_PredictEncode badEncoder;
        Configure(badEncoder, c.parameters);
        error = RunFilterExpectingError(badEncoder, Bytes{1, 2, 3});
        EXPECT_EQ(error.code, 1130017u) << Describe(c.parameters);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// Predictor 10 tags every row 0. With predictor 15, 9,9,9 becomes Sub 9,0,0, and a repeated
// 1,50,100 row becomes Up 0,0,0. With predictor 12, the short row 4,5 under 1,2 is encoded as Up
// 3,3.
TEST(FILT_PredictEncode, ChoosesAndTagsRows) {
    EXPECT_EQ(Encode({10, 3, 1, 8}, Bytes{5, 6, 7, 8, 9, 10}), (Bytes{0, 5, 6, 7, 0, 8, 9, 10}));
    EXPECT_EQ(Encode({15, 3, 1, 8}, Bytes{9, 9, 9}), (Bytes{1, 9, 0, 0}))
        << "equal bytes: Sub, as the others are not cheaper";
    EXPECT_EQ(Encode({15, 3, 1, 8}, Bytes{1, 50, 100, 1, 50, 100}),
              (Bytes{1, 1, 49, 50, 2, 0, 0, 0}))
        << "a row equal to the one before: Up";
    EXPECT_EQ(Encode({12, 3, 1, 8}, Bytes{1, 2, 3, 4, 5}), (Bytes{2, 1, 2, 3, 2, 3, 3}))
        << "a short last row is flushed at the end of data";
}

TEST(FILT_Predict, RoundTripsEveryLayoutWhateverTheBufferSizes) {
    for (const Parameters& p : Layouts()) {
        // With 3000 and 2999 bytes, most layouts end on a short row; for example 2999 = 142 * 21 +
        // 17 for 21-byte rows.
        const Bytes input = ClearPadding(p, Runs(3000));
        const Bytes noise = ClearPadding(p, PseudoRandom(2999, 5));
        for (const Bytes* data : {&input, &noise}) {
            // The reference uses Encode's default buffer size; each smaller size must produce
            // exactly the same bytes.
            const Bytes reference = Encode(p, *data);
            ASSERT_EQ(Decode(p, reference), *data) << Describe(p);
            for (size_t size : {size_t(1), size_t(7), size_t(1000)}) {
                ASSERT_EQ(Encode(p, *data, size), reference) << Describe(p) << ", size " << size;
                ASSERT_EQ(Decode(p, reference, size), *data) << Describe(p) << ", size " << size;
            }
        }
    }
}

// The predictor comes first and Flate second in the pipe, matching a /FlateDecode stream with
// predictor DecodeParms.
Bytes FlatePredictEncode(const Parameters& p, const Bytes& input) {
    FILT_FilterPipe pipe(0);
    FILT_PredictEncode* predictor = new FILT_PredictEncode;
    Configure(*predictor, p);
    pipe.AddToTail(predictor);
    pipe.AddToTail(new FILT_FlateEncode);
    return RunFilter(pipe, input);
}

TEST(FILT_Predict, QpdfDecodesWhatWeEncode) {
    TempFolder folder;
    const Bytes input = PseudoRandom(6000, 6);
    int index = 0;
    for (const Parameters& p : Layouts()) {
        // Predictor 1 layouts are skipped and get no file.
        if (p.predictor == 1) {
            continue;
        }
        // qpdf decodes only whole rows.
        const size_t row = (size_t(p.columns) * p.colors * p.bits + 7) / 8;
        // For example, 21-byte rows keep 6000 / 21 = 285 rows, which is 5985 bytes.
        const Bytes rows =
            ClearPadding(p, Bytes(input.begin(), input.begin() + (input.size() / row) * row));
        // Each layout gets its own file name, so no file is overwritten while the folder lives.
        const std::string pdf = folder.Path("predict" + std::to_string(index++) + ".pdf");
        WritePdfWithStream(pdf,
                           "/Filter /FlateDecode /DecodeParms << /Predictor " +
                               std::to_string(p.predictor) + " /Columns " +
                               std::to_string(p.columns) + " /Colors " + std::to_string(p.colors) +
                               " /BitsPerComponent " + std::to_string(p.bits) + " >>",
                           FlatePredictEncode(p, rows));
        EXPECT_EQ(QpdfFilteredStream(pdf), rows) << Describe(p);
    }
}

// Object streams are requested so that qpdf writes a cross-reference stream. Its object is found
// through startxref, its /Columns is read and /Predictor 12 is required. Its raw data then goes
// through Flate and the PNG predictor with 5-byte input and 3-byte output buffers, and must match
// qpdf's own decoding.
TEST(FILT_Predict, DecodesTheCrossReferenceStreamThatQpdfWrites) {
    TempFolder folder;
    const std::string source = folder.Path("source.pdf");
    const std::string generated = folder.Path("generated.pdf");
    WritePdfWithStream(source, "", ToBytes("BT /F1 12 Tf (box) Tj ET"));
    // Exit status 3 is accepted as well as 0.
    RunCommand("qpdf --object-streams=generate --compress-streams=y '" + source + "' '" +
                   generated + "'",
               {0, 3});

    const std::string pdf = ToString(ReadFile(generated));
    std::smatch match;
    ASSERT_TRUE(std::regex_search(pdf, match, std::regex("startxref\\s+(\\d+)")));
    const size_t xrefOffset = std::stoul(match[1]);
    const std::string xrefObject = pdf.substr(xrefOffset, 200);
    // The ^ anchor requires the startxref offset to land exactly on the object header; the search
    // is limited to 200 characters from there.
    ASSERT_TRUE(std::regex_search(xrefObject, match, std::regex("^(\\d+) 0 obj")));
    const std::string number = match[1];
    ASSERT_TRUE(std::regex_search(xrefObject, match, std::regex("/Columns (\\d+)")));
    const int columns = std::stoi(match[1]);
    ASSERT_NE(xrefObject.find("/Predictor 12"), std::string::npos) << xrefObject;

    const Bytes raw =
        RunCommand("qpdf --show-object=" + number + " --raw-stream-data '" + generated + "'");
    const Bytes decoded =
        RunCommand("qpdf --show-object=" + number + " --filtered-stream-data '" + generated + "'");
    ASSERT_FALSE(decoded.empty());

    FILT_FilterPipe pipe(0);
    pipe.AddToTail(new FILT_FlateDecode);
    FILT_PredictDecode* predictor = new FILT_PredictDecode;
    // One colour and 8 bits are the PDF defaults, used because only /Columns is read from the
    // dictionary.
    Configure(*predictor, {12, columns, 1, 8});
    pipe.AddToTail(predictor);
    EXPECT_EQ(RunFilter(pipe, raw, 5, 3), decoded);
}

} // namespace predict_tests
