/*
 * Gathers debug text into lines and sends out each finished line. Write copies characters into the
 * line buffer until it meets a newline or the length limit, then calls EndLine. EndLine adds the
 * platform line end and opens the log file if it is not yet open. It then sends the time stamp,
 * the current indent and the line to the host's debugger window, when that table is bound, and to
 * the file. Characters after the last newline stay in the buffer, zero-terminated, for the next
 * Write or for Pending.
 */
#include "XCHG_DebugOutput.h"

#include "XCHG_Debug.h"
#include "XCHG_Globals.h"

#include "HostDebuggerWindow.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

// "hh:mm:ss " of the current time of day; on Windows "hh:mm:ss.mmm ".
void TimeStamp(char* stamp, size_t size) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Stays empty if the local time cannot be had, so the stamp then lacks its clock part.
    char clock[16] = "";
    if (const std::tm* local = std::localtime(&seconds)) {
        std::strftime(clock, sizeof(clock), "%H:%M:%S", local);
    }
#if GEOMETRY_FLAVOUR_WIN
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::snprintf(stamp, size, "%.8s.%03u ", clock, static_cast<unsigned>(milliseconds));
#else
    std::snprintf(stamp, size, "%.8s ", clock);
#endif
}

} // namespace

iXCHG_DebugOutput::iXCHG_DebugOutput(std::string fileName)
    : m_fileName(std::move(fileName)), m_line{}, m_length(0), m_file(nullptr) {}

iXCHG_DebugOutput::~iXCHG_DebugOutput() {
    if (m_file) {
        std::fclose(m_file);
    }
}

void iXCHG_DebugOutput::Write(const char* text) {
    for (const char* c = text; *c; ++c) {
        // At 509 gathered characters, the 510th is still stored and then ends the line, so no line
        // is longer than kLongestLine and the buffer keeps room for kLineEnd.
        if (*c != '\n' && m_length < kLongestLine - 1) {
            m_line[m_length++] = *c;
            continue;
        }
        if (*c != '\n') {
            m_line[m_length++] = *c;
        }
        EndLine();
    }
    m_line[m_length] = '\0';
}

void iXCHG_DebugOutput::EndLine() {
    std::memcpy(m_line + m_length, kLineEnd, sizeof(kLineEnd));
    if (!m_file) {
        // Opened with "w" only here, so the file is truncated once per object; if fopen fails, it
        // is tried again at the next line end.
        m_file = std::fopen(m_fileName.c_str(), "w");
    }
    char stamp[24];
    TimeStamp(stamp, sizeof(stamp));
    const char* indent = iXCHG_IndentStr();
    if (gDebuggerWindowHFT) {
        auto output = reinterpret_cast<DebuggerWindowOutputProc>(
            gDebuggerWindowHFT[kSelDebuggerWindowOutput]);
        output(stamp);
        output(indent);
        output(m_line);
    }
    if (m_file) {
        std::fprintf(m_file, "%s%s%s", stamp, indent, m_line);
        // Flushed after each line, so the file holds every line written so far.
        std::fflush(m_file);
    }
    m_length = 0;
}
