// The Mac file system object: names its item by an FSSpec and reads and writes the data fork
// through its file reference number.
#pragma once

#if GEOMETRY_FLAVOUR_MAC

#include "GFIL_FileSystem.h"

#include "Carbon.h"

#include <ostream>

class GFIL_FileSystemMacOS : public GFIL_FileSystem {
public:
    // Raises 1158001 when the FSSpec's name is invalid on the Mac.
    explicit GFIL_FileSystemMacOS(const FSSpec& spec);
    ~GFIL_FileSystemMacOS() override;

    // 1 to 31 characters, no ":" and nothing below 0x20, every one of them in the Mac's text
    // encoding (a name that would lose a character would name another file).
    static bool IsPlatformNameValid(const GLIB_WString& name);
    // Whether the text converts to the Mac's text encoding without losing a character.
    static bool IsSpelledExactly(const GLIB_WString& text);
    static bool IsPlatformNameValid(const GLIB_String& name);

    const void* PlatformSpecPtr() const override { return &m_spec; }
    bool HasFileSpec() const override;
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
    const void* PlatformHandle() const override { return &m_refNum; }

private:
    // A catalog look-up of the item by its name, volume and parent directory.
    OSErr LookUp(CInfoPBRec* info, Str255 name) const;

    FSSpec m_spec;
    SInt16 m_refNum = 0;
};

// "FSSpec[" volume "," directory name "]".
std::ostream& operator<<(std::ostream& stream, const FSSpec& spec);

#endif
