// A read of a stream stored in a file: its own handle on the file, positioned at the next byte.
#pragma once

#include "GFIL_DataBuffer.h"
#include "GFIL_FileHandle.h"
#include "iGLOB_StreamReadStateCore.h"

class iGLOB_StmRdStCore_FileHandle : public iGLOB_StreamReadStateCore {
public:
    iGLOB_StmRdStCore_FileHandle(const GFIL_FileHandle& file, uint32_t offset, uint32_t length);
    ~iGLOB_StmRdStCore_FileHandle() override;

    // Back to the stream's first byte.
    void Reset();
    // The next raw bytes; at the end of the stream (or of a shorter file) a buffer that has
    // memory, no bytes and end of data.
    FILT_FilterBuffer NextBufferFromFile();
    uint32_t BytesRemaining() const { return m_remaining; }
    // Clamped to the end of the stream.
    void SeekToOffset(uint32_t offset);

private:
    void GiveBackDataBuffer();

    GFIL_FileHandle m_file;
    GFIL_DataBuffer m_dataBuffer;
    uint32_t m_offset;
    uint32_t m_length;
    uint32_t m_remaining;
};
