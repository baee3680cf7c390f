/*
 * Each encoder and decoder pair is built with a fixed image layout, and a text-like sample is
 * encoded and decoded once with the harness's default buffer sizes to get reference outputs. Each
 * side is then rerun with its output buffer set to the size the filter itself declares as its
 * minimum, and the bytes must match the references. Input is fed one byte at a time and then in
 * 16384-byte calls. The predictor, fax and DCT factories all use the same 61 by 23 layout, so each
 * of those pairs gets one whole image as its sample.
 */
#include "FILT_ASCII85Decode.h"
#include "FILT_ASCII85Encode.h"
#include "FILT_ASCIIHexDecode.h"
#include "FILT_ASCIIHexEncode.h"
#include "FILT_CCITTFaxDecode.h"
#include "FILT_CCITTFaxEncode.h"
#include "FILT_DCTDecode.h"
#include "FILT_DCTEncode.h"
#include "FILT_FlateDecode.h"
#include "FILT_FlateEncode.h"
#include "FILT_PredictDecode.h"
#include "FILT_PredictEncode.h"
#include "FILT_RunLengthDecode.h"
#include "FILT_RunLengthEncode.h"
#include "FILT_TestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// These dimensions are shared by every image filter and by the sample sizes in kPairs; 61 columns
// make a 1-bit fax row of (61 + 7) / 8 = 8 bytes.
constexpr int kWidth = 61;
constexpr int kHeight = 23;

// With PNG predictor 12, 3 colours and 8 bits, each row is 61 * 3 = 183 bytes, so the sample of
// kWidth * 3 * kHeight bytes is exactly 23 rows.
template <class Predict>
std::unique_ptr<FILT_Filter> MakePredictor() {
    auto filter = std::make_unique<Predict>();
    filter->SetPredictor(12);
    filter->SetColumns(kWidth);
    filter->SetColors(3);
    filter->SetBitsPerComponent(8);
    return filter;
}

// Only the two specializations below are defined, so MakeFax links only for the fax encoder and
// decoder.
template <class Fax>
void ResetFax(Fax& fax);
template <>
void ResetFax(FILT_CCITTFaxEncode& fax) {
    fax.Reset(-1, false, false, true, false, kHeight, kWidth);
}
template <>
void ResetFax(FILT_CCITTFaxDecode& fax) {
    // The decoder receives the same kHeight and kWidth as the encoder, so it reads back the layout
    // the encoder wrote.
    fax.Reset(-1, false, false, true, false, kHeight, kWidth, true, false, 0, 0, true);
}

template <class Fax>
std::unique_ptr<FILT_Filter> MakeFax() {
    auto filter = std::make_unique<Fax>();
    ResetFax(*filter);
    return filter;
}

// The DCT decoder in kPairs is built with no parameters; only the encoder is told the colours,
// columns and rows.
std::unique_ptr<FILT_Filter> MakeJpegEncoder() {
    auto filter = std::make_unique<FILT_DCTEncode>();
    filter->SetColors(3);
    filter->SetColumns(kWidth);
    filter->SetRows(kHeight);
    return filter;
}

// An encoder and its decoder: the encoder runs over the sample, the decoder over the encoding.
struct FilterPair {
    const char* name;
    std::function<std::unique_ptr<FILT_Filter>()> encoder;
    std::function<std::unique_ptr<FILT_Filter>()> decoder;
    // This is the length of the TextLike sample; for fax it is 8 * 23 = 184 bytes, for predictor
    // and DCT 183 * 23 = 4209 bytes.
    size_t sampleSize;
};

const FilterPair kPairs[] = {
    {"ASCII85", [] { return std::make_unique<FILT_ASCII85Encode>(); },
     [] { return std::make_unique<FILT_ASCII85Decode>(); }, 3001},
    {"ASCIIHex", [] { return std::make_unique<FILT_ASCIIHexEncode>(); },
     [] { return std::make_unique<FILT_ASCIIHexDecode>(); }, 3001},
    {"RunLength", [] { return std::make_unique<FILT_RunLengthEncode>(); },
     [] { return std::make_unique<FILT_RunLengthDecode>(); }, 3001},
    {"Flate", [] { return std::make_unique<FILT_FlateEncode>(); },
     [] { return std::make_unique<FILT_FlateDecode>(); }, 3001},
    {"Predict", MakePredictor<FILT_PredictEncode>, MakePredictor<FILT_PredictDecode>,
     kWidth * 3 * kHeight},
    {"CCITTFax", MakeFax<FILT_CCITTFaxEncode>, MakeFax<FILT_CCITTFaxDecode>,
     (kWidth + 7) / 8 * kHeight},
    {"DCT", MakeJpegEncoder, [] { return std::make_unique<FILT_DCTDecode>(); },
     kWidth * 3 * kHeight},
};

// Every filter, given exactly the output room it declares it needs, goes on to the end (RunFilter
// throws when calls stop making progress) and writes what it writes with ample room.
TEST(FILT_MinOutputRoom, EveryFilterProgressesWithItsDeclaredMinimum) {
    for (const FilterPair& pair : kPairs) {
        Bytes sample = TextLike(pair.sampleSize);
        const Bytes encoded = RunFilter(*pair.encoder(), sample);
        // Decoder output is compared with this reference rather than with the sample, so a lossy
        // pair such as DCT still compares equal.
        const Bytes decoded = RunFilter(*pair.decoder(), encoded);
        for (bool encoding : {true, false}) {
            // This filter is only asked for its minimum; each run below gets a fresh filter, so no
            // state is carried from one run into the next.
            std::unique_ptr<FILT_Filter> filter = encoding ? pair.encoder() : pair.decoder();
            // A declared minimum of 0 becomes 1, so the output buffer is never empty.
            const size_t room = std::max(1u, filter->MinOutputBufferSize());
            for (size_t inSize : {size_t(1), size_t(16384)}) {
                std::unique_ptr<FILT_Filter> fresh = encoding ? pair.encoder() : pair.decoder();
                Bytes output;
                EXPECT_NO_THROW(output =
                                    RunFilter(*fresh, encoding ? sample : encoded, inSize, room))
                    << pair.name << (encoding ? " encoder" : " decoder") << ", room " << room;
                EXPECT_EQ(output, encoding ? encoded : decoded)
                    << pair.name << (encoding ? " encoder" : " decoder") << ", in " << inSize;
            }
        }
    }
}

} // namespace
