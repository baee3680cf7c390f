// Fuzz target: CCITT fax decoding of arbitrary data with parameters taken from the first bytes,
// fed and drained in small buffers.
#include "FILT_CCITTFaxDecode.h"
#include "FILT_FilterBuffer.h"
#include "FILT_FuzzDriver.h"
#include "GLIB_Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) {
        return 0;
    }
    const int k = static_cast<int>(data[0] % 6) - 1;
    const uint8_t flags = data[1];
    const int columns = 1 + ((data[2] << 8 | data[3]) % 3000);
    const int rows = data[4] % 64;
    const unsigned int chunk = 1 + data[5] % 64;
    data += 6;
    size -= 6;

    FILT_FuzzQuiet();
    FILT_CCITTFaxDecode decoder;
    decoder.Reset(k, flags & 1, flags & 2, flags & 4, flags & 8, rows, columns, (flags & 16) == 0,
                  false, 0, 0, true);
    FILT_FilterBuffer in(chunk);
    FILT_FilterBuffer out(4u << (flags >> 5));
    size_t fed = 0;
    size_t produced = 0; // many lines of little data would only slow the search
    int stalled = 0;
    try {
        for (int call = 0; call < 100000 && !out.IsEOD() && produced < (1u << 16); ++call) {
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
            produced += out.DataAvailable();
            const bool progress = in.GetOffset() != offsetBefore || out.DataAvailable() > 0;
            // A call that neither reads nor writes, with input left or at the end of the
            // input, would make a pipe loop.
            stalled = progress || out.IsEOD() ? 0 : stalled + 1;
            if (stalled > 3) {
                std::abort();
            }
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
