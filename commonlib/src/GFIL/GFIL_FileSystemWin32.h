// The Win32 file system object: names its item by an expanded wide path that passed the path
// rules, and reads and writes through a file HANDLE.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "GFIL_FileSystem.h"

#include "windows.h"

class GFIL_FileSystemWin32 : public GFIL_FileSystem {
public:
    // Expands and checks the path; raises 1158001 when it breaks the rules.
    explicit GFIL_FileSystemWin32(const GLIB_WString& path);
    ~GFIL_FileSystemWin32() override;

    // A name component: none of < > * ? : / " \ and nothing below 0x20; not "." or "..", not
    // ending in "." or " " (Windows strips those, so the name would alias another), and not a
    // device name (AUX, CON, NUL, PRN, COM or LPT with a digit, in any case, with or without an
    // extension). The empty component is valid.
    static bool IsPlatformNameValid(const GLIB_WString& name);

    const void* PlatformSpecPtr() const override { return &m_path; }
    bool HasFileSpec() const override { return !m_path.empty(); }
    bool FileSpecExists() const override;
    bool FileSpecIsAFolder() const override;
    bool FileSpecIsAFile() const override;
    bool FileSpecIsTheRoot() const override;
    GLIB_WString FileSpecName() const override;
    GFIL_FileSpec FileSpecParent() const override;
    bool FileSpecContains(const GLIB_WString& name) const override;
    GFIL_FileSpec FileSpecConcat(const GLIB_WString& name) override;
    void Create(uint32_t flags) override;
    void Open(uint32_t flags) override;
    void Close() override;
    void RemoveFile() override;
    int64_t FileSize() override;
    void SetFileSize(const int64_t& size) override;
    GFIL_DataBuffer ReadBuffer(const int64_t& position) override;
    void PrimeForReading(const int64_t&, const int64_t&) override {}
    void CancelOutstandingReads() override {}
    GFIL_DataBuffer AcquireWriteBuffer() override;
    void ReleaseBuffer(GFIL_DataBuffer& buffer) override;
    void WriteBuffer(GFIL_DataBuffer& buffer, const int64_t& position) override;
    bool AreWritesPending() override { return false; }
    void WaitForWriteCompletion() override {}
    void FlushToDisk() override;
    GFIL_FileSpecVector FolderContents() const override;
    const void* PlatformHandle() const override { return &m_handle; }

private:
    GLIB_WString ChildPath(const GLIB_WString& name) const;
    void OpenWith(uint32_t flags, DWORD disposition, const char* verb);
    void MoveTo(const int64_t& position);

    GLIB_WString m_path;
    HANDLE m_handle = nullptr;
};

#endif
