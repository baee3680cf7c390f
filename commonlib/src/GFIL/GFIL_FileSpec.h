// The name of a file or folder: a value handle on a shared file system object.
#pragma once

#include "GLIB_String.h"

#include <ostream>
#include <vector>

class GFIL_FileSystem;

class GFIL_FileSpec {
public:
    GFIL_FileSpec() = default;
    explicit GFIL_FileSpec(GFIL_FileSystem* fileSystem);
    GFIL_FileSpec(const GFIL_FileSpec& other);
    GFIL_FileSpec& operator=(const GFIL_FileSpec& other);
    ~GFIL_FileSpec();

    void SetFileSystemImplPtr(GFIL_FileSystem* fileSystem);

    // The file system object; null for an empty spec.
    GFIL_FileSystem* FileSystem() const { return m_fileSystem; }
    // The file system object; raises 1158001 for an empty spec.
    GFIL_FileSystem* operator->() const;

    // The queries by the library's convention: an empty spec, or one whose object names no
    // item, is invalid, not existing, not a folder, not a file and not the root.
    bool HasFileSpec() const;
    bool FileSpecExists() const;
    bool FileSpecIsAFolder() const;
    bool FileSpecIsAFile() const;
    bool FileSpecIsTheRoot() const;

    // Empty results for an empty spec.
    GLIB_WString Name() const;
    GFIL_FileSpec Parent() const;

private:
    GFIL_FileSystem* m_fileSystem = nullptr;
};

using GFIL_FileSpecVector = std::vector<GFIL_FileSpec>;

// The spec's platform path (GFIL_PlatformPathFromSpec).
std::ostream& operator<<(std::ostream& stream, const GFIL_FileSpec& spec);
#if GEOMETRY_FLAVOUR_WIN
std::wostream& operator<<(std::wostream& stream, const GFIL_FileSpec& spec);
#endif
