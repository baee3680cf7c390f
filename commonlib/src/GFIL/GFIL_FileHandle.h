// An open file with its position. Handles share the file system object of their spec; the file
// closes when the last handle on the object goes.
#pragma once

#include "GFIL_DataBuffer.h"
#include "GFIL_FileSpec.h"

#include <cstdint>

class GFIL_FileHandle {
public:
    GFIL_FileHandle() = default;
    explicit GFIL_FileHandle(const GFIL_FileSpec& spec);
    // The copy starts at position 0.
    GFIL_FileHandle(const GFIL_FileHandle& other);
    // Takes the other's object; the position stays.
    GFIL_FileHandle& operator=(const GFIL_FileHandle& other);
    ~GFIL_FileHandle();

    void SetFileSpec(const GFIL_FileSpec& spec);
    GFIL_FileSpec FileSpec() const;

    // The file system object; null for a handle without one.
    GFIL_FileSystem* FileSystem() const { return m_fileSystem; }
    // The file system object; raises 1158001 for a handle without one.
    GFIL_FileSystem* operator->() const;

    int64_t Position() const { return m_position; }
    void SetPosition(int64_t position) { m_position = position; }

    // A buffer read at the position, which then advances by its data size.
    GFIL_DataBuffer ReadBuffer();
    GFIL_DataBuffer AcquireWriteBuffer();
    // Writes the buffer at the position, which then advances by the buffer's data size.
    void WriteBuffer(GFIL_DataBuffer& buffer);
    // Writes length bytes; length then tells the bytes written, also when a failure is raised.
    void Write(const void* source, uint32_t& length);
#if GEOMETRY_FLAVOUR_WIN
    // Reads up to length bytes; length then tells the bytes read.
    void Read(void* destination, uint32_t& length);
#endif

private:
    void Take(GFIL_FileSystem* fileSystem);
    void Leave(GFIL_FileSystem* fileSystem) noexcept;

    int64_t m_position = 0;
    GFIL_FileSystem* m_fileSystem = nullptr;
};
