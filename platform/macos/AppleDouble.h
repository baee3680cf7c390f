// The AppleDouble layout of a companion file "._<name>", in which file systems without Finder
// information or resource forks keep them beside the file: a header, a table of entries, and
// the entries' bytes. Entry 9 holds the 32 bytes of Finder information, entry 2 the resource
// fork. Shared by the Mac stand-in and the resource compiler; it knows no Carbon type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AppleDouble {
    std::vector<uint8_t> finderInfo;   // empty, or the 32 bytes of Finder information
    std::vector<uint8_t> resourceFork; // empty when the file has no resource fork

    // The 32 bytes of Finder information with this type and creator, the rest zero.
    static std::vector<uint8_t> FinderInfoOf(uint32_t type, uint32_t creator);
    // "dir/._name" for "dir/name".
    static std::string CompanionPath(const std::string& path);
    // False when the bytes are not AppleDouble, or an entry or the table lies outside them.
    static bool Parse(const std::vector<uint8_t>& bytes, AppleDouble* out);
    // The companion's bytes: the Finder information entry (always, zero when empty), then the
    // resource fork entry when there is a fork. Throws std::length_error for a fork that does
    // not fit the 32-bit entry length.
    std::vector<uint8_t> Bytes() const;
};
