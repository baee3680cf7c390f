// Helpers of the file library tests: a temporary host folder, a capture of log entries, and a
// check that a call raises a file exception with a given code and message.
#pragma once

#include "GFIL_Exception.h"
#include "GFIL_FileHandle.h"
#include "GFIL_FileSystem.h"
#include "GLIB_LogMessage.h"
#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gfil_test {

// A private folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gfil-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) {
            m_path = name.data();
        }
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    std::filesystem::path Make(const std::string& relative, const std::string& contents) const {
        std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

    std::filesystem::path MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(m_path / relative);
        return m_path / relative;
    }

    std::string Read(const std::string& relative) const {
        std::ifstream file(m_path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(m_path / relative);
    }

private:
    std::filesystem::path m_path;
};

struct LogEntry {
    GLIB_SEVERITY severity;
    std::wstring message;
};

inline std::vector<LogEntry>& LoggedEntries() {
    static std::vector<LogEntry> entries;
    return entries;
}

inline void RecordLogEntry(GLIB_SEVERITY severity, const wchar_t* message, const char*, int) {
    LoggedEntries().push_back(LogEntry{severity, message});
}

// Records the log entries made while it lives.
class CapturedLog {
public:
    CapturedLog() : m_previous(GLIB_LogMessage::SetHandler(RecordLogEntry)) {
        LoggedEntries().clear();
    }
    ~CapturedLog() { GLIB_LogMessage::SetHandler(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<LogEntry>& Entries() const { return LoggedEntries(); }

private:
    GLIB_LogHandlerPtr m_previous;
};

inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// Runs call and expects a file exception with the code and a message that begins with prefix.
template <class Call>
void ExpectFileError(Call call, uint32_t code, const std::string& prefix) {
    try {
        call();
        ADD_FAILURE() << "no exception; expected code " << code;
    } catch (const GFIL_Exception& failure) {
        EXPECT_EQ(code, failure.code()) << Narrow(failure.WMessage());
        EXPECT_EQ(prefix, Narrow(failure.WMessage()).substr(0, prefix.size()));
    }
}

// A write that the system cuts short raises 1158007 with the message and leaves the handle where
// it was.
inline void ExpectShortWriteRaises(const GFIL_FileSpec& spec, const char* call,
                                   const std::string& message) {
    GFIL_FileHandle handle(spec);
    handle->Create(GFIL_OpenWrite);
    standin::ShortenNextCall(call, 2);
    uint32_t length = 4;
    ExpectFileError([&] { handle.Write("abcd", length); }, GFIL_UnknownError, message);
    EXPECT_EQ(0, handle.Position());
}

} // namespace gfil_test
