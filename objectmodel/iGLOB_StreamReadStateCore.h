// One open read of a stream: the raw bytes the storage lent it and, for a decoded read of a
// filtered stream, the decode chain and its output.
#pragma once

#include "FILT_FilterBuffer.h"
#include "GLOB_Object.h"

#include <cstdint>

class FILT_Filter;

class iGLOB_StreamReadStateCore {
public:
    iGLOB_StreamReadStateCore();
    iGLOB_StreamReadStateCore(const iGLOB_StreamReadStateCore&) = delete;
    iGLOB_StreamReadStateCore& operator=(const iGLOB_StreamReadStateCore&) = delete;
    virtual ~iGLOB_StreamReadStateCore();

    // Deletes the chain, gives both buffers up and clears the totals.
    void Reset();
    void SetEncodedDataBuffer(const FILT_FilterBuffer& buffer);
    void SetFilterDesc(const GLOB_Object& filterSpec, const GLOB_Object& decodeParams);
    FILT_Filter* MakeDecodeFilter();
    // Runs the decode step, then the decoded buffer (or the raw one when nothing decodes).
    FILT_FilterBuffer& DecodedDataBufferRef();
    void DecodeReadDataBufferIfReq();

    bool HasFilterDesc() const;
    uint32_t BytesRead() const;
    // The raw bytes read when nothing decodes (a raw read, no filter or an empty filter array).
    uint32_t FilteredBytesRead() const;

    // The storage's side: the raw buffer and the count of raw bytes it has handed out.
    FILT_FilterBuffer& EncodedBuffer() { return m_encodedBuffer; }
    void AddRawBytes(uint32_t count);

    // Leaves a buffer without memory, counters or end-of-data flag.
    static void DropBuffer(FILT_FilterBuffer& buffer);

    // The storage that opened the read, by its serial number, and whether it is still open.
    void MarkOpenedBy(uint64_t storageSerial);
    void MarkClosed() { m_open = false; }
    uint64_t StorageSerial() const { return m_storageSerial; }
    bool IsOpen() const { return m_open; }

private:
    bool IsDecodeDue() const;
    void AllocateDecodedBuffer();

    FILT_FilterBuffer m_encodedBuffer;
    GLOB_Object m_filterSpec;
    GLOB_Object m_decodeParams;
    FILT_Filter* m_decodeFilter;
    FILT_FilterBuffer m_decodedBuffer;
    uint32_t m_decodedTotal;
    uint32_t m_rawTotal;
    uint64_t m_storageSerial;
    bool m_open;
};
