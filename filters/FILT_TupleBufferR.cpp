/*
 * Hands out fixed-size tuples from the input buffer that AssignNextBuffer last gave it, pointing
 * straight into that buffer while whole tuples are there. Fewer bytes than a tuple at the end of a
 * buffer are copied into m_spanTuple and completed from the next buffer. While the span holds
 * bytes, no tuple comes from the buffer. The caller assigns the buffer, reads
 * ContigTuplesAvailable and GetPtr, then calls RemoveTuples for what it used.
 */
#include "FILT_TupleBufferR.h"

#include <algorithm>
#include <cstring>

FILT_TupleBufferR::FILT_TupleBufferR()
    : m_buffer(nullptr), m_spanTuple(nullptr), m_spanCount(0), m_tupleSize(0), m_eodSeen(false),
      m_exhausted(false), m_allowPartial(false) {
    Reset(1);
}

FILT_TupleBufferR::~FILT_TupleBufferR() {
    delete[] m_spanTuple;
}

void FILT_TupleBufferR::Reset(unsigned int tupleSize) {
    delete[] m_spanTuple;
    m_spanTuple = nullptr;
    // A size of 0 becomes 1, so the span array is never of length zero and the divisions by
    // m_tupleSize are defined.
    m_tupleSize = std::max(tupleSize, 1u);
    m_spanTuple = new unsigned char[m_tupleSize];
    Reset();
}

void FILT_TupleBufferR::Reset() {
    m_buffer = nullptr;
    m_spanCount = 0;
    m_eodSeen = false;
    m_exhausted = false;
}

// A whole tuple, or while partial tuples are allowed any bytes at all.
bool FILT_TupleBufferR::SpanHoldsTuple() const {
    return m_spanCount == m_tupleSize || (m_allowPartial && m_spanCount > 0);
}

void FILT_TupleBufferR::EndCheck() {
    const bool bufferEmpty = m_buffer == nullptr || m_buffer->DataAvailable() == 0;
    if (m_eodSeen && bufferEmpty && !m_allowPartial && m_spanCount > 0 &&
        m_spanCount < m_tupleSize) {
        // The input has ended on a short tuple that may not be delivered, so no tuple follows.
        m_exhausted = true;
    }
}

void FILT_TupleBufferR::DropEmptyBuffer() {
    if (m_buffer != nullptr && m_buffer->DataAvailable() == 0) {
        m_buffer = nullptr;
    }
}

void FILT_TupleBufferR::AssignNextBuffer(FILT_FilterBuffer* buf) {
    m_buffer = buf;
    if (buf == nullptr) {
        return;
    }
    if (buf->IsEOD()) {
        m_eodSeen = true;
    }
    const unsigned int available = buf->DataAvailable();
    // Example with tuples of 4: a span holding 3 bytes takes 1 byte of a new 10-byte buffer. An
    // empty span takes a 3-byte buffer whole, but a 10-byte buffer is read in place.
    if (available > 0 && m_spanCount != m_tupleSize &&
        (available < m_tupleSize || m_spanCount > 0)) {
        const unsigned int n = std::min(m_tupleSize - m_spanCount, available);
        std::memcpy(m_spanTuple + m_spanCount, buf->GetPtr(), n);
        buf->Consume(n);
        m_spanCount += n;
    }
    EndCheck();
    DropEmptyBuffer();
}

unsigned int FILT_TupleBufferR::ContigTuplesAvailable() const {
    if (m_exhausted) {
        return 0;
    }
    if (m_spanCount == m_tupleSize) {
        return 1;
    }
    if (m_spanCount > 0 || m_buffer == nullptr) {
        return 0;
    }
    return m_buffer->DataAvailable() / m_tupleSize;
}

const unsigned char* FILT_TupleBufferR::GetPtr() const {
    if (m_exhausted) {
        return nullptr;
    }
    if (m_spanCount == 0) {
        return m_buffer != nullptr ? m_buffer->GetPtr() : nullptr;
    }
    return SpanHoldsTuple() ? m_spanTuple : nullptr;
}

void FILT_TupleBufferR::RemoveTuples(unsigned int n) {
    if (m_exhausted || n == 0) {
        return;
    }
    if (SpanHoldsTuple()) {
        m_spanCount = 0;
    } else if (m_buffer != nullptr) {
        m_buffer->Consume(std::min(n * m_tupleSize, m_buffer->DataAvailable()));
    }
    if (m_buffer != nullptr) {
        const unsigned int left = m_buffer->DataAvailable();
        // Example: with 4-byte tuples, 10 bytes and two tuples removed, the 2 bytes left move into
        // the span and the buffer is dropped as empty.
        if (left > 0 && left < m_tupleSize && m_spanCount == 0) {
            std::memcpy(m_spanTuple, m_buffer->GetPtr(), left);
            m_buffer->Consume(left);
            m_spanCount = left;
        }
    }
    EndCheck();
    DropEmptyBuffer();
}
