// The abstract file system object behind specs, handles and buffers: it names one item, opens
// it, moves whole buffers in and out, and lists folders. Specs, handles and buffers share it by
// counting references; it deletes itself when the last one goes.
#pragma once

#include "GFIL_DataBuffer.h"
#include "GFIL_FileSpec.h"
#include "GLIB_String.h"

#include <cstdint>

// Create and open flags.
enum GFIL_FileFlags : uint32_t {
    GFIL_ReplaceExisting = 0x1,
    GFIL_RemoveOnClose = 0x2,
    GFIL_OpenRead = 0x10000,
    GFIL_OpenWrite = 0x20000,
    GFIL_OpenShared = 0x100000
};

class GFIL_FileSystem {
public:
    GFIL_FileSystem() = default;
    GFIL_FileSystem(const GFIL_FileSystem&) = delete;
    GFIL_FileSystem& operator=(const GFIL_FileSystem&) = delete;
    virtual ~GFIL_FileSystem();

    // The open modes by the names the object model uses.
    static constexpr uint32_t OPEN_READABLE = GFIL_OpenRead;
    static constexpr uint32_t OPEN_SHARED = GFIL_OpenShared;
    static constexpr uint32_t OPEN_READWRITE = GFIL_OpenRead | GFIL_OpenWrite;

    // Mac: the item's FSSpec; Windows: the item's expanded wide path (a GLIB_WString).
    virtual const void* PlatformSpecPtr() const = 0;
    virtual bool HasFileSpec() const = 0;
    virtual bool FileSpecExists() const = 0;
    virtual bool FileSpecIsAFolder() const = 0;
    virtual bool FileSpecIsAFile() const = 0;
    virtual bool FileSpecIsTheRoot() const = 0;
    virtual GLIB_WString FileSpecName() const = 0;
    virtual GFIL_FileSpec FileSpecParent() const = 0;
    virtual bool FileSpecContains(const GLIB_WString& name) const = 0;
    virtual GFIL_FileSpec FileSpecConcat(const GLIB_WString& name) = 0;
    virtual void Create(uint32_t flags) = 0;
    virtual void Open(uint32_t flags) = 0;
    // Never raises.
    virtual void Close() = 0;
    virtual void RemoveFile() = 0;
    virtual int64_t FileSize() = 0;
    virtual void SetFileSize(const int64_t& size) = 0;
    virtual GFIL_DataBuffer ReadBuffer(const int64_t& position) = 0;
    virtual void PrimeForReading(const int64_t& position, const int64_t& length) = 0;
    virtual void CancelOutstandingReads() = 0;
    virtual GFIL_DataBuffer AcquireWriteBuffer() = 0;
    virtual void ReleaseBuffer(GFIL_DataBuffer& buffer) = 0;
    virtual void WriteBuffer(GFIL_DataBuffer& buffer, const int64_t& position) = 0;
    virtual bool AreWritesPending() = 0;
    virtual void WaitForWriteCompletion() = 0;
    // Logs a failure instead of raising.
    virtual void FlushToDisk() = 0;
    virtual GFIL_FileSpecVector FolderContents() const = 0;
    // Mac: the 16-bit file reference number; Windows: the file HANDLE.
    virtual const void* PlatformHandle() const = 0;

    static uint32_t DefaultDataBufferSize() { return sm_DefaultBufferSize; }
#if GEOMETRY_FLAVOUR_WIN
    // A size of 0 would give buffers without room; it is refused and the size stays.
    static void SetDefaultDataBufferSize(uint32_t size);
#endif

    // Opens the existing file, to be removed when its last handle goes.
    void OpenToRemoveOnClose(uint32_t flags);

    GFIL_FileSpec FetchFileSpec();
    // When the last handle goes: closes the file, and removes it when it was created with
    // GFIL_RemoveOnClose; a failing removal is logged. Never raises.
    void DecrementHandleCount() noexcept;
    GFIL_DataBuffer MakeDataBuffer(uint8_t* memory, uint32_t capacity);
    void ClearDataBuffer(GFIL_DataBuffer& buffer) noexcept;
    uint8_t* BufferMemoryPtr(const GFIL_DataBuffer& buffer) const {
        return buffer.Memory();
    }

    void AddReference() {
        ++m_referenceCount;
    }
    // Deletes the object when the count drops from 1 to 0.
    void ReleaseReference() noexcept;
    void IncrementHandleCount() {
        ++m_openHandleCount;
    }

    int32_t ReferenceCount() const {
        return m_referenceCount;
    }
    int32_t OpenHandleCount() const {
        return m_openHandleCount;
    }
    bool IsOpen() const {
        return m_open;
    }
    uint32_t StateWord() const {
        return m_state;
    }

protected:
    // Holds a reference for the length of an operation, so that the object outlives a call
    // that lets go of its last buffer.
    class KeepAlive {
    public:
        explicit KeepAlive(GFIL_FileSystem* fileSystem) : m_fileSystem(fileSystem) {
            m_fileSystem->AddReference();
        }
        ~KeepAlive() { m_fileSystem->ReleaseReference(); }
        KeepAlive(const KeepAlive&) = delete;
        KeepAlive& operator=(const KeepAlive&) = delete;

    private:
        GFIL_FileSystem* m_fileSystem;
    };

    void SetOpen(bool open) {
        m_open = open;
    }
    // After Create: the flags' create options and open mode.
    void StoreCreateOptions(uint32_t flags) {
        m_state = (m_state & 0xff0000) | (flags & 0xff);
    }
    // After Open: the state keeps its create options and takes the flags' open mode.
    void StoreOpenMode(uint32_t flags) {
        m_state = (m_state & 0xff) | (flags & 0xff0000);
    }

private:
    static uint32_t sm_DefaultBufferSize;

    int32_t m_referenceCount = 0;
    int32_t m_openHandleCount = 0;
    bool m_open = false;
    uint32_t m_state = 0;
};
