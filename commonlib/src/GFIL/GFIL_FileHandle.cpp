/*
 * Gives a handle a position on a shared file system object and moves bytes through whole buffers.
 * Take gives the handle one reference and one handle count on the object, and Leave gives both
 * back, so the last Leave closes the file through DecrementHandleCount. Write and Read cut a byte
 * range into buffers and advance the position by what each buffer carried.
 */
#include "GFIL_FileHandle.h"

#include "GFIL_Exception.h"
#include "GFIL_FileSystem.h"

#include <algorithm>
#include <cstring>

GFIL_FileHandle::GFIL_FileHandle(const GFIL_FileSpec& spec) {
    SetFileSpec(spec);
}

GFIL_FileHandle::GFIL_FileHandle(const GFIL_FileHandle& other) {
    Take(other.m_fileSystem);
}

GFIL_FileHandle& GFIL_FileHandle::operator=(const GFIL_FileHandle& other) {
    if (this != &other) {
        // Take comes before Leave, so when both handles share one object its handle count stays
        // above zero and the file is not closed in between.
        GFIL_FileSystem* previous = m_fileSystem;
        Take(other.m_fileSystem);
        Leave(previous);
    }
    return *this;
}

GFIL_FileHandle::~GFIL_FileHandle() {
    Leave(m_fileSystem);
}

void GFIL_FileHandle::SetFileSpec(const GFIL_FileSpec& spec) {
    GFIL_FileSystem* previous = m_fileSystem;
    GFIL_FileSystem* next = spec.FileSystem();
    // Leaving first lets the last handle close (and maybe remove) the file even when the
    // same object is taken again; the file spec keeps the object alive meanwhile.
    m_fileSystem = nullptr;
    Leave(previous);
    Take(next);
}

void GFIL_FileHandle::Take(GFIL_FileSystem* fileSystem) {
    m_fileSystem = fileSystem;
    if (m_fileSystem) {
        m_fileSystem->AddReference();
        m_fileSystem->IncrementHandleCount();
    }
}

void GFIL_FileHandle::Leave(GFIL_FileSystem* fileSystem) noexcept {
    if (fileSystem) {
        fileSystem->DecrementHandleCount();
        fileSystem->ReleaseReference();
    }
}

GFIL_FileSpec GFIL_FileHandle::FileSpec() const {
    return m_fileSystem ? m_fileSystem->FetchFileSpec() : GFIL_FileSpec();
}

GFIL_FileSystem* GFIL_FileHandle::operator->() const {
    if (!m_fileSystem) {
        throw GFIL_Exception(GFIL_InvalidSpecError, "The file handle has no file.",
                             "GFIL_FileHandle", __LINE__);
    }
    return m_fileSystem;
}

GFIL_DataBuffer GFIL_FileHandle::ReadBuffer() {
    GFIL_DataBuffer buffer = (*this)->ReadBuffer(m_position);
    m_position += buffer.DataSize();
    return buffer;
}

GFIL_DataBuffer GFIL_FileHandle::AcquireWriteBuffer() {
    return (*this)->AcquireWriteBuffer();
}

void GFIL_FileHandle::WriteBuffer(GFIL_DataBuffer& buffer) {
    // The size is read before the call, because the object's WriteBuffer may release the buffer
    // and empty it, as the Mac one does.
    uint32_t size = buffer.DataSize();
    (*this)->WriteBuffer(buffer, m_position);
    m_position += size;
}

void GFIL_FileHandle::Write(const void* source, uint32_t& length) {
    GFIL_FileSystem* fileSystem = operator->();
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    uint32_t wanted = length;
    length = 0;
    while (length < wanted) {
        GFIL_DataBuffer buffer = fileSystem->AcquireWriteBuffer();
        buffer.ClearBuffer();
        // ClearBuffer has just set the offset to 0, so the whole capacity is used; with 32768-byte
        // buffers a 70000-byte write takes buffers of 32768, 32768 and 4464 bytes.
        uint32_t room = buffer.Capacity() - buffer.DataOffset();
        uint32_t count = std::min(room, wanted - length);
        if (count == 0) {
            throw GFIL_Exception(GFIL_UnknownError, "The write buffer has no room.",
                                 "GFIL_FileHandle", __LINE__);
        }
        std::memcpy(buffer.Memory() + buffer.DataOffset(), bytes + length, count);
        buffer.SetDataSize(count);
        WriteBuffer(buffer);
        // length grows only after a buffer is written, so a failure raised inside WriteBuffer
        // leaves it at the bytes already written.
        length += count;
    }
    fileSystem->WaitForWriteCompletion();
}

#if GEOMETRY_FLAVOUR_WIN
void GFIL_FileHandle::Read(void* destination, uint32_t& length) {
    GFIL_FileSystem* fileSystem = operator->();
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    uint32_t wanted = length;
    fileSystem->CancelOutstandingReads();
    fileSystem->PrimeForReading(m_position, static_cast<int64_t>(wanted));
    length = 0;
    while (length < wanted) {
        GFIL_DataBuffer buffer = ReadBuffer();
        uint32_t held = buffer.DataSize();
        if (held > 0) {
            uint32_t count = std::min(held, wanted - length);
            std::memcpy(bytes + length, buffer.Memory() + buffer.DataOffset(), count);
            // ReadBuffer advanced the position past the whole buffer, and the unused tail is taken
            // back. For example, at position 100 with 40 bytes wanted and 64 held, the position
            // goes to 164 and then back by 24 to 140.
            m_position -= held - count;
            length += count;
        }
        // A buffer that brings nothing ends the read as the end of the file does.
        if (held == 0 || (buffer.Memory() && buffer.EndOfFile())) {
            break;
        }
    }
}
#endif
