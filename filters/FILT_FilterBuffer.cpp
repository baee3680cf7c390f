/*
 * Manages a byte buffer whose unread data lies between the get and put positions and whose free
 * room lies from put to the end. m_baseOffset ties stream offsets to memory, so SeekG and SeekP
 * take offsets that stay valid after the buffer is emptied or shifted. Only owned memory is freed;
 * copies share the memory as borrowed, so they must not outlive the owner.
 */
#include "FILT_FilterBuffer.h"

#include <algorithm>
#include <cstring>

FILT_FilterBuffer::FILT_FilterBuffer(unsigned int size)
    : m_start(nullptr), m_consumed(0), m_produced(0), m_baseOffset(0), m_eod(false), m_end(nullptr),
      m_get(nullptr), m_put(nullptr), m_owner(BUFFER_BORROWED) {
    if (size > 0) {
        SetBuffer(nullptr, size, BUFFER_OWNED);
    }
}

FILT_FilterBuffer::FILT_FilterBuffer(unsigned char* data, unsigned int size, BufferOwner owner)
    : FILT_FilterBuffer(0u) {
    SetBuffer(data, size, owner);
}

FILT_FilterBuffer::FILT_FilterBuffer(const FILT_FilterBuffer& other) : FILT_FilterBuffer(0u) {
    ShareFrom(other);
    m_baseOffset = 0;
}

FILT_FilterBuffer& FILT_FilterBuffer::operator=(const FILT_FilterBuffer& other) {
    if (this != &other) {
        ReleaseBuffer();
        ShareFrom(other);
    }
    return *this;
}

FILT_FilterBuffer::~FILT_FilterBuffer() {
    ReleaseBuffer();
}

void FILT_FilterBuffer::ShareFrom(const FILT_FilterBuffer& other) {
    m_start = other.m_start;
    m_end = other.m_end;
    m_get = other.m_get;
    m_put = other.m_put;
    m_consumed = other.m_consumed;
    m_produced = other.m_produced;
    m_baseOffset = other.m_baseOffset;
    m_eod = other.m_eod;
    m_owner = BUFFER_BORROWED;
}

void FILT_FilterBuffer::ReleaseBuffer() {
    if (m_owner == BUFFER_OWNED && m_start != nullptr) {
        delete[] m_start;
        m_start = m_end = m_get = m_put = nullptr;
        m_owner = BUFFER_BORROWED;
    }
    m_baseOffset = 0;
    m_consumed = 0;
    m_produced = 0;
}

void FILT_FilterBuffer::SetBuffer(unsigned char* data, unsigned int size, BufferOwner owner) {
    ReleaseBuffer();
    m_owner = owner;
    // Null data with a size allocates fresh memory, owned whatever owner says.
    if (data == nullptr && size > 0) {
        data = new unsigned char[size];
        m_owner = BUFFER_OWNED;
    }
    m_start = m_get = m_put = data;
    m_end = data == nullptr ? nullptr : data + size;
    Empty();
}

void FILT_FilterBuffer::Empty() {
    EmptyNoReset();
    m_consumed = 0;
    m_produced = 0;
}

void FILT_FilterBuffer::EmptyNoReset() {
    if (m_start != nullptr) {
        // The consumed part is added to the base so offsets keep counting: with base 0 and 100
        // bytes read, the base becomes 100 and offset 100 maps to the start.
        m_baseOffset += static_cast<unsigned int>(m_get - m_start);
    } else {
        m_baseOffset = 0;
    }
    m_get = m_put = m_start;
    m_eod = false;
}

unsigned int FILT_FilterBuffer::CopyInto(FILT_FilterBuffer& dst) {
    // Copies as much as both allow: 500 bytes of data and 200 of room move 200.
    const unsigned int n = std::min(DataAvailable(), dst.SpaceRemaining());
    if (n > 0) {
        std::memcpy(dst.m_put, m_get, n);
        Consume(n);
        dst.Produce(n);
    }
    return n;
}

unsigned int FILT_FilterBuffer::CopyFrom(FILT_FilterBuffer& src) {
    return src.CopyInto(*this);
}

// Offsets outside the memory are clamped to its ends.
unsigned char* FILT_FilterBuffer::PositionOf(unsigned int offset) const {
    // With base 1000, offset 1010 maps to start plus 10.
    if (offset < m_baseOffset) {
        return m_start;
    }
    return m_start + std::min(offset - m_baseOffset, Capacity());
}

void FILT_FilterBuffer::SeekG(unsigned int offset) {
    m_get = PositionOf(offset);
    // get may never pass put, so seeking past the data drags put along.
    if (m_get > m_put) {
        m_put = m_get;
    }
}

void FILT_FilterBuffer::SeekP(unsigned int offset) {
    m_put = PositionOf(offset);
    if (m_put < m_get) {
        m_get = m_put;
    }
}

void FILT_FilterBuffer::ShiftData(int n) {
    if (n == 0) {
        return;
    }
    // n may be negative to move the data toward the start; it must keep the data within the
    // memory, since nothing here checks. The base drops by n, so every byte keeps its offset.
    std::memmove(m_get + n, m_get, DataAvailable());
    m_get += n;
    m_put += n;
    m_baseOffset -= static_cast<unsigned int>(n);
}
