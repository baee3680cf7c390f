/*
 * Converts between an AppleDouble struct and the bytes of its companion file, with every number
 * big-endian. Parse checks the magic and version, then the entry table, and keeps only the Finder
 * information and resource fork entries. Bytes writes, in this order, the header, one or two table
 * entries, 32 bytes of Finder information and then the fork.
 */
#include "AppleDouble.h"

#include <limits>
#include <stdexcept>

namespace {

constexpr uint32_t kMagic = 0x00051607;
constexpr uint32_t kVersion = 0x00020000;
constexpr uint32_t kResourceForkEntry = 2;
constexpr uint32_t kFinderInfoEntry = 9;
constexpr size_t kFinderInfoLength = 32;
// The header is magic (4 bytes), version (4), 16 filler bytes and a 2-byte entry count at offset
// 24; each table entry is an id, an offset and a length, 4 bytes each.
constexpr size_t kHeaderLength = 26;
constexpr size_t kEntryLength = 12;

// Reads width bytes at `at`, most significant first; the caller has already checked that they lie
// inside bytes.
uint32_t Read(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

// Appends the low width bytes of value, most significant first: Put(out, 0x0102, 2) appends 0x01
// then 0x02.
void Put(std::vector<uint8_t>& out, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

std::vector<uint8_t> AppleDouble::FinderInfoOf(uint32_t type, uint32_t creator) {
    std::vector<uint8_t> info;
    Put(info, type, 4);
    Put(info, creator, 4);
    info.resize(kFinderInfoLength, 0);
    return info;
}

// With no slash the prefix goes before the whole path, so "name" gives "._name".
std::string AppleDouble::CompanionPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, leaf) + "._" + path.substr(leaf);
}

bool AppleDouble::Parse(const std::vector<uint8_t>& bytes, AppleDouble* out) {
    if (bytes.size() < kHeaderLength || Read(bytes, 0, 4) != kMagic ||
        Read(bytes, 4, 4) != kVersion) {
        return false;
    }
    AppleDouble parsed;
    const uint32_t entries = Read(bytes, 24, 2);
    // The whole table must fit before any entry is read; offset and length are widened to 64 bits
    // below, so their sum cannot wrap.
    if (kHeaderLength + kEntryLength * entries > bytes.size()) {
        return false;
    }
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = kHeaderLength + kEntryLength * i;
        const uint64_t offset = Read(bytes, entry + 4, 4);
        const uint64_t length = Read(bytes, entry + 8, 4);
        if (offset + length > bytes.size()) {
            return false;
        }
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        const auto end = begin + static_cast<std::ptrdiff_t>(length);
        // Unknown entry ids are skipped, and a repeated id replaces the earlier one.
        switch (Read(bytes, entry, 4)) {
        case kFinderInfoEntry:
            // Finder information under 16 bytes is rejected; longer data is padded with zeros or
            // cut to 32 bytes.
            if (length < 16) {
                return false;
            }
            parsed.finderInfo.assign(begin, end);
            parsed.finderInfo.resize(kFinderInfoLength, 0);
            break;
        case kResourceForkEntry:
            parsed.resourceFork.assign(begin, end);
            break;
        default:
            break;
        }
    }
    *out = std::move(parsed);
    return true;
}

std::vector<uint8_t> AppleDouble::Bytes() const {
    // Every table field is written in 4 bytes, so the fork's offset plus its size must stay within
    // 32 bits.
    if (resourceFork.size() > std::numeric_limits<uint32_t>::max() - 1024) {
        throw std::length_error("resource fork too large for AppleDouble");
    }
    const uint32_t entries = resourceFork.empty() ? 1 : 2;
    // With a fork, Finder information sits at 26 + 24 = 50 and the fork at 50 + 32 = 82; without
    // one, the offsets are 38 and 70.
    const size_t finderInfoOffset = kHeaderLength + kEntryLength * entries;
    const size_t forkOffset = finderInfoOffset + kFinderInfoLength;
    std::vector<uint8_t> out;
    out.reserve(forkOffset + resourceFork.size());
    Put(out, kMagic, 4);
    Put(out, kVersion, 4);
    out.resize(out.size() + 16, 0);
    Put(out, entries, 2);
    Put(out, kFinderInfoEntry, 4);
    Put(out, finderInfoOffset, 4);
    Put(out, kFinderInfoLength, 4);
    if (!resourceFork.empty()) {
        Put(out, kResourceForkEntry, 4);
        Put(out, forkOffset, 4);
        Put(out, resourceFork.size(), 4);
    }
    out.insert(out.end(), finderInfo.begin(), finderInfo.end());
    // Pads short Finder information with zeros, or cuts longer data, so the fork starts exactly at
    // forkOffset.
    out.resize(forkOffset, 0);
    out.insert(out.end(), resourceFork.begin(), resourceFork.end());
    return out;
}
