// A PDF document handle: counts its document implementation; the last handle or object of a
// document deletes the implementation.
//
// The object model runs on one thread, the one that loads it: documents, objects, their counts and
// the process-wide memory document (which every clone and every decoded stream read uses) are plain
// data without locks, so even separate documents must not be used on two threads. A checked build
// stops the process with a message when a second thread uses the process-wide memory document.
#pragma once

#include "GFIL_FileSpec.h"
#include "GLIB_String.h"
#include "GLOB_Object.h"

#include <cstdint>

class GLOB_Impl;

class GLOB_Doc {
public:
    // 0 keeps an indirect object of the same document as it is; 1 copies indirect objects too.
    enum CopyMode : int32_t { COPY_KEEP_INDIRECT = 0, COPY_ALL = 1 };
    enum OpenFlags : uint32_t { OPEN_DEFAULT = 0 };
    enum CreateFlags : uint32_t { CREATE_DEFAULT = 0 };
    enum PDFHeader : int32_t { HEADER_DEFAULT = 0 };
    enum SecurityFlags : uint32_t { SECURITY_NONE = 0 };

    explicit GLOB_Doc(GLOB_Impl* impl = nullptr);
    GLOB_Doc(const GLOB_Doc& other);
    // Counts the new implementation before it releases the old one.
    GLOB_Doc& operator=(const GLOB_Doc& other);
    virtual ~GLOB_Doc();

    virtual bool IsValid() const { return m_impl != nullptr; }
    virtual void DidOpen() {}
    virtual void WillClose() {}

    void Open(const GFIL_FileSpec& file, OpenFlags flags, const GLIB_String& text);
    GLOB_Object Copy(const GLOB_Object& object, CopyMode mode);
    GLOB_Object NewMark();
    GLOB_Object NewArray(unsigned int room, GLOB_Object::DirectMode mode);
    GLOB_Object NewDict(unsigned int room, GLOB_Object::DirectMode mode);

    GLOB_Impl* Impl() const { return m_impl; }

private:
    // The implementation, or a FATAL error naming the operation for an invalid document.
    GLOB_Impl& CheckedImpl(const char* operation) const;

    GLOB_Impl* m_impl;
};
