#include "XCHG_DebugLog.h"

#include "XCHG_Debug.h"

#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <cstring>

namespace {

constexpr size_t kLineBuffer = 512;
// The debug output breaks lines after 510 characters: an entry of at most 509 and its newline
// stays one line.
constexpr size_t kLongestEntry = 509;

const char* SeverityWord(GLIB_SEVERITY severity) {
    switch (static_cast<int32_t>(severity)) {
    case GLIB_FATAL:
    case GLIB_ASSERT:
    case GLIB_ERROR:
        return "Error";
    case GLIB_WARNING:
        return "Warning";
    case GLIB_TRACE:
        return "Trace";
    case GLIB_INFO:
        return "Info";
    default:
        return "Debug";
    }
}

} // namespace

void XCHG_DefaultLogMessageCallback(GLIB_SEVERITY severity, const wchar_t* text, const char* file,
                                    int line) {
    char entry[kLineBuffer];
    GLIB_snprintf(entry, kLineBuffer, "%-8.8s %-35.35s line %3d:", SeverityWord(severity),
                  VerifyPointer(file), line);
    // The text is cut where needed so that the newline always ends the entry.
    const size_t room = kLongestEntry - std::strlen(entry);
    const GLIB_String narrow = GLIB_WToNString(VerifyPointer(text));
    std::strncat(entry, narrow.c_str(), room);
    std::strcat(entry, "\n");
    XCHG_DebugStr("%s", entry);
}
