// Runs a filter over data the way the object model does; the unit tests and the fuzzers share it.
#pragma once

#include "FILT_Filter.h"
#include "FILT_FilterBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// Feeds data in input buffers of inSize bytes (end of data with the last one) and gives the filter
// output buffers of outSize bytes, emptied after every call, until it sets end of data; the bytes
// it wrote. Calls onStall() (which must not return) after four calls in a row that neither read
// nor wrote. Filter errors pass through.
template <class OnStall>
std::vector<unsigned char> FILT_DriveFilter(FILT_Filter& filter, const unsigned char* data,
                                            size_t size, size_t inSize, size_t outSize,
                                            OnStall onStall) {
    FILT_FilterBuffer inBuf(static_cast<unsigned int>(inSize));
    FILT_FilterBuffer outBuf(static_cast<unsigned int>(outSize));
    std::vector<unsigned char> output;
    size_t fed = 0;
    auto refill = [&] {
        inBuf.Empty();
        const size_t n = std::min(inSize, size - fed);
        if (n > 0) {
            std::memcpy(inBuf.PutPtr(), data + fed, n);
        }
        inBuf.Produce(static_cast<unsigned int>(n));
        fed += n;
        inBuf.SetEOD(fed == size);
    };
    refill();
    int idleCalls = 0;
    while (!outBuf.IsEOD()) {
        if (inBuf.DataAvailable() == 0 && !inBuf.IsEOD()) {
            refill();
        }
        const unsigned int offsetBefore = inBuf.GetOffset();
        filter.ProcessBytes(inBuf, outBuf);
        const unsigned int produced = outBuf.DataAvailable();
        output.insert(output.end(), outBuf.GetPtr(), outBuf.GetPtr() + produced);
        const bool eod = outBuf.IsEOD();
        outBuf.Empty();
        outBuf.SetEOD(eod);
        const bool progress = produced > 0 || inBuf.GetOffset() != offsetBefore;
        idleCalls = progress ? 0 : idleCalls + 1;
        if (idleCalls > 3) {
            onStall();
        }
    }
    return output;
}
