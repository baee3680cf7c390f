// Pictures of a page view at any zoom, rotation and scroll, read back with libpng: the page's
// content lies where the view's geometry puts it; the key names the boxes whose outlines show;
// pictures that cannot be right are refused and write nothing; renders run in a child process
// within a time limit.
#include "ViewerPicture.h"

#include "HostErrors.h"
#include "PngPicture.h"
#include "SamplePdf.h"
#include "StandinHost.h"
#include "TemporaryFolder.h"
#include "ViewerPictureChild.h"
#include "ViewerPictureKey.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace standin {
namespace {

using standin_test::Picture;
using standin_test::ReadPng;
using standin_test::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kDesk{0xC0, 0xC0, 0xC0};

bool Exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string Stream(const std::string& content) {
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
           "\nendstream";
}

ASFixedRect Fixed(double left, double bottom, double right, double top) {
    auto fixed = [](double value) { return static_cast<ASFixed>(std::lround(value * 65536)); };
    return ASFixedRect{fixed(left), fixed(top), fixed(right), fixed(bottom)};
}

class ViewerPicture : public ::testing::Test {
protected:
    // Opens the file and shows its page `number` (from 0).
    AVPageViewObj& Show(const LiteralPdf& pdf, int number = 0) {
        const std::string path = m_folder.File("page.pdf");
        pdf.Write(path);
        AVDoc* document = m_host.PageViews().OpenFile(path);
        EXPECT_NE(document, nullptr);
        if (number != 0) {
            m_host.PageViews().GoToPage(&document->pageView, number);
        }
        return document->pageView;
    }

    Host m_host;
    TemporaryFolder m_folder;
};

// One page of that media box and rotation with a black rectangle [110 170 310 420] on white.
LiteralPdf BlackRectanglePage(const std::string& mediaBox, int rotation) {
    return LiteralPdf{{"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " /Rotate " +
                           std::to_string(rotation) + " /Contents 4 0 R >>",
                       Stream("0 g 110 170 200 250 re f")}};
}

TEST_F(ViewerPicture, ThePageLiesWhereTheViewShowsItAtAnyZoomRotationAndScroll) {
    const struct {
        int rotation;
        double zoom;
        int32_t originX, originY;
    } kCases[] = {
        {0, 0.5, 20, 20},    {90, 2, -100, -50}, {180, 2, -300, -400},
        {270, 0.37, 30, 10}, {0, 2, -150, -500}, {90, 1, 20, 20},
    };
    const ASFixedRect black = Fixed(110, 170, 310, 420);
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " degrees, zoom " << c.zoom << " from ("
                                        << c.originX << ", " << c.originY << ")");
        AVPageViewObj& view = Show(BlackRectanglePage("[10 20 622 812]", c.rotation));
        m_host.PageViews().SetZoom(&view, c.zoom);
        view.originX = c.originX;
        view.originY = c.originY;
        const std::string png = m_folder.File("view.png");
        WritePageViewPicture(view, {}, png);
        const Picture picture = ReadPng(png);
        ASSERT_EQ(picture.width, 800);
        ASSERT_GT(picture.height, 1000);

        const DeviceRect d = PageRectToDevice(view, black);
        const DeviceRect page = PageRectToDevice(view, PageMediaBox(view));
        const int midX = (d.left + d.right) / 2;
        const int midY = (d.top + d.bottom) / 2;
        // Points 3 pixels inside and outside each edge of the rectangle, and beside the page.
        const struct {
            int x, y;
            Rgb colour;
        } kPoints[] = {
            {d.left + 3, midY, kBlack},    {d.right - 4, midY, kBlack},
            {midX, d.top + 3, kBlack},     {midX, d.bottom - 4, kBlack},
            {d.left - 4, midY, kWhite},    {d.right + 3, midY, kWhite},
            {midX, d.top - 4, kWhite},     {midX, d.bottom + 3, kWhite},
            {page.right + 3, midY, kDesk}, {midX, page.bottom + 3, kDesk},
            {page.left - 4, midY, kDesk},  {midX, page.top - 4, kDesk},
        };
        int checked = 0;
        for (const auto& point : kPoints) {
            if (point.x >= 0 && point.x < 800 && point.y >= 0 && point.y < 1000) {
                EXPECT_EQ(picture.At(point.x, point.y), point.colour)
                    << "at (" << point.x << ", " << point.y << ")";
                ++checked;
            }
        }
        EXPECT_GE(checked, 6);
    }
}

TEST_F(ViewerPicture, AHugePageShowsTheWindowsPartOnlyAndAPageScrolledAwayShowsTheDesk) {
    AVPageViewObj& view = Show(BlackRectanglePage("[0 0 14400 14400]", 0));
    const std::string png = m_folder.File("view.png");
    WritePageViewPicture(view, {}, png);
    // The rectangle lies 14,400 - 420 points down the page.
    view.originY = 20 - (14400 - 420) + 100;
    WritePageViewPicture(view, {}, png);
    Picture picture = ReadPng(png);
    EXPECT_EQ(picture.At(20 + 200, 100 + 125), kBlack);
    EXPECT_EQ(picture.At(20 + 200, 90), kWhite);
    EXPECT_EQ(picture.At(10, 200), kDesk);

    view.originX = -20000;
    WritePageViewPicture(view, {}, png);
    picture = ReadPng(png);
    EXPECT_EQ(picture.At(400, 500), kDesk);
    EXPECT_EQ(picture.At(799, 999), kDesk);
}

// The key under the window names the boxes whose outlines show: not one drawn outside the window,
// nor one that a repaint erased.
TEST_F(ViewerPicture, TheKeyNamesTheBoxesWhoseOutlinesShow) {
    AVPageViewObj& view = Show(BlackRectanglePage("[0 0 612 792]", 0));
    auto outline = [&](DeviceRect rect, ASFixed r, ASFixed g, ASFixed b) {
        return DrawOp{DrawOp::kDrawRectOutline,         &view, rect,
                      PDColorValueRec{1, {r, g, b, 0}}, 1,     {}};
    };
    const ASFixed one = 0x10000;
    const std::vector<DrawOp> ops = {
        outline({-500, -500, -100, -100}, one, 0, 0), // red: MediaBox
        outline({50, 50, 400, 400}, 0, one, 0),       // green: CropBox
        DrawOp{DrawOp::kRedraw, &view, {0, 0, 800, 1000}, {}, 0, {}},
        outline({100, 100, 300, 300}, 0, 0, one / 2), // half blue: TrimBox
    };
    const std::string png = m_folder.File("view.png");
    WritePageViewPicture(view, ops, png);
    const Picture picture = ReadPng(png);
    std::set<Rgb> key;
    for (int y = 1000; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            key.insert(picture.At(x, y));
        }
    }
    EXPECT_EQ(key.count(Rgb{0, 0, 255}), 1u);
    EXPECT_EQ(key.count(kRed), 0u);
    EXPECT_EQ(key.count(Rgb{0, 255, 0}), 0u);
}

// At a high zoom the plug-in's outlines reach the ends of the device range; what of them lies in
// the window is drawn, the dashes counted from the rectangle's far corner, and at once.
TEST_F(ViewerPicture, OutlinesToTheEndsOfTheDeviceRangeShowTheirPartInTheWindow) {
    AVPageViewObj& view = Show(BlackRectanglePage("[0 0 612 792]", 0));
    const ASFixed one = 0x10000;
    const PDColorValueRec red{1, {one, 0, 0, 0}};
    const PDColorValueRec green{1, {0, one, 0, 0}};
    const std::vector<DrawOp> ops = {
        {DrawOp::kDrawRectOutline, &view, {100, 200, INT32_MAX, INT32_MAX}, red, 1, {}},
        {DrawOp::kRedraw, &view, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {}, 0, {}},
        {DrawOp::kDrawRectOutline, &view, {INT32_MIN + 5, 300, 600, INT32_MAX}, green, 1, {4, 4}},
        {DrawOp::kInvertRectOutline, &view, {-1000000, 700, INT32_MAX, 800}, {}, 1, {}},
    };
    const std::string png = m_folder.File("view.png");
    WritePageViewPicture(view, ops, png);
    const Picture picture = ReadPng(png);
    const Rgb kGreen{0, 255, 0};
    // The repaint erased the red outline.
    EXPECT_EQ(picture.At(100, 500), kWhite);
    EXPECT_EQ(picture.At(400, 200), kWhite);
    // The green top edge and right edge, on for 4 pixels and off for 4 from the corners.
    for (int x = 20; x < 599; ++x) {
        ASSERT_EQ(picture.At(x, 300), (x - 5) % 8 < 4 ? kGreen : kWhite) << "at x " << x;
    }
    for (int y = 301; y < 700; ++y) {
        ASSERT_EQ(picture.At(599, y), (y - 300) % 8 < 4 ? kGreen : kWhite) << "at y " << y;
    }
    // The inverted top and bottom edges run across the window, the desk turned dark.
    EXPECT_EQ(picture.At(10, 700), (Rgb{0x3F, 0x3F, 0x3F}));
    EXPECT_EQ(picture.At(10, 799), (Rgb{0x3F, 0x3F, 0x3F}));
    EXPECT_EQ(picture.At(10, 750), kDesk);
    EXPECT_EQ(picture.At(700, 750), kDesk);
    // The key names the green box only.
    std::set<Rgb> key;
    for (int y = 1000; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            key.insert(picture.At(x, y));
        }
    }
    EXPECT_EQ(key.count(kGreen), 1u);
    EXPECT_EQ(key.count(kRed), 0u);
}

TEST_F(ViewerPicture, ResourcesThePageInheritsAreRenderedWithIt) {
    const LiteralPdf pdf{{"<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792]"
                          " /Resources << /XObject << /Box 5 0 R >> >> >>",
                          "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>", Stream("/Box Do"),
                          "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Length 24 >>\n"
                          "stream\n1 0 0 rg 100 100 50 50 re f\nendstream"}};
    AVPageViewObj& view = Show(pdf);
    const std::string png = m_folder.File("view.png");
    WritePageViewPicture(view, {}, png);
    EXPECT_EQ(ReadPng(png).At(20 + 125, 20 + 792 - 125), kRed);
}

// The first entry of the page tree's kids is an integer: the viewer counts it as page 1 (which
// cannot be read), so page 2 is the red one. Poppler, reading the whole file, skipped it.
TEST_F(ViewerPicture, ThePictureShowsThePageShownOrNothing) {
    const LiteralPdf pdf{{"<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Pages /Kids [7 3 0 R 4 0 R] /Count 3"
                          " /MediaBox [0 0 612 792] >>",
                          "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>",
                          "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>",
                          Stream("1 0 0 rg 0 0 612 792 re f"),
                          Stream("0 0 1 rg 0 0 612 792 re f")}};
    AVPageViewObj& view = Show(pdf, 1);
    const std::string png = m_folder.File("page2.png");
    WritePageViewPicture(view, {}, png);
    EXPECT_EQ(ReadPng(png).At(300, 400), kRed);

    m_host.PageViews().GoToPage(&view, 0);
    const std::string refused = m_folder.File("page1.png");
    EXPECT_THROW(WritePageViewPicture(view, {}, refused), HostError);
    EXPECT_FALSE(Exists(refused));
}

// A page of one point square with a black image 200 points wide over it.
LiteralPdf ImageOverTinyPage() {
    return LiteralPdf{
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Contents 4 0 R"
         " /Resources << /XObject << /Im 5 0 R >> >> >>",
         Stream("q 200 0 0 200 -20 -10 cm /Im Do Q"),
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray"
         " /BitsPerComponent 8 /Length 1 >>\nstream\n" +
             std::string(1, '\0') + "\nendstream"}};
}

TEST_F(ViewerPicture, APageThatCannotBeRenderedRightIsRefusedAndWritesNothing) {
    const struct {
        const char* what;
        LiteralPdf pdf;
        double zoom;
    } kCases[] = {
        {"beyond the 16.16 range", BlackRectanglePage("[0 0 65535 65535]", 0), 1},
        {"beyond what poppler counts", BlackRectanglePage("[-32000 -32000 32000 32000]", 0), 20000},
        // Fitted, the image would be 152,000 pixels wide: poppler cannot allocate it.
        {"an image poppler cannot allocate", ImageOverTinyPage(), 760},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        AVPageViewObj& view = Show(c.pdf);
        m_host.PageViews().SetZoom(&view, c.zoom);
        const std::string png = m_folder.File("view.png");
        EXPECT_THROW(WritePageViewPicture(view, {}, png), HostError);
        EXPECT_FALSE(Exists(png));
    }
    // At a zoom that poppler can draw the image at, it covers the page.
    AVPageViewObj& view = Show(ImageOverTinyPage());
    m_host.PageViews().SetZoom(&view, 20);
    const std::string png = m_folder.File("view.png");
    WritePageViewPicture(view, {}, png);
    EXPECT_EQ(ReadPng(png).At(30, 30), kBlack);
}

// The key names each box that shows a pixel of its own colour, and with it the boxes whose
// outlines lie wholly under its outlines, whatever else is drawn over parts of them; a box hidden
// partly under one box and partly under another, or under what is no box's colour, is not named.
// The key band is compared with the one drawn for the names expected.
TEST_F(ViewerPicture, TheKeyNamesABoxLyingExactlyUnderAnotherWithIt) {
    AVPageViewObj& view = Show(BlackRectanglePage("[0 0 612 792]", 0));
    const ASFixed half = 0x8000;
    const PDColorValueRec kCrop{1, {0, half, 0, 0}};
    const PDColorValueRec kTrim{1, {0, 0, half, 0}};
    const PDColorValueRec kArt{1, {half, 0, half, 0}};
    const PDColorValueRec kBleed{1, {0, half, half, 0}};
    const PDColorValueRec kBlackColour{1, {0, 0, 0, 0}};
    auto outline = [&](const PDColorValueRec& colour, DeviceRect rect) {
        return DrawOp{DrawOp::kDrawRectOutline, &view, rect, colour, 1, {}};
    };
    auto invert = [&](DeviceRect rect) {
        return DrawOp{DrawOp::kInvertRectOutline, &view, rect, {}, 1, {}};
    };
    const DeviceRect box{100, 100, 300, 400};
    const PictureRgb kGreen{0, 255, 0};
    const PictureRgb kBlue{0, 0, 255};
    const PictureRgb kMagenta{255, 0, 255};
    const PictureRgb kCyan{0, 255, 255};
    const struct {
        const char* what;
        std::vector<DrawOp> ops;
        std::vector<KeyLabel> key;
    } kCases[] = {
        {"under one box",
         {outline(kArt, box), outline(kBleed, box), outline(kCrop, box)},
         {{"CropBox = ArtBox = BleedBox", kGreen}}},
        {"the last drawn shows",
         {outline(kCrop, box), outline(kBleed, box), outline(kArt, box)},
         {{"ArtBox = CropBox = BleedBox", kMagenta}}},
        {"a pixel apart",
         {outline(kArt, box), outline(kCrop, {101, 100, 300, 400})},
         {{"CropBox", kGreen}, {"ArtBox", kMagenta}}},
        {"under two boxes",
         {outline(kArt, box), outline(kCrop, {100, 50, 300, 450}),
          outline(kTrim, {50, 100, 350, 400})},
         {{"CropBox", kGreen}, {"TrimBox", kBlue}}},
        {"under one box and partly under a third above it",
         {outline(kCrop, box), outline(kArt, box), outline(kBleed, {100, 50, 300, 450})},
         {{"ArtBox = CropBox", kMagenta}, {"BleedBox", kCyan}}},
        {"under a line of another colour", {outline(kArt, box), outline(kBlackColour, box)}, {}},
        {"inverted twice", {outline(kBleed, box), invert(box), invert(box)}, {{"BleedBox", kCyan}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string png = m_folder.File("view.png");
        WritePageViewPicture(view, c.ops, png);
        const Picture picture = ReadPng(png);
        const std::vector<uint8_t> expected = DrawColourKey(800, c.key);
        ASSERT_EQ(picture.height, 1000 + kKeyHeight);
        EXPECT_TRUE(
            std::equal(expected.begin(), expected.end(), picture.pixels.begin() + 800 * 1000 * 3));
    }
}

// The child's answer, what it threw, how it ended, and the time limit.
TEST(PictureChild, GivesTheAnswerOrTheReasonWithinTheTimeLimit) {
    EXPECT_EQ(RunPictureChild(5, 3,
                              [] {
                                  return std::vector<uint8_t>{1, 2, 3};
                              }),
              (std::vector<uint8_t>{1, 2, 3}));
    const struct {
        const char* what;
        std::function<std::vector<uint8_t>()> work;
        int32_t error;
        const char* message;
    } kCases[] = {
        {"a host error",
         []() -> std::vector<uint8_t> { throw HostError(kHostErrorOutOfRange, "too large"); },
         kHostErrorOutOfRange, "too large"},
        {"another exception", []() -> std::vector<uint8_t> { throw std::runtime_error("bad"); },
         kHostErrorDamagedFile, "the page cannot be rendered: bad"},
        {"more bytes than asked", [] { return std::vector<uint8_t>(4); }, kHostErrorInternal,
         "the page cannot be rendered: the render gave more bytes than asked"},
        {"killed",
         []() -> std::vector<uint8_t> {
             kill(getpid(), SIGKILL);
             return {};
         },
         kHostErrorDamagedFile,
         "the page cannot be rendered: its renderer ended by signal 9 (Killed) without an answer"},
        {"endless",
         []() -> std::vector<uint8_t> {
             for (;;) {
                 pause();
             }
         },
         kHostErrorOutOfRange, "the page cannot be rendered within the time limit of 1 second"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        try {
            RunPictureChild(1, 3, c.work);
            ADD_FAILURE() << "no error";
        } catch (const HostError& e) {
            EXPECT_EQ(e.Error(), c.error);
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  10);
    }
}

// Whether the process is gone: ended and reaped, or ended and waiting to be (a zombie).
bool HasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    if (!std::getline(stat, fields)) {
        return true;
    }
    const size_t name = fields.rfind(')');
    return name != std::string::npos && name + 2 < fields.size() &&
           (fields[name + 2] == 'Z' || fields[name + 2] == 'X');
}

// A renderer whose viewer is killed goes with it: it never renders on alone until its work ends.
TEST(PictureChild, EndsWhenTheViewerEnds) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t viewer = fork();
    ASSERT_GE(viewer, 0);
    if (viewer == 0) {
        close(report[0]);
        try {
            RunPictureChild(60, 1, [&]() -> std::vector<uint8_t> {
                const pid_t renderer = getpid();
                if (write(report[1], &renderer, sizeof renderer) != sizeof renderer) {
                    _exit(1);
                }
                for (;;) {
                    pause();
                }
            });
        } catch (...) {
        }
        _exit(0);
    }
    close(report[1]);
    pid_t renderer = 0;
    const ssize_t got = read(report[0], &renderer, sizeof renderer);
    close(report[0]);
    kill(viewer, SIGKILL);
    waitpid(viewer, nullptr, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof renderer));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!HasEnded(renderer) && std::chrono::steady_clock::now() < deadline) {
        usleep(10000);
    }
    const bool ended = HasEnded(renderer);
    if (!ended) {
        kill(renderer, SIGKILL);
    }
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace standin
