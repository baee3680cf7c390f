// Fuzz target: JPEG decoding of arbitrary data, fed and drained in buffers whose sizes come from
// the first bytes.
#include "FILT_DCTDecode.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Frames declared larger than this would only measure libjpeg's memory, not the filter.
bool DeclaresHugeFrame(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 8 < size; ++i) {
        const uint8_t marker = data[i + 1];
        if (data[i] == 0xFF && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
            marker != 0xC8 && marker != 0xCC) {
            const uint32_t height = data[i + 5] << 8 | data[i + 6];
            const uint32_t width = data[i + 7] << 8 | data[i + 8];
            if (height * width > (1u << 22)) {
                return true;
            }
        }
    }
    return false;
}

// libjpeg's warnings and errors would only fill the fuzzer's output.
void IgnoreLog(GLIB_SEVERITY, const wchar_t*, const char*, int) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || DeclaresHugeFrame(data, size)) {
        return 0;
    }
    const unsigned int chunk = 1 + data[0] * 61u;
    const unsigned int outSize = 1024 + data[1] * 13u;
    data += 2;
    size -= 2;

    static const GLIB_LogHandlerPtr quiet = GLIB_LogMessage::SetHandler(IgnoreLog);
    (void)quiet;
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
            stalled = progress || out.IsEOD() || in.DataAvailable() == 0 ? 0 : stalled + 1;
            if (stalled > 3) {
                std::abort(); // input left while the output had room: a pipe would loop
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
