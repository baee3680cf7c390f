// Fuzz target: JPEG decoding of arbitrary data, fed and drained in buffers whose sizes come from
// the first bytes.
#include "FILT_DCTDecode.h"
#include "FILT_FilterBuffer.h"
#include "FILT_FuzzDriver.h"
#include "GLIB_Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const unsigned int chunk = 1 + data[0] * 61u;
    const unsigned int outSize = 1024 + data[1] * 13u;
    data += 2;
    size -= 2;

    FILT_FuzzQuiet();
    FILT_DCTDecode decoder;
    decoder.SetColorTransform(static_cast<int>(chunk % 3) - 1);
    FILT_FilterBuffer in(chunk);
    FILT_FilterBuffer out(outSize);
    size_t fed = 0;
    size_t produced = 0;
    int stalled = 0;
    try {
        for (int call = 0; call < 100000 && !out.IsEOD() && produced < (8u << 20); ++call) {
            if (in.DataAvailable() == 0 && !in.IsEOD()) {
                in.Empty();
                const size_t n = size - fed < chunk ? size - fed : chunk;
                std::memcpy(in.PutPtr(), data + fed, n);
                in.Produce(static_cast<unsigned int>(n));
                fed += n;
                in.SetEOD(fed == size);
            }
            const unsigned int offsetBefore = in.GetOffset();
            decoder.ProcessBytes(in, out);
            const bool progress = in.GetOffset() != offsetBefore || out.DataAvailable() > 0;
            // A call that neither reads nor writes, with input left or at the end of the
            // input, would make a pipe loop.
            stalled = progress || out.IsEOD() ? 0 : stalled + 1;
            if (stalled > 3) {
                std::abort();
            }
            produced += out.DataAvailable();
            const bool ended = out.IsEOD();
            out.Empty(); // clears the flag as well
            if (ended) {
                break;
            }
        }
    } catch (const GLIB_Exception&) {
    }
    return 0;
}
