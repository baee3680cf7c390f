// Real streams checked against independent tools: streams that qpdf, Python, cjpeg and libtiff
// encoded decode here exactly as qpdf (or the source image) says, and what the encoders here
// write passes qpdf --check and decodes to its input.
#include "GLOB_StreamTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// A stream of a PDF: its raw bytes and the Filter and DecodeParms that describe them.
struct RealStream {
    Bytes raw;
    GLOB_Object filter;
    GLOB_Object parms;
    Bytes expected;
};

// Stores the tool's encoded bytes with the AsIs mode and reads them decoded, so only the decoder
// here is under test. The raw bytes arrive in 777-byte writes: for example, a 2000-byte raw stream
// is written as 777, 777 and 446.
Bytes DecodedHere(const RealStream& stream) {
    GLOB_StreamData data =
        WrittenStream(stream.filter, stream.parms, GLOB_StreamWriteAsIs, stream.raw, 777);
    return ReadStream(data, GLOB_StreamReadDecoded);
}

// Single quotes make the shell pass a path with spaces as one word.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Gives qpdf's output for one object, either the stored bytes or the decoded bytes depending on
// what. --decode-level=all lets qpdf decode every filter, including lossy ones such as DCTDecode.
Bytes QpdfStream(const std::string& pdf, const std::string& number, const char* what) {
    return RunCommand("qpdf --decode-level=all --show-object=" + number + " " + what + " " +
                      Quoted(pdf));
}

// The number of the page's image object.
std::string ImageObjectNumber(const std::string& pdf) {
    // qpdf lists each page's images as lines such as "/Im0: 4 0 R". The regex captures the object
    // number of the first image it finds.
    const std::string pages =
        ToString(RunCommand("qpdf --show-pages --with-images " + Quoted(pdf)));
    std::smatch match;
    EXPECT_TRUE(std::regex_search(pages, match, std::regex("/Im\\d+: (\\d+) 0 R"))) << pages;
    return match[1];
}

TEST(GLOB_StreamQpdf, DecodesFlateThatQpdfWroteAtSeveralLevels) {
    TempFolder folder;
    // Compressible text followed by 5000 noisy bytes makes 35000 bytes in all, so the single image
    // row of width 35000 is exactly one byte per pixel.
    Bytes data = TextLike(30000);
    const Bytes noise = PseudoRandom(5000, 9);
    data.insert(data.end(), noise.begin(), noise.end());
    const std::string source = folder.Path("source.pdf");
    WriteImagePdf(source, "/Width 35000 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                  data);
    for (int level : {1, 6, 9}) {
        SCOPED_TRACE(level);
        const std::string pdf = folder.Path("level" + std::to_string(level) + ".pdf");
        // qpdf recompresses every Flate stream at the given level, so each pass decodes a
        // different deflate encoding of the same data.
        RunCommand("qpdf --compress-streams=y --recompress-flate --compression-level=" +
                   std::to_string(level) + " " + Quoted(source) + " " + Quoted(pdf));
        // The object number is read again from each rewritten file rather than assumed to be the
        // same as in the source.
        const std::string number = ImageObjectNumber(pdf);
        RealStream stream{QpdfStream(pdf, number, "--raw-stream-data"), NameObject("FlateDecode"),
                          GLOB_Object(), QpdfStream(pdf, number, "--filtered-stream-data")};
        // qpdf's decoding must first match the input, so a mismatch below points at the decoder
        // here and not at qpdf.
        ASSERT_EQ(stream.expected, data);
        // A raw stream shorter than the data shows that qpdf really compressed it.
        ASSERT_LT(stream.raw.size(), data.size());
        EXPECT_EQ(DecodedHere(stream), stream.expected);
    }
}

TEST(GLOB_StreamQpdf, DecodesTheFlatePngCrossReferenceStreamOfQpdf) {
    TempFolder folder;
    const std::string source = folder.Path("source.pdf");
    const std::string pdf = folder.Path("generated.pdf");
    WriteImagePdf(source, "/Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                  ToBytes("abcd"));
    // Generating object streams makes qpdf write a cross-reference stream, and startxref then
    // points at that stream object.
    RunCommand("qpdf --object-streams=generate " + Quoted(source) + " " + Quoted(pdf));
    const std::string text = ToString(ReadFile(pdf));
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex("startxref\\s+(\\d+)")));
    // Takes 300 characters from the offset that startxref names, which is where the
    // cross-reference stream object begins.
    const std::string xref = text.substr(std::stoul(match[1]), 300);
    // The ^ anchors the match at that offset, so the captured number belongs to the
    // cross-reference stream itself.
    ASSERT_TRUE(std::regex_search(xref, match, std::regex("^(\\d+) 0 obj")));
    // The number is copied out now because the next search reuses match, after which match[1]
    // holds the Columns value used below.
    const std::string number = match[1];
    ASSERT_TRUE(std::regex_search(xref, match, std::regex("/Columns (\\d+)")));
    // Predictor 12 is the PNG Up predictor, so the decoder here must undo both Flate and the PNG
    // row filtering.
    ASSERT_NE(xref.find("/Predictor 12"), std::string::npos) << xref;
    RealStream stream{
        QpdfStream(pdf, number, "--raw-stream-data"), NameObject("FlateDecode"),
        DictObject({{"Predictor", IntObject(12)}, {"Columns", IntObject(std::stoi(match[1]))}}),
        QpdfStream(pdf, number, "--filtered-stream-data")};
    // An empty qpdf output would otherwise let two empty results compare equal.
    ASSERT_FALSE(stream.expected.empty());
    EXPECT_EQ(DecodedHere(stream), stream.expected);
}

// Python encodings of the data, with the Filter entry that decodes them.
struct PythonCase {
    // Label used for SCOPED_TRACE.
    const char* name;
    // A Python expression over the input bytes x that yields the encoded bytes.
    const char* expression;
    // The Filter object the decoder here is given. It must agree with the entry written into the
    // PDF.
    GLOB_Object filter;
};

TEST(GLOB_StreamQpdf, DecodesWhatPythonEncodedAsQpdfDoes) {
    TempFolder folder;
    const Bytes data = PseudoRandom(6000, 4);
    // Python's a85encode with adobe=True wraps its output in "<~" and "~>". Slicing [2:] drops the
    // opening pair and keeps the "~>" end marker. The RunLength case writes the 6000 bytes as 46
    // literal runs of 128 and one of 112, each preceded by its length minus one. It then adds
    // 0xFE, which repeats the next byte 257 − 254 = 3 times (three 7s), and ends with 128, the
    // end-of-data code.
    const PythonCase cases[] = {
        {"ASCII85", "base64.a85encode(x, adobe=True)[2:]", NameObject("ASCII85Decode")},
        {"ASCIIHex", "binascii.hexlify(x) + b'>'", NameObject("ASCIIHexDecode")},
        {"RunLength",
         "b''.join(bytes([len(c) - 1]) + c for c in (x[i:i + 128] for i in range(0, len(x), "
         "128))) + bytes([0xFE, 7]) + bytes([128])",
         NameObject("RunLengthDecode")},
        {"ASCII85 over Flate",
         "base64.a85encode(__import__('zlib').compress(x, 9), adobe=True)[2:]",
         ArrayObject({NameObject("ASCII85Decode"), NameObject("FlateDecode")})},
    };
    std::vector<Bytes> encoded;
    for (const PythonCase& c : cases) {
        // Each expression gets a single input, so only the first output is taken.
        encoded.push_back(RunPythonOverEach(folder, c.expression, {data}).at(0));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string pdf = folder.Path("python" + std::to_string(i) + ".pdf");
        const GLOB_Object& filter = cases[i].filter;
        // A Name becomes "/Name". The only array among the cases is ASCII85 over Flate, so its
        // entry is written out literally.
        const std::string entry = filter.GetObjType() == GLOB_Object::Name
                                      ? "/" + filter.AsName().asString()
                                      : "[/ASCII85Decode /FlateDecode]";
        WritePdfWithStream(pdf, "/Filter " + entry, encoded[i]);
        // The expected bytes are what qpdf decodes from the file just written, not the original
        // data. The ASCII85 over Flate and RunLength cases decode to something other than data
        // alone.
        RealStream stream{encoded[i], filter, GLOB_Object(), QpdfFilteredStream(pdf)};
        ASSERT_FALSE(stream.expected.empty());
        EXPECT_EQ(DecodedHere(stream), stream.expected);
    }
}

// A 48 x 40 colour gradient as a binary PPM.
Bytes GradientPpm() {
    // The P6 header gives width 48, height 40 and maximum value 255. Every pixel follows as three
    // bytes, red, green then blue.
    std::string ppm = "P6\n48 40\n255\n";
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The largest values are 47×5 = 235, 39×6 = 234 and (47+39)×2 = 172, so no channel
            // passes 255 or wraps.
            ppm += static_cast<char>(x * 5);
            ppm += static_cast<char>(y * 6);
            ppm += static_cast<char>((x + y) * 2);
        }
    }
    return ToBytes(ppm);
}

TEST(GLOB_StreamQpdf, DecodesAJpegFromCjpegAsQpdfDoes) {
    TempFolder folder;
    const std::string ppm = folder.Path("image.ppm");
    WriteFile(ppm, GradientPpm());
    // "-sample 1x1" keeps full-resolution chroma in the colour JPEG. "-grayscale" writes a
    // single-component JPEG.
    for (const char* options : {"-quality 90 -sample 1x1", "-quality 75 -grayscale"}) {
        SCOPED_TRACE(options);
        // cjpeg writes the JPEG to standard output, which RunCommand returns.
        const Bytes jpeg = RunCommand(std::string("cjpeg ") + options + " " + Quoted(ppm));
        const std::string pdf = folder.Path("jpeg.pdf");
        WriteImagePdf(pdf, "/Width 48 /Height 40 /BitsPerComponent 8 /Filter /DCTDecode", jpeg);
        RealStream stream{jpeg, NameObject("DCTDecode"), GLOB_Object(),
                          QpdfStream(pdf, "4", "--filtered-stream-data")};
        ASSERT_FALSE(stream.expected.empty());
        EXPECT_EQ(DecodedHere(stream), stream.expected);
    }
}

// A 64 x 32 bilevel pattern as a binary PBM (1 is black).
Bytes PatternPbm(Bytes* rows) {
    // P4 packs eight pixels per byte, first pixel in the high bit, so a 64-pixel row takes 8 bytes
    // and the image takes 256.
    std::string pbm = "P4\n64 32\n";
    for (int y = 0; y < 32; ++y) {
        for (int byte = 0; byte < 8; ++byte) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                // Diagonal bands three wide, plus the line x == y. For example, (0,0) is black,
                // while (4,0) gives (1+0)%3 = 1, so it is white.
                if ((x / 4 + y / 3) % 3 == 0 || x == y) {
                    bits |= 0x80 >> bit;
                }
            }
            pbm += static_cast<char>(bits);
            // rows receives the packed pixel bytes without the header, for comparison with the
            // decoder's output.
            rows->push_back(bits);
        }
    }
    return ToBytes(pbm);
}

TEST(GLOB_StreamQpdf, DecodesCcittGroup4FromLibtiffToTheSourceImage) {
    TempFolder folder;
    Bytes blackIsOne;
    WriteFile(folder.Path("image.pbm"), PatternPbm(&blackIsOne));
    // ppm2tiff -c g4 compresses the image with CCITT Group 4, and tiff2pdf embeds that data
    // unchanged in a PDF.
    RunCommand("ppm2tiff -c g4 " + Quoted(folder.Path("image.pbm")) + " " +
               Quoted(folder.Path("image.tif")));
    RunCommand("tiff2pdf -o " + Quoted(folder.Path("image.pdf")) + " " +
               Quoted(folder.Path("image.tif")));
    const std::string pdf = folder.Path("image.pdf");
    const std::string text = ToString(ReadFile(pdf));
    // Checks that tiff2pdf declared exactly the parameters built below, so the decoder is given
    // the same description as the file.
    ASSERT_NE(text.find("/DecodeParms << /K -1 /Columns 64 /Rows 32>>"), std::string::npos);
    RealStream stream{
        QpdfStream(pdf, ImageObjectNumber(pdf), "--raw-stream-data"),
        NameObject("CCITTFaxDecode"),
        DictObject({{"K", IntObject(-1)}, {"Columns", IntObject(64)}, {"Rows", IntObject(32)}}),
        {}};
    // Without BlackIs1, 0 is black.
    for (unsigned char bits : blackIsOne) {
        // For example, a PBM byte of 0x80 (one black pixel, then seven white) becomes 0x7F.
        stream.expected.push_back(static_cast<unsigned char>(~bits));
    }
    EXPECT_EQ(DecodedHere(stream), stream.expected);
}

// What the encoders here write, for a PDF: the entries and the data.
struct EncodeCase {
    // Label used for SCOPED_TRACE.
    const char* name;
    GLOB_Object filter;
    GLOB_Object parms;
    // Dictionary text for the PDF. It must describe the same filter and parameters as filter and
    // parms, or qpdf decodes the stream differently.
    std::string entries;
    // The bytes given to the encoder, and what qpdf must decode back.
    Bytes data;
};

TEST(GLOB_StreamQpdf, WhatTheEncodersWritePassesQpdfCheckAndDecodesToTheInput) {
    TempFolder folder;
    const Bytes text = TextLike(9000);
    // 2000 bytes, which the Predictor 12 case treats as 50 rows of 40 columns.
    const Bytes rows = PseudoRandom(40 * 50, 12);
    const EncodeCase cases[] = {
        {"Flate", NameObject("FlateDecode"), GLOB_Object(), "/Filter /FlateDecode", text},
        {"Flate with PNG predictor", NameObject("FlateDecode"),
         DictObject({{"Predictor", IntObject(12)}, {"Columns", IntObject(40)}}),
         "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 40 >>", rows},
        {"ASCII85", NameObject("ASCII85Decode"), GLOB_Object(), "/Filter /ASCII85Decode", rows},
        {"ASCIIHex", NameObject("ASCIIHexDecode"), GLOB_Object(), "/Filter /ASCIIHexDecode", rows},
        {"RunLength", NameObject("RunLengthDecode"), GLOB_Object(), "/Filter /RunLengthDecode",
         Runs(7000)},
        {"ASCII85 over Flate",
         ArrayObject({NameObject("ASCII85Decode"), NameObject("FlateDecode")}), GLOB_Object(),
         "/Filter [/ASCII85Decode /FlateDecode]", text},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const EncodeCase& c = cases[i];
        SCOPED_TRACE(c.name);
        GLOB_StreamData stream =
            WrittenStream(c.filter, c.parms, GLOB_StreamWriteEncoded, c.data, 1500);
        const std::string pdf = folder.Path("encoded" + std::to_string(i) + ".pdf");
        // Width equals the data length on a single row of one byte per pixel, so the image
        // geometry matches the decoded size.
        WriteImagePdf(pdf,
                      "/Width " + std::to_string(c.data.size()) +
                          " /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 " + c.entries,
                      ReadStream(stream, GLOB_StreamReadRaw));
        RunCommand("qpdf --check " + Quoted(pdf));
        // qpdf decoding to the input shows the encoded bytes and the dictionary entries agree.
        EXPECT_EQ(QpdfFilteredStream(pdf), c.data);
    }
}

TEST(GLOB_StreamQpdf, JpegAndCcittThatTheEncodersWritePassQpdfCheck) {
    TempFolder folder;
    Bytes gray;
    for (int i = 0; i < 48 * 40; ++i) {
        // % binds before *, so column x of each row gets 5x, from 0 to 235.
        gray.push_back(static_cast<unsigned char>(i % 48 * 5));
    }
    Bytes blackIsOne;
    // Only the packed rows are kept: 256 bytes, 1 bit per pixel, 1 as black.
    PatternPbm(&blackIsOne);
    const EncodeCase cases[] = {
        {"DCT", NameObject("DCTDecode"),
         DictObject(
             {{"Colors", IntObject(1)}, {"Columns", IntObject(48)}, {"Rows", IntObject(40)}}),
         "/Width 48 /Height 40 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
         gray},
        {"CCITT G4", NameObject("CCITTFaxDecode"),
         DictObject({{"K", IntObject(-1)}, {"Columns", IntObject(64)}, {"Rows", IntObject(32)}}),
         "/Width 64 /Height 32 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter "
         "/CCITTFaxDecode /DecodeParms << /K -1 /Columns 64 /Rows 32 >>",
         blackIsOne},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const EncodeCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The default chunk of 1000 bytes splits the 1920 gray bytes into two writes, and the 256
        // CCITT bytes take one.
        GLOB_StreamData stream = WrittenStream(c.filter, c.parms, GLOB_StreamWriteEncoded, c.data);
        const std::string pdf = folder.Path("image" + std::to_string(i) + ".pdf");
        WriteImagePdf(pdf, c.entries, ReadStream(stream, GLOB_StreamReadRaw));
        RunCommand("qpdf --check " + Quoted(pdf));
        // Decoded here again, the image comes back: exactly for CCITT, closely for DCT.
        const Bytes back = ReadStream(stream, GLOB_StreamReadDecoded);
        // 48×40 = 1920 bytes for DCT and 256 for CCITT.
        ASSERT_EQ(back.size(), c.data.size());
        for (size_t k = 0; k < back.size(); ++k) {
            // Index 0 must stay the DCT case. Its lossy result may differ by up to 12 per sample,
            // while CCITT must match exactly.
            ASSERT_LE(std::abs(int(back[k]) - int(c.data[k])), i == 0 ? 12 : 0) << k;
        }
    }
}

} // namespace
