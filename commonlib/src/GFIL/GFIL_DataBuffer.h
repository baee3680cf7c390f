// An I/O buffer lent by a file system object, which it keeps alive. Buffers move, never copy.
#pragma once

#include <cstdint>

class GFIL_FileSystem;

class GFIL_DataBuffer {
public:
    GFIL_DataBuffer() = default;
    GFIL_DataBuffer(GFIL_FileSystem* owner, uint8_t* memory, uint32_t capacity);
    ~GFIL_DataBuffer();

    GFIL_DataBuffer(GFIL_DataBuffer&& other) noexcept;
    GFIL_DataBuffer& operator=(GFIL_DataBuffer&& other) noexcept;
    GFIL_DataBuffer(const GFIL_DataBuffer&) = delete;
    GFIL_DataBuffer& operator=(const GFIL_DataBuffer&) = delete;

    // Gives the memory back to the owner, then forgets the owner.
    void Release() noexcept;
    // Drops the owner reference and clears every field, without freeing the memory.
    void ForgetBuffer() noexcept;
    // Release of this buffer, then takes every field of the other, which is left empty.
    void TransferBuffer(GFIL_DataBuffer& other) noexcept;

    void ClearBuffer();
    void SetDataSize(uint32_t size) { m_dataSize = size; }
    void SetEndOfFile(bool endOfFile) { m_endOfFile = endOfFile; }
#if GEOMETRY_FLAVOUR_WIN
    void SetDataRange(uint32_t offset, uint32_t size);
    uint32_t ConsumeData(uint32_t count);
#endif

    GFIL_FileSystem* Owner() const {
        return m_owner;
    }
    uint8_t* Memory() const {
        return m_memory;
    }
    uint32_t Capacity() const {
        return m_capacity;
    }
    uint32_t DataOffset() const {
        return m_dataOffset;
    }
    uint32_t DataSize() const {
        return m_dataSize;
    }
    bool EndOfFile() const {
        return m_endOfFile;
    }

private:
    GFIL_FileSystem* m_owner = nullptr;
    uint8_t* m_memory = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_dataOffset = 0;
    uint32_t m_dataSize = 0;
    bool m_endOfFile = false;
};
