/*
 * Ties a data buffer to the file system object that lent it: a buffer with an owner holds one
 * reference on that object, taken at construction or transfer and dropped in ForgetBuffer. Moves
 * go through TransferBuffer, while Release gives the memory back through the owner's ReleaseBuffer
 * before the reference goes.
 */
#include "GFIL_DataBuffer.h"

#include "GFIL_FileSystem.h"

GFIL_DataBuffer::GFIL_DataBuffer(GFIL_FileSystem* owner, uint8_t* memory, uint32_t capacity)
    : m_owner(owner), m_memory(memory), m_capacity(capacity) {
    if (m_owner) {
        m_owner->AddReference();
    }
}

GFIL_DataBuffer::~GFIL_DataBuffer() {
    Release();
}

GFIL_DataBuffer::GFIL_DataBuffer(GFIL_DataBuffer&& other) noexcept {
    TransferBuffer(other);
}

GFIL_DataBuffer& GFIL_DataBuffer::operator=(GFIL_DataBuffer&& other) noexcept {
    if (this != &other) {
        TransferBuffer(other);
    }
    return *this;
}

void GFIL_DataBuffer::Release() noexcept {
    if (m_memory && m_owner) {
        // The owner frees the memory and empties this buffer.
        m_owner->ReleaseBuffer(*this);
    }
    // When the owner has already emptied the buffer, no owner is left here and nothing is dropped
    // twice; a buffer with an owner but no memory still drops its reference here.
    ForgetBuffer();
}

void GFIL_DataBuffer::ForgetBuffer() noexcept {
    GFIL_FileSystem* owner = m_owner;
    m_owner = nullptr;
    m_memory = nullptr;
    m_capacity = 0;
    m_dataOffset = 0;
    m_dataSize = 0;
    m_endOfFile = false;
    if (owner) {
        owner->ReleaseReference();
    }
}

void GFIL_DataBuffer::TransferBuffer(GFIL_DataBuffer& other) noexcept {
    Release();
    m_owner = other.m_owner;
    m_memory = other.m_memory;
    m_capacity = other.m_capacity;
    m_dataOffset = other.m_dataOffset;
    m_dataSize = other.m_dataSize;
    m_endOfFile = other.m_endOfFile;
    // The new reference is added before the source forgets its own, so the owner's count does not
    // pass through zero and the owner is not deleted during the move.
    if (m_owner) {
        m_owner->AddReference();
    }
    other.ForgetBuffer();
}

void GFIL_DataBuffer::ClearBuffer() {
    m_dataOffset = 0;
    m_dataSize = 0;
    m_endOfFile = false;
}

#if GEOMETRY_FLAVOUR_WIN
void GFIL_DataBuffer::SetDataRange(uint32_t offset, uint32_t size) {
    m_dataOffset = offset;
    m_dataSize = size;
}

uint32_t GFIL_DataBuffer::ConsumeData(uint32_t count) {
    m_dataOffset += count;
    m_dataSize -= count;
    return count;
}
#endif
