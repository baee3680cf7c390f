// A picture written as an RGB PNG file (libpng) through ReplacingFile: completely or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// Writes the rows (3 bytes a pixel, `width` pixels each) top to bottom; throws HostError with the
// system's reason when the file cannot be written.
void WritePicturePng(const std::string& path, uint32_t width,
                     const std::vector<const uint8_t*>& rows);

} // namespace standin
