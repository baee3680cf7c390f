// Runs a filter over fuzz data the way the object model does, with buffer sizes taken from the
// data; a filter that stops making progress or a filter error other than GLIB_Exception aborts.
// The filters' log entries are dropped: damaged data earn warnings on almost every input, which
// would only bury the fuzzer's own output.
#pragma once

#include "../tests/FILT_FilterDriver.h"
#include "FILT_Filter.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct FILT_FuzzInput {
    const uint8_t* data;
    size_t size;

    // Takes one byte from the front (0 when none is left).
    uint8_t TakeByte() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
};

// Installs, once, a log handler that drops every entry (a FATAL entry still throws).
inline void FILT_FuzzQuiet() {
    static const GLIB_LogHandlerPtr previous =
        GLIB_LogMessage::SetHandler([](GLIB_SEVERITY, const wchar_t*, const char*, int) {});
    (void)previous;
}

// The decoded bytes, or false in `ok` (and nothing) when the filter threw its GLIB_Exception.
inline std::vector<uint8_t> FILT_FuzzRun(FILT_Filter& filter, const uint8_t* data, size_t size,
                                         size_t inSize, size_t outSize, bool* ok) {
    FILT_FuzzQuiet();
    inSize = std::max<size_t>(inSize, 1);
    outSize = std::max<size_t>({outSize, 1, filter.MinOutputBufferSize()});
    *ok = true;
    try {
        // A filter that would be called for ever aborts.
        return FILT_DriveFilter(filter, data, size, inSize, outSize, [] { std::abort(); });
    } catch (const GLIB_Exception&) {
        *ok = false;
    }
    return {};
}

// Encodes the data and decodes the encoding again; aborts when the decoding fails or does not give
// the data back. False, with nothing decoded, when the encoder threw its GLIB_Exception.
inline bool FILT_FuzzRoundTrip(FILT_Filter& encoder, FILT_Filter& decoder, const uint8_t* data,
                               size_t size, size_t inSize, size_t outSize) {
    bool ok = false;
    const std::vector<uint8_t> encoded = FILT_FuzzRun(encoder, data, size, inSize, outSize, &ok);
    if (!ok) {
        return false;
    }
    const std::vector<uint8_t> decoded =
        FILT_FuzzRun(decoder, encoded.data(), encoded.size(), outSize, inSize, &ok);
    if (!ok || decoded != std::vector<uint8_t>(data, data + size)) {
        std::abort();
    }
    return true;
}
