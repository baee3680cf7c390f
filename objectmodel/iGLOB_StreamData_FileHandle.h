// A stream's raw bytes in a file, from an offset for a length; the file is open while a read is.
#pragma once

#include "GFIL_FileHandle.h"
#include "iGLOB_StreamData_Impl.h"

class iGLOB_StmRdStCore_FileHandle;

class iGLOB_StreamData_FileHandle : public iGLOB_StreamData_Impl {
public:
    iGLOB_StreamData_FileHandle(const GFIL_FileHandle& file, uint32_t offset, uint32_t length);

    bool IsSameStream(const iGLOB_StreamData_Impl& other) const override;
    uint32_t Offset() const override { return m_offset; }
    uint32_t Length() const override { return m_length; }
    bool IsReusable() const override { return true; }
    bool IsSeekable() const override { return true; }
    iGLOB_StreamReadStateCore* Open(GLOB_StreamReadMode mode, const GLOB_Object& filterSpec,
                                    const GLOB_Object& decodeParams) override;
    void Reopen(iGLOB_StreamReadStateCore* state) override;
    void Read(iGLOB_StreamReadStateCore* state) override;
    void SeekRaw(iGLOB_StreamReadStateCore* state, uint32_t offset) override;
    void Close(iGLOB_StreamReadStateCore* state) override;

    int OpenCount() const { return m_openCount; }

private:
    void OpenFile();
    // The read as this storage's file read; refuses a foreign or closed one.
    iGLOB_StmRdStCore_FileHandle* FileRead(iGLOB_StreamReadStateCore* state) const;

    GFIL_FileHandle m_file;
    int m_openCount;
    uint32_t m_offset;
    uint32_t m_length;
};
