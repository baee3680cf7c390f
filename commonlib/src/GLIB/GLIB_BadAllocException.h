// Bad-allocation exception that carries the requested size and the allocating source place.
#pragma once

#include <cstddef>
#include <new>
#include <ostream>

class GLIB_BadAllocException : public std::bad_alloc {
public:
    // file is kept as a pointer, so callers pass string literals.
    GLIB_BadAllocException(std::size_t size, const char* file, int line);
    ~GLIB_BadAllocException() override;

    std::size_t Size() const { return m_size; }
    const char* File() const { return m_file; }
    int Line() const { return m_line; }

    void print(std::ostream& stream) const;
    void print(std::wostream& stream) const;

private:
    std::size_t m_size;
    const char* m_file;
    int m_line;
};

std::ostream& operator<<(std::ostream& stream, const GLIB_BadAllocException& exception);
std::wostream& operator<<(std::wostream& stream, const GLIB_BadAllocException& exception);
