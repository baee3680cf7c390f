// Thrown after a FATAL log entry and by the default assert handler.
#pragma once

#include "GLIB_String.h"

#include <ostream>

class GLIB_FatalException {
public:
    explicit GLIB_FatalException(const wchar_t* text);
    ~GLIB_FatalException();

    GLIB_WString WMessage() const { return m_text; }

private:
    GLIB_WString m_text;
};

std::ostream& operator<<(std::ostream& stream, const GLIB_FatalException& exception);
std::wostream& operator<<(std::wostream& stream, const GLIB_FatalException& exception);
