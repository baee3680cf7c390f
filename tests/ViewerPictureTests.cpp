// `picture PATH`: the page view as a PNG, read back with libpng; the trim tool's outline lies on
// the box's device rectangle under rotations 0 and 90; a fitted landscape page shows all its boxes
// and the key names them, a box lying exactly under another with it; the example script's
// pictures show the same boxes before and after its edits; the page is rendered as pdftoppm
// renders it, with resources from the root of a deep page tree; a page that cannot be rendered,
// or not within the time limit, or a picture that cannot be written, fails the line and writes
// nothing.
#include "PngPicture.h"
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using standin::RunExternalTool;
using standin::ShellQuoted;
using standin_test::Picture;
using standin_test::ReadPng;
using standin_test::Rgb;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;
using ::testing::HasSubstr;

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

const Rgb kMagenta{255, 0, 255};
const Rgb kCyan{0, 255, 255};
const Rgb kFullColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, kMagenta, kCyan};

// A box's colour as its guides are drawn, at half intensity.
Rgb Half(const Rgb& colour) {
    return {colour[0] / 2 + colour[0] % 2, colour[1] / 2 + colour[1] % 2,
            colour[2] / 2 + colour[2] % 2};
}

// The colours of the window's pixels, with how many pixels have each.
std::map<Rgb, int> PageColours(const Picture& picture) {
    std::map<Rgb, int> colours;
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            ++colours[picture.At(x, y)];
        }
    }
    return colours;
}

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
// text: both pictures are fitted with the page-geometry tool showing the boxes of page 1; the crop
// box's left edge, dragged from 18 to 3.3 points, lies at 20 + 960 / 792 × its x in each. The art
// and bleed boxes are the crop box (the page has none of its own): they lie under it, show no
// pixel, and are named with it.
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
        const std::map<Rgb, int> page = PageColours(picture);
        for (const Rgb& colour : kFullColours) {
            const bool underCrop = colour == kMagenta || colour == kCyan;
            EXPECT_EQ(key.count(colour), underCrop ? 0u : 1u)
                << colour[0] << " " << colour[1] << " " << colour[2];
            EXPECT_NE(page.count(colour) + page.count(Half(colour)) > 0, underCrop)
                << colour[0] << " " << colour[1] << " " << colour[2];
        }
    }
}

// Fitted with the page-geometry tool: on page 1 the art and bleed boxes are the crop box and lie
// under its outlines, so the crop box's plate names them too ("CropBox = ArtBox = BleedBox") and
// no plate is magenta or cyan; on page 2 each box has its own place and plate.
TEST_F(ViewerEndToEnd, TheKeyNamesABoxLyingExactlyUnderAnotherWithIt) {
    standin::SamplePdf sample;
    sample.pageEntries = {"/CropBox [18 18 594 774] /TrimBox [36 36 576 756]",
                          "/CropBox [18 18 594 774] /TrimBox [36 36 576 756]"
                          " /ArtBox [50 50 560 740] /BleedBox [27 27 585 765]"};
    const std::string pdf = m_folder.File("boxes.pdf");
    sample.Write(pdf);
    const std::string same = m_folder.File("same.png");
    const std::string apart = m_folder.File("apart.png");
    const ViewerRun run =
        Viewer("layout single\nmenu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n"
               "geometry box crop\nzoom fit\npicture " +
                   same + "\npage 2\npicture " + apart + "\n",
               "--open " + ShellQuoted(pdf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Picture samePicture = ReadPng(same);
    const std::map<Rgb, int> sameKey = KeyColours(samePicture);
    const std::map<Rgb, int> sameColours = PageColours(samePicture);
    const std::map<Rgb, int> apartKey = KeyColours(ReadPng(apart));
    for (const Rgb& colour : {kMagenta, kCyan}) {
        EXPECT_EQ(sameColours.count(colour) + sameColours.count(Half(colour)), 0u);
        EXPECT_EQ(sameKey.count(colour), 0u);
        EXPECT_EQ(apartKey.count(colour), 1u);
    }
    // The green plate's letters: "CropBox" alone on page 2, two more names on page 1.
    const Rgb kGreen{0, 255, 0};
    ASSERT_EQ(apartKey.count(kGreen), 1u);
    ASSERT_EQ(sameKey.count(kGreen), 1u);
    EXPECT_GT(sameKey.at(kGreen), apartKey.at(kGreen) + 100);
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

std::string Stream(const std::string& content) {
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
           "\nendstream";
}

// One Letter page with text, lines and an image under a chain of `levels` page-tree nodes; the
// root holds the media box and the resources.
standin::LiteralPdf PageUnderTree(int levels) {
    const int page = 2 + levels;
    const std::string resources = " /Resources << /XObject << /Im " + std::to_string(page + 2) +
                                  " 0 R >> /Font << /F1 " + std::to_string(page + 3) + " 0 R >> >>";
    standin::LiteralPdf pdf{{"<< /Type /Catalog /Pages 2 0 R >>"}};
    for (int node = 2; node < page; ++node) {
        pdf.objects.push_back("<< /Type /Pages /Kids [" + std::to_string(node + 1) +
                              " 0 R] /Count 1" +
                              (node == 2 ? " /MediaBox [0 0 612 792]" + resources
                                         : " /Parent " + std::to_string(node - 1) + " 0 R") +
                              " >>");
    }
    pdf.objects.push_back("<< /Type /Page /Parent " + std::to_string(page - 1) + " 0 R /Contents " +
                          std::to_string(page + 1) + " 0 R >>");
    pdf.objects.push_back(Stream("q 200 0 0 100 100 500 cm /Im Do Q"
                                 " BT /F1 24 Tf 100 300 Td (Hello, deep tree) Tj ET"
                                 " 2 w 100 200 m 400 260 l S 0.5 w 90 150 m 500 140 l S"));
    pdf.objects.push_back("<< /Type /XObject /Subtype /Image /Width 2 /Height 2"
                          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 12 >>\nstream\n" +
                          std::string("\xff\0\0\0\xff\0\0\0\xff\xff\xff\0", 12) + "\nendstream");
    pdf.objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf;
}

// The window's pixels from the page's top-left corner at (20, 20) against pdftoppm's rendering
// of the same pixels of the page at that resolution: text and lines anti-aliased as pdftoppm
// draws them, the image and the font that the page inherits from the tree's root drawn.
TEST_F(ViewerEndToEnd, ThePictureShowsThePageAsPdftoppmRendersIt) {
    const struct {
        int levels;
        const char* zoom;
        int dpi;
    } kCases[] = {{70, "1", 72}, {1, "2", 144}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, zoom " << c.zoom);
        const std::string pdf = m_folder.File("page.pdf");
        PageUnderTree(c.levels).Write(pdf);
        const std::string png = m_folder.File("view.png");
        const ViewerRun run = Viewer(std::string("zoom ") + c.zoom + "\npicture " + png + "\n",
                                     "--open " + ShellQuoted(pdf));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string peer = m_folder.File("peer");
        const standin::ExternalToolResult rendered = RunExternalTool(
            "pdftoppm -png -singlefile -r " + std::to_string(c.dpi) + " -x 0 -y 0 -W 780 -H 980 " +
            ShellQuoted(pdf) + " " + ShellQuoted(peer));
        ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
        const Picture ours = ReadPng(png);
        const Picture theirs = ReadPng(peer + ".png");
        ASSERT_LE(theirs.width, 780);
        ASSERT_LE(theirs.height, 980);
        int differing = 0;
        int inked = 0;
        int imageRed = 0;
        for (int y = 0; y < theirs.height; ++y) {
            for (int x = 0; x < theirs.width; ++x) {
                const Rgb expected = theirs.At(x, y);
                differing += ours.At(20 + x, 20 + y) != expected;
                inked += expected != Rgb{255, 255, 255};
                imageRed += expected == Rgb{255, 0, 0};
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 3000);
        EXPECT_GT(imageRed, 1000);
    }
}

// A page of forms that each draw the next twice, 40 deep: 2^40 drawings.
standin::LiteralPdf EndlessPage() {
    standin::LiteralPdf pdf{{"<< /Type /Catalog /Pages 2 0 R >>",
                             "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
                             " /Resources << /XObject << /F 5 0 R >> >> >>",
                             Stream("/F Do")}};
    const int kDepth = 40;
    for (int form = 0; form < kDepth; ++form) {
        const bool last = form == kDepth - 1;
        const std::string content = last ? "0 0 1 rg 100 100 10 10 re f" : "/F Do /F Do";
        pdf.objects.push_back(
            "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792]" +
            (last ? std::string()
                  : " /Resources << /XObject << /F " + std::to_string(6 + form) + " 0 R >> >>") +
            " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "\nendstream");
    }
    return pdf;
}

// The render is stopped at the limit that --picture-seconds sets: the line fails with the reason
// (the last line of the viewer's output), nothing is saved and no
// picture or temporary file is left.
TEST_F(ViewerEndToEnd, APictureThatRendersTooLongFailsItsLineAtTheTimeLimit) {
    const std::string pdf = m_folder.File("endless.pdf");
    EndlessPage().Write(pdf);
    const std::string png = m_folder.File("endless.png");
    const auto start = std::chrono::steady_clock::now();
    const ViewerRun run = Viewer("picture " + png + "\nprint boxes\n",
                                 "--picture-seconds 1 --open " + ShellQuoted(pdf) + " --save " +
                                     ShellQuoted(m_folder.File("saved.pdf")));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string failure = "job.script:1: cannot write the picture \"" + png +
                                "\": the page cannot be rendered within the time limit of 1 second";
    EXPECT_THAT(LastLine(run.output), ::testing::EndsWith(failure)) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("page 1:")));
    EXPECT_LT(seconds, 20);
    EXPECT_EQ(FolderEntries(m_folder.Path()), (std::set<std::string>{"endless.pdf", "job.script"}));
}

// The bounds are taken (the usage follows: the value was read), the rest refused.
TEST_F(ViewerEndToEnd, APictureTimeLimitOutsideItsRangeIsRefused) {
    for (const char* value : {"1", "86400"}) {
        const ViewerRun run = Viewer("", std::string("--picture-seconds ") + value + " --help");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr("--picture-seconds bounds the render"));
    }
    for (const char* value : {"0", "86401", "99999999999999999999", "-1", "1.5"}) {
        SCOPED_TRACE(value);
        const ViewerRun run = Viewer("", std::string("--picture-seconds ") + ShellQuoted(value));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.output,
                    HasSubstr("viewer: --picture-seconds takes a whole number of seconds 1 to "
                              "86400, not \"" +
                              std::string(value) + "\"\n"));
    }
}

// A picture that cannot be written fails its line with the system's reason, as a save does, and
// names the file once. A file size limit of 4 kB (dash counts 512-byte blocks) leaves no room.
TEST_F(ViewerEndToEnd, APictureThatCannotBeWrittenFailsWithTheSystemsReason) {
    const std::string pdf = m_folder.File("page.pdf");
    PageUnderTree(1).Write(pdf);
    const std::string folder = m_folder.File("folder");
    std::filesystem::create_directory(folder);
    const std::string readOnly = m_folder.File("read-only.png");
    std::ofstream(readOnly) << "old";
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read);
    const struct {
        std::string png;
        const char* shell;
        const char* reason;
    } kCases[] = {
        {m_folder.File("page.png"), "ulimit -f 8; ", "File too large"},
        {folder, "", "not a regular file"},
        {m_folder.File("no-folder/page.png"), "",
         "cannot create a file beside it: No such file or directory"},
        {readOnly, "", "the file is marked read-only (mode 0440)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.png);
        const ViewerRun run =
            Viewer("picture " + c.png + "\n", "--open " + ShellQuoted(pdf), c.shell);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        const std::string last = LastLine(run.output);
        EXPECT_EQ(last, "viewer: " + m_folder.File("job.script") +
                            ":1: cannot write the picture \"" + c.png + "\": " + c.reason);
        EXPECT_EQ(FolderEntries(m_folder.Path()),
                  (std::set<std::string>{"page.pdf", "job.script", "folder", "read-only.png"}));
    }
}

} // namespace
