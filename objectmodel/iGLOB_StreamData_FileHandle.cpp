/*
 * Serves reads from a stream whose raw bytes lie in a file, starting at an offset and running for
 * a length. The file is opened for shared reading when the first read opens and closed when the
 * last one closes, counted in m_openCount. Each read is a file read state that pulls the next
 * block from the file. FileRead checks a read against this storage's serial before casting it.
 * Seeking reuses the current block when the offset falls inside it, and otherwise asks the read to
 * seek in the file.
 */
#include "iGLOB_StreamData_FileHandle.h"

#include "GFIL_FileSystem.h"
#include "GFIL_Utils.h"
#include "GLIB_Exception.h"
#include "GLIB_New.h"
#include "GLIB_String.h"
#include "iGLOB_StmRdStCore_FileHandle.h"

namespace {
// These two open-failure codes are rewrapped as kStreamFileFailed naming the file; any other
// exception passes through unchanged.
const uint32_t kFileNotFound = 1158002;
const uint32_t kFileBusy = 1158003;
const uint32_t kStreamFileFailed = 1151012;

} // namespace

iGLOB_StmRdStCore_FileHandle*
iGLOB_StreamData_FileHandle::FileRead(iGLOB_StreamReadStateCore* state) const {
    CheckRead(state);
    // Only this storage opens reads with its serial, and they are all file reads.
    return static_cast<iGLOB_StmRdStCore_FileHandle*>(state);
}

iGLOB_StreamData_FileHandle::iGLOB_StreamData_FileHandle(const GFIL_FileHandle& file,
                                                         uint32_t offset, uint32_t length)
    : m_file(file), m_openCount(0), m_offset(offset), m_length(length) {}

bool iGLOB_StreamData_FileHandle::IsSameStream(const iGLOB_StreamData_Impl& other) const {
    const auto* stored = dynamic_cast<const iGLOB_StreamData_FileHandle*>(&other);
    // Both storages must be file storages with equal offset and length.
    if (stored == nullptr || stored->m_offset != m_offset || stored->m_length != m_length) {
        return false;
    }
    GFIL_FileSystem* mine = m_file.FileSystem();
    GFIL_FileSystem* theirs = stored->m_file.FileSystem();
    // A file without a file spec never matches, not even itself; otherwise the URL-encoded specs
    // are compared.
    if (mine == nullptr || theirs == nullptr || !mine->HasFileSpec() || !theirs->HasFileSpec()) {
        return false;
    }
    return GFIL_URLFromFileSpec(m_file.FileSpec(), GFIL_URLEncoded) ==
           GFIL_URLFromFileSpec(stored->m_file.FileSpec(), GFIL_URLEncoded);
}

void iGLOB_StreamData_FileHandle::OpenFile() {
    // Only the first opener opens the file; if opening throws, the count is not raised.
    if (m_openCount == 0) {
        try {
            m_file->Open(GFIL_OpenRead | GFIL_OpenShared);
        } catch (const GLIB_Exception& exception) {
            if (exception.code() != kFileNotFound && exception.code() != kFileBusy) {
                throw;
            }
            GLIB_OStringStream text;
            text << "failed to open stream file \"" << m_file.FileSpec()
                 << "\"; exception: " << exception;
            throw GLIB_Exception(kStreamFileFailed, text.str().c_str(),
                                 "iGLOB_StreamData_FileHandle", __LINE__);
        }
    }
    ++m_openCount;
}

iGLOB_StreamReadStateCore* iGLOB_StreamData_FileHandle::Open(GLOB_StreamReadMode mode,
                                                             const GLOB_Object& filterSpec,
                                                             const GLOB_Object& decodeParams) {
    OpenFile();
    iGLOB_StmRdStCore_FileHandle* state = nullptr;
    try {
        state = new (__LINE__, "iGLOB_StreamData_FileHandle")
            iGLOB_StmRdStCore_FileHandle(m_file, m_offset, m_length);
        AdoptRead(state);
        state->Reset();
        PrepareRead(state, mode, filterSpec, decodeParams);
    } catch (...) {
        if (state != nullptr) {
            Close(state);
            delete state;
        } else {
            --m_openCount;
        }
        throw;
    }
    return state;
}

void iGLOB_StreamData_FileHandle::Reopen(iGLOB_StreamReadStateCore* state) {
    FileRead(state)->Reset();
}

void iGLOB_StreamData_FileHandle::Close(iGLOB_StreamReadStateCore* state) {
    FileRead(state)->Reset();
    state->MarkClosed();
    --m_openCount;
    // With two reads open, the first Close leaves 1 and the second reaches 0 and closes the file.
    if (m_openCount == 0 && m_file->IsOpen()) {
        m_file->Close();
    }
}

void iGLOB_StreamData_FileHandle::Read(iGLOB_StreamReadStateCore* state) {
    // Each Read pulls the next block from the file, makes it the read's raw buffer and adds its
    // size to the raw total.
    FILT_FilterBuffer next = FileRead(state)->NextBufferFromFile();
    state->SetEncodedDataBuffer(next);
    state->AddRawBytes(next.DataAvailable());
}

void iGLOB_StreamData_FileHandle::SeekRaw(iGLOB_StreamReadStateCore* state, uint32_t offset) {
    iGLOB_StmRdStCore_FileHandle* read = FileRead(state);
    FILT_FilterBuffer& buffer = read->EncodedBuffer();
    // The buffer holds the stream's bytes from first up to end.
    const uint64_t end = uint64_t(m_length) - read->BytesRemaining();
    const uint64_t first = end - uint64_t(buffer.m_put - buffer.m_start);
    // With m_length 1000 and 200 bytes remaining, end is 800; a 300-byte block makes first 500, so
    // offset 650 seeks 150 into the block, and offset 400 seeks the file. An exhausted block
    // always seeks the file.
    if (buffer.DataAvailable() > 0 && offset >= first && offset < end) {
        buffer.SeekG(buffer.m_baseOffset + static_cast<unsigned int>(offset - first));
        return;
    }
    read->SeekToOffset(offset);
}
