/*
 * Holds one counted reference on the stream's dictionary for the stream's life. The reference is
 * taken on construction and released on destruction, where a failure is logged rather than thrown.
 */
#include "iGLOB_Stream.h"

#include "GLIB_LogMessage.h"
#include "iGLOB_MemoryObject.h"

iGLOB_Stream::iGLOB_Stream(const GLOB_StreamData& data, const GLOB_Object::Handle& dict)
    : m_dict(dict), m_data(data) {
    iGLOB_MemoryObject::AddReference(m_dict);
}

iGLOB_Stream::~iGLOB_Stream() {
    try {
        iGLOB_MemoryObject::RemoveReference(m_dict);
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_ERROR, "Releasing a stream dictionary failed", "iGLOB_Stream",
                             __LINE__);
    }
}
