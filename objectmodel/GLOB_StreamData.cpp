/*
 * Wraps a reference-counted stream core behind a handle that announces every step as a message.
 * The constructor sets the filter description and prepares the stream for writing. Callers then
 * Write buffers and call FinishWriting; only after that do Open, Read and Close work on the
 * finished stream. Each step is broadcast on the handle's own dispatcher. New streams and openings
 * also go to the process-wide dispatcher, and openings go to the storage's dispatcher as well.
 * Copies of a handle share one core, so a read opened through one copy can be closed through
 * another.
 */
#include "GLOB_StreamData.h"

#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_New.h"
#include "GLOB_Object.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamMessages.h"
#include "iGLOB_StreamDataCore.h"
#include "iGLOB_StreamData_Impl.h"
#include "iGLOB_StreamLimits.h"
#include "iGLOB_StreamReadStateCore.h"

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

GLOB_StreamData::Dispatcher GLOB_StreamData::sm_globalDispatcher;

namespace {
// The error code DecodedLength throws when the storage does not know the decoded length.
const uint32_t kDecodedLengthUnknown = 1151021;

// The read of the state, refused when empty, closed or opened on another stream.
iGLOB_StreamReadStateCore& ReadOf(const GLOB_StreamReadState& state,
                                  const iGLOB_StreamData_Impl& storage) {
    // A default-constructed read state has a null core and is refused here, before CheckRead is
    // ever called.
    if (state.Core() == nullptr) {
        throw GLIB_Exception(GLOB_ErrStreamState, "The stream read is not open.", "GLOB_StreamData",
                             __LINE__);
    }
    storage.CheckRead(state.Core());
    return *state.Core();
}
} // namespace

GLOB_StreamData::GLOB_StreamData(const GLOB_Object& filterSpec, const GLOB_Object& decodeParams,
                                 GLOB_StreamWriteMode mode)
    : m_core(new (__LINE__, "GLOB_StreamData") iGLOB_StreamDataCore) {
    m_core->SetFilterDesc(filterSpec, decodeParams);
    m_core->InitializeForWriting(mode);
    // The announcement comes after the core is set up, so listeners get a handle whose stream is
    // ready to be written.
    sm_globalDispatcher.BroadcastMessage(GLOB_NewStreamMessage(*this));
}

GLOB_StreamData::GLOB_StreamData(const GLOB_StreamData& other) = default;

GLOB_StreamData& GLOB_StreamData::operator=(const GLOB_StreamData& other) = default;

GLOB_StreamData::~GLOB_StreamData() = default;

void GLOB_StreamData::Write(FILT_FilterBuffer& buffer) {
    // The byte count is taken before WriteToStream, because the write consumes the buffer's unread
    // bytes.
    Broadcast(GLOB_StreamWriteMessage(*this, buffer.DataAvailable()));
    m_core->WriteToStream(buffer);
}

void GLOB_StreamData::FinishWriting() {
    // The switch happens before the broadcast, so listeners see a stream that is already readable.
    m_core->SwitchToReadableStream();
    Broadcast(GLOB_StreamFinishWritingMessage(*this));
}

GLOB_StreamReadState GLOB_StreamData::Open(GLOB_StreamReadMode mode) {
    iGLOB_StreamData_Impl& storage = m_core->Storage();
    GLOB_StreamReadState state(
        storage.Open(mode, m_core->FilterSpec(), m_core->FilterDecodeParams()));
    // One message object is sent to three dispatchers: this handle's, the global one, and the
    // storage's, which is the document's once SetDocumentDispatcher has been called.
    const GLOB_DocStreamOpenMessage opened(*this);
    Broadcast(opened);
    sm_globalDispatcher.BroadcastMessage(opened);
    storage.BroadcastMessage(opened);
    return state;
}

FILT_FilterBuffer& GLOB_StreamData::Read(GLOB_StreamReadState& state) {
    iGLOB_StreamData_Impl& storage = m_core->Storage();
    iGLOB_StreamReadStateCore& read = ReadOf(state, storage);
    FILT_FilterBuffer* buffer = &read.DecodedDataBufferRef();
    // A buffer can come back empty while not at end of data, so storage.Read refills it until it
    // has unread bytes or reaches end of data. The reference is fetched again after each refill.
    while (buffer->DataAvailable() == 0 && !buffer->IsEOD()) {
        storage.Read(&read);
        buffer = &read.DecodedDataBufferRef();
    }
    // The count sent is the read's running total of raw bytes, not the size of this buffer.
    Broadcast(GLOB_StreamReadMessage(*this, state.BytesRead()));
    return *buffer;
}

void GLOB_StreamData::Close(GLOB_StreamReadState& state) {
    // A refused Close announces nothing.
    iGLOB_StreamData_Impl& storage = m_core->Storage();
    iGLOB_StreamReadStateCore& read = ReadOf(state, storage);
    // Close is announced before the end check, so even a Close that later rethrows a decoder
    // failure has been announced.
    Broadcast(GLOB_StreamCloseMessage(*this));
    bool atEnd = false;
    try {
        atEnd = read.DecodedDataBufferRef().IsAtEnd();
    } catch (...) {
        // A failed decoder fails again; the read is ended all the same.
        storage.Close(&read);
        throw;
    }
    // The decoded length is recorded only for a read that reached its end, and only if it is a
    // decoded read of a filtered stream or the stream has a Null filter. A raw read of a filtered
    // stream is skipped.
    if (atEnd && (read.HasFilterDesc() || m_core->FilterSpec().GetObjType() == GLOB_Object::Null)) {
        storage.SetDecodedLength(read.FilteredBytesRead());
    }
    storage.Close(&read);
}

uint32_t GLOB_StreamData::Length() const {
    return m_core->Storage().Length();
}

bool GLOB_StreamData::IsDecodedLengthKnown() const {
    return m_core->Storage().IsDecodedLengthKnown();
}

uint32_t GLOB_StreamData::DecodedLength() const {
    const iGLOB_StreamData_Impl& storage = m_core->Storage();
    // Throws instead of returning a value when the storage cannot give the length.
    if (!storage.IsDecodedLengthKnown()) {
        throw GLIB_Exception(kDecodedLengthUnknown,
                             "Cannot retrieve decoded stream length for this stream.",
                             "GLOB_StreamData", __LINE__);
    }
    return storage.DecodedLength();
}

bool GLOB_StreamData::IsReusable() const {
    return m_core->Storage().IsReusable();
}

bool GLOB_StreamData::IsSameStream(const GLOB_StreamData& other) const {
    return m_core->Storage().IsSameStream(other.m_core->Storage());
}

void GLOB_StreamData::SetDocumentDispatcher(const GLIB_MessageDispatcher& dispatcher) {
    m_core->Storage().SetDispatcher(dispatcher);
}

void GLOB_StreamData::FilterDesc(GLOB_Object* filterSpec, GLOB_Object* decodeParams) const {
    *filterSpec = m_core->FilterSpec().Clone();
    *decodeParams = m_core->FilterDecodeParams().Clone();
}

GLOB_StreamData GLOB_StreamData::Clone(bool force) const {
    // A reusable stream can be shared, so an unforced clone returns a handle to the same core.
    if (!force && IsReusable()) {
        return *this;
    }
    // The new stream keeps copies of its own of the description.
    GLOB_StreamData copy(m_core->FilterSpec(), m_core->FilterDecodeParams(), GLOB_StreamWriteAsIs);
    // Open and Read are not const, so the copy is read through a second handle that shares this
    // stream's core.
    GLOB_StreamData source(*this);
    // Reading raw and writing AsIs copies the stored bytes without decoding or re-encoding them,
    // so the copied filter description still fits the bytes.
    GLOB_StreamReadState state = source.Open(GLOB_StreamReadRaw);
    try {
        for (;;) {
            FILT_FilterBuffer& buffer = source.Read(state);
            // Read hands back a buffer with no unread bytes only at end of data, so IsAtEnd ends
            // the copy loop.
            if (buffer.IsAtEnd()) {
                break;
            }
            copy.Write(buffer);
        }
    } catch (...) {
        // The source's file must not stay open.
        m_core->Storage().Close(state.Core());
        throw;
    }
    source.Close(state);
    // Finishing makes the copy readable before it is returned.
    copy.FinishWriting();
    return copy;
}
