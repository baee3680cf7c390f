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

std::shared_ptr<InputSource> ReadWhole(const std::string& path, int descriptor, size_t length) {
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

} // namespace

std::shared_ptr<InputSource> OpenDocumentInput(const std::string& path, size_t largestWholeRead) {
    // Not blocking: a named pipe put in the file's place would wait for a writer.
    Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0) {
        Fail(path, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        Fail(path, "not a regular file");
    }
    if (status.st_size >= 0 && static_cast<uintmax_t>(status.st_size) <= largestWholeRead) {
        return ReadWhole(path, file.Get(), static_cast<size_t>(status.st_size));
    }
    std::FILE* stream = fdopen(file.Get(), "rb");
    if (!stream) {
        Fail(path, std::strerror(errno));
    }
    file.Release();
    try {
        return std::make_shared<FileInputSource>(path.c_str(), stream, true);
    } catch (...) {
        std::fclose(stream);
        throw;
    }
}

} // namespace standin
