/*
 * Checks the Flate filters against zlib itself. The encoder must match compress2 at level 1 byte
 * for byte at every buffer size. The decoder must restore zlib output written at levels 1 and 9.
 * Further tests cover trailers, bytes after the stream, damaged and unfinished streams, calls that
 * have no input or no room, and qpdf reading what the encoder wrote. Python and qpdf run as
 * outside commands in a temporary folder and serve as references.
 */
#include "FILT_FilterBuffer.h"
#include "FILT_FlateDecode.h"
#include "FILT_FlateEncode.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace flate_tests {

// The 16384-byte defaults let a whole small stream pass in one call.
Bytes Decode(const Bytes& input, size_t inSize = 16384, size_t outSize = 16384) {
    FILT_FlateDecode decoder;
    return RunFilter(decoder, input, inSize, outSize);
}

Bytes Encode(const Bytes& input, size_t inSize = 16384, size_t outSize = 16384) {
    FILT_FlateEncode encoder;
    return RunFilter(encoder, input, inSize, outSize);
}

// Starts at compressBound, the largest size zlib can produce, then shrinks to the size compress2
// reports. EXPECT rather than ASSERT lets a failure still return a buffer.
Bytes ZlibCompress(const Bytes& input, int level) {
    uLongf size = compressBound(static_cast<uLong>(input.size()));
    Bytes output(size);
    EXPECT_EQ(
        compress2(output.data(), &size, input.data(), static_cast<uLong>(input.size()), level),
        Z_OK);
    output.resize(size);
    return output;
}

// The inputs run from empty and a single byte up to a mebibyte of zeros, and include runs, text
// and noise.
std::vector<Bytes> SampleInputs() {
    return {Bytes{},          Bytes{'x'},       EveryByteValue(),
            Runs(100000),     TextLike(200000), PseudoRandom(70000, 7),
            Bytes(1 << 20, 0)};
}

TEST(FILT_FlateEncode, WritesWhatZlibWritesAtLevelOne) {
    // Even empty input must give a complete stream, compared byte for byte.
    EXPECT_EQ(Encode(Bytes{}), (Bytes{0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    for (const Bytes& input : SampleInputs()) {
        const Bytes expected = ZlibCompress(input, 1);
        for (const BufferSizePair& sizes : BufferSizes()) {
            if (std::min(sizes.in, sizes.out) < 64 && input.size() > 100000) {
                continue; // byte-sized calls over a megabyte prove nothing more
            }
            ASSERT_EQ(Encode(input, sizes.in, sizes.out), expected)
                << input.size() << " bytes, " << sizes;
        }
    }
}

TEST(FILT_FlateDecode, DecodesWhatZlibWritesWhateverTheBufferSizes) {
    for (const Bytes& input : SampleInputs()) {
        for (int level : {1, 9}) {
            const Bytes compressed = ZlibCompress(input, level);
            for (const BufferSizePair& sizes : BufferSizes()) {
                if (std::min(sizes.in, sizes.out) < 64 && input.size() > 100000) {
                    continue;
                }
                ASSERT_EQ(Decode(compressed, sizes.in, sizes.out), input)
                    << input.size() << " bytes, level " << level << ", " << sizes;
            }
        }
    }
}

// Cut, removed and wrong trailers must all decode to the full input at buffer sizes of 1, 3 and
// 16384, so none of them counts as an error.
TEST(FILT_FlateDecode, EndsNormallyWhateverBecameOfTheTrailer) {
    const Bytes input = TextLike(5000);
    const Bytes good = ZlibCompress(input, 6);
    Bytes wrong = good;
    wrong.back() ^= 0x55;
    const struct {
        const char* name;
        Bytes stream;
    } cases[] = {
        {"good trailer", good},
        {"trailer removed", Bytes(good.begin(), good.end() - 4)},
        {"two trailer bytes cut", Bytes(good.begin(), good.end() - 2)},
        {"wrong trailer", wrong},
    };
    for (const auto& c : cases) {
        for (size_t size : {size_t(1), size_t(3), size_t(16384)}) {
            EXPECT_EQ(Decode(c.stream, size, size), input) << c.name << ", buffer size " << size;
        }
    }
}

TEST(FILT_FlateDecode, TrailerSplitAcrossBuffersEndsTheStreamAtTheBoundary) {
    const Bytes input = ToBytes("page geometry");
    Bytes stream = ZlibCompress(input, 1);
    stream.insert(stream.end(), {'t', 'a', 'i', 'l'});
    FILT_FlateDecode decoder;
    // The input buffer holds exactly the whole stream plus "tail", so the second Put fits behind
    // the first.
    FILT_FilterBuffer in(static_cast<unsigned int>(stream.size())), out(64);
    // The first buffer ends after two of the four trailer bytes.
    const unsigned int firstPart = static_cast<unsigned int>(stream.size() - 6);
    Put(in, Bytes(stream.begin(), stream.begin() + firstPart));
    decoder.ProcessBytes(in, out);
    EXPECT_TRUE(out.IsEOD());
    EXPECT_EQ(Bytes(out.GetPtr(), out.GetPtr() + out.DataAvailable()), input);
    EXPECT_EQ(in.DataAvailable(), 0u) << "the two trailer bytes at hand were taken";

    Put(in, Bytes(stream.begin() + firstPart, stream.end()));
    out.Empty();
    // The stream already ended, so the second call adds no output and leaves all 6 bytes (2
    // trailer bytes and "tail") unread.
    decoder.ProcessBytes(in, out);
    EXPECT_TRUE(out.IsEOD());
    EXPECT_EQ(out.DataAvailable(), 0u);
    EXPECT_EQ(in.DataAvailable(), 6u) << "the rest of the trailer stays unread";
}

TEST(FILT_FlateDecode, LeavesBytesAfterTheStreamUnread) {
    Bytes stream = ZlibCompress(ToBytes("abc"), 1);
    const size_t length = stream.size();
    stream.insert(stream.end(), {'x', 'y'});
    FILT_FlateDecode decoder;
    FILT_FilterBuffer in(64), out(64);
    Put(in, stream);
    in.SetEOD(true);
    decoder.ProcessBytes(in, out);
    EXPECT_TRUE(out.IsEOD());
    // Reading stops at the stream's own length, and the two extra bytes stay for whoever reads
    // next.
    EXPECT_EQ(in.GetOffset(), length);
}

TEST(FILT_FlateDecode, EmptyInputNeedsNoZlib) {
    EXPECT_EQ(Decode(Bytes{}), Bytes{});
}

// Each case must throw code 1130012 with zlib's own error text, at buffer sizes 1 and 16384.
// Calling the same decoder again must throw the same code with a message saying it is in the Error
// state, so a failed decoder never resumes.
TEST(FILT_FlateDecode, DamagedStreamsThrowAndStayInTheErrorState) {
    Bytes badBlock = ZlibCompress(ToBytes("hello hello hello"), 1);
    badBlock[2] = 0xFF; // a reserved block type
    const struct {
        const char* name;
        Bytes stream;
        const char* message;
    } cases[] = {
        {"header check", Bytes{0x78, 0x02, 0x00},
         "********* FILT_FlateDecode encountered a zlib error (-3): data error"},
        {"compression method", Bytes{0x79, 0x9C, 0x00}, "zlib error (-3): data error"},
        {"window size", Bytes{0x88, 0x1C, 0x00}, "zlib error (-3): data error"},
        {"preset dictionary", Bytes{0x78, 0xBB, 0, 0, 0, 1, 0}, "zlib error (2): need dictionary"},
        {"bad block", badBlock, "zlib error (-3): data error"},
        {"cut before any output", Bytes{0x78, 0x01}, "zlib error (-5): buffer error"},
    };
    for (const auto& c : cases) {
        for (size_t size : {size_t(1), size_t(16384)}) {
            FILT_FlateDecode decoder;
            const FilterError error = RunFilterExpectingError(decoder, c.stream, size, size);
            EXPECT_EQ(error.code, 1130012u) << c.name;
            EXPECT_NE(error.message.find(c.message), std::string::npos)
                << c.name << ": " << error.message;
            const FilterError again = RunFilterExpectingError(decoder, c.stream);
            EXPECT_EQ(again.code, 1130012u);
            EXPECT_NE(again.message.find("ProcessBytes called while in the Error state"),
                      std::string::npos);
        }
    }
}

// Deflate data flushed but never finished, as some producers write them: no final block and no
// trailer. The bytes they give are kept, with a warning, as qpdf and Python's zlib keep them.
TEST(FILT_FlateDecode, DataWithoutAFinalBlockEndWithAWarning) {
    // Python writes sync-flushed streams, then decodes them as one reference; qpdf, reading them
    // from a PDF, is the other. Both references and the decoder at every buffer size must give
    // back the input. The decoder's Message must also say the data ended before the last block.
    TempFolder folder;
    const std::vector<Bytes> inputs = {TextLike(5000), PseudoRandom(70000, 3), Runs(40000)};
    const std::vector<Bytes> streams = RunPythonOverEach(
        folder, "(lambda c: c.compress(x) + c.flush(zlib.Z_SYNC_FLUSH))(zlib.compressobj(6))",
        inputs);
    const std::vector<Bytes> python =
        RunPythonOverEach(folder, "zlib.decompressobj().decompress(x)", streams);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string pdf = folder.Path("unfinished" + std::to_string(i) + ".pdf");
        WritePdfWithStream(pdf, "/Filter /FlateDecode", streams[i]);
        const Bytes qpdf = RunCommand(
            "qpdf --show-object=4 --filtered-stream-data '" + pdf + "' 2>/dev/null", {0, 2, 3});
        EXPECT_EQ(python[i], inputs[i]);
        EXPECT_EQ(qpdf, inputs[i]);
        for (size_t size : {size_t(1), size_t(7), size_t(16384)}) {
            FILT_FlateDecode decoder;
            EXPECT_EQ(RunFilter(decoder, streams[i], size, size), inputs[i]) << i << ", " << size;
            EXPECT_NE(std::string(decoder.Message()).find("before the last block"),
                      std::string::npos)
                << decoder.Message();
        }
    }
    // Cut inside the data: what came out is the start of the original.
    const Bytes original = PseudoRandom(3000, 8);
    // Halving the compressed data cuts it inside the deflate data. At least one byte must come
    // out, and that output must match the start of the original.
    Bytes cut = ZlibCompress(original, 1);
    cut.resize(cut.size() / 2);
    FILT_FlateDecode decoder;
    const Bytes start = RunFilter(decoder, cut);
    ASSERT_GT(start.size(), 0u);
    EXPECT_EQ(start, Bytes(original.begin(), original.begin() + static_cast<long>(start.size())));
    FILT_FlateDecode whole;
    RunFilter(whole, ZlibCompress(original, 1));
    // A finished stream leaves Message empty, so the warning appears only for unfinished data.
    EXPECT_STREQ(whole.Message(), "");
}

// Calls with nothing to do: no input yet, or no room while the end is being written.
template <class Filter>
void CallsWithNothingToDoAreNoErrors(const Bytes& input, const Bytes& expected) {
    // The input buffer is sized to the input, and "full" has its single byte already produced, so
    // it has no room. Three calls with no input and three with no room must not throw. Then up to
    // 100 calls must produce exactly the expected bytes.
    Filter filter;
    FILT_FilterBuffer in(static_cast<unsigned int>(input.size())), full(1), out(64);
    full.Produce(1);
    for (int call = 0; call < 3; ++call) {
        EXPECT_NO_THROW(filter.ProcessBytes(in, out)) << filter.Name() << ", no input yet";
    }
    Put(in, input);
    in.SetEOD(true);
    for (int call = 0; call < 3; ++call) {
        EXPECT_NO_THROW(filter.ProcessBytes(in, full)) << filter.Name() << ", no room";
    }
    Bytes output;
    for (int call = 0; call < 100 && !out.IsEOD(); ++call) {
        filter.ProcessBytes(in, out);
        output.insert(output.end(), out.GetPtr(), out.GetPtr() + out.DataAvailable());
        out.Consume(out.DataAvailable());
        const bool eod = out.IsEOD();
        out.Empty();
        out.SetEOD(eod);
    }
    EXPECT_EQ(output, expected) << filter.Name();
}

// Both directions are tested: the encoder must write zlib's level-1 bytes, and the decoder must
// restore them.
TEST(FILT_Flate, CallsWithoutInputOrRoomWaitInsteadOfFailing) {
    const Bytes input = TextLike(300);
    CallsWithNothingToDoAreNoErrors<FILT_FlateEncode>(input, ZlibCompress(input, 1));
    CallsWithNothingToDoAreNoErrors<FILT_FlateDecode>(ZlibCompress(input, 1), input);
}

TEST(FILT_Flate, QpdfDecodesWhatWeEncode) {
    TempFolder folder;
    int index = 0;
    for (const Bytes& input : SampleInputs()) {
        const std::string pdf = folder.Path("flate" + std::to_string(index++) + ".pdf");
        // The uneven buffer sizes of 1000 in and 777 out keep call boundaries from lining up with
        // the data.
        WritePdfWithStream(pdf, "/Filter /FlateDecode", Encode(input, 1000, 777));
        EXPECT_EQ(QpdfFilteredStream(pdf), input) << input.size() << " bytes";
    }
}

} // namespace flate_tests
