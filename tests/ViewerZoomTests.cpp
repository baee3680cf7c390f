// `zoom FACTOR|fit`: the page view's zoom changes as the viewer's own zoom would, and the trim
// tool redraws its outline where the page now lies, under each rotation.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

using standin::ShellQuoted;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;

using Rect = std::array<int, 4>;

// The last outline drawn in the trim box's full colour, from `print drawing`.
Rect LastTrimOutline(const std::string& drawing) {
    std::istringstream lines(drawing);
    std::string line;
    Rect found{-1, -1, -1, -1};
    while (std::getline(lines, line)) {
        Rect drawn{};
        int width = 0;
        double r = 0, g = 0, b = 0;
        if (std::sscanf(line.c_str(), "outline %d %d %d %d width %d colour rgb %lf %lf %lf",
                        &drawn[0], &drawn[1], &drawn[2], &drawn[3], &width, &r, &g, &b) == 8 &&
            r == 0 && g == 0 && b == 1) {
            found = drawn;
        }
    }
    return found;
}

TEST_F(ViewerEndToEnd, ZoomRedrawsTheTrimOutlineWhereThePageNowLiesUnderEachRotation) {
    // A 600 x 800 page with the trim box [100 200 300 600]; the view's aperture is 800 x 1000
    // with the page's displayed top-left corner at (20, 20). Fit leaves 760 x 960 for the page:
    // 1.2 upright, 0.95 turned.
    const struct {
        int rotation;
        const char* zoom;
        Rect outline;
    } kCases[] = {
        {0, "0.5", {70, 120, 170, 320}},    {0, "2", {220, 420, 620, 1220}},
        {0, "fit", {140, 260, 380, 740}},   {90, "0.5", {120, 70, 320, 170}},
        {90, "2", {420, 220, 1220, 620}},   {90, "fit", {210, 115, 590, 305}},
        {180, "0.5", {170, 120, 270, 320}}, {180, "2", {620, 420, 1020, 1220}},
        {180, "fit", {380, 260, 620, 740}}, {270, "0.5", {120, 170, 320, 270}},
        {270, "2", {420, 620, 1220, 1020}}, {270, "fit", {210, 305, 590, 495}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + " zoom " + c.zoom);
        const std::string path = m_folder.File("page.pdf");
        standin::SamplePdf pdf;
        pdf.pageTreeEntries = "/MediaBox [0 0 600 800]";
        pdf.pageEntries = {"/TrimBox [100 200 300 600] /Rotate " + std::to_string(c.rotation)};
        pdf.Write(path);
        const ViewerRun run = Viewer("button TALV:QUIV_TrimToolButton\nprint drawing\nzoom " +
                                         std::string(c.zoom) + "\nprint drawing\n",
                                     "--open " + ShellQuoted(path));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const size_t zoomed = run.output.find("redraw", run.output.find("outline"));
        ASSERT_NE(zoomed, std::string::npos) << run.output;
        EXPECT_EQ(LastTrimOutline(run.output.substr(zoomed)), c.outline) << run.output;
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
