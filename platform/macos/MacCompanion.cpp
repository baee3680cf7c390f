/*
 * Reads and writes the "._<name>" companion beside a host file. A whole replacement is written to
 * an mkstemp file in the same directory and then renamed over the companion, so a reader sees
 * either the old bytes or the new ones. The setters read the existing companion first, so that
 * changing one part keeps the other.
 */
#include "MacCompanion.h"

#include "MacFiles.h"
#include "MacResources.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

// Loops over partial writes and retries on EINTR; a write of zero bytes counts as failure, so the
// loop cannot spin. fsync runs only for Flush.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, standin::MacCompanionSync sync) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return sync == standin::MacCompanionSync::NoFlush || fsync(fd) == 0;
}

} // namespace

namespace standin {

MacCompanionRead MacReadCompanion(const std::string& hostFile, AppleDouble* companion) {
    std::ifstream in(AppleDouble::CompanionPath(hostFile), std::ios::binary);
    if (!in) {
        return MacCompanionRead::Missing;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    // Parse leaves *companion untouched when it fails, so a Damaged result carries no partial
    // data.
    if (in.bad() || !AppleDouble::Parse(bytes, companion)) {
        return MacCompanionRead::Damaged;
    }
    return MacCompanionRead::Read;
}

bool MacWriteCompanion(const std::string& hostFile, const AppleDouble& companion,
                       MacCompanionSync sync) {
    std::vector<uint8_t> bytes;
    try {
        // Only a fork beyond the 32-bit limit throws; it becomes a false return before any file is
        // made.
        bytes = companion.Bytes();
    } catch (const std::length_error&) {
        return false;
    }
    const std::string path = AppleDouble::CompanionPath(hostFile);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, bytes, sync);
    // On any failure the temporary file is removed and the old companion stays as it was.
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool MacWriteNewCompanion(const std::string& hostFile, OSType type, OSType creator) {
    AppleDouble companion;
    companion.finderInfo = AppleDouble::FinderInfoOf(type, creator);
    const std::vector<uint8_t> bytes = companion.Bytes();
    const std::string path = AppleDouble::CompanionPath(hostFile);
    // O_EXCL: a name taken by anything, a link included, is not written through.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A companion that already exists is replaced as a whole through MacWriteCompanion; any
        // other open error fails.
        return errno == EEXIST && MacWriteCompanion(hostFile, companion, MacCompanionSync::NoFlush);
    }
    const bool written = WriteAll(fd, bytes, MacCompanionSync::NoFlush);
    // A failed write removes the new companion rather than leave it short.
    if (close(fd) != 0 || !written) {
        unlink(path.c_str());
        return false;
    }
    return true;
}

bool MacSetFinderInfo(const std::string& hostFile, OSType type, OSType creator) {
    AppleDouble companion;
    // A missing or unparsable companion starts out empty, so its old resource fork is dropped.
    if (MacReadCompanion(hostFile, &companion) != MacCompanionRead::Read) {
        companion = AppleDouble{};
    }
    companion.finderInfo = AppleDouble::FinderInfoOf(type, creator);
    return MacWriteCompanion(hostFile, companion, MacCompanionSync::NoFlush);
}

bool MacSetResourceFork(const std::string& hostFile, const std::vector<uint8_t>& fork) {
    // Creates the host file when it is absent, without truncating an existing one, before the
    // companion beside it is written.
    const int fd = open(hostFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    close(fd);
    AppleDouble companion;
    if (MacReadCompanion(hostFile, &companion) != MacCompanionRead::Read) {
        companion = AppleDouble{};
    }
    companion.resourceFork = fork;
    // Uses the default Flush, so the fork reaches the disk before the call returns.
    return MacWriteCompanion(hostFile, companion);
}

void MacRemoveCompanion(const std::string& hostFile) {
    // Errors, such as a companion that does not exist, are ignored.
    unlink(AppleDouble::CompanionPath(hostFile).c_str());
}

} // namespace standin
