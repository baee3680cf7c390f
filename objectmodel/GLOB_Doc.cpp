/*
 * Gives value semantics to a document handle over a counted GLOB_Impl. Each handle with a non-null
 * implementation holds one document reference. The handle whose release brings the count to zero
 * deletes the implementation. The document operations forward to it through CheckedImpl, which
 * stops the process with the operation's name when there is none.
 */
#include "GLOB_Doc.h"

#include "GLOB_Impl.h"
#include "iGLOB_Fatal.h"

GLOB_Doc::GLOB_Doc(GLOB_Impl* impl) : m_impl(impl) {
    if (m_impl != nullptr) {
        m_impl->AddDocReference();
    }
}

GLOB_Doc::GLOB_Doc(const GLOB_Doc& other) : GLOB_Doc(other.m_impl) {}

// Adding before releasing keeps self-assignment from deleting the shared implementation: its count
// goes 1 to 2 and back to 1.
GLOB_Doc& GLOB_Doc::operator=(const GLOB_Doc& other) {
    GLOB_Impl* old = m_impl;
    m_impl = other.m_impl;
    if (m_impl != nullptr) {
        m_impl->AddDocReference();
    }
    if (old != nullptr && old->RemoveDocReference()) {
        delete old;
    }
    return *this;
}

GLOB_Doc::~GLOB_Doc() {
    if (m_impl != nullptr && m_impl->RemoveDocReference()) {
        delete m_impl;
    }
    m_impl = nullptr;
}

// The message names the operation, as in "GLOB_Doc::Open called on an invalid document".
GLOB_Impl& GLOB_Doc::CheckedImpl(const char* operation) const {
    if (m_impl == nullptr) {
        GLIB_OStringStream text;
        text << "GLOB_Doc::" << operation << " called on an invalid document";
        iGLOB_Fatal(text.str(), "GLOB_Doc", __LINE__);
    }
    return *m_impl;
}

void GLOB_Doc::Open(const GFIL_FileSpec& file, OpenFlags flags, const GLIB_String& text) {
    CheckedImpl("Open").Open(file, flags, text);
    // Runs only when the implementation's Open returned without throwing.
    DidOpen();
}

GLOB_Object GLOB_Doc::Copy(const GLOB_Object& object, CopyMode mode) {
    return CheckedImpl("Copy").Copy(object, mode);
}

GLOB_Object GLOB_Doc::NewMark() {
    return CheckedImpl("NewMark").NewMark();
}

GLOB_Object GLOB_Doc::NewArray(unsigned int room, GLOB_Object::DirectMode mode) {
    return CheckedImpl("NewArray").NewArray(room, mode);
}

GLOB_Object GLOB_Doc::NewDict(unsigned int room, GLOB_Object::DirectMode mode) {
    return CheckedImpl("NewDict").NewDict(room, mode);
}
