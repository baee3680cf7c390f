// The coded exception of all libraries: a numeric code (library number x 1000 + error number),
// a developer message, the raising source place and detail parameters.
#pragma once

#include "GLIB_String.h"

#include <cstdint>
#include <list>
#include <ostream>
#include <vector>

class GLIB_Exception {
public:
    GLIB_Exception();
    GLIB_Exception(uint32_t code, const char* message, const char* file, int line);
    GLIB_Exception(uint32_t code, const wchar_t* message, const char* file, int line);
    GLIB_Exception(uint32_t code, const std::vector<GLIB_String>& params, const char* message,
                   const char* file, int line);
    GLIB_Exception(uint32_t code, const std::list<GLIB_String>& params, const char* message,
                   const char* file, int line);
    GLIB_Exception(uint32_t code, const GLIB_WStringVector& params, const wchar_t* message,
                   const char* file, int line);
    GLIB_Exception(uint32_t code, const std::list<GLIB_WString>& params, const wchar_t* message,
                   const char* file, int line);
    GLIB_Exception(const GLIB_Exception& other);
    GLIB_Exception& operator=(const GLIB_Exception& other);
    virtual ~GLIB_Exception();

    uint32_t code() const { return m_code; }

    // Valid while the exception lives and its message is not replaced.
    virtual const wchar_t* message() const;
    virtual GLIB_String NMessage() const;
    virtual GLIB_WString WMessage() const;
    virtual void print(std::ostream& stream) const;
    virtual void print(std::wostream& stream) const;

    GLIB_WString WFile() const { return m_file; }
    int line() const { return m_line; }

    void setMessage(const char* text);
    void setMessage(const wchar_t* text);
    // A different code also empties the parameters.
    void setMessage(uint32_t code, const char* text);
    void setMessage(uint32_t code, const wchar_t* text);
    // A different code also empties the message and the parameters.
    void setCode(uint32_t code);

    // An index at or beyond the end grows the list with empty parameters first.
    void setDetailParameter(unsigned int index, const char* text);
    void setDetailParameter(unsigned int index, const wchar_t* text);
    void setDetailParameter(unsigned int index, const GLIB_String& text);
    void setDetailParameter(unsigned int index, const GLIB_WString& text);
    // The empty text for an index at or beyond the end.
    GLIB_WString getDetailParameter(unsigned int index) const;
    unsigned int getDetailParameterCount() const;
    GLIB_WStringVector getDetailParameters() const { return m_params; }
    std::list<GLIB_WString> getDetailParameterList() const;

    // The installed detail-message formatter applied to the code and the parameters.
    GLIB_WString getLocalizedFormattedMessage() const;

private:
    uint32_t m_code;
    GLIB_WString m_message;
    GLIB_WString m_file;
    int m_line;
    GLIB_WStringVector m_params;
};

std::ostream& operator<<(std::ostream& stream, const GLIB_Exception& exception);
std::wostream& operator<<(std::wostream& stream, const GLIB_Exception& exception);

// The text itself, or a static empty text for null.
const char* VerifyPointer(const char* text);
const wchar_t* VerifyPointer(const wchar_t* text);
