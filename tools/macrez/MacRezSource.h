// The text source of Mac resources and its reader.
//
//   resource 'TYPE' (ID [, "name"] [, attributes]) {
//       int8 1, 2;  int16 -3, 0x10;  int32 'ICN#';   // big-endian numbers, 'XXXX' as 32 bits
//       pstring "length-prefixed";  string "raw bytes";  align 2;
//       image "art file" NAME bits|mask [scale N];   // one-bit rows of a picture (ResArt)
//   }
//
// Texts take the escapes \n \r \t \\ \" and \xHH; other bytes above 0x7F must be escaped (the
// resources hold Mac Roman). "//" starts a comment to the end of the line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace macrez {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Resource {
    uint32_t type = 0;
    int16_t id = 0;
    bool hasName = false;
    std::string name;
    uint8_t attributes = 0;
    std::vector<uint8_t> data;
};

// Reads the source text; picture files named by `image` are looked up relative to `baseDir`.
std::vector<Resource> ParseSource(const std::string& text, const std::string& baseDir);

std::string TypeToString(uint32_t type);

} // namespace macrez
