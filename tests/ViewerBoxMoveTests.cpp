// Dragging the trim box there and back through the viewer, under each rotation and zoom: a moved
// box keeps its width and height bit for bit and comes back exactly; an edge or corner drag leaves
// the edges it did not grab as they were. The saved files are read back with qpdf.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using standin::ShellQuoted;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;

// left, bottom, right, top as 16.16 values.
struct Box {
    long value[4];
    bool operator==(const Box& other) const { return std::equal(value, value + 4, other.value); }
};

long ToFixed(double points) {
    return static_cast<long>(std::floor(points * 65536.0 + 0.5));
}

// The page's box under the key ("/TrimBox") as the saved file holds it: the last entry, as the
// page comes after the page tree, which may have one of its own.
Box SavedBox(const std::string& readable, const std::string& key) {
    Box box{};
    const size_t at = readable.rfind(key + " [");
    EXPECT_NE(at, std::string::npos);
    std::istringstream numbers(readable.substr(at + key.size() + 2));
    for (long& value : box.value) {
        double points = 0;
        numbers >> points;
        value = ToFixed(points);
    }
    return box;
}

// Device sides grabbed, as a mask 1 top, 2 left, 4 bottom, 8 right, turned into the page sides
// that they show under rotation index r (the same mask over page sides), as box indexes.
bool PageSideMoved(int grip, int r, int boxIndex) {
    // Box index 0 left, 1 bottom, 2 right, 3 top; as page sides: 2 left, 4 bottom, 8 right, 1 top.
    const int kPageBit[4] = {2, 4, 8, 1};
    int sides = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if (grip & (1 << bit)) {
            sides |= 1 << ((bit + r) % 4);
        }
    }
    return (sides & kPageBit[boxIndex]) != 0;
}

TEST_F(ViewerEndToEnd, ABoxDraggedThereAndBackUnderEachRotationAndZoom) {
    // 190 x 277 mm at 10 mm from the corner of an A4 page.
    const Box kStart{
        {ToFixed(28.346457), ToFixed(28.346457), ToFixed(566.929134), ToFixed(813.543307)}};
    // The saved file's TrimBox, read from its bytes (the viewer writes objects uncompressed),
    // else from qpdf's readable form.
    auto trimBoxOf = [](const std::string& path) {
        const std::string bytes = Contents(path);
        return SavedBox(bytes.find("/TrimBox [") != std::string::npos ? bytes : Readable(path),
                        "/TrimBox");
    };
    const char* const kZooms[] = {"0.5", "2", "fit"};
    const struct {
        const char* word;
        int mask;
    } kGrips[] = {{"inside", 15}, {"left", 2}, {"top-right", 9}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE("rotation " + std::to_string(90 * r));
        const std::string path = m_folder.File("a4.pdf");
        standin::SamplePdf pdf;
        pdf.pageTreeEntries = "/MediaBox [0 0 595.275591 841.889764]";
        pdf.pageEntries = {"/TrimBox [28.346457 28.346457 566.929134 813.543307] /Rotate " +
                           std::to_string(90 * r)};
        pdf.Write(path);
        // Each zoom in turn, each grip dragged there and back, saved after each drag.
        std::string script = "button TALV:QUIV_TrimToolButton\n";
        for (const char* zoom : kZooms) {
            script += "zoom " + std::string(zoom) + "\n";
            for (const auto& grip : kGrips) {
                const std::string name = m_folder.File(std::string(zoom) + "-" + grip.word);
                script += "drag trim " + std::string(grip.word) + " 10 -7\nsave " + name +
                          "-there.pdf\ndrag trim " + grip.word + " -10 7\nsave " + name +
                          "-back.pdf\n";
            }
        }
        const ViewerRun run = Viewer(script, "--open " + ShellQuoted(path));
        ASSERT_EQ(run.exitCode, 0) << run.output;

        Box before = kStart;
        for (const char* zoom : kZooms) {
            for (const auto& grip : kGrips) {
                SCOPED_TRACE(std::string("zoom ") + zoom + " " + grip.word);
                const std::string name = m_folder.File(std::string(zoom) + "-" + grip.word);
                const Box there = trimBoxOf(name + "-there.pdf");
                const Box back = trimBoxOf(name + "-back.pdf");
                EXPECT_FALSE(there == before);
                if (grip.mask == 15) {
                    EXPECT_EQ(there.value[2] - there.value[0], before.value[2] - before.value[0]);
                    EXPECT_EQ(there.value[3] - there.value[1], before.value[3] - before.value[1]);
                    EXPECT_TRUE(back == before);
                } else {
                    for (int i = 0; i < 4; ++i) {
                        if (!PageSideMoved(grip.mask, r, i)) {
                            EXPECT_EQ(there.value[i], before.value[i]) << i;
                            EXPECT_EQ(back.value[i], before.value[i]) << i;
                        }
                    }
                }
                before = back;
            }
        }
    }
}

TEST_F(ViewerEndToEnd, AMediaBoxMovedThereAndBackComesBackExactly) {
    // The page view is laid out from the media box, so moving it moves what the device units
    // are measured from; a move there and back still restores it bit for bit.
    const Box kStart{{0, 0, ToFixed(595.275591), ToFixed(841.889764)}};
    const char* const kZooms[] = {"1.7", "2.9", "fit"};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE("rotation " + std::to_string(90 * r));
        const std::string path = m_folder.File("a4.pdf");
        standin::SamplePdf pdf;
        pdf.pageEntries = {"/MediaBox [0 0 595.275591 841.889764] /Rotate " +
                           std::to_string(90 * r)};
        pdf.Write(path);
        std::string script = "button TALV:QUIV_GeomToolButton\ngeometry box media\n";
        for (const char* zoom : kZooms) {
            const std::string name = m_folder.File(zoom);
            script += "zoom " + std::string(zoom) + "\ndrag media inside 13 7\nsave " + name +
                      "-there.pdf\ndrag media inside -13 -7\nsave " + name + "-back.pdf\n";
        }
        const ViewerRun run = Viewer(script, "--open " + ShellQuoted(path));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const char* zoom : kZooms) {
            SCOPED_TRACE(std::string("zoom ") + zoom);
            const std::string name = m_folder.File(zoom);
            const Box there = SavedBox(Contents(name + "-there.pdf"), "/MediaBox");
            const Box back = SavedBox(Contents(name + "-back.pdf"), "/MediaBox");
            EXPECT_FALSE(there == kStart);
            EXPECT_EQ(there.value[2] - there.value[0], kStart.value[2] - kStart.value[0]);
            EXPECT_EQ(there.value[3] - there.value[1], kStart.value[3] - kStart.value[1]);
            EXPECT_TRUE(back == kStart);
        }
    }
}

TEST_F(ViewerEndToEnd, ABoxReachingBeyondTheFixedRangeIsGrabbedWhereThePluginReadsIt) {
    // The plug-in reads such an edge at the end of the range; the viewer presses where that box
    // lies, so the drag moves it rather than missing it.
    const struct {
        const char* trimBox;
        Box moved;
    } kCases[] = {
        {"[36 36 100000 756]", {{ToFixed(36), ToFixed(41), INT32_MAX, ToFixed(761)}}},
        {"[-100000 36 576 756]", {{INT32_MIN, ToFixed(41), ToFixed(576), ToFixed(761)}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.trimBox);
        const std::string path = m_folder.File("wide.pdf");
        standin::SamplePdf pdf;
        pdf.pageEntries = {std::string("/TrimBox ") + c.trimBox};
        pdf.Write(path);
        const std::string saved = m_folder.File("moved.pdf");
        const ViewerRun run =
            Viewer("button TALV:QUIV_TrimToolButton\ndrag trim inside 0 -5\n",
                   "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(SavedBox(Contents(saved), "/TrimBox") == c.moved);
    }
}

TEST_F(ViewerEndToEnd, AMoveEndingBeyondTheDeviceRangeFailsItsLine) {
    // At the largest zoom the right edge of a page of the whole fixed range lies near the end of
    // the device range; a million units further is past it, not wrapped round to the far left.
    const std::string path = m_folder.File("wide.pdf");
    standin::SamplePdf pdf;
    pdf.pageEntries = {"/MediaBox [-32768 0 32767 10]"};
    pdf.Write(path);
    const std::string saved = m_folder.File("moved.pdf");
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\nzoom 32767\ndrag trim right 1000000 0\n",
               "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(
        run.output,
        ::testing::HasSubstr("job.script:3: the move ends beyond the range of device coordinates"));
    EXPECT_FALSE(std::ifstream(saved).good());
}

} // namespace
