/*
 * Holds the default log handler. It composes severity, source place and message into one
 * "SEVERITY: file(line): message" line on standard error. On Windows it sets a console text colour
 * by severity around the write and puts the old attribute back afterwards.
 */
#include "GLIB_LogMessage.h"

#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <iostream>

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#endif

namespace {

#if GEOMETRY_FLAVOUR_WIN

// The checks run in order and the first match wins. Values up to GLIB_ERROR give 12, exactly
// GLIB_WARNING gives 14, values up to GLIB_DEBUG give 7, and anything above gives 10.
WORD SeverityColour(GLIB_SEVERITY severity) {
    const unsigned int value = static_cast<unsigned int>(severity);
    if (value <= GLIB_ERROR) {
        return 12;
    }
    if (value == GLIB_WARNING) {
        return 14;
    }
    if (value <= GLIB_DEBUG) {
        return 7;
    }
    return 10;
}

// Colours the console while it lives, when standard output is one.
class ConsoleColour {
public:
    explicit ConsoleColour(GLIB_SEVERITY severity)
        : m_console(GetStdHandle(STD_OUTPUT_HANDLE)), m_changed(false), m_saved(0) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(m_console, &info)) {
            m_saved = info.wAttributes;
            // Keeps every bit of the saved attribute except the low four, which take the severity
            // colour. For example, saved 0x0017 with colour 12 gives 0x0010 | 12 = 0x001C.
            const WORD coloured = static_cast<WORD>((m_saved & 0xFFF0) | SeverityColour(severity));
            // m_changed is true only when the attribute was really set. When standard output is
            // not a console, the info call fails and the destructor restores nothing.
            m_changed = SetConsoleTextAttribute(m_console, coloured) != FALSE;
        }
    }
    ~ConsoleColour() {
        if (m_changed) {
            SetConsoleTextAttribute(m_console, m_saved);
        }
    }
    ConsoleColour(const ConsoleColour&) = delete;
    ConsoleColour& operator=(const ConsoleColour&) = delete;

private:
    HANDLE m_console;
    bool m_changed;
    WORD m_saved;
};

#endif

} // namespace

void GLIB_DefaultLogMessageHandler(GLIB_SEVERITY severity, const wchar_t* message, const char* file,
                                   int line) {
    // A null message or file is written as empty text through VerifyPointer.
    const GLIB_String narrowMessage = GLIB_WString(VerifyPointer(message)).AsString();
    GLIB_OStringStream composed;
    composed << SeverityToStr(severity) << ": " << VerifyPointer(file) << "(" << line
             << "): " << narrowMessage;
#if GEOMETRY_FLAVOUR_WIN
    // The colour object lives to the end of the function, so the old attribute comes back only
    // after the line is written and flushed.
    ConsoleColour colour(severity);
#endif
    std::cerr << composed.str() << "\n";
    std::cerr.flush();
}
