#include "DocumentInput.h"

#include "HostErrors.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace standin {
namespace {

// The most one read call is asked for; the system may return less.
constexpr size_t kLargestRead = size_t{1} << 30;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw HostError(kHostErrorCannotOpenFile, "cannot read " + path + ": " + what);
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_descriptor; }
    // Hands the descriptor over to a stream.
    void Release() { m_descriptor = -1; }

private:
    int m_descriptor;
};

// Reads up to the length into the bytes, retrying interrupted reads; the count read, which is
// short only at the end of the file.
size_t ReadFully(const std::string& path, int descriptor, unsigned char* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t got = read(descriptor, bytes + done, std::min(length - done, kLargestRead));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Fail(path, std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

std::shared_ptr<InputSource> ReadWholeFile(const std::string& path, int descriptor, size_t length) {
    std::unique_ptr<Buffer> bytes;
    try {
        bytes = std::make_unique<Buffer>(length);
    } catch (const std::bad_alloc&) {
        Fail(path, "not enough memory for its " + std::to_string(length) + " bytes");
    }
    unsigned char extra = 0;
    if (ReadFully(path, descriptor, bytes->getBuffer(), length) != length ||
        ReadFully(path, descriptor, &extra, 1) != 0) {
        Fail(path, "the file changed size while it was read");
    }
    auto input = std::make_shared<BufferInputSource>(path, bytes.get(), true);
    bytes.release();
    return input;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// The open file that a lazily read document reads, through a descriptor of its own on the same
// open file, with its status at the open.
class DocumentInput::File {
public:
    File(int descriptor, const struct stat& status)
        : m_descriptor(fcntl(descriptor, F_DUPFD_CLOEXEC, 0)), m_status(status) {}
    ~File() {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Ok() const { return m_descriptor >= 0; }

    std::string Change() const {
        struct stat now {};
        if (fstat(m_descriptor, &now) != 0) {
            return std::strerror(errno);
        }
        if (now.st_size != m_status.st_size) {
            return "it was " + std::to_string(m_status.st_size) + " bytes and is now " +
                   std::to_string(now.st_size);
        }
        if (!SameTime(now.st_mtim, m_status.st_mtim)) {
            return "it was written to";
        }
        // A write moves the status-change time, which no program can set back as it can the
        // modification time. So does a change of the file's names (replaced under its name, a
        // link added), which leaves its bytes alone.
        if (!SameTime(now.st_ctim, m_status.st_ctim) && now.st_nlink == m_status.st_nlink) {
            return "its status-change time moved: it was written to, or its permissions or owner "
                   "changed";
        }
        return "";
    }

private:
    int m_descriptor;
    struct stat m_status;
};

DocumentInput DocumentInput::Open(const std::string& path, size_t largestWholeRead) {
    // Not blocking: a named pipe put in the file's place would wait for a writer.
    Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0) {
        Fail(path, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        Fail(path, "not a regular file");
    }
    DocumentInput input;
    if (status.st_size >= 0 && static_cast<uintmax_t>(status.st_size) <= largestWholeRead) {
        input.m_source = ReadWholeFile(path, file.Get(), static_cast<size_t>(status.st_size));
        return input;
    }
    auto watched = std::make_shared<const File>(file.Get(), status);
    if (!watched->Ok()) {
        Fail(path, std::strerror(errno));
    }
    std::FILE* stream = fdopen(file.Get(), "rb");
    if (!stream) {
        Fail(path, std::strerror(errno));
    }
    file.Release();
    try {
        input.m_source = std::make_shared<FileInputSource>(path.c_str(), stream, true);
    } catch (...) {
        std::fclose(stream);
        throw;
    }
    input.m_file = std::move(watched);
    return input;
}

std::string DocumentInput::ChangeSinceOpen() const {
    return m_file ? m_file->Change() : std::string();
}

std::string DocumentInput::BytesAt(long long offset, size_t count) const {
    std::string bytes(count, '\0');
    m_source->seek(offset, SEEK_SET);
    bytes.resize(m_source->read(bytes.data(), count));
    return bytes;
}

} // namespace standin
