// The core of one stream: takes the written bytes, encodes them when asked, keeps them in memory
// up to 4096 bytes and in a temporary file beyond, and at the end of writing hands them to a
// storage. Shared by every handle of the stream.
#pragma once

#include "FILT_FilterBuffer.h"
#include "GFIL_FileHandle.h"
#include "GLOB_Object.h"
#include "GLOB_StreamModes.h"

#include <cstdint>

class FILT_Filter;
class iGLOB_StreamData_Impl;

class iGLOB_StreamDataCore {
public:
    enum { MEMORY_LIMIT = 4096 };

    iGLOB_StreamDataCore();
    iGLOB_StreamDataCore(const iGLOB_StreamDataCore&) = delete;
    iGLOB_StreamDataCore& operator=(const iGLOB_StreamDataCore&) = delete;
    ~iGLOB_StreamDataCore();

    // Keeps copies of both entries.
    void SetFilterDesc(const GLOB_Object& filterSpec, const GLOB_Object& decodeParams);
    const GLOB_Object& FilterSpec() const { return m_filterSpec; }
    const GLOB_Object& FilterDecodeParams() const { return m_decodeParams; }

    void InitializeForWriting(GLOB_StreamWriteMode mode);
    void ResetReader();
    void ResetWriter();
    FILT_Filter* MakeEncodeFilter();

    // Consumes every unread byte of the buffer. Refused after the end of writing; a failure
    // leaves the stream dead.
    void WriteToStream(FILT_FilterBuffer& input);
    void SwitchToReadableStream();

    // The storage of a finished stream; refused while writing or after a failed write.
    iGLOB_StreamData_Impl& Storage() const;

private:
    void WriteToStreamEncoded(FILT_FilterBuffer& buffer);
    void MoveToTempFile(FILT_FilterBuffer& buffer);
    void WriteToFile(FILT_FilterBuffer& buffer);
    void RunEncoder(FILT_FilterBuffer& input);
    void StoreEncodedOutput(FILT_FilterBuffer& input);
    void Flush();
    iGLOB_StreamData_Impl* MakeStorage();
    void CheckWriting() const;
    [[noreturn]] void RefuseUse(const char* text, int line) const;
    // An encoder step that made no progress.
    [[noreturn]] void RefuseStall(const char* what, int line) const;

    uint32_t m_memoryLimit;
    GLOB_Object m_filterSpec;
    GLOB_Object m_decodeParams;
    iGLOB_StreamData_Impl* m_storage;
    uint32_t m_bytesWritten;
    uint32_t m_bytesStored;
    FILT_FilterBuffer m_memoryBuffer;
    GFIL_FileHandle m_tempFile;
    FILT_Filter* m_encodeFilter;
    FILT_FilterBuffer m_encodedBuffer;
    bool m_dead;
};
