// An in-memory file system object for the tests of specs, handles and buffers: it keeps the
// file's bytes and what happened to it in a record that outlives the object.
#pragma once

#include "GFIL_Exception.h"
#include "GFIL_FileSystem.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace gfil_test {

// The record lives in the test, not in the fake, so the test can read bytes, counts and destroyed
// after the last spec, handle or buffer has deleted the object. openFails and removeFails make the
// next open or removal throw.
struct FakeRecord {
    std::string bytes;
    bool hasFileSpec = true;
    bool exists = true;
    bool destroyed = false;
    bool removeFails = false;
    bool openFails = false;
    int closes = 0;
    int removes = 0;
    std::vector<uint32_t> writeSizes;
    std::vector<int64_t> readPositions;
};

class FakeFileSystem : public GFIL_FileSystem {
public:
    explicit FakeFileSystem(FakeRecord* record) : m_record(record) {}
    ~FakeFileSystem() override { m_record->destroyed = true; }

    const void* PlatformSpecPtr() const override { return m_record; }
    bool HasFileSpec() const override { return m_record->hasFileSpec; }
    bool FileSpecExists() const override { return m_record->exists; }
    bool FileSpecIsAFolder() const override { return false; }
    bool FileSpecIsAFile() const override { return m_record->exists; }
    bool FileSpecIsTheRoot() const override { return false; }
    GLIB_WString FileSpecName() const override { return L"fake"; }
    GFIL_FileSpec FileSpecParent() const override { return GFIL_FileSpec(); }
    bool FileSpecContains(const GLIB_WString&) const override { return false; }
    GFIL_FileSpec FileSpecConcat(const GLIB_WString&) override { return GFIL_FileSpec(); }

    // Open runs first so that openFails throws before the bytes are cleared; the create flags are
    // then stored as well as the open mode.
    void Create(uint32_t flags) override {
        Open(flags);
        StoreCreateOptions(flags);
        m_record->bytes.clear();
        m_record->exists = true;
    }
    void Open(uint32_t flags) override {
        if (m_record->openFails) {
            throw GFIL_Exception(GFIL_FileBusyError, "busy", "fake", 1);
        }
        StoreOpenMode(flags);
        SetOpen(true);
    }
    void Close() override {
        // Only the close of an open file is counted, so a test can check for exactly one close
        // across several handles.
        if (IsOpen()) {
            ++m_record->closes;
            SetOpen(false);
        }
    }
    void RemoveFile() override {
        // The attempt is counted before the failure is thrown, so failed removals show in removes
        // too.
        ++m_record->removes;
        if (m_record->removeFails) {
            throw GFIL_Exception(GFIL_FileBusyError, "cannot remove", "fake", 2);
        }
        m_record->exists = false;
    }
    int64_t FileSize() override { return static_cast<int64_t>(m_record->bytes.size()); }
    void SetFileSize(const int64_t& size) override { m_record->bytes.resize(size); }

    GFIL_DataBuffer ReadBuffer(const int64_t& position) override {
        m_record->readPositions.push_back(position);
        GFIL_DataBuffer buffer = AcquireWriteBuffer();
        buffer.ClearBuffer();
        size_t size = m_record->bytes.size();
        // A position at or past the end clamps start to the size, which gives an empty buffer
        // marked end of file. With 100 bytes and position 40 it copies 60 bytes and also marks end
        // of file, since 60 is below the capacity.
        size_t start = std::min(size, static_cast<size_t>(position));
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(buffer.Capacity(), size - start));
        std::memcpy(buffer.Memory(), m_record->bytes.data() + start, count);
        buffer.SetDataSize(count);
        buffer.SetEndOfFile(count < buffer.Capacity());
        return buffer;
    }
    void PrimeForReading(const int64_t&, const int64_t&) override {}
    void CancelOutstandingReads() override {}

    GFIL_DataBuffer AcquireWriteBuffer() override {
        uint32_t capacity = DefaultDataBufferSize();
        // The memory comes from new[], and ReleaseBuffer frees it with delete[].
        return MakeDataBuffer(new uint8_t[capacity], capacity);
    }
    void ReleaseBuffer(GFIL_DataBuffer& buffer) override {
        // The buffer holds a reference to this object, and dropping it in ClearDataBuffer may
        // delete the object, so KeepAlive keeps it alive until the call returns.
        KeepAlive keepAlive(this);
        delete[] buffer.Memory();
        ClearDataBuffer(buffer);
    }
    void WriteBuffer(GFIL_DataBuffer& buffer, const int64_t& position) override {
        KeepAlive keepAlive(this);
        // Writing past the end grows the bytes with zeros, so a 1-byte write at position 3 on an
        // empty file leaves three zero bytes before it.
        size_t end = static_cast<size_t>(position) + buffer.DataSize();
        if (m_record->bytes.size() < end) {
            m_record->bytes.resize(end);
        }
        std::memcpy(&m_record->bytes[static_cast<size_t>(position)],
                    buffer.Memory() + buffer.DataOffset(), buffer.DataSize());
        ReleaseBuffer(buffer);
        // The size comes from locals because ReleaseBuffer has already cleared the buffer.
        m_record->writeSizes.push_back(static_cast<uint32_t>(end - position));
    }
    bool AreWritesPending() override { return false; }
    void WaitForWriteCompletion() override {}
    void FlushToDisk() override {}
    GFIL_FileSpecVector FolderContents() const override { return GFIL_FileSpecVector(); }
    const void* PlatformHandle() const override { return nullptr; }

private:
    FakeRecord* m_record;
};

} // namespace gfil_test
