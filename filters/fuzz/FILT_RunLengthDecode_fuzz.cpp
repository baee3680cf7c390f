// Decodes arbitrary data, and checks that encoding the data and decoding it gives it back.
#include "FILT_FuzzDriver.h"
#include "FILT_RunLengthDecode.h"
#include "FILT_RunLengthEncode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILT_FuzzInput input{data, size};
    const size_t inSize = input.TakeByte() + 1;
    const size_t outSize = input.TakeByte() + 1;
    bool ok = false;
    FILT_RunLengthDecode decoder;
    FILT_FuzzRun(decoder, input.data, input.size, inSize, outSize, &ok);

    FILT_RunLengthEncode encoder;
    FILT_RunLengthDecode roundTrip;
    if (!FILT_FuzzRoundTrip(encoder, roundTrip, input.data, input.size, inSize, outSize)) {
        std::abort();
    }
    return 0;
}
