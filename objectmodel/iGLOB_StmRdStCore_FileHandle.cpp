/*
 * Reads a stream's raw bytes from its window of a file one file buffer at a time, counting the
 * stream bytes left. Seeks and resets give back the current buffer before moving.
 */
#include "iGLOB_StmRdStCore_FileHandle.h"

#include "GFIL_FileSystem.h"

#include <algorithm>

iGLOB_StmRdStCore_FileHandle::iGLOB_StmRdStCore_FileHandle(const GFIL_FileHandle& file,
                                                           uint32_t offset, uint32_t length)
    : m_file(file), m_offset(offset), m_length(length), m_remaining(length) {}

iGLOB_StmRdStCore_FileHandle::~iGLOB_StmRdStCore_FileHandle() {
    // The lent buffer points into the data buffer; drop it before the memory goes back.
    iGLOB_StreamReadStateCore::Reset();
    m_dataBuffer.Release();
}

// The filter's borrowed buffer points into the data buffer, so it is dropped first. Cancelling
// stops reads primed for the old position, and the empty buffer makes the next read prime again.
void iGLOB_StmRdStCore_FileHandle::GiveBackDataBuffer() {
    DropBuffer(EncodedBuffer());
    m_dataBuffer.Release();
    m_file->CancelOutstandingReads();
}

void iGLOB_StmRdStCore_FileHandle::Reset() {
    GiveBackDataBuffer();
    m_file.SetPosition(m_offset);
    m_remaining = m_length;
    iGLOB_StreamReadStateCore::Reset();
}

void iGLOB_StmRdStCore_FileHandle::SeekToOffset(uint32_t offset) {
    GiveBackDataBuffer();
    // Worked in 64 bits so the sum cannot wrap. With the stream at 1000, a length of 50 and an
    // offset of 100, the end is 1050, the position is clamped to 1050 and 0 bytes remain.
    const uint64_t end = uint64_t(m_offset) + m_length;
    const uint64_t position = std::min<uint64_t>(uint64_t(m_offset) + offset, end);
    m_file.SetPosition(static_cast<int64_t>(position));
    m_remaining = static_cast<uint32_t>(end - position);
}

FILT_FilterBuffer iGLOB_StmRdStCore_FileHandle::NextBufferFromFile() {
    if (m_dataBuffer.Memory() != nullptr && (m_dataBuffer.EndOfFile() || m_remaining == 0)) {
        FILT_FilterBuffer end(m_dataBuffer.Memory(), m_dataBuffer.Capacity(),
                              FILT_FilterBuffer::BUFFER_BORROWED);
        end.SetEOD(true);
        return end;
    }
    if (m_dataBuffer.Memory() == nullptr) {
        m_file->PrimeForReading(m_file.Position(), m_remaining);
    }
    DropBuffer(EncodedBuffer());
    m_dataBuffer = m_file.ReadBuffer();
    FILT_FilterBuffer buffer(m_dataBuffer.Memory() + m_dataBuffer.DataOffset(),
                             m_dataBuffer.DataSize(), FILT_FilterBuffer::BUFFER_BORROWED);
    // For example, with 30 bytes left in a 4096-byte read, only 30 are produced, so bytes past the
    // stream are never passed on.
    if (m_remaining <= m_dataBuffer.DataSize()) {
        buffer.Produce(m_remaining);
        buffer.SetEOD(true);
        m_remaining = 0;
    } else if (m_dataBuffer.EndOfFile()) {
        buffer.Produce(m_dataBuffer.DataSize());
        buffer.SetEOD(true);
        m_remaining = 0;
    } else {
        buffer.Produce(m_dataBuffer.DataSize());
        m_remaining -= m_dataBuffer.DataSize();
    }
    return buffer;
}
