/*
 * Converts between the library's narrow and wide strings and prints either kind, and lists of wide
 * strings, to narrow and wide streams. Text of the stream's own width is written as it is. Text of
 * the other width is first converted through GLIB_NToWString or GLIB_WToNString, so what gets
 * printed depends on the platform narrow encoding. Empty and null texts write nothing.
 */
#include "GLIB_String.h"

namespace {

// Writes text of the stream's own width as it is.
template <typename Char>
std::basic_ostream<Char>& WriteSameWidth(std::basic_ostream<Char>& stream,
                                         const std::basic_string<Char>& text) {
    if (!text.empty()) {
        // Writing with operator<< would pick this file's own overload for GLIB_String again and
        // recurse, so write sends the characters directly; this is unformatted output, so stream
        // settings such as width do not apply.
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return stream;
}

template <typename Char>
std::basic_ostream<Char>& WriteSeparated(std::basic_ostream<Char>& stream,
                                         const GLIB_WStringVector& texts, const Char* separator) {
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i != 0) {
            // The separator goes only between items, so "a" and "b" print as "a, b" with nothing
            // after the last item.
            stream << separator;
        }
        // On a narrow stream this uses the converting overload for GLIB_WString declared in the
        // header, and on a wide stream the overload that writes the text as it is.
        stream << texts[i];
    }
    return stream;
}

} // namespace

GLIB_WString GLIB_String::AsWString() const {
    return GLIB_NToWString(*this);
}

GLIB_String::operator GLIB_WString() const {
    return GLIB_NToWString(*this);
}

GLIB_String GLIB_WString::AsString() const {
    return GLIB_WToNString(*this);
}

GLIB_WString::operator GLIB_String() const {
    return GLIB_WToNString(*this);
}

GLIB_WString GLIB_NToWString(const GLIB_String& text) {
    return GLIB_NToWString(text.c_str());
}

GLIB_String GLIB_WToNString(const GLIB_WString& text) {
    return GLIB_WToNString(text.c_str());
}

std::ostream& operator<<(std::ostream& stream, const GLIB_String& text) {
    return WriteSameWidth(stream, text);
}

std::ostream& operator<<(std::ostream& stream, const GLIB_WString& text) {
    if (!text.empty()) {
        // The whole text is converted first, and the narrow result then goes to the overload that
        // writes it as it is.
        stream << GLIB_WToNString(text);
    }
    return stream;
}

std::wostream& operator<<(std::wostream& stream, const GLIB_WString& text) {
    return WriteSameWidth(stream, text);
}

std::wostream& operator<<(std::wostream& stream, const GLIB_String& text) {
    if (!text.empty()) {
        stream << GLIB_NToWString(text);
    }
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const wchar_t* text) {
    if (text != nullptr) {
        stream << GLIB_WToNString(text);
    }
    return stream;
}

std::wostream& operator<<(std::wostream& stream, const char* text) {
    if (text != nullptr) {
        stream << GLIB_NToWString(text);
    }
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const GLIB_WStringVector& texts) {
    return WriteSeparated(stream, texts, ", ");
}

std::wostream& operator<<(std::wostream& stream, const GLIB_WStringVector& texts) {
    return WriteSeparated(stream, texts, L", ");
}
