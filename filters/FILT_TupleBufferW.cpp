/*
 * Lets a caller write fixed-size tuples straight into the current output buffer, or into
 * m_spanTuple when that buffer has room for only part of one. AddTuples copies a span tuple out as
 * far as room allows, and the remaining m_spanPending bytes go out first in the next
 * AssignNextBuffer. Until then, ContigTuplesRemaining and PutPtr offer no room. End of data is set
 * on the buffer that takes the last pending bytes, once the owner has set m_eodAfterFlush.
 */
#include "FILT_TupleBufferW.h"

#include <algorithm>
#include <cstring>

FILT_TupleBufferW::FILT_TupleBufferW()
    : m_buffer(nullptr), m_spanTuple(nullptr), m_spanPending(0), m_tupleSize(0),
      m_eodAfterFlush(false), m_stopped(false) {
    Reset(1);
}

FILT_TupleBufferW::~FILT_TupleBufferW() {
    delete[] m_spanTuple;
}

void FILT_TupleBufferW::Reset(unsigned int tupleSize) {
    delete[] m_spanTuple;
    m_spanTuple = nullptr;
    m_tupleSize = std::max(tupleSize, 1u);
    m_spanTuple = new unsigned char[m_tupleSize];
    Reset();
}

void FILT_TupleBufferW::Reset() {
    m_buffer = nullptr;
    m_spanPending = 0;
    m_eodAfterFlush = false;
    m_stopped = false;
}

bool FILT_TupleBufferW::UseSpanningTupleBuffer() const {
    if (m_buffer == nullptr || m_spanPending > 0) {
        return false;
    }
    const unsigned int room = m_buffer->SpaceRemaining();
    return room > 0 && room < m_tupleSize;
}

unsigned int FILT_TupleBufferW::ContigTuplesRemaining() const {
    // Pending bytes must go out before any new tuple.
    if (m_stopped || m_buffer == nullptr || m_spanPending > 0) {
        return 0;
    }
    if (UseSpanningTupleBuffer()) {
        return 1;
    }
    return m_buffer->SpaceRemaining() / m_tupleSize;
}

unsigned char* FILT_TupleBufferW::PutPtr() const {
    if (m_stopped || m_buffer == nullptr || m_spanPending > 0) {
        return nullptr;
    }
    return UseSpanningTupleBuffer() ? m_spanTuple : m_buffer->PutPtr();
}

unsigned int FILT_TupleBufferW::FlushPending() {
    // Needs a non-null m_buffer. Example with tuples of 4 and 3 bytes of room: 3 bytes go out from
    // offset 0, and the 1 byte left pending is later copied from offset 3 into the next buffer.
    const unsigned int n = std::min(m_spanPending, m_buffer->SpaceRemaining());
    if (n > 0) {
        std::memcpy(m_buffer->PutPtr(), m_spanTuple + (m_tupleSize - m_spanPending), n);
        m_buffer->Produce(n);
        m_spanPending -= n;
    }
    return n;
}

void FILT_TupleBufferW::AddTuples(unsigned int n) {
    if (m_stopped || n == 0 || m_buffer == nullptr) {
        return;
    }
    if (UseSpanningTupleBuffer()) {
        m_spanPending = m_tupleSize;
        FlushPending();
    } else {
        m_buffer->Produce(std::min(n * m_tupleSize, m_buffer->SpaceRemaining()));
    }
}

void FILT_TupleBufferW::AssignNextBuffer(FILT_FilterBuffer* buf) {
    m_buffer = buf;
    if (buf == nullptr || m_spanPending == 0) {
        return;
    }
    FlushPending();
    if (m_spanPending == 0 && m_eodAfterFlush) {
        buf->SetEOD(true);
    }
}
