/*
 * Collects a stream's bytes while it is written and turns them into a read-only storage when
 * writing ends. Each written buffer is counted, then stored either as it is or through an encode
 * chain run in steps whose output is stored. Stored bytes stay in one memory buffer of
 * m_memoryLimit bytes until a buffer no longer fits; after that everything goes to a temporary
 * file. SwitchToReadableStream flushes the chain, wraps the memory or the file as the storage and
 * records the decoded length when it is known. A write or switch that throws leaves the stream
 * dead, and later writes and storage access are refused until ResetWriter.
 */
#include "iGLOB_StreamDataCore.h"

#include "FILT_Filter.h"
#include "GFIL_FileSystem.h"
#include "GFIL_Utils.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLIB_String.h"
#include "GLOB_Doc.h"
#include "GLOB_Filter.h"
#include "GLOB_Memory_Impl.h"
#include "iGLOB_StreamData_Buffer.h"
#include "iGLOB_StreamData_FileHandle.h"
#include "iGLOB_StreamLimits.h"
#include "iGLOB_StreamReadStateCore.h"

#include <algorithm>

namespace {
const char kSourceFile[] = "iGLOB_StreamDataCore";
// Error code for an encoder output buffer smaller than the encoder's minimum.
const uint32_t kBufferTooSmall = 1151005;
// A chain of several filters may spend a step moving bytes between its filters, giving none;
// this many such steps in a row is a chain that no longer moves.
const int kMostIdleSteps = 64;

// Marks the stream dead unless the guarded step completes.
class DeadUnlessDone {
public:
    explicit DeadUnlessDone(bool& dead) : m_dead(dead) {}
    // Runs on every exit from the guarded scope, an exception included; only an exit before Done()
    // marks the stream dead, which CheckWriting and Storage then refuse.
    ~DeadUnlessDone() {
        if (!m_done) {
            m_dead = true;
        }
    }
    DeadUnlessDone(const DeadUnlessDone&) = delete;
    DeadUnlessDone& operator=(const DeadUnlessDone&) = delete;
    void Done() { m_done = true; }

private:
    bool& m_dead;
    bool m_done = false;
};

// Only logs the prefix and the exception as an error; each caller throws afterwards itself.
void LogAndRethrow(const char* prefix, const GLIB_Exception& exception, int line) {
    GLIB_OStringStream text;
    text << prefix << exception;
    GLIB_LogMessage::Log(GLIB_ERROR, text.str().c_str(), kSourceFile, line);
}
} // namespace

// The stream starts writable and empty: no storage, no encoder, and buffers that get memory only
// when first needed.
iGLOB_StreamDataCore::iGLOB_StreamDataCore()
    : m_memoryLimit(MEMORY_LIMIT), m_storage(nullptr), m_bytesWritten(0), m_bytesStored(0),
      m_memoryBuffer(0u), m_encodeFilter(nullptr), m_encodedBuffer(0u), m_dead(false) {}

// The members, m_memoryBuffer among them, are destroyed after this body, so a storage borrowing
// that buffer's bytes is deleted first.
iGLOB_StreamDataCore::~iGLOB_StreamDataCore() {
    delete m_storage;
    delete m_encodeFilter;
}

void iGLOB_StreamDataCore::SetFilterDesc(const GLOB_Object& filterSpec,
                                         const GLOB_Object& decodeParams) {
    // The description is cleared only when both entries are Null; if either one is set, both are
    // copied, a Null one included.
    if (filterSpec.GetObjType() == GLOB_Object::Null &&
        decodeParams.GetObjType() == GLOB_Object::Null) {
        m_filterSpec = GLOB_Object();
        m_decodeParams = GLOB_Object();
        return;
    }
    // Copies in a document of the stream's own, which goes with them, cycles included: the
    // process-wide document neither keeps them nor is kept by a stream that it holds.
    GLOB_Doc own(new (__LINE__, kSourceFile) GLOB_Memory_Impl());
    m_filterSpec = own.Copy(filterSpec, GLOB_Doc::COPY_ALL);
    m_decodeParams = own.Copy(decodeParams, GLOB_Doc::COPY_ALL);
}

void iGLOB_StreamDataCore::InitializeForWriting(GLOB_StreamWriteMode mode) {
    // The reader goes first: a memory storage borrows m_memoryBuffer's bytes, so it must be
    // deleted before ResetWriter drops that buffer.
    ResetReader();
    ResetWriter();
    // Only an encoded write builds the chain; in any other mode the written bytes are stored as
    // they come.
    if (mode == GLOB_StreamWriteEncoded) {
        MakeEncodeFilter();
    }
}

void iGLOB_StreamDataCore::ResetReader() {
    delete m_storage;
    m_storage = nullptr;
}

void iGLOB_StreamDataCore::ResetWriter() {
    delete m_encodeFilter;
    m_encodeFilter = nullptr;
    iGLOB_StreamReadStateCore::DropBuffer(m_encodedBuffer);
    iGLOB_StreamReadStateCore::DropBuffer(m_memoryBuffer);
    m_tempFile = GFIL_FileHandle();
    m_bytesWritten = 0;
    m_bytesStored = 0;
    m_dead = false;
}

// Replaces any chain; with a Null filter spec the result is null, and writes then store bytes
// unencoded.
FILT_Filter* iGLOB_StreamDataCore::MakeEncodeFilter() {
    delete m_encodeFilter;
    m_encodeFilter = nullptr;
    if (m_filterSpec.GetObjType() != GLOB_Object::Null) {
        m_encodeFilter = GLOB_MakeFilterChain(m_filterSpec, m_decodeParams, GLOB_FilterEncode);
    }
    return m_encodeFilter;
}

void iGLOB_StreamDataCore::RefuseUse(const char* text, int line) const {
    throw GLIB_Exception(GLOB_ErrStreamState, text, kSourceFile, line);
}

void iGLOB_StreamDataCore::CheckWriting() const {
    if (m_dead) {
        RefuseUse("The stream failed while it was written and cannot be used.", __LINE__);
    }
    // A storage exists only after SwitchToReadableStream, which ends writing.
    if (m_storage != nullptr) {
        RefuseUse("The stream is finished; it cannot be written any more.", __LINE__);
    }
}

iGLOB_StreamData_Impl& iGLOB_StreamDataCore::Storage() const {
    if (m_dead) {
        RefuseUse("The stream failed while it was written and cannot be used.", __LINE__);
    }
    if (m_storage == nullptr) {
        RefuseUse("The stream is still being written; finish writing before reading.", __LINE__);
    }
    return *m_storage;
}

void iGLOB_StreamDataCore::WriteToStream(FILT_FilterBuffer& input) {
    CheckWriting();
    // If counting, encoding or storing throws, the guard marks the stream dead, since part of the
    // buffer may already be stored.
    DeadUnlessDone guard(m_dead);
    // m_bytesWritten counts bytes as given, before encoding; at the end of writing it can become
    // the decoded length.
    m_bytesWritten =
        iGLOB_AddStreamCount(m_bytesWritten, input.DataAvailable(), __FILE__, __LINE__);
    // Without an encoder, the input itself is stored.
    if (m_encodeFilter == nullptr) {
        WriteToStreamEncoded(input);
    } else {
        StoreEncodedOutput(input);
    }
    guard.Done();
}

void iGLOB_StreamDataCore::StoreEncodedOutput(FILT_FilterBuffer& input) {
    const unsigned int minimum = m_encodeFilter->MinOutputBufferSize();
    // The output buffer is made on first use with at least the encoder's minimum: an input
    // capacity of 1024 and a minimum of 4096 give 4096.
    if (m_encodedBuffer.m_start == nullptr) {
        m_encodedBuffer.SetBuffer(nullptr, std::max(input.Capacity(), minimum),
                                  FILT_FilterBuffer::BUFFER_OWNED);
    }
    // A buffer made earlier can be smaller than the minimum of a chain that MakeEncodeFilter later
    // replaced; that case is logged and refused.
    if (m_encodedBuffer.Capacity() < minimum) {
        GLIB_OStringStream text;
        text << "Filter output buffer size is " << m_encodedBuffer.Capacity()
             << "Expecting a buffer size of a least" << minimum << "bytes";
        GLIB_Exception exception(kBufferTooSmall, text.str().c_str(), kSourceFile, __LINE__);
        LogAndRethrow("Throw an GLIB_Exception in WriteToStream(): ", exception, __LINE__);
        throw exception;
    }
    int idleSteps = 0;
    // Each step empties the output buffer, runs the chain once and stores what it gave, until the
    // input is used up or the chain reports its end.
    while (input.DataAvailable() > 0 && !m_encodedBuffer.IsAtEnd()) {
        m_encodedBuffer.Empty();
        const uint32_t unread = input.DataAvailable();
        RunEncoder(input);
        // A step is idle when it took no input, gave no output and did not reach the end of data.
        // kMostIdleSteps idle steps in a row throw GLOB_ErrStreamStalled, and any progress
        // restarts the count.
        const bool idle = input.DataAvailable() == unread && m_encodedBuffer.DataAvailable() == 0 &&
                          !m_encodedBuffer.IsEOD();
        idleSteps = idle ? idleSteps + 1 : 0;
        if (idleSteps == kMostIdleSteps) {
            RefuseStall("takes no bytes and gives none", __LINE__);
        }
        // Storing after each step means the next step's Empty() discards nothing unstored.
        WriteToStreamEncoded(m_encodedBuffer);
    }
}

void iGLOB_StreamDataCore::RefuseStall(const char* what, int line) const {
    GLIB_OStringStream text;
    text << "The encoder " << m_encodeFilter->Name() << " " << what << ".";
    GLIB_Exception exception(GLOB_ErrStreamStalled, text.str().c_str(), kSourceFile, line);
    LogAndRethrow("Throw a GLIB_Exception while writing a stream: ", exception, line);
    throw exception;
}

void iGLOB_StreamDataCore::RunEncoder(FILT_FilterBuffer& input) {
    // Chain exceptions are logged and rethrown unchanged; the caller's guard then marks the stream
    // dead.
    try {
        m_encodeFilter->ProcessBytes(input, m_encodedBuffer);
    } catch (const GLIB_Exception& exception) {
        LogAndRethrow("Caught GLIB_Exception from ProcessBytes(): ", exception, __LINE__);
        throw;
    }
}

void iGLOB_StreamDataCore::WriteToStreamEncoded(FILT_FilterBuffer& buffer) {
    // Counted before storing, so m_bytesStored also covers bytes that end up in the file.
    m_bytesStored = iGLOB_AddStreamCount(m_bytesStored, buffer.DataAvailable(), __FILE__, __LINE__);
    // Once a temp file is open, every later buffer goes to it; an empty handle has no file system,
    // so that is checked before -> is used.
    if (m_tempFile.FileSystem() != nullptr && m_tempFile->IsOpen()) {
        WriteToFile(buffer);
        return;
    }
    // The memory buffer gets m_memoryLimit (4096) bytes on the first store.
    if (m_memoryBuffer.m_start == nullptr) {
        m_memoryBuffer.SetBuffer(nullptr, m_memoryLimit, FILT_FilterBuffer::BUFFER_OWNED);
    }
    // A buffer that fits is copied in whole. Otherwise the whole stream moves to a file: with 3000
    // bytes kept, a 2000-byte buffer exceeds the 1096 left and goes to the file right after those
    // 3000.
    if (buffer.DataAvailable() <= m_memoryBuffer.SpaceRemaining()) {
        m_memoryBuffer.CopyFrom(buffer);
        return;
    }
    MoveToTempFile(buffer);
}

void iGLOB_StreamDataCore::MoveToTempFile(FILT_FilterBuffer& buffer) {
    // The kept bytes are written before the new buffer, so the file holds the stream in order, and
    // the memory buffer is released because the file now has everything.
    m_tempFile = GFIL_CreateTempFile(GFIL_OpenRead | GFIL_OpenWrite);
    WriteToFile(m_memoryBuffer);
    iGLOB_StreamReadStateCore::DropBuffer(m_memoryBuffer);
    WriteToFile(buffer);
}

void iGLOB_StreamDataCore::WriteToFile(FILT_FilterBuffer& buffer) {
    uint32_t length = buffer.DataAvailable();
    // An empty buffer writes nothing.
    if (length == 0) {
        return;
    }
    m_tempFile.Write(buffer.GetPtr(), length);
    // Consuming marks the buffer's bytes as stored for the caller.
    buffer.Consume(buffer.DataAvailable());
}

void iGLOB_StreamDataCore::Flush() {
    // Called only when a chain exists. If no write made the output buffer, it gets at least
    // MEMORY_LIMIT bytes.
    if (m_encodedBuffer.m_start == nullptr) {
        const unsigned int size =
            std::max<unsigned int>(MEMORY_LIMIT, m_encodeFilter->MinOutputBufferSize());
        m_encodedBuffer.SetBuffer(nullptr, size, FILT_FilterBuffer::BUFFER_OWNED);
    }
    // An empty buffer flagged as end of data tells the chain that no input remains, so it gives
    // its final bytes.
    FILT_FilterBuffer endOfInput(0u);
    endOfInput.SetEOD(true);
    int idleSteps = 0;
    for (;;) {
        // What the previous step gave is stored before the end test, so the last output is kept;
        // the first pass stores whatever the writes left, possibly nothing.
        WriteToStreamEncoded(m_encodedBuffer);
        if (m_encodedBuffer.IsAtEnd()) {
            return;
        }
        m_encodedBuffer.Empty();
        RunEncoder(endOfInput);
        // At the end of input the steps must give bytes or the end of data.
        const bool idle = m_encodedBuffer.DataAvailable() == 0 && !m_encodedBuffer.IsEOD();
        idleSteps = idle ? idleSteps + 1 : 0;
        if (idleSteps == kMostIdleSteps) {
            RefuseStall("gives nothing more before the end of the stream", __LINE__);
        }
    }
}

iGLOB_StreamData_Impl* iGLOB_StreamDataCore::MakeStorage() {
    // A stream that spilled to a file becomes a file storage over the whole file from offset 0; a
    // negative size counts as 0, and a size past 4 GiB is refused.
    if (m_tempFile.FileSystem() != nullptr && m_tempFile->IsOpen()) {
        const int64_t size = m_tempFile->FileSize();
        const uint32_t length = iGLOB_StreamCount(static_cast<uint64_t>(std::max<int64_t>(size, 0)),
                                                  __FILE__, __LINE__);
        // The file is closed here; the file storage reopens it for reading when its first read
        // opens.
        m_tempFile->Close();
        return new (__LINE__, kSourceFile) iGLOB_StreamData_FileHandle(m_tempFile, 0, length);
    }
    // When nothing was ever stored, the storage is an empty owned buffer.
    if (m_memoryBuffer.m_start == nullptr) {
        return new (__LINE__, kSourceFile) iGLOB_StreamData_Buffer;
    }
    // Otherwise the storage borrows the memory bytes, which is why m_memoryBuffer is not dropped
    // during the switch.
    return new (__LINE__, kSourceFile) iGLOB_StreamData_Buffer(
        m_memoryBuffer.GetPtr(), m_memoryBuffer.DataAvailable(), iGLOB_StreamData_Buffer::Borrowed);
}

void iGLOB_StreamDataCore::SwitchToReadableStream() {
    CheckWriting();
    DeadUnlessDone guard(m_dead);
    // Flushing first makes the chain give its last bytes before the storage is made.
    if (m_encodeFilter != nullptr) {
        Flush();
    }
    iGLOB_StreamData_Impl* storage = MakeStorage();
    // The decoded length is the count of bytes written when this core encoded them or when there
    // is no filter. Bytes that were written already encoded leave it unknown here.
    if (m_encodeFilter != nullptr || m_filterSpec.GetObjType() == GLOB_Object::Null) {
        storage->SetDecodedLength(m_bytesWritten);
    }
    // The chain, its buffer and the core's file handle are not needed once the storage exists; a
    // file storage holds its own handle.
    delete m_encodeFilter;
    m_encodeFilter = nullptr;
    iGLOB_StreamReadStateCore::DropBuffer(m_encodedBuffer);
    m_tempFile = GFIL_FileHandle();
    // m_storage is set only after every step succeeded, so a failure leaves no storage, and the
    // guard leaves the stream dead.
    m_storage = storage;
    guard.Done();
}
