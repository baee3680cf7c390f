/*
 * Runs a piece of work in a forked child and brings its bytes back over a pipe under one deadline.
 * The child writes an AnswerHeader and then the bytes, and leaves with _exit. The parent closes
 * its copy of the write end, reads the header and then the bytes, and kills and reaps the child.
 * The Child guard kills and reaps on every path out of RunPictureChild, including throws.
 */
#include "ViewerPictureChild.h"

#include "HostErrors.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace standin {
namespace {

using Clock = std::chrono::steady_clock;

// The cap on a failure's text: the child cuts its message to this length, and the parent rejects a
// failed header claiming more.
constexpr size_t kMostMessageBytes = 64 * 1024;
// Bounds each read call; a larger answer is read over several loop turns.
constexpr size_t kMostReadAtOnce = size_t{1} << 30;

// What the child writes before the bytes of its answer.
struct AnswerHeader {
    // A size read from the header is accepted only up to kMostMessageBytes when failed is set, and
    // up to mostBytes otherwise.
    int32_t failed; // 1: the bytes are the text of host error `error`
    int32_t error;
    uint64_t size;
};

// The default argument is evaluated at the call, so errno is taken before anything in Refuse can
// change it.
[[noreturn]] void Refuse(const std::string& reason, int error = errno) {
    throw HostError(kHostErrorOutOfRange,
                    "the page cannot be rendered: " + reason + ": " + std::strerror(error));
}

// Loops over partial writes and retries on EINTR; a zero-byte write or any other error gives
// false.
bool WriteAll(int descriptor, const void* data, size_t size) {
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(descriptor, from, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        from += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Ends the child after writing its answer; nothing of the parent's (its buffered output, its
// static objects) is flushed or destroyed twice.
[[noreturn]] void AnswerAndExit(int descriptor, int32_t failed, int32_t error, const void* data,
                                size_t size) {
    // The header goes first so the parent can check the size and allocate its buffer before
    // reading the bytes.
    const AnswerHeader header{failed, error, size};
    const bool written =
        WriteAll(descriptor, &header, sizeof header) && WriteAll(descriptor, data, size);
    std::fflush(stderr);
    // _exit skips atexit handlers and static destructors that belong to the parent; exit status 1
    // marks an answer that could not be fully written.
    _exit(written ? 0 : 1);
}

[[noreturn]] void AnswerFailure(int descriptor, int32_t error, const std::string& text) {
    const std::string message = text.substr(0, kMostMessageBytes);
    AnswerAndExit(descriptor, 1, error, message.data(), message.size());
}

[[noreturn]] void RunChild(int descriptor, size_t mostBytes,
                           const std::function<std::vector<uint8_t>()>& work) {
    try {
        const std::vector<uint8_t> bytes = work();
        // An oversized result is reported as a failure here, since the parent would reject a
        // header with this size anyway.
        if (bytes.size() > mostBytes) {
            AnswerFailure(descriptor, kHostErrorInternal,
                          "the page cannot be rendered: the render gave more bytes than asked");
        }
        AnswerAndExit(descriptor, 0, 0, bytes.data(), bytes.size());
    } catch (const HostError& e) {
        AnswerFailure(descriptor, e.Error(), e.what());
    } catch (const std::exception& e) {
        AnswerFailure(descriptor, kHostErrorDamagedFile,
                      std::string("the page cannot be rendered: ") + e.what());
    } catch (...) {
        AnswerFailure(descriptor, kHostErrorDamagedFile,
                      "the page cannot be rendered: an unknown exception");
    }
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() { close(m_descriptor); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// The child, killed and reaped at the latest when this goes: it never outlives the picture.
class Child {
public:
    explicit Child(pid_t pid) : m_pid(pid) {}
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // How the child ended, in words.
    std::string End() {
        // End sets m_pid to 0, so a later call, such as the destructor's, neither kills nor waits
        // again.
        if (m_pid <= 0) {
            return "already ended";
        }
        // Killing an already exited child is harmless: its pid stays reserved until waitpid reaps
        // it below.
        kill(m_pid, SIGKILL);
        int status = 0;
        pid_t reaped = -1;
        do {
            reaped = waitpid(m_pid, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        m_pid = 0;
        if (reaped < 0) {
            return "reaped elsewhere";
        }
        if (WIFSIGNALED(status)) {
            return std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                   strsignal(WTERMSIG(status)) + ")";
        }
        return "ended with exit status " + std::to_string(WEXITSTATUS(status));
    }

private:
    pid_t m_pid;
};

enum class Read { kDone, kEnded, kTimedOut, kFailed };

// Reads `size` bytes unless the writer ends first or the deadline passes.
Read ReadFully(int descriptor, Clock::time_point deadline, void* into, size_t size) {
    char* to = static_cast<char*>(into);
    while (size > 0) {
        const Clock::duration left = deadline - Clock::now();
        // The deadline is shared by the header read and the bytes read, so their total wait is
        // bounded by the limit.
        if (left <= Clock::duration::zero()) {
            return Read::kTimedOut;
        }
        // Rounding up keeps poll from being given 0 ms and spinning: 0.4 ms left becomes 1 ms. The
        // clamp fits poll's int argument.
        const long long milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pollfd ready{descriptor, POLLIN, 0};
        const int events =
            poll(&ready, 1, static_cast<int>(std::min<long long>(milliseconds, INT_MAX)));
        if (events < 0 && errno != EINTR) {
            return Read::kFailed;
        }
        // A poll timeout or EINTR goes back to recompute the time left, which eventually reports
        // kTimedOut.
        if (events <= 0) {
            continue;
        }
        const ssize_t got = read(descriptor, to, std::min(size, kMostReadAtOnce));
        // End of file: every write end is closed, meaning the child ended before sending the full
        // answer.
        if (got == 0) {
            return Read::kEnded;
        }
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return Read::kFailed;
        }
        to += got;
        size -= static_cast<size_t>(got);
    }
    return Read::kDone;
}

std::string Seconds(int seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

} // namespace

std::vector<uint8_t> RunPictureChild(int seconds, size_t mostBytes,
                                     const std::function<std::vector<uint8_t>()>& work) {
    if (seconds < 1 || seconds > kMostPictureSeconds) {
        throw HostError(kHostErrorBadArgument, "the time limit of a render is 1 to " +
                                                   std::to_string(kMostPictureSeconds) +
                                                   " seconds, not " + std::to_string(seconds));
    }
    int ends[2];
    // O_CLOEXEC keeps the pipe ends from being inherited by any program exec'd from this process.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        Refuse("no pipe to a renderer");
    }
    // Taken before fork, so a child whose parent died before prctl took effect sees a different
    // getppid and exits at once.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child ends with the viewer, even one that is killed: it never renders on alone.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(1);
        }
        close(ends[0]);
        RunChild(ends[1], mostBytes, work);
    }
    // Saved before close, which may change errno.
    const int forkError = errno;
    // Without this, the parent's own write end would keep the pipe open, so a dead child would
    // produce no end of file and the read would wait out the whole deadline.
    close(ends[1]);
    // Owned before the pid check, so the read end is closed on the refusal path too.
    const Descriptor answer(ends[0]);
    if (pid < 0) {
        Refuse("no process to render it in", forkError);
    }
    Child child(pid);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    AnswerHeader header{};
    std::vector<uint8_t> bytes;
    Read read = ReadFully(answer.Get(), deadline, &header, sizeof header);
    if (read == Read::kDone) {
        // Checked before resize, so a bad header cannot force a huge allocation.
        if (header.size > (header.failed ? kMostMessageBytes : mostBytes)) {
            throw HostError(kHostErrorInternal,
                            "the page cannot be rendered: its renderer answered wrongly");
        }
        bytes.resize(static_cast<size_t>(header.size));
        read = ReadFully(answer.Get(), deadline, bytes.data(), bytes.size());
    }
    switch (read) {
    case Read::kTimedOut:
        throw HostError(kHostErrorOutOfRange,
                        "the page cannot be rendered within the time limit of " + Seconds(seconds));
    case Read::kEnded:
        throw HostError(kHostErrorDamagedFile, "the page cannot be rendered: its renderer " +
                                                   child.End() + " without an answer");
    case Read::kFailed:
        // Refuse never returns, so this case does not fall through.
        Refuse("its renderer's answer cannot be read");
    case Read::kDone:
        break;
    }
    // Kills and reaps a child that has answered but not yet exited.
    child.End();
    if (header.failed) {
        // Rethrows the child's own error code, with the text it sent.
        throw HostError(header.error, std::string(bytes.begin(), bytes.end()));
    }
    return bytes;
}

} // namespace standin
