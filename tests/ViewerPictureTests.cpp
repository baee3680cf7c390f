// `picture PATH`: the page view as a PNG, read back with libpng; the trim tool's outline lies on
// the box's device rectangle under rotations 0 and 90; a fitted landscape page shows all its boxes
// and the key names them; the example script's pictures show the same boxes before and after its
// edits; a page that cannot be rendered fails the line and writes nothing.
#include "PngPicture.h"
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using standin::ShellQuoted;
using standin_test::Picture;
using standin_test::ReadPng;
using standin_test::Rgb;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;

// The band of the colour key under the view's window.
constexpr int kKeyHeight = 24;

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

// Zoomed, the trim box [100 100 400 600] of the Letter page lies at 20 + zoom × its offset from
// the page's top-left corner; at zoom 2 its right and bottom edges lie beyond the window.
TEST_F(ViewerEndToEnd, AtOtherZoomsTheTrimOutlineLiesWhereTheZoomPutsTheBox) {
    standin::SamplePdf sample;
    sample.pageEntries = {"/TrimBox [100 100 400 600]"};
    const std::string pdf = m_folder.File("trim.pdf");
    sample.Write(pdf);
    const Rgb kBlue{0, 0, 255};
    const struct {
        const char* zoom;
        std::array<int, 4> rect; // left, top, right, bottom
    } kCases[] = {
        {"0.5", {20 + 50, 20 + 96, 20 + 200, 20 + 346}},
        {"2", {20 + 200, 20 + 384, 20 + 800, 20 + 1384}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zoom);
        const std::string png = m_folder.File("zoomed.png");
        const ViewerRun run = Viewer(std::string("button TALV:QUIV_TrimToolButton\nzoom ") +
                                         c.zoom + "\npicture " + png + "\n",
                                     "--open " + ShellQuoted(pdf));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Picture picture = ReadPng(png);
        const auto [left, top, right, bottom] = c.rect;
        const int middleX = (left + std::min(right, 800)) / 2;
        const int middleY = (top + std::min(bottom, 1000)) / 2;
        EXPECT_EQ(picture.At(left, middleY), kBlue);
        EXPECT_EQ(picture.At(middleX, top), kBlue);
        if (right <= 800) {
            EXPECT_EQ(picture.At(right - 1, middleY), kBlue);
            EXPECT_EQ(picture.At(middleX, bottom - 1), kBlue);
        }
        EXPECT_EQ(picture.At(left + 4, middleY), (Rgb{255, 255, 255}));
        EXPECT_EQ(picture.At(left - 4, middleY), (Rgb{255, 255, 255}));
    }
}

// The outlines drawn since the view was last repainted whole, from `print drawing`.
struct Drawn {
    std::array<int, 4> rect;
    Rgb colour;
};
std::vector<Drawn> OutlinesSinceLastRepaint(const std::string& drawing) {
    std::vector<Drawn> outlines;
    std::istringstream lines(drawing);
    std::string line;
    while (std::getline(lines, line)) {
        Drawn drawn{};
        int width = 0;
        double r = 0, g = 0, b = 0;
        if (line.rfind("redraw 0 0 800 1000", 0) == 0) {
            outlines.clear();
        } else if (std::sscanf(line.c_str(), "outline %d %d %d %d width %d colour rgb %lf %lf %lf",
                               &drawn.rect[0], &drawn.rect[1], &drawn.rect[2], &drawn.rect[3],
                               &width, &r, &g, &b) == 8) {
            drawn.colour = {int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5)};
            outlines.push_back(drawn);
        }
    }
    return outlines;
}

// The colours of the key band's pixels, with how many pixels have each.
std::map<Rgb, int> KeyColours(const Picture& picture) {
    std::map<Rgb, int> colours;
    for (int y = 1000; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            ++colours[picture.At(x, y)];
        }
    }
    return colours;
}

const Rgb kFullColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}};

// An A3 landscape page loses its right part at zoom 1; fitted, the guides through the right
// edges of all five boxes show in their colours, and the key names the five boxes.
TEST_F(ViewerEndToEnd, AFittedLandscapePageShowsAllFiveBoxesAndTheKeyNamesThem) {
    standin::SamplePdf sample;
    sample.pageTreeEntries = "/MediaBox [0 0 1191 842]";
    sample.pageEntries = {"/CropBox [4 4 1187 838] /BleedBox [9 9 1182 833]"
                          " /TrimBox [18 18 1173 824] /ArtBox [40 40 1151 802]"};
    const std::string pdf = m_folder.File("a3.pdf");
    sample.Write(pdf);
    const std::string png = m_folder.File("a3.png");
    const ViewerRun run = Viewer("menu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n"
                                 "zoom fit\nprint drawing\npicture " +
                                     png + "\n",
                                 "--open " + ShellQuoted(pdf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Picture picture = ReadPng(png);
    ASSERT_EQ(picture.height, 1000 + kKeyHeight);
    std::set<Rgb> shown;
    for (const Drawn& guide : OutlinesSinceLastRepaint(run.output)) {
        const auto [left, top, right, bottom] = guide.rect;
        if (top != -2) {
            continue; // not a pair of vertical guides
        }
        SCOPED_TRACE(right);
        ASSERT_LT(right, 800);
        EXPECT_EQ(picture.At(right - 1, 900), guide.colour);
        EXPECT_EQ(picture.At(left, 900), guide.colour);
        shown.insert(guide.colour);
    }
    EXPECT_EQ(shown.size(), 5u) << run.output;
    const std::map<Rgb, int> key = KeyColours(picture);
    for (const Rgb& colour : kFullColours) {
        // The swatch (12 by 12) and the name's letters.
        EXPECT_GT(key.count(colour) ? key.at(colour) : 0, 12 * 12 + 50)
            << colour[0] << " " << colour[1] << " " << colour[2];
    }
}

TEST_F(ViewerEndToEnd, TheKeyNamesOnlyTheBoxesOutlined) {
    standin::SamplePdf sample;
    sample.pageEntries = {"/TrimBox [100 100 400 600] /BleedBox [50 50 450 650]"};
    const std::string pdf = m_folder.File("boxes.pdf");
    sample.Write(pdf);
    const std::string before = m_folder.File("before.png");
    const std::string after = m_folder.File("after.png");
    const ViewerRun run =
        Viewer("picture " + before + "\nbutton TALV:QUIV_TrimToolButton\npicture " + after + "\n",
               "--open " + ShellQuoted(pdf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(KeyColours(ReadPng(before)), (std::map<Rgb, int>{{{0xC0, 0xC0, 0xC0}, 800 * 24}}));
    const std::map<Rgb, int> key = KeyColours(ReadPng(after));
    for (const Rgb& colour : kFullColours) {
        const bool trim = colour == Rgb{0, 0, 255};
        EXPECT_EQ(key.count(colour) != 0, trim)
            << colour[0] << " " << colour[1] << " " << colour[2];
    }
}

// The README's example script on pages with the boxes of the sample's first page, without its
// text (so that the sanitizer builds see no font library): both pictures are fitted with the
// page-geometry tool showing the five boxes of page 1; the crop box's left edge, dragged from 18
// to 3.3 points, lies at 20 + 960 / 792 × its x in each.
TEST_F(ViewerEndToEnd, TheExampleScriptsPicturesShowTheBoxesBeforeAndAfterItsEdits) {
    standin::SamplePdf sample;
    sample.pageEntries = {"/CropBox [18 18 594 774] /TrimBox [36 36 576 756]", ""};
    const std::string pdf = m_folder.File("boxes.pdf");
    sample.Write(pdf);
    std::ostringstream script;
    script << std::ifstream(std::string(GEOMETRY_SAMPLES) + "/edit-boxes.script").rdbuf();
    // The script writes its pictures into the current folder.
    const ViewerRun run = Viewer(script.str(), "--open " + ShellQuoted(pdf),
                                 "cd " + ShellQuoted(m_folder.File("")) + " && ");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Rgb kGreen{0, 255, 0};
    const struct {
        const char* name;
        int cropLeft;  // device x of the crop box's left edge
        int otherLeft; // where it is not
    } kPictures[] = {{"boxes-before.png", 42, 24}, {"boxes-after.png", 24, 42}};
    for (const auto& c : kPictures) {
        SCOPED_TRACE(c.name);
        const Picture picture = ReadPng(m_folder.File(c.name));
        ASSERT_EQ(picture.height, 1000 + kKeyHeight);
        auto greenNear = [&](int x) {
            return picture.At(x - 1, 500) == kGreen || picture.At(x, 500) == kGreen ||
                   picture.At(x + 1, 500) == kGreen;
        };
        EXPECT_TRUE(greenNear(c.cropLeft));
        EXPECT_FALSE(greenNear(c.otherLeft));
        const std::map<Rgb, int> key = KeyColours(picture);
        for (const Rgb& colour : kFullColours) {
            EXPECT_EQ(key.count(colour), 1u) << colour[0] << " " << colour[1] << " " << colour[2];
        }
    }
}

TEST_F(ViewerEndToEnd, APageThatCannotBeRenderedFailsTheLineAndWritesNoPicture) {
    standin::SamplePdf sample;
    sample.pageTreeEntries = "/MediaBox [0 0 65535 65535]";
    const std::string pdf = m_folder.File("huge.pdf");
    sample.Write(pdf);
    const std::string png = m_folder.File("huge.png");
    const ViewerRun run =
        Viewer("print boxes\npicture " + png + "\n", "--open " + ShellQuoted(pdf));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, ::testing::HasSubstr("job.script:2: cannot write the picture \"" + png +
                                                 "\": the page cannot be rendered: "));
    EXPECT_FALSE(std::ifstream(png).good());
}

} // namespace
