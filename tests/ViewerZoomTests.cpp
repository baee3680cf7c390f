// `zoom FACTOR|fit`: the page view's zoom changes as the viewer's own zoom would, and the trim
// tool redraws its outline where the page now lies, under each rotation.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using standin::ShellQuoted;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;

using Rect = std::array<int, 4>;

// From `print drawing`: the last outline drawn in the trim box's full colour after each repaint
// of the whole view, for the repaints after which it was drawn.
std::vector<Rect> TrimOutlinesPerRepaint(const std::string& drawing) {
    std::istringstream lines(drawing);
    std::string line;
    std::vector<Rect> outlines;
    bool repainted = false;
    while (std::getline(lines, line)) {
        Rect drawn{};
        int width = 0;
        double r = 0, g = 0, b = 0;
        if (line.compare(0, 7, "redraw ") == 0) {
            repainted = true;
        } else if (std::sscanf(line.c_str(), "outline %d %d %d %d width %d colour rgb %lf %lf %lf",
                               &drawn[0], &drawn[1], &drawn[2], &drawn[3], &width, &r, &g,
                               &b) == 8 &&
                   r == 0 && g == 0 && b == 1) {
            if (repainted || outlines.empty()) {
                outlines.push_back(drawn);
            } else {
                outlines.back() = drawn;
            }
            repainted = false;
        }
    }
    return outlines;
}

TEST_F(ViewerEndToEnd, ZoomRedrawsTheTrimOutlineWhereThePageNowLiesUnderEachRotation) {
    // A 600 x 800 page with the trim box [100 200 300 600]; the view's aperture is 800 x 1000
    // with the page's displayed top-left corner at (20, 20). Fit leaves 760 x 960 for the page:
    // 1.2 upright, 0.95 turned. Zoom 0.5, then 2, then fit.
    const struct {
        int rotation;
        std::vector<Rect> outlines; // at zoom 1, 0.5, 2 and fit
    } kCases[] = {
        {0,
         {{120, 220, 320, 620}, {70, 120, 170, 320}, {220, 420, 620, 1220}, {140, 260, 380, 740}}},
        {90,
         {{220, 120, 620, 320}, {120, 70, 320, 170}, {420, 220, 1220, 620}, {210, 115, 590, 305}}},
        {180,
         {{320, 220, 520, 620},
          {170, 120, 270, 320},
          {620, 420, 1020, 1220},
          {380, 260, 620, 740}}},
        {270,
         {{220, 320, 620, 520},
          {120, 170, 320, 270},
          {420, 620, 1220, 1020},
          {210, 305, 590, 495}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        const std::string path = m_folder.File("page.pdf");
        standin::SamplePdf pdf;
        pdf.pageTreeEntries = "/MediaBox [0 0 600 800]";
        pdf.pageEntries = {"/TrimBox [100 200 300 600] /Rotate " + std::to_string(c.rotation)};
        pdf.Write(path);
        const ViewerRun run = Viewer("button TALV:QUIV_TrimToolButton\nprint drawing\n"
                                     "zoom 0.5\nprint drawing\nzoom 2\nprint drawing\n"
                                     "zoom fit\nprint drawing\n",
                                     "--open " + ShellQuoted(path));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(TrimOutlinesPerRepaint(run.output), c.outlines) << run.output;
    }
}

// The TrimBox of each `print boxes` of a one-page file, as left, bottom, right, top.
std::vector<std::array<double, 4>> PrintedTrimBoxes(const std::string& output) {
    std::vector<std::array<double, 4>> boxes;
    for (size_t at = output.find("TrimBox ["); at != std::string::npos;
         at = output.find("TrimBox [", at + 1)) {
        std::array<double, 4> box{};
        std::istringstream numbers(output.substr(at + 9));
        numbers >> box[0] >> box[1] >> box[2] >> box[3];
        boxes.push_back(box);
    }
    return boxes;
}

// A move of the whole box by (10, -7) device units shifts it by that distance divided by the zoom,
// along the page axes that the rotation turns the device's right and down into.
TEST_F(ViewerEndToEnd, AMoveAtEachZoomShiftsTheBoxByThePageDistanceOfTheMouse) {
    const double kWidth = 595.275591;
    const double kHeight = 841.889764;
    for (int rotation = 0; rotation < 360; rotation += 90) {
        SCOPED_TRACE("rotation " + std::to_string(rotation));
        const bool turned = rotation % 180 == 90;
        // The window leaves 760 x 960 for the page at fit.
        const double fit =
            std::min(760 / (turned ? kHeight : kWidth), 960 / (turned ? kWidth : kHeight));
        const struct {
            const char* word;
            double zoom;
        } kZooms[] = {{"0.5", 0.5}, {"2", 2}, {"fit", fit}};
        const std::string path = m_folder.File("a4.pdf");
        standin::SamplePdf pdf;
        pdf.pageTreeEntries = "/MediaBox [0 0 595.275591 841.889764]";
        pdf.pageEntries = {"/TrimBox [100 150 400 600] /Rotate " + std::to_string(rotation)};
        pdf.Write(path);
        std::string script = "button TALV:QUIV_TrimToolButton\nprint boxes\n";
        for (const auto& zoom : kZooms) {
            script += "zoom " + std::string(zoom.word) + "\ndrag trim inside 10 -7\nprint boxes\n";
        }
        const ViewerRun run = Viewer(script, "--open " + ShellQuoted(path));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::array<double, 4>> boxes = PrintedTrimBoxes(run.output);
        ASSERT_EQ(boxes.size(), std::size(kZooms) + 1) << run.output;
        for (size_t i = 0; i < std::size(kZooms); ++i) {
            SCOPED_TRACE(std::string("zoom ") + kZooms[i].word);
            // Device right and down as page x and y: 0 (+x, -y), 90 (+y, +x), 180 (-x, +y),
            // 270 (-y, -x).
            const double right = 10 / kZooms[i].zoom;
            const double down = -7 / kZooms[i].zoom;
            const double shift[4][2] = {
                {right, -down}, {down, right}, {-right, down}, {-down, -right}};
            const double* expected = shift[rotation / 90];
            const std::array<double, 4>& before = boxes[i];
            const std::array<double, 4>& after = boxes[i + 1];
            for (int side = 0; side < 4; ++side) {
                EXPECT_NEAR(after[side] - before[side], expected[side % 2], 0.001) << side;
            }
        }
    }
}

TEST_F(ViewerEndToEnd, AZoomOutOfRangeIsRefusedBeforeAnythingRuns) {
    for (const char* zoom : {"0", "32768", "-1", "1e3", "wide"}) {
        SCOPED_TRACE(zoom);
        const ViewerRun run =
            Viewer("button TALV:QUIV_TrimToolButton\nzoom " + std::string(zoom) + "\n",
                   "--open " + ShellQuoted(standin_test::kSample));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.output, ::testing::HasSubstr("job.script:2: the zoom is fit or a factor"));
        EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("opened")));
    }
}

} // namespace
