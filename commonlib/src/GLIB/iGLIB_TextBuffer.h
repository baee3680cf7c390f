// A temporary block of characters from the library's operator new, freed when it goes out of
// scope.
#pragma once

#include "GLIB_New.h"

#include <cstddef>

template <typename Char>
class iGLIB_TextBuffer {
public:
    iGLIB_TextBuffer(std::size_t count, int line, const char* file)
        : m_characters(static_cast<Char*>(::operator new(count * sizeof(Char), line, file))) {}
    ~iGLIB_TextBuffer() { ::operator delete(m_characters); }
    iGLIB_TextBuffer(const iGLIB_TextBuffer&) = delete;
    iGLIB_TextBuffer& operator=(const iGLIB_TextBuffer&) = delete;

    Char* Get() const { return m_characters; }

private:
    Char* m_characters;
};
