/*
 * Runs owned filters as a chain, in which filter i reads what filter i - 1 writes. ProcessBytes
 * moves a cursor back and forth along the chain and keeps it between calls, so a call can return
 * for more input or output room and resume at the same filter.
 */
#include "FILT_FilterPipe.h"

#include "GLIB_New.h"

const char* const FILT_FilterPipeName = "FILT_FilterPipe";

FILT_FilterPipe::FILT_FilterPipe(unsigned long /*bufferSize*/)
    : m_buffers(2, nullptr), m_bufferSize(DEFAULT_BUFFER_SIZE), m_current(0) {}

FILT_FilterPipe::~FILT_FilterPipe() {
    for (FILT_Filter* filter : m_filters) {
        delete filter;
    }
    // The first and last entries belong to the caller and are null here.
    for (size_t i = 1; i + 1 < m_buffers.size(); ++i) {
        delete m_buffers[i];
    }
}

const char* FILT_FilterPipe::Name() const {
    return FILT_FilterPipeName;
}

unsigned int FILT_FilterPipe::MinOutputBufferSize() const {
    return m_filters.empty() ? 0 : m_filters.back()->MinOutputBufferSize();
}

bool FILT_FilterPipe::InsertAt(int index, FILT_Filter* filter) {
    if (filter == nullptr || index < 0 || index > FilterCount()) {
        return false;
    }
    // A value of -1 adds no buffer, since a lone filter uses the two end entries. Otherwise the
    // new buffer joins the new filter to its neighbour: it goes after the filter's input entry, or
    // before the output entry when appending.
    int bufferPosition = -1;
    if (index < FilterCount()) {
        bufferPosition = index + 1;
    } else if (index > 0) {
        bufferPosition = index;
    }
    // Room first, so that nothing throws once the buffer exists.
    m_buffers.reserve(m_buffers.size() + 1);
    m_filters.reserve(m_filters.size() + 1);
    if (bufferPosition >= 0) {
        FILT_FilterBuffer* buffer =
            new (__LINE__, "FILT_FilterPipe") FILT_FilterBuffer(m_bufferSize);
        m_buffers.insert(m_buffers.begin() + bufferPosition, buffer);
    }
    m_filters.insert(m_filters.begin() + index, filter);
    return true;
}

namespace {

// Puts the caller's buffers into the end entries for one call and takes them out again, also when
// a filter throws.
class CallerBuffers {
public:
    CallerBuffers(std::vector<FILT_FilterBuffer*>& buffers, FILT_FilterBuffer& inBuf,
                  FILT_FilterBuffer& outBuf)
        : m_buffers(buffers) {
        m_buffers.front() = &inBuf;
        m_buffers.back() = &outBuf;
    }
    ~CallerBuffers() {
        m_buffers.front() = nullptr;
        m_buffers.back() = nullptr;
    }

private:
    std::vector<FILT_FilterBuffer*>& m_buffers;
};

} // namespace

void FILT_FilterPipe::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    const int count = FilterCount();
    if (count == 0) {
        inBuf.CopyInto(outBuf);
        if (inBuf.IsAtEnd()) {
            outBuf.SetEOD(true);
        }
        return;
    }
    CallerBuffers callerBuffers(m_buffers, inBuf, outBuf);
    // The previous call can leave the cursor at -1 or at count; this clamps it to the first or
    // last filter.
    if (m_current < 0) {
        m_current = 0;
    } else if (m_current > count - 1) {
        m_current = count - 1;
    }
    while (m_current >= 0 && m_current <= count - 1) {
        FILT_FilterBuffer& in = *m_buffers[m_current];
        FILT_FilterBuffer& out = *m_buffers[m_current + 1];
        m_filters[m_current]->ProcessBytes(in, out);
        // When the input is used up but not at EOD and the output still has room, the cursor steps
        // back so that the filter before can refill the input; at filter 0 it steps to -1 and
        // returns to the caller for input. Otherwise it goes forward, and the loop ends past the
        // last filter.
        if (in.m_get >= in.m_put && !in.IsEOD() && out.m_put != out.m_end) {
            --m_current;
            in.EmptyNoReset();
        } else {
            ++m_current;
        }
    }
}
