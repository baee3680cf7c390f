/*
 * Serves reads from a stream whose raw bytes are in memory. Each read gets, in one step, a
 * borrowed buffer over all the bytes, marked as end of data, so decoding and seeking work on it in
 * place. Open ties the new read to this storage before preparing its mode, and deletes it if that
 * throws. Reopen and Close reset the read, so the next Read lends the bytes again.
 */
#include "iGLOB_StreamData_Buffer.h"

#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "iGLOB_StreamReadStateCore.h"

#include <algorithm>

// The empty stream lends this, so that a read of it still gets a buffer with memory.
static unsigned char sEmptyStream[1];

iGLOB_StreamData_Buffer::iGLOB_StreamData_Buffer()
    : m_bytes(nullptr), m_length(0), m_ownership(Owned) {}

iGLOB_StreamData_Buffer::iGLOB_StreamData_Buffer(const unsigned char* bytes, uint32_t length,
                                                 BufferOwnership ownership)
    : m_bytes(bytes), m_length(length), m_ownership(ownership) {}

iGLOB_StreamData_Buffer::~iGLOB_StreamData_Buffer() {
    // Only owned bytes are freed; borrowed ones belong to the stream core.
    if (m_ownership == Owned) {
        delete[] m_bytes;
    }
}

bool iGLOB_StreamData_Buffer::IsSameStream(const iGLOB_StreamData_Impl& other) const {
    const auto* buffer = dynamic_cast<const iGLOB_StreamData_Buffer*>(&other);
    // Two storages are the same stream only when both are memory storages over the same pointer
    // and length; equal contents elsewhere do not count.
    return buffer != nullptr && buffer->m_bytes == m_bytes && buffer->m_length == m_length;
}

iGLOB_StreamReadStateCore* iGLOB_StreamData_Buffer::Open(GLOB_StreamReadMode mode,
                                                         const GLOB_Object& filterSpec,
                                                         const GLOB_Object& decodeParams) {
    auto* state = new (__LINE__, "iGLOB_StreamData_Buffer") iGLOB_StreamReadStateCore;
    AdoptRead(state);
    try {
        PrepareRead(state, mode, filterSpec, decodeParams);
    } catch (...) {
        delete state;
        throw;
    }
    return state;
}

void iGLOB_StreamData_Buffer::Reopen(iGLOB_StreamReadStateCore* state) {
    CheckRead(state);
    state->Reset();
}

void iGLOB_StreamData_Buffer::Close(iGLOB_StreamReadStateCore* state) {
    CheckRead(state);
    state->Reset();
    state->MarkClosed();
}

void iGLOB_StreamData_Buffer::Read(iGLOB_StreamReadStateCore* state) {
    CheckRead(state);
    FILT_FilterBuffer& buffer = state->EncodedBuffer();
    // A read gets the bytes once per Reset; a second Read without a Reset is logged as fatal.
    if (buffer.m_start != nullptr) {
        GLIB_LogMessage::Log(GLIB_FATAL, "Logic error in iGLOB_StreamData_Buffer::Read()",
                             "iGLOB_StreamData_Buffer", __LINE__);
    }
    // An empty stream lends sEmptyStream with length 0, so its buffer is never null.
    unsigned char* bytes = m_bytes != nullptr ? const_cast<unsigned char*>(m_bytes) : sEmptyStream;
    buffer.SetBuffer(bytes, m_length, FILT_FilterBuffer::BUFFER_BORROWED);
    // All m_length bytes are marked available and end of data is set, so the whole stream is one
    // block.
    buffer.Produce(m_length);
    buffer.SetEOD(true);
    state->AddRawBytes(m_length);
}

void iGLOB_StreamData_Buffer::SeekRaw(iGLOB_StreamReadStateCore* state, uint32_t offset) {
    CheckRead(state);
    if (state->EncodedBuffer().m_start == nullptr) {
        Read(state);
    }
    // The offset is clamped to the length: offset 10 in a 4-byte stream lands at 4, the end.
    state->EncodedBuffer().SeekG(std::min(offset, m_length));
}
