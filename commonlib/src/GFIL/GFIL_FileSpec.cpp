/*
 * Keeps a spec's single reference on its file system object. The reference is taken at
 * construction and copy, moved in SetFileSystemImplPtr and given back at destruction, where the
 * last reference deletes the object. Queries reach the object only when it exists and names an
 * item, and otherwise give the library's empty answers.
 */
#include "GFIL_FileSpec.h"

#include "GFIL_Exception.h"
#include "GFIL_FileSystem.h"
#include "GFIL_Utils.h"

GFIL_FileSpec::GFIL_FileSpec(GFIL_FileSystem* fileSystem) : m_fileSystem(fileSystem) {
    if (m_fileSystem) {
        m_fileSystem->AddReference();
    }
}

GFIL_FileSpec::GFIL_FileSpec(const GFIL_FileSpec& other) : GFIL_FileSpec(other.m_fileSystem) {}

GFIL_FileSpec& GFIL_FileSpec::operator=(const GFIL_FileSpec& other) {
    SetFileSystemImplPtr(other.m_fileSystem);
    return *this;
}

GFIL_FileSpec::~GFIL_FileSpec() {
    if (m_fileSystem) {
        m_fileSystem->ReleaseReference();
    }
}

void GFIL_FileSpec::SetFileSystemImplPtr(GFIL_FileSystem* fileSystem) {
    // Setting the object already held changes nothing, which also covers self-assignment.
    if (fileSystem == m_fileSystem) {
        return;
    }
    // The new object gains its reference before the old one loses its own, so this spec's hold on
    // the new object is in place even if releasing the old one deletes it.
    if (fileSystem) {
        fileSystem->AddReference();
    }
    GFIL_FileSystem* previous = m_fileSystem;
    m_fileSystem = fileSystem;
    if (previous) {
        previous->ReleaseReference();
    }
}

GFIL_FileSystem* GFIL_FileSpec::operator->() const {
    if (!m_fileSystem) {
        throw GFIL_Exception(GFIL_InvalidSpecError, "The file spec is empty.", "GFIL_FileSpec",
                             __LINE__);
    }
    return m_fileSystem;
}

// Each query below checks this first, so an empty spec never reaches an object.
bool GFIL_FileSpec::HasFileSpec() const {
    return m_fileSystem && m_fileSystem->HasFileSpec();
}

bool GFIL_FileSpec::FileSpecExists() const {
    return HasFileSpec() && m_fileSystem->FileSpecExists();
}

bool GFIL_FileSpec::FileSpecIsAFolder() const {
    return HasFileSpec() && m_fileSystem->FileSpecIsAFolder();
}

bool GFIL_FileSpec::FileSpecIsAFile() const {
    return HasFileSpec() && m_fileSystem->FileSpecIsAFile();
}

bool GFIL_FileSpec::FileSpecIsTheRoot() const {
    return HasFileSpec() && m_fileSystem->FileSpecIsTheRoot();
}

GLIB_WString GFIL_FileSpec::Name() const {
    return m_fileSystem ? m_fileSystem->FileSpecName() : GLIB_WString();
}

GFIL_FileSpec GFIL_FileSpec::Parent() const {
    return m_fileSystem ? m_fileSystem->FileSpecParent() : GFIL_FileSpec();
}

std::ostream& operator<<(std::ostream& stream, const GFIL_FileSpec& spec) {
    return stream << GLIB_WToNString(GFIL_PlatformPathFromSpec(spec));
}

#if GEOMETRY_FLAVOUR_WIN
std::wostream& operator<<(std::wostream& stream, const GFIL_FileSpec& spec) {
    return stream << GFIL_PlatformPathFromSpec(spec);
}
#endif
