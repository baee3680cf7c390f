/*
 * Holds the default parts of the abstract document implementation. It constructs with no
 * references and closed, and removes the document's file on destruction when asked. Per-object
 * reference counting does nothing, marks come from the object factory, the versioning queries
 * report none, and SetHeader trims the header at its first line end.
 */
#include "GLOB_Impl.h"

#include "GFIL_FileHandle.h"
#include "GFIL_FileSystem.h"
#include "GLIB_LogMessage.h"
#include "GLOB_ObjectFactory.h"

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

GLOB_Impl::GLOB_Impl()
    : m_refCount(0), m_fileName(), m_header(), m_isOpen(false), m_createWithoutFlag2(false),
      m_isNew(false), m_removeFileOnDestroy(false) {}

GLOB_Impl::~GLOB_Impl() {
    if (!m_removeFileOnDestroy) {
        return;
    }
    // Errors are logged rather than passed on, since an exception leaving a destructor would end
    // the process.
    try {
        if (m_fileName.FileSystem() != nullptr && m_fileName.HasFileSpec() &&
            m_fileName.FileSpecExists()) {
            GFIL_FileHandle file(m_fileName);
            file->RemoveFile();
        }
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_ERROR, "Removing the document's file failed", "GLOB_Impl",
                             __LINE__);
    }
}

void GLOB_Impl::IncrementRefCount(GLOB_Object&) {}

void GLOB_Impl::DecrementRefCount(GLOB_Object&) {}

GLOB_Object GLOB_Impl::NewMark() {
    return GLOB_ObjectFactory::NewMark();
}

// Adds no versions; the answer is true only when the caller's vector was empty.
bool GLOB_Impl::GetPreviousObjectVersions(const GLOB_Object::ObjectID&,
                                          GLOB_ObjectVector* versions) const {
    return versions->empty();
}

bool GLOB_Impl::GetDeletedObjects(GLOB_ObjectVector* objects) const {
    return objects->empty();
}

void GLOB_Impl::SetHeader(const char* text) {
    const GLIB_String header = text != nullptr ? text : "";
    // A carriage return is looked for first even if a line feed comes earlier: "a\nb\r" keeps
    // "a\nb", and "%PDF-1.4\n" keeps "%PDF-1.4". With neither, npos as the length keeps the whole
    // text.
    std::size_t end = header.find('\r');
    if (end == GLIB_String::npos) {
        end = header.find('\n');
    }
    m_header = header.substr(0, end);
}
