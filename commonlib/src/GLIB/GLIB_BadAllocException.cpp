/*
 * Implements the bad-allocation exception's narrow and wide printing. Both print the requested
 * size, the file and the line in the same "size : … file : … line : …" form.
 */
#include "GLIB_BadAllocException.h"

#include "GLIB_Exception.h"
#include "GLIB_String.h"

GLIB_BadAllocException::GLIB_BadAllocException(std::size_t size, const char* file, int line)
    : m_size(size), m_file(file), m_line(line) {}

GLIB_BadAllocException::~GLIB_BadAllocException() = default;

void GLIB_BadAllocException::print(std::ostream& stream) const {
    // A null file prints as empty. std::endl ends the entry and flushes the stream.
    stream << "size : " << m_size << " "
           << "file : " << VerifyPointer(m_file) << " "
           << "line : " << m_line << " " << std::endl;
}

void GLIB_BadAllocException::print(std::wostream& stream) const {
    const uint32_t fileCapacity = 256;
    wchar_t wideFile[fileCapacity];
    // The narrow file name is copied into a 256-element wide buffer, the capacity GLIB_StrMaxCpy
    // is given, so that it can go to a wide stream.
    GLIB_StrMaxCpy(wideFile, VerifyPointer(m_file), fileCapacity);
    stream << L"size : " << m_size << L" " << L"file : " << wideFile << L" " << L"line : " << m_line
           << L" " << std::endl;
}

std::ostream& operator<<(std::ostream& stream, const GLIB_BadAllocException& exception) {
    exception.print(stream);
    return stream;
}

std::wostream& operator<<(std::wostream& stream, const GLIB_BadAllocException& exception) {
    exception.print(stream);
    return stream;
}
