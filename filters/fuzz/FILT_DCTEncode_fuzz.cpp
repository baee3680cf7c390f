// Fuzz target: encodes arbitrary samples with the image shape taken from the first bytes, nearly
// losslessly (quantisation tables of ones, no subsampling, no colour conversion), and checks that
// our decoder gives samples back within a small error.
#include "FILT_DCTDecode.h"
#include "FILT_DCTEncode.h"
#include "FILT_FuzzDriver.h"

#include <cstdlib>

namespace {

constexpr int kMaxError = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILT_FuzzInput input{data, size};
    static const int kColors[] = {1, 3, 4};
    const int colors = kColors[input.TakeByte() % 3];
    const int columns = 1 + input.TakeByte() % 64;
    const size_t inSize = input.TakeByte() * 16 + 1;
    const size_t outSize = input.TakeByte() * 16 + 1024;
    const size_t lineBytes = static_cast<size_t>(columns) * colors;
    const int rows = static_cast<int>(input.size / lineBytes);
    if (rows < 1) {
        return 0;
    }
    const size_t imageSize = lineBytes * static_cast<size_t>(rows);

    FILT_DCTEncode encoder;
    encoder.SetColors(colors);
    encoder.SetColumns(columns);
    encoder.SetRows(rows);
    encoder.SetColorTransform(0);
    const int ones[4] = {1, 1, 1, 1};
    encoder.SetHSamples(ones);
    encoder.SetVSamples(ones);
    FILT_DCTBase::QuantTableStruct flat;
    for (float& value : flat.values) {
        value = 1.0f;
    }
    for (int i = 0; i < FILT_DCTBase::kTableSlots; ++i) {
        encoder.SetQuantTable(i, flat);
    }
    bool ok = false;
    const std::vector<uint8_t> encoded =
        FILT_FuzzRun(encoder, input.data, imageSize, inSize, outSize, &ok);
    if (!ok) {
        std::abort();
    }
    FILT_DCTDecode decoder;
    decoder.SetColorTransform(0);
    const std::vector<uint8_t> decoded =
        FILT_FuzzRun(decoder, encoded.data(), encoded.size(), inSize, outSize, &ok);
    if (!ok || decoded.size() != imageSize) {
        std::abort();
    }
    for (size_t i = 0; i < imageSize; ++i) {
        if (std::abs(decoded[i] - input.data[i]) > kMaxError) {
            std::abort();
        }
    }
    return 0;
}
