/*
 * Implements the coded exception. Every text is stored wide: narrow messages, file names and
 * parameters are converted on the way in, and null pointers become empty text. Printing writes the
 * same parts to narrow or wide streams through one template. The localized text is asked of the
 * installed formatter at each call, so it follows whatever formatter is current.
 */
#include "GLIB_Exception.h"

#include "GLIB_DetailMessageFormatter.h"

namespace {

// Converts each narrow parameter with GLIB_NToWString, keeping the order and count.
GLIB_WStringVector WideParameters(const std::vector<GLIB_String>& params) {
    GLIB_WStringVector wide;
    wide.reserve(params.size());
    for (const GLIB_String& param : params) {
        wide.push_back(GLIB_NToWString(param));
    }
    return wide;
}

GLIB_WStringVector WideParameters(const std::list<GLIB_String>& params) {
    // Copies the list into a vector so that the vector overload does the conversion.
    return WideParameters(std::vector<GLIB_String>(params.begin(), params.end()));
}

// Writes the parts that the narrow and the wide print share, each text given already converted.
template <class Stream, class Text>
void PrintParts(Stream& stream, uint32_t code, const Text& message, const Text& file, int line,
                const Text& localized) {
    using Char = typename Stream::char_type;
    // Widens an ASCII literal one char at a time into the stream's char type, so the same literals
    // serve both the narrow and the wide print.
    auto literal = [](const char* text) {
        return std::basic_string<Char>(text, text + std::char_traits<char>::length(text));
    };
    stream << literal("code = ") << code;
    if (!message.empty()) {
        stream << literal("; developer-speak message = '") << message << literal("'");
    }
    if (!file.empty()) {
        stream << literal("; source file = ") << file;
    }
    if (line > 0) {
        stream << literal("; line number = ") << line;
    }
    if (!localized.empty()) {
        stream << literal("; localized Message = '") << localized << literal("'");
    }
}

} // namespace

const char* VerifyPointer(const char* text) {
    // Static storage keeps the returned empty text valid for the whole program, so callers may
    // hold the pointer.
    static const char empty[] = "";
    return text ? text : empty;
}

const wchar_t* VerifyPointer(const wchar_t* text) {
    static const wchar_t empty[] = L"";
    return text ? text : empty;
}

GLIB_Exception::GLIB_Exception() : m_code(0), m_line(0) {}

GLIB_Exception::GLIB_Exception(uint32_t code, const char* message, const char* file, int line)
    : m_code(code), m_message(GLIB_NToWString(VerifyPointer(message))),
      m_file(GLIB_NToWString(VerifyPointer(file))), m_line(line) {}

GLIB_Exception::GLIB_Exception(uint32_t code, const wchar_t* message, const char* file, int line)
    : m_code(code), m_message(VerifyPointer(message)), m_file(GLIB_NToWString(VerifyPointer(file))),
      m_line(line) {}

GLIB_Exception::GLIB_Exception(uint32_t code, const std::vector<GLIB_String>& params,
                               const char* message, const char* file, int line)
    : GLIB_Exception(code, message, file, line) {
    // Parameters are set only after the delegated constructor has stored the code, message and
    // source place.
    m_params = WideParameters(params);
}

GLIB_Exception::GLIB_Exception(uint32_t code, const std::list<GLIB_String>& params,
                               const char* message, const char* file, int line)
    : GLIB_Exception(code, message, file, line) {
    m_params = WideParameters(params);
}

GLIB_Exception::GLIB_Exception(uint32_t code, const GLIB_WStringVector& params,
                               const wchar_t* message, const char* file, int line)
    : GLIB_Exception(code, message, file, line) {
    m_params = params;
}

GLIB_Exception::GLIB_Exception(uint32_t code, const std::list<GLIB_WString>& params,
                               const wchar_t* message, const char* file, int line)
    : GLIB_Exception(code, message, file, line) {
    m_params.assign(params.begin(), params.end());
}

GLIB_Exception::GLIB_Exception(const GLIB_Exception& other) = default;

GLIB_Exception& GLIB_Exception::operator=(const GLIB_Exception& other) = default;

GLIB_Exception::~GLIB_Exception() = default;

// Points into m_message, which is why setMessage or setCode invalidates it.
const wchar_t* GLIB_Exception::message() const {
    return m_message.c_str();
}

GLIB_String GLIB_Exception::NMessage() const {
    return GLIB_WToNString(m_message);
}

GLIB_WString GLIB_Exception::WMessage() const {
    return m_message;
}

void GLIB_Exception::print(std::ostream& stream) const {
    // Each wide text is converted to narrow before printing.
    PrintParts(stream, m_code, GLIB_WToNString(m_message), GLIB_WToNString(m_file), m_line,
               GLIB_WToNString(getLocalizedFormattedMessage()));
}

void GLIB_Exception::print(std::wostream& stream) const {
    PrintParts(stream, m_code, m_message, m_file, m_line, getLocalizedFormattedMessage());
}

void GLIB_Exception::setMessage(const char* text) {
    m_message = GLIB_NToWString(VerifyPointer(text));
}

void GLIB_Exception::setMessage(const wchar_t* text) {
    m_message = VerifyPointer(text);
}

void GLIB_Exception::setMessage(uint32_t code, const char* text) {
    // The converted temporary lives until the call returns, so its c_str stays valid inside the
    // wide overload.
    setMessage(code, GLIB_NToWString(VerifyPointer(text)).c_str());
}

void GLIB_Exception::setMessage(uint32_t code, const wchar_t* text) {
    // The text is copied before any parameter is cleared, so a pointer into a current parameter
    // still reads correctly.
    GLIB_WString message = VerifyPointer(text);
    // The same code keeps the parameters, and only the message is replaced.
    if (code != m_code) {
        m_code = code;
        m_params.clear();
    }
    m_message = std::move(message);
}

void GLIB_Exception::setCode(uint32_t code) {
    // Setting the current code again leaves the message and parameters untouched.
    if (code == m_code) {
        return;
    }
    m_code = code;
    m_message.clear();
    m_params.clear();
}

void GLIB_Exception::setDetailParameter(unsigned int index, const char* text) {
    setDetailParameter(index, GLIB_NToWString(VerifyPointer(text)));
}

void GLIB_Exception::setDetailParameter(unsigned int index, const wchar_t* text) {
    setDetailParameter(index, GLIB_WString(VerifyPointer(text)));
}

void GLIB_Exception::setDetailParameter(unsigned int index, const GLIB_String& text) {
    setDetailParameter(index, GLIB_NToWString(text));
}

void GLIB_Exception::setDetailParameter(unsigned int index, const GLIB_WString& text) {
    if (index >= m_params.size()) {
        // Grows with empty strings: an empty list and index 2 give size 3, the first two empty.
        // Casting to size_t before adding 1 keeps the largest unsigned index from wrapping to 0.
        m_params.resize(static_cast<std::size_t>(index) + 1);
    }
    m_params[index] = text;
}

GLIB_WString GLIB_Exception::getDetailParameter(unsigned int index) const {
    if (index >= m_params.size()) {
        return GLIB_WString();
    }
    return m_params[index];
}

unsigned int GLIB_Exception::getDetailParameterCount() const {
    // The size is narrowed to unsigned int.
    return static_cast<unsigned int>(m_params.size());
}

std::list<GLIB_WString> GLIB_Exception::getDetailParameterList() const {
    return std::list<GLIB_WString>(m_params.begin(), m_params.end());
}

GLIB_WString GLIB_Exception::getLocalizedFormattedMessage() const {
    // Calls the formatter on every call; nothing is cached.
    return GLIB_DetailMessageFormatter::getFormattedMessage(m_code, m_params);
}

std::ostream& operator<<(std::ostream& stream, const GLIB_Exception& exception) {
    exception.print(stream);
    return stream;
}

std::wostream& operator<<(std::wostream& stream, const GLIB_Exception& exception) {
    exception.print(stream);
    return stream;
}
