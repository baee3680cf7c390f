// Decodes arbitrary data with predictor parameters taken from the data (bad ones included), and
// checks that the encoder with the same parameters round-trips the data.
#include "FILT_FuzzDriver.h"
#include "FILT_PredictDecode.h"
#include "FILT_PredictEncode.h"

namespace {

const int kPredictors[] = {1, 2, 10, 11, 12, 13, 14, 15, 3, -1};
const int kBits[] = {1, 2, 4, 8, 16, 0, 3, 32};

template <class Predict>
void Configure(Predict& filter, int predictor, int columns, int colors, int bits) {
    filter.SetPredictor(predictor);
    filter.SetColumns(columns);
    filter.SetColors(colors);
    filter.SetBitsPerComponent(bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILT_FuzzInput input{data, size};
    const size_t inSize = input.TakeByte() + 1;
    const size_t outSize = input.TakeByte() + 1;
    const int predictor = kPredictors[input.TakeByte() % 10];
    const int columns = input.TakeByte() - 1;
    const int colors = input.TakeByte() % 6;
    const int bits = kBits[input.TakeByte() % 8];
    bool ok = false;

    FILT_PredictDecode decoder;
    Configure(decoder, predictor, columns, colors, bits);
    FILT_FuzzRun(decoder, input.data, input.size, inSize, outSize, &ok);

    // Whole bytes per component, so that no padding bits are lost on the way.
    if (bits < 8) {
        return 0;
    }
    FILT_PredictEncode encoder;
    Configure(encoder, predictor, columns, colors, bits);
    FILT_PredictDecode roundTrip;
    Configure(roundTrip, predictor, columns, colors, bits);
    // The encoder may refuse the parameters.
    FILT_FuzzRoundTrip(encoder, roundTrip, input.data, input.size, inSize, outSize);
    return 0;
}
