// Helpers of the object model's tests: log capture and expected failures.
#pragma once

#include "GLIB_Exception.h"
#include "GLIB_FatalException.h"
#include "GLIB_LogMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Collects the log entries (severity and text) while it lives; nothing is written.
class GLOB_LogCapture {
public:
    GLOB_LogCapture() : m_previous(GLIB_LogMessage::SetHandler(&Record)) { Entries().clear(); }
    ~GLOB_LogCapture() { GLIB_LogMessage::SetHandler(m_previous); }
    static std::vector<std::pair<GLIB_SEVERITY, std::string>>& Entries() {
        static std::vector<std::pair<GLIB_SEVERITY, std::string>> entries;
        return entries;
    }

private:
    static void Record(GLIB_SEVERITY severity, const wchar_t* text, const char*, int) {
        Entries().emplace_back(severity, GLIB_WToNString(text));
    }
    GLIB_LogHandlerPtr m_previous;
};

// The text of the FATAL entry that the call ends with; fails the test when it ends otherwise.
inline std::string FatalText(const std::function<void()>& call) {
    GLOB_LogCapture capture;
    try {
        call();
    } catch (const GLIB_FatalException&) {
        if (!GLOB_LogCapture::Entries().empty() &&
            GLOB_LogCapture::Entries().back().first == GLIB_FATAL) {
            return GLOB_LogCapture::Entries().back().second;
        }
        ADD_FAILURE() << "a fatal exception without a FATAL entry";
        return "";
    }
    ADD_FAILURE() << "no fatal exception";
    return "";
}

struct GLOB_Failure {
    uint32_t code;
    std::string message;
};

// The code and message of the GLIB_Exception that the call throws; code 0 when none.
inline GLOB_Failure ExceptionOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const GLIB_Exception& exception) {
        return {exception.code(), exception.NMessage()};
    }
    return {0, ""};
}
