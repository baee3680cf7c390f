/*
 * Implements the fatal exception, which keeps its wide text and turns null into empty. It prints
 * to narrow streams by conversion and to wide streams directly.
 */
#include "GLIB_FatalException.h"

#include "GLIB_Exception.h"

GLIB_FatalException::GLIB_FatalException(const wchar_t* text) : m_text(VerifyPointer(text)) {}

GLIB_FatalException::~GLIB_FatalException() = default;

std::ostream& operator<<(std::ostream& stream, const GLIB_FatalException& exception) {
    return stream << GLIB_WToNString(exception.WMessage());
}

std::wostream& operator<<(std::wostream& stream, const GLIB_FatalException& exception) {
    return stream << exception.WMessage();
}
