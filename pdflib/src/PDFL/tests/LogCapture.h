// Collects what is logged through the foundation's log handler while it lives.
#pragma once

#include "GLIB_LogMessage.h"

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() : m_previous(GLIB_LogMessage::SetHandler(&Capture)) { Lines().clear(); }
    ~LogCapture() { GLIB_LogMessage::SetHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // "SEVERITY|file|message" per entry; the texts here are ASCII.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Capture(GLIB_SEVERITY severity, const wchar_t* message, const char* file, int) {
        std::string text;
        for (const wchar_t* c = message; *c; ++c) {
            text += static_cast<char>(*c);
        }
        Lines().push_back(std::string(SeverityToStr(severity)) + "|" + file + "|" + text);
    }

    GLIB_LogHandlerPtr m_previous;
};
