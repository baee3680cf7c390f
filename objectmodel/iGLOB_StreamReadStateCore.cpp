/*
 * Holds one read of a stream: the raw block the storage hands it, an optional decode chain built
 * lazily from the kept filter description, and the decoded output, with running totals for both.
 * The storage marks it open with its serial and fills the raw buffer. DecodedDataBufferRef runs
 * the decoder only when the raw side has something and the decoded side is drained, then returns
 * the decoded buffer, or the raw one when there is no chain. Bytes read are the totals produced
 * minus what still waits unread.
 */
#include "iGLOB_StreamReadStateCore.h"

#include "FILT_Filter.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"
#include "GLOB_Filter.h"
#include "iGLOB_StreamLimits.h"

#include <algorithm>

namespace {
// Bounds for the decoded buffer's size.
const uint32_t kSmallestDecodedBuffer = 4096;
const uint32_t kLargestDecodedBuffer = 131072;
} // namespace

iGLOB_StreamReadStateCore::iGLOB_StreamReadStateCore()
    : m_encodedBuffer(0u), m_decodeFilter(nullptr), m_decodedBuffer(0u), m_decodedTotal(0),
      m_rawTotal(0), m_storageSerial(0), m_open(false) {}

iGLOB_StreamReadStateCore::~iGLOB_StreamReadStateCore() {
    delete m_decodeFilter;
}

// Leaves the buffer borrowed with no memory, which the rest of the code treats as not yet made.
void iGLOB_StreamReadStateCore::DropBuffer(FILT_FilterBuffer& buffer) {
    buffer.SetBuffer(nullptr, 0, FILT_FilterBuffer::BUFFER_BORROWED);
}

void iGLOB_StreamReadStateCore::MarkOpenedBy(uint64_t storageSerial) {
    m_storageSerial = storageSerial;
    m_open = true;
}

// Drops the chain and both buffers and zeroes the totals, so the next read starts at the stream's
// beginning; the open flag and serial are kept.
void iGLOB_StreamReadStateCore::Reset() {
    delete m_decodeFilter;
    m_decodeFilter = nullptr;
    DropBuffer(m_encodedBuffer);
    DropBuffer(m_decodedBuffer);
    m_decodedTotal = 0;
    m_rawTotal = 0;
}

void iGLOB_StreamReadStateCore::SetEncodedDataBuffer(const FILT_FilterBuffer& buffer) {
    m_encodedBuffer = buffer;
}

void iGLOB_StreamReadStateCore::SetFilterDesc(const GLOB_Object& filterSpec,
                                              const GLOB_Object& decodeParams) {
    m_filterSpec = filterSpec.Clone();
    m_decodeParams = decodeParams.Clone();
}

FILT_Filter* iGLOB_StreamReadStateCore::MakeDecodeFilter() {
    delete m_decodeFilter;
    m_decodeFilter = nullptr;
    if (m_filterSpec.GetObjType() != GLOB_Object::Null) {
        m_decodeFilter = GLOB_MakeFilterChain(m_filterSpec, m_decodeParams, GLOB_FilterDecode);
    }
    return m_decodeFilter;
}

bool iGLOB_StreamReadStateCore::HasFilterDesc() const {
    return m_filterSpec.GetObjType() != GLOB_Object::Null;
}

uint32_t iGLOB_StreamReadStateCore::BytesRead() const {
    // A raw total of 4096 with 1000 bytes unread gives 3096.
    return m_rawTotal - m_encodedBuffer.DataAvailable();
}

uint32_t iGLOB_StreamReadStateCore::FilteredBytesRead() const {
    // Without a decode chain the raw bytes are the decoded ones.
    if (m_decodeFilter == nullptr) {
        return BytesRead();
    }
    // 8192 bytes decoded with 2000 unread gives 6192.
    return m_decodedTotal - m_decodedBuffer.DataAvailable();
}

void iGLOB_StreamReadStateCore::AddRawBytes(uint32_t count) {
    m_rawTotal = iGLOB_AddStreamCount(m_rawTotal, count, __FILE__, __LINE__);
}

FILT_FilterBuffer& iGLOB_StreamReadStateCore::DecodedDataBufferRef() {
    DecodeReadDataBufferIfReq();
    // Without a chain, callers read the raw bytes directly.
    return m_decodeFilter != nullptr ? m_decodedBuffer : m_encodedBuffer;
}

bool iGLOB_StreamReadStateCore::IsDecodeDue() const {
    // Decoding is due only when the raw buffer exists and holds bytes or the end of data, the
    // decoded buffer is drained and not ended, and a filter description is kept.
    const bool rawReady = m_encodedBuffer.m_start != nullptr &&
                          (m_encodedBuffer.DataAvailable() > 0 || m_encodedBuffer.IsEOD());
    return rawReady && m_decodedBuffer.DataAvailable() == 0 && !m_decodedBuffer.IsEOD() &&
           HasFilterDesc();
}

void iGLOB_StreamReadStateCore::AllocateDecodedBuffer() {
    // Twice the raw capacity, clamped to 4096..131072: 1000 gives 4096, 30000 gives 60000, and
    // 100000 gives 131072.
    const uint64_t twice = uint64_t(m_encodedBuffer.Capacity()) * 2;
    const uint64_t size = std::min<uint64_t>(std::max<uint64_t>(twice, kSmallestDecodedBuffer),
                                             kLargestDecodedBuffer);
    m_decodedBuffer.SetBuffer(nullptr, static_cast<unsigned int>(size),
                              FILT_FilterBuffer::BUFFER_OWNED);
}

void iGLOB_StreamReadStateCore::DecodeReadDataBufferIfReq() {
    if (!IsDecodeDue()) {
        return;
    }
    // When the chain comes back null, the raw buffer is served as it is.
    if (m_decodeFilter == nullptr && MakeDecodeFilter() == nullptr) {
        return;
    }
    if (m_decodedBuffer.m_start == nullptr) {
        AllocateDecodedBuffer();
    }
    m_decodedBuffer.Empty();
    // Steps repeat until the chain gives output or the end of data, or the raw side runs out
    // without its end flag.
    while ((m_encodedBuffer.DataAvailable() > 0 || m_encodedBuffer.IsEOD()) &&
           m_decodedBuffer.DataAvailable() == 0 && !m_decodedBuffer.IsEOD()) {
        try {
            m_decodeFilter->ProcessBytes(m_encodedBuffer, m_decodedBuffer);
        } catch (const GLIB_Exception& exception) {
            GLIB_OStringStream text;
            text << "Caught GLIB_Exception from ProcessBytes(): " << exception;
            GLIB_LogMessage::Log(GLIB_ERROR, text.str().c_str(), "iGLOB_StreamReadStateCore",
                                 __LINE__);
            throw;
        }
    }
    // Only newly decoded bytes are added, so the total grows by each batch.
    m_decodedTotal =
        iGLOB_AddStreamCount(m_decodedTotal, m_decodedBuffer.DataAvailable(), __FILE__, __LINE__);
}
