// Runs a filter over fuzz data the way the object model does, with buffer sizes taken from the
// data; a filter that stops making progress or a filter error other than GLIB_Exception aborts.
#pragma once

#include "FILT_Filter.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The decoded bytes, or false in `ok` when the filter threw its GLIB_Exception.
inline std::vector<uint8_t> FILT_FuzzRun(FILT_Filter& filter, const uint8_t* data, size_t size,
                                         size_t inSize, size_t outSize, bool* ok) {
    inSize = std::max<size_t>(inSize, 1);
    outSize = std::max<size_t>({outSize, 1, filter.MinOutputBufferSize()});
    FILT_FilterBuffer in(static_cast<unsigned int>(inSize));
    FILT_FilterBuffer out(static_cast<unsigned int>(outSize));
    std::vector<uint8_t> output;
    size_t fed = 0;
    auto refill = [&] {
        in.Empty();
        const size_t n = std::min(inSize, size - fed);
        if (n > 0) {
            std::memcpy(in.PutPtr(), data + fed, n);
        }
        in.Produce(static_cast<unsigned int>(n));
        fed += n;
        in.SetEOD(fed == size);
    };
    refill();
    *ok = true;
    int idleCalls = 0;
    try {
        while (!out.IsEOD()) {
            if (in.DataAvailable() == 0 && !in.IsEOD()) {
                refill();
            }
            const unsigned int offset = in.GetOffset();
            filter.ProcessBytes(in, out);
            const unsigned int produced = out.DataAvailable();
            output.insert(output.end(), out.GetPtr(), out.GetPtr() + produced);
            const bool eod = out.IsEOD();
            out.Empty();
            out.SetEOD(eod);
            idleCalls = produced > 0 || in.GetOffset() != offset ? 0 : idleCalls + 1;
            if (idleCalls > 3) {
                std::abort(); // the filter would be called for ever
            }
        }
    } catch (const GLIB_Exception&) {
        *ok = false;
    }
    return output;
}
