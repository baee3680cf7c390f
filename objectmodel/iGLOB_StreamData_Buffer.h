// A stream's raw bytes in memory, lent to its reads without copying.
#pragma once

#include "iGLOB_StreamData_Impl.h"

class iGLOB_StreamData_Buffer : public iGLOB_StreamData_Impl {
public:
    // Owned: freed with the storage; Borrowed: they belong to the stream core.
    enum BufferOwnership { Owned = 0, Borrowed = 1 };

    iGLOB_StreamData_Buffer();
    iGLOB_StreamData_Buffer(const unsigned char* bytes, uint32_t length, BufferOwnership ownership);
    ~iGLOB_StreamData_Buffer() override;

    bool IsSameStream(const iGLOB_StreamData_Impl& other) const override;
    uint32_t Offset() const override { return 0; }
    uint32_t Length() const override { return m_length; }
    bool IsReusable() const override { return m_ownership == Owned; }
    bool IsSeekable() const override { return true; }
    iGLOB_StreamReadStateCore* Open(GLOB_StreamReadMode mode, const GLOB_Object& filterSpec,
                                    const GLOB_Object& decodeParams) override;
    void Reopen(iGLOB_StreamReadStateCore* state) override;
    void Read(iGLOB_StreamReadStateCore* state) override;
    void SeekRaw(iGLOB_StreamReadStateCore* state, uint32_t offset) override;
    void Close(iGLOB_StreamReadStateCore* state) override;

private:
    const unsigned char* m_bytes;
    uint32_t m_length;
    BufferOwnership m_ownership;
};
