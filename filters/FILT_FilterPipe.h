// A filter that runs a chain of owned filters through owned intermediate buffers.
#pragma once

#include "FILT_Filter.h"
#include "FILT_FilterBuffer.h"

#include <vector>

extern const char* const FILT_FilterPipeName;

class FILT_FilterPipe : public FILT_Filter {
public:
    enum { DEFAULT_BUFFER_SIZE = 16384 };

    // Intermediate buffers always have DEFAULT_BUFFER_SIZE bytes, whatever bufferSize says.
    explicit FILT_FilterPipe(unsigned long bufferSize);
    ~FILT_FilterPipe() override;

    // Takes ownership of filter and puts it at index (0 to the number of filters); false, and
    // nothing taken, for a null filter or an index out of range. An exception (no memory for the
    // intermediate buffer) leaves the filter the caller's.
    bool InsertAt(int index, FILT_Filter* filter);
    bool AddToHead(FILT_Filter* filter) { return InsertAt(0, filter); }
    bool AddToTail(FILT_Filter* filter) { return InsertAt(FilterCount(), filter); }
    int FilterCount() const { return static_cast<int>(m_filters.size()); }

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // The last filter's: only it writes into the caller's buffer.
    unsigned int MinOutputBufferSize() const override;

private:
    // Entry 0 and the last entry are the caller's buffers during ProcessBytes, else null; filter
    // i reads entry i and writes entry i + 1.
    std::vector<FILT_FilterBuffer*> m_buffers;
    std::vector<FILT_Filter*> m_filters;
    unsigned int m_bufferSize;
    int m_current; // the filter to run next
};
