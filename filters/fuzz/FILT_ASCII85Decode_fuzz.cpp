// Decodes arbitrary data, and checks that encoding the data and decoding it gives it back.
#include "FILT_ASCII85Decode.h"
#include "FILT_ASCII85Encode.h"
#include "FILT_FuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILT_FuzzInput input{data, size};
    const size_t inSize = input.TakeByte() + 1;
    const size_t outSize = input.TakeByte() + 1;
    bool ok = false;
    FILT_ASCII85Decode decoder;
    FILT_FuzzRun(decoder, input.data, input.size, inSize, outSize, &ok);

    FILT_ASCII85Encode encoder;
    encoder.SetLineLength(outSize % 80);
    FILT_ASCII85Decode roundTrip;
    if (!FILT_FuzzRoundTrip(encoder, roundTrip, input.data, input.size, inSize, outSize)) {
        std::abort();
    }
    return 0;
}
