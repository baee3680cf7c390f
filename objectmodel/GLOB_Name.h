// A PDF name: its text without the leading slash, byte for byte as given.
#pragma once

#include "GLIB_String.h"

#include <ostream>
#include <vector>

class GLOB_Name {
public:
    GLOB_Name(const char* text) : m_text(text != nullptr ? text : "") {}
    GLOB_Name(const GLIB_String& text) : m_text(text) {}

    GLIB_String asString() const { return m_text; }
    const GLIB_String& Text() const { return m_text; }

    bool operator==(const GLOB_Name& other) const { return m_text == other.m_text; }
    bool operator!=(const GLOB_Name& other) const { return m_text != other.m_text; }
    // Unsigned byte order: bytes 0x80 and above sort after ASCII.
    bool operator<(const GLOB_Name& other) const;

private:
    GLIB_String m_text;
};

using GLOB_NameVector = std::vector<GLOB_Name>;

// The text, or nothing for an empty name.
std::ostream& operator<<(std::ostream& stream, const GLOB_Name& name);
