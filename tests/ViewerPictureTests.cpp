// `picture PATH`: the page view as a PNG, read back with libpng; the trim tool's outline lies on
// the box's device rectangle under rotations 0 and 90.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <png.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using standin::ShellQuoted;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;

using Rgb = std::array<int, 3>;

// The band of the colour key under the view's window.
constexpr int kKeyHeight = 24;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Rgb At(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }
};

Picture ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return picture;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr));
    return picture;
}

// The colour of the outline drawn on exactly that device rectangle, from `print drawing`.
bool OutlineColour(const std::string& drawing, const std::array<int, 4>& rect, Rgb* colour) {
    std::istringstream lines(drawing);
    std::string line;
    while (std::getline(lines, line)) {
        std::array<int, 4> drawn{};
        int width = 0;
        double r = 0, g = 0, b = 0;
        if (std::sscanf(line.c_str(), "outline %d %d %d %d width %d colour rgb %lf %lf %lf",
                        &drawn[0], &drawn[1], &drawn[2], &drawn[3], &width, &r, &g, &b) == 8 &&
            drawn == rect) {
            *colour = {int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5)};
            return true;
        }
    }
    return false;
}

TEST_F(ViewerEndToEnd, ThePictureShowsTheTrimOutlineOnItsDeviceRectangle) {
    standin::SamplePdf sample;
    sample.pageEntries = {"/TrimBox [100 100 400 600]", "/TrimBox [100 100 400 600] /Rotate 90"};
    const std::string pdf = m_folder.File("turned.pdf");
    sample.Write(pdf);
    // The page's top-left corner lies at (20, 20) in the view, at zoom 1; the media box is
    // 612 by 792. Turned by 90 degrees, the page's left edge is the top.
    const struct {
        int page;
        std::array<int, 4> rect; // left, top, right, bottom
    } kCases[] = {
        {1, {20 + 100, 20 + 792 - 600, 20 + 400, 20 + 792 - 100}},
        {2, {20 + 100, 20 + 100, 20 + 600, 20 + 400}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.page);
        const std::string png = m_folder.File("view.png");
        const ViewerRun run = Viewer("page " + std::to_string(c.page) +
                                         "\nbutton TALV:QUIV_TrimToolButton\nprint drawing\n"
                                         "picture " +
                                         png + "\n",
                                     "--open " + ShellQuoted(pdf));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Rgb colour{};
        ASSERT_TRUE(OutlineColour(run.output, c.rect, &colour)) << run.output;
        const Picture picture = ReadPng(png);
        ASSERT_EQ(picture.width, 800);
        ASSERT_EQ(picture.height, 1000 + kKeyHeight);
        const auto [left, top, right, bottom] = c.rect;
        const int middleX = (left + right) / 2;
        const int middleY = (top + bottom) / 2;
        EXPECT_EQ(picture.At(left, middleY), colour);
        EXPECT_EQ(picture.At(right - 1, middleY), colour);
        EXPECT_EQ(picture.At(middleX, top), colour);
        EXPECT_EQ(picture.At(middleX, bottom - 1), colour);
        // Inside the outline the white page shows; outside the page, the grey desk.
        EXPECT_EQ(picture.At(left + 3, middleY + 7), (Rgb{255, 255, 255}));
        EXPECT_EQ(picture.At(5, 5), (Rgb{0xC0, 0xC0, 0xC0}));
    }
}

} // namespace
