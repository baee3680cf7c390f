/*
 * Holds the shared part of the file system objects: their reference and handle counts, the default
 * buffer size, and the close-and-remove step run when the last handle goes.
 */
#include "GFIL_FileSystem.h"

#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"

uint32_t GFIL_FileSystem::sm_DefaultBufferSize = 32768;

GFIL_FileSystem::~GFIL_FileSystem() = default;

#if GEOMETRY_FLAVOUR_WIN
void GFIL_FileSystem::SetDefaultDataBufferSize(uint32_t size) {
    if (size > 0) {
        sm_DefaultBufferSize = size;
    }
}
#endif

void GFIL_FileSystem::OpenToRemoveOnClose(uint32_t flags) {
    Open(flags);
    // Storing after Open means that a failed Open leaves the state without GFIL_RemoveOnClose. The
    // open mode that Open stored in the high bits is kept.
    StoreCreateOptions(GFIL_RemoveOnClose);
}

GFIL_FileSpec GFIL_FileSystem::FetchFileSpec() {
    return GFIL_FileSpec(this);
}

void GFIL_FileSystem::DecrementHandleCount() noexcept {
    // Only the drop to exactly 0 closes the file; with two handles, the first call leaves 1 and
    // returns.
    if (--m_openHandleCount != 0) {
        return;
    }
    Close();
    if (!(m_state & GFIL_RemoveOnClose)) {
        return;
    }
    try {
        RemoveFile();
    } catch (const GLIB_Exception& failure) {
        GLIB_LogMessage::Log(GLIB_ERROR, failure.message(), "GFIL_FileSystem", __LINE__);
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_ERROR, "Removing the file when its last handle closed failed",
                             "GFIL_FileSystem", __LINE__);
    }
}

GFIL_DataBuffer GFIL_FileSystem::MakeDataBuffer(uint8_t* memory, uint32_t capacity) {
    return GFIL_DataBuffer(this, memory, capacity);
}

void GFIL_FileSystem::ClearDataBuffer(GFIL_DataBuffer& buffer) noexcept {
    buffer.ForgetBuffer();
}

void GFIL_FileSystem::ReleaseReference() noexcept {
    if (--m_referenceCount == 0) {
        delete this;
    }
}
