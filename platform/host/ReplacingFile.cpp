#include "ReplacingFile.h"

#include "HostErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace standin {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40; // as the kernel's bound on nested symbolic links
constexpr size_t kLongestName = 255;
// The temporary file's name: "." + the target's name, cut to fit, + "." + six random characters.
constexpr size_t kTemporaryNameExtra = 8;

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

// Whether the mode bits let this process write the file, checked as an editor does: the owner's
// bit for its owner, the group's for a member of its group, the others' bit otherwise. The
// superuser, whom the system lets write anyway, is held to a write bit of any class.
bool MarkedWritable(const struct stat& file) {
    const uid_t user = geteuid();
    if (user == 0) {
        return (file.st_mode & 0222) != 0;
    }
    if (user == file.st_uid) {
        return (file.st_mode & S_IWUSR) != 0;
    }
    bool member = getegid() == file.st_gid;
    const int count = getgroups(0, nullptr);
    if (!member && count > 0) {
        std::vector<gid_t> groups(static_cast<size_t>(count));
        const int got = getgroups(count, groups.data());
        for (int i = 0; i < got && !member; ++i) {
            member = groups[static_cast<size_t>(i)] == file.st_gid;
        }
    }
    return (file.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

std::string Octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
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
    const bool replacing = stat(m_target.c_str(), &existing) == 0;
    if (replacing) {
        if (!S_ISREG(existing.st_mode)) {
            throw HostError(kHostErrorCannotWriteFile, "not a regular file: " + target);
        }
        if (!MarkedWritable(existing)) {
            throw HostError(kHostErrorCannotWriteFile, "cannot write " + target +
                                                           ": the file is marked read-only (mode " +
                                                           Octal(existing.st_mode) + ")");
        }
        mode = existing.st_mode & 07777;
    }
    const fs::path folder = fs::path(m_target).parent_path();
    const std::string name = fs::path(m_target).filename().string();
    const std::string pattern =
        (folder.empty() ? fs::path(".") : folder) /
        ("." + name.substr(0, kLongestName - kTemporaryNameExtra) + ".XXXXXX");
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) {
        Fail(target, "cannot create a file beside it", errno);
    }
    m_temporary = path.data();
    m_stream = fdopen(descriptor, "wb");
    if (!m_stream) {
        const int error = errno;
        close(descriptor);
        Abandon();
        Fail(target, "cannot prepare the new file", error);
    }
    // The owner and group first: changing them may clear the set-user and set-group bits.
    struct stat created {};
    if (replacing && (fstat(descriptor, &created) != 0 || created.st_uid != existing.st_uid ||
                      created.st_gid != existing.st_gid)) {
        if (fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
            const int error = errno;
            Abandon();
            Fail(target,
                 "the new file cannot keep its owner and group (" +
                     std::to_string(existing.st_uid) + ":" + std::to_string(existing.st_gid) +
                     "), so it is left as it was",
                 error);
        }
    }
    if (fchmod(descriptor, mode) != 0) {
        const int error = errno;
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
    // The rename lasts only once the folder is stored.
    const fs::path folder = fs::path(m_target).parent_path();
    const int descriptor =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0 && !Injected(Step::kSyncFolder);
    const int error = errno;
    if (descriptor >= 0) {
        close(descriptor);
    }
    if (!synced) {
        Fail(m_target, "it was replaced, but its folder could not be stored", error);
    }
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
