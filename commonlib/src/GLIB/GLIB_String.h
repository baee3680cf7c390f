// Narrow and wide strings of the library, their conversions in the platform narrow encoding,
// bounded copies into fixed buffers, formatted printing and length-prefixed strings.
// Wide strings hold UTF-16 code units, one per wchar_t.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class GLIB_WString;

class GLIB_String : public std::string {
public:
    using std::string::string;
    GLIB_String() = default;
    GLIB_String(const std::string& text) : std::string(text) {}
    GLIB_String(std::string&& text) : std::string(std::move(text)) {}

    GLIB_WString AsWString() const;
    operator GLIB_WString() const;
};

class GLIB_WString : public std::wstring {
public:
    using std::wstring::wstring;
    GLIB_WString() = default;
    GLIB_WString(const std::wstring& text) : std::wstring(text) {}
    GLIB_WString(std::wstring&& text) : std::wstring(std::move(text)) {}

    GLIB_String AsString() const;
    operator GLIB_String() const;
};

using GLIB_WStringVector = std::vector<GLIB_WString>;
using GLIB_OStringStream = std::ostringstream;
using GLIB_WOStringStream = std::wostringstream;

// Conversions in the platform narrow encoding; wide characters it lacks become "?". A null text
// gives the empty string.
GLIB_WString GLIB_NToWString(const GLIB_String& text);
GLIB_WString GLIB_NToWString(const char* text);
GLIB_String GLIB_WToNString(const GLIB_WString& text);
GLIB_String GLIB_WToNString(const wchar_t* text);

// Concatenations. They take the library's strings only as they are, so that mixed operands such
// as a string and a literal go to the standard operators without ambiguity.
template <typename String>
using iGLIB_IfString = std::enable_if_t<std::is_same_v<String, GLIB_String>, GLIB_String>;
template <typename WString>
using iGLIB_IfWString = std::enable_if_t<std::is_same_v<WString, GLIB_WString>, GLIB_WString>;

template <typename String>
iGLIB_IfString<String> operator+(const String& left, const String& right) {
    GLIB_String result(left);
    result.append(right);
    return result;
}

template <typename String>
iGLIB_IfString<String> operator+(const char* left, const String& right) {
    GLIB_String result(left);
    result.append(right);
    return result;
}

template <typename WString>
iGLIB_IfWString<WString> operator+(const WString& left, const WString& right) {
    GLIB_WString result(left);
    result.append(right);
    return result;
}

template <typename WString>
iGLIB_IfWString<WString> operator+(wchar_t left, const WString& right) {
    GLIB_WString result(1, left);
    result.append(right);
    return result;
}

std::ostream& operator<<(std::ostream& stream, const GLIB_String& text);
std::ostream& operator<<(std::ostream& stream, const GLIB_WString& text);
std::wostream& operator<<(std::wostream& stream, const GLIB_WString& text);
std::wostream& operator<<(std::wostream& stream, const GLIB_String& text);
std::ostream& operator<<(std::ostream& stream, const wchar_t* text);
std::wostream& operator<<(std::wostream& stream, const char* text);
std::ostream& operator<<(std::ostream& stream, const GLIB_WStringVector& texts);
std::wostream& operator<<(std::wostream& stream, const GLIB_WStringVector& texts);

// Bounded NUL-terminated copies; size is the capacity of dst in characters, terminator included.
// With size 0 they write nothing and return an empty text of their own, emptied on every call.
char* GLIB_StrMaxCpy(char* dst, const char* src, uint32_t size);
wchar_t* GLIB_StrMaxCpy(wchar_t* dst, const char* src, uint32_t size);
char* GLIB_StrMaxCpy(char* dst, const wchar_t* src, uint32_t size);
// Returns the position of the terminator it wrote.
wchar_t* GLIB_StrMaxCpy(wchar_t* dst, const wchar_t* src, uint32_t size);

char* GLIB_StrMaxCat(char* dst, const char* src, uint32_t size);
char* GLIB_StrMaxCat(char* dst, const wchar_t* src, uint32_t size);
wchar_t* GLIB_StrMaxCat(wchar_t* dst, const char* src, uint32_t size);
wchar_t* GLIB_StrMaxCat(wchar_t* dst, const wchar_t* src, uint32_t size);

// Number of characters written when the whole text fitted, otherwise -1; always terminated.
int GLIB_snprintf(char* buf, uint32_t size, const char* format, ...);
int GLIB_vsnprintf(char* buf, uint32_t size, const char* format, va_list args);
int GLIB_snprintf(wchar_t* buf, uint32_t size, const wchar_t* format, ...);
int GLIB_vsnprintf(wchar_t* buf, uint32_t size, const wchar_t* format, va_list args);

// Length-prefixed strings: dst of GLIB_CStringToPascal must hold 256 bytes; GLIB_PascalToCString
// writes nothing when size is 0.
void GLIB_CStringToPascal(const char* src, unsigned char* dst);
void GLIB_PascalToCString(const unsigned char* src, char* dst, uint32_t size);
