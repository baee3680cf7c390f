// A temporary block of characters from the library's operator new, freed when it goes out of
// scope. A new-fail handler that returns instead of throwing gives std::bad_alloc here.
#pragma once

#include "GLIB_New.h"

#include <cstddef>
#include <new>

template <typename Char>
class iGLIB_TextBuffer {
public:
    iGLIB_TextBuffer(std::size_t count, int line, const char* file)
        : m_characters(static_cast<Char*>(::operator new(count * sizeof(Char), line, file))) {
        if (m_characters == nullptr) {
            throw std::bad_alloc();
        }
    }
    ~iGLIB_TextBuffer() { ::operator delete(m_characters); }
    iGLIB_TextBuffer(const iGLIB_TextBuffer&) = delete;
    iGLIB_TextBuffer& operator=(const iGLIB_TextBuffer&) = delete;

    Char* Get() const { return m_characters; }

private:
    Char* m_characters;
};
