// A PNG file read back with libpng as 8-bit RGB pixels, for tests of the viewer's pictures.
#pragma once

#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace standin_test {

using Rgb = std::array<int, 3>;

// Holds pixels row after row, 3 bytes each; on a read failure it stays 0 by 0 with no pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Rgb At(int x, int y) const {
        // For example, (2, 1) in a picture 4 wide starts at byte (1 * 4 + 2) * 3 = 18; x and y
        // must lie inside the picture.
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }
};

inline Picture ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return picture;
    }
    // Set before the finish call, so libpng converts any PNG to 8-bit RGB, and the size below
    // counts 3 bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    // Stride 0 packs rows at width * 3 bytes.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr));
    return picture;
}

} // namespace standin_test
