#include "ReplacingFile.h"

#include "HostErrors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace standin {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40; // as the kernel's bound on nested symbolic links

ReplacingFile::Step g_failAt = ReplacingFile::Step::kNone;

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
    throw HostError(kHostErrorCannotWriteFile,
                    "cannot write " + path + ": " + what + ": " + std::strerror(error));
}

// True once when the test asked this step to fail; errno then tells the disk is full.
bool Injected(ReplacingFile::Step step) {
    if (g_failAt != step) {
        return false;
    }
    g_failAt = ReplacingFile::Step::kNone;
    errno = ENOSPC;
    return true;
}

// The file that a write to the path reaches: symbolic links followed, also dangling ones.
fs::path FinalTarget(const std::string& path) {
    fs::path target = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(target, error);
        if (error || status.type() != fs::file_type::symlink) {
            return target;
        }
        if (links == kMostLinks) {
            Fail(path, "too many symbolic links", ELOOP);
        }
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            Fail(path, "unreadable symbolic link", error.value());
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// The permission bits a new file gets from the process's mask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& target) : m_target(FinalTarget(target)) {
    mode_t mode = NewFileMode();
    struct stat existing {};
    if (stat(m_target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            throw HostError(kHostErrorCannotWriteFile, "not a regular file: " + target);
        }
        mode = existing.st_mode & 07777;
    }
    const fs::path folder = fs::path(m_target).parent_path();
    const std::string pattern = (folder.empty() ? fs::path(".") : folder) /
                                ("." + fs::path(m_target).filename().string() + ".XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        Fail(target, "cannot create a file beside it", errno);
    }
    m_temporary = name.data();
    m_stream = fdopen(descriptor, "wb");
    if (!m_stream || fchmod(descriptor, mode) != 0) {
        const int error = errno;
        if (!m_stream) {
            close(descriptor);
        }
        Abandon();
        Fail(target, "cannot prepare the new file", error);
    }
}

ReplacingFile::~ReplacingFile() {
    if (!m_committed) {
        Abandon();
    }
}

void ReplacingFile::Commit() {
    if (std::fflush(m_stream) != 0 || Injected(Step::kFlush) || std::ferror(m_stream)) {
        const int error = errno;
        Abandon();
        Fail(m_target, "the data could not be written", error);
    }
    if (fsync(fileno(m_stream)) != 0 || Injected(Step::kSync)) {
        const int error = errno;
        Abandon();
        Fail(m_target, "the data could not be stored", error);
    }
    FILE* stream = m_stream;
    m_stream = nullptr;
    if (std::fclose(stream) != 0 || Injected(Step::kClose)) {
        const int error = errno;
        Abandon();
        Fail(m_target, "the file could not be closed", error);
    }
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        Abandon();
        Fail(m_target, "the new file could not replace it", error);
    }
    m_committed = true;
}

void ReplacingFile::FailNextAt(Step step) {
    g_failAt = step;
}

void ReplacingFile::Abandon() {
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace standin
