// Dragging the trim box there and back through the viewer, under each rotation and zoom: a moved
// box keeps its width and height bit for bit and comes back exactly; an edge or corner drag leaves
// the edges it did not grab as they were. The saved files are read back with qpdf.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

void PrintTo(const Box& box, std::ostream* out) {
    *out << "[" << box.value[0] << " " << box.value[1] << " " << box.value[2] << " " << box.value[3]
         << "] / 65536";
}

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

TEST_F(ViewerEndToEnd, ALongMoveAtASmallZoomGoesTheWholeWay) {
    // Below zoom 0.5, 16,384 device units measure more than the 16.16 range holds; a long move
    // still goes its whole page length, 1/zoom points to the device unit, even past the page's
    // corner by more than half the range, and the last leg brings the box back to the start.
    // The crop box starts as the media box; the last page's media box, and so the view's corner,
    // lies 1000 points from page (0, 0).
    const struct {
        const char* zoom;
        double pointsPerUnit;
        int rotation;
        const char* mediaBox;
        int legs[3][2]; // device units right and down
    } kCases[] = {
        {"0.1", 10, 0, "[0 0 595.275591 841.889764]", {{2000, 0}, {-3300, 0}, {1300, 0}}},
        {"0.1", 10, 0, "[0 0 595.275591 841.889764]", {{0, -2000}, {0, 3400}, {0, -1400}}},
        {"0.02", 50, 0, "[0 0 595.275591 841.889764]", {{400, 0}, {-660, 0}, {260, 0}}},
        {"0.02", 50, 0, "[0 0 595.275591 841.889764]", {{0, -400}, {0, 680}, {0, -280}}},
        {"0.1", 10, 90, "[0 0 595.275591 841.889764]", {{2000, 0}, {-3400, 0}, {1400, 0}}},
        {"0.1", 10, 0, "[1000 1000 1595.275591 1841.889764]", {{2000, 0}, {-3300, 0}, {1300, 0}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("zoom ") + c.zoom + " rotation " + std::to_string(c.rotation) +
                     " media box " + c.mediaBox + " first leg " + std::to_string(c.legs[0][0]) +
                     " " + std::to_string(c.legs[0][1]));
        const std::string path = m_folder.File("a4.pdf");
        standin::SamplePdf pdf;
        pdf.pageEntries = {std::string("/MediaBox ") + c.mediaBox + " /Rotate " +
                           std::to_string(c.rotation)};
        pdf.Write(path);
        std::string script = "button TALV:QUIV_GeomToolButton\ngeometry box crop\nzoom " +
                             std::string(c.zoom) + "\n";
        for (int leg = 0; leg < 3; ++leg) {
            script += "drag crop inside " + std::to_string(c.legs[leg][0]) + " " +
                      std::to_string(c.legs[leg][1]) + "\nsave " +
                      m_folder.File("leg" + std::to_string(leg) + ".pdf") + "\n";
        }
        const ViewerRun run = Viewer(script, "--open " + ShellQuoted(path));
        ASSERT_EQ(run.exitCode, 0) << run.output;

        // The media box's values, as 16.16 numbers.
        Box expected = SavedBox(std::string("/MediaBox ") + c.mediaBox, "/MediaBox");
        for (int leg = 0; leg < 3; ++leg) {
            SCOPED_TRACE("leg " + std::to_string(leg));
            // Page x and y per device unit right and down under the page's rotation.
            const int dx = c.legs[leg][0];
            const int dy = c.legs[leg][1];
            const int kPageMove[4][2] = {{dx, -dy}, {dy, dx}, {-dx, dy}, {-dy, -dx}};
            const int* move = kPageMove[c.rotation / 90];
            for (int i = 0; i < 4; ++i) {
                expected.value[i] += ToFixed(move[i % 2] * c.pointsPerUnit);
            }
            const Box moved =
                SavedBox(Contents(m_folder.File("leg" + std::to_string(leg) + ".pdf")), "/CropBox");
            EXPECT_EQ(moved, expected);
        }
    }
}

TEST_F(ViewerEndToEnd, AMoveOfMoreThanHalfTheWindowsDeviceRangeStopsAtTheEndOfTheFixedRange) {
    // At zoom 1 such a move is longer than the device range holds on one side of the page's
    // corner; it still goes its whole page length, held where an edge reaches the range's end.
    const long kTop = INT32_MAX;
    const long kLeft = INT32_MIN;
    const struct {
        const char* pageEntries; // empty for the sample's first page
        const char* setup;
        const char* drag;
        const char* key;
        Box moved;
    } kCases[] = {
        {"",
         "button TALV:QUIV_GeomToolButton\ngeometry box crop\n",
         "drag crop inside 0 -32748",
         "/CropBox",
         {{ToFixed(18), kTop - ToFixed(756), ToFixed(594), kTop}}},
        {"/MediaBox [-306 -396 306 396] /TrimBox [0 0 100 100]",
         "button TALV:QUIV_TrimToolButton\n",
         "drag trim inside -32750 0",
         "/TrimBox",
         {{ToFixed(-32750), 0, ToFixed(-32650), ToFixed(100)}}},
        {"/MediaBox [-306 -396 306 396]",
         "button TALV:QUIV_GeomToolButton\ngeometry box media\n",
         "drag media inside -32760 0",
         "/MediaBox",
         {{kLeft, ToFixed(-396), kLeft + ToFixed(612), ToFixed(396)}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pageEntries) + " " + c.drag);
        std::string path = standin_test::kSample;
        if (*c.pageEntries) {
            path = m_folder.File("centred.pdf");
            standin::SamplePdf pdf;
            pdf.pageEntries = {c.pageEntries};
            pdf.Write(path);
        }
        const std::string saved = m_folder.File("moved.pdf");
        std::filesystem::remove(saved);
        const ViewerRun run =
            Viewer(std::string(c.setup) + "zoom 1\n" + c.drag + "\n",
                   "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(SavedBox(Contents(saved), c.key), c.moved);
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
    // the Mac's device range; a million units further is past it, not wrapped round to the far
    // left. On Windows the edge itself lies beyond the 16-bit range.
    const std::string path = m_folder.File("wide.pdf");
    standin::SamplePdf pdf;
    pdf.pageEntries = {"/MediaBox [-32768 0 32767 10]"};
    pdf.Write(path);
    const std::string saved = m_folder.File("moved.pdf");
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\nzoom 32767\ndrag trim right 1000000 0\n",
               "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
    EXPECT_EQ(run.exitCode, 1);
#if GEOMETRY_FLAVOUR_WIN
    EXPECT_THAT(run.output, ::testing::ContainsRegex(
                                "job.script:3: the right edge lies at \\([0-9]+, [0-9]+\\), "
                                "beyond the device coordinates \\(-32768 to 32767\\)"));
#else
    EXPECT_THAT(run.output, ::testing::HasSubstr("job.script:3: the move ends beyond the range of "
                                                 "device coordinates (-2147483648 to 2147483647)"));
#endif
    EXPECT_FALSE(std::ifstream(saved).good());
}

// The A4 page with its 190 x 277 mm TrimBox, 10 mm from the corner, written to the path.
void WriteA4WithTrimBox(const std::string& path) {
    standin::SamplePdf pdf;
    pdf.pageTreeEntries = "/MediaBox [0 0 595.275591 841.889764]";
    pdf.pageEntries = {"/TrimBox [28.346457 28.346457 566.929134 813.543307]"};
    pdf.Write(path);
}

TEST_F(ViewerEndToEnd, ADragPressesAndReleasesWithinTheFlavoursDeviceCoordinates) {
    // Windows device coordinates are 16-bit: at zoom 60 the box's right and bottom edges lie
    // beyond them (34036 and 48833), at zoom 100 also the middle of the box. A drag that cannot
    // press there, or whose tool could not see the whole box it moves, fails its line and
    // writes nothing; on the Mac every one of them moves the box as it names.
    const std::string kBeyond = "beyond the device coordinates (-32768 to 32767)";
    const struct {
        const char* zoom;
        const char* grip;
        std::string windowsFailure; // empty when the drag works
    } kCases[] = {
        {"2", "inside", ""},
        {"2", "top-right", ""},
        {"60", "inside",
         "the box reaches " + kBeyond + ": it lies at (1721, 1721) to (34036, 48833)"},
        {"60", "top-right", "the top-right corner lies at (34036, 1721), " + kBeyond},
        {"100", "inside", "the box's middle lies at (29784, 42114), " + kBeyond},
        {"100", "top-right", "the top-right corner lies at (56713, 2855), " + kBeyond},
    };
    const Box kStart{
        {ToFixed(28.346457), ToFixed(28.346457), ToFixed(566.929134), ToFixed(813.543307)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("zoom ") + c.zoom + " " + c.grip);
        const std::string path = m_folder.File("a4.pdf");
        WriteA4WithTrimBox(path);
        const std::string saved = m_folder.File("moved.pdf");
        std::filesystem::remove(saved);
        const bool inside = std::string(c.grip) == "inside";
        const ViewerRun run =
            Viewer("button TALV:QUIV_TrimToolButton\nzoom " + std::string(c.zoom) + "\ndrag trim " +
                       c.grip + (inside ? " 10 7\n" : " 5 5\n"),
                   "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
#if GEOMETRY_FLAVOUR_WIN
        const std::string failure = c.windowsFailure;
#else
        const std::string failure;
#endif
        if (!failure.empty()) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_THAT(run.output, ::testing::HasSubstr("job.script:3: " + failure + "\n"));
            EXPECT_FALSE(std::ifstream(saved).good());
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Box moved = SavedBox(Contents(saved), "/TrimBox");
        if (inside) {
            // Right 10 and down 7 device units: the same size, left and top moved.
            EXPECT_EQ(moved.value[2] - moved.value[0], kStart.value[2] - kStart.value[0]);
            EXPECT_EQ(moved.value[3] - moved.value[1], kStart.value[3] - kStart.value[1]);
            EXPECT_GT(moved.value[0], kStart.value[0]);
            EXPECT_LT(moved.value[3], kStart.value[3]);
        } else {
            // The top-right corner: the right edge moves right, the top down; left and bottom
            // stay bit for bit.
            EXPECT_EQ(moved.value[0], kStart.value[0]);
            EXPECT_EQ(moved.value[1], kStart.value[1]);
            EXPECT_GT(moved.value[2], kStart.value[2]);
            EXPECT_LT(moved.value[3], kStart.value[3]);
        }
    }
}

TEST_F(ViewerEndToEnd, ADragThatTheToolTakesAsAnotherGripFailsItsLineAndSaysWhich) {
    // An edge grabs 3 device units to each side, the left one before the right one and the top
    // one before the bottom one: a box 6 units wide or narrower pressed at its middle, or one of
    // 3 units pressed at its right edge, is taken by its left edge, whichever way the mouse moves
    // (the 190 x 277 mm box is 6 by 8 units at zoom 0.01, 3 by 4 at 0.005, 2 by 2 at 0.003; a
    // box typed 1 point wide is 1 unit wide at zoom 1). A box thinner than a unit is taken by its
    // top edge.
    const struct {
        const char* setup; // after the trim tool is active
        const char* drag;
        const char* failure; // null when the drag works
    } kCases[] = {
        {"zoom 0.01\n", "drag trim inside 300 0\n",
         "the plug-in took the press as the left edge, not the inside"},
        {"zoom 0.01\n", "drag trim inside 0 5\n",
         "the plug-in took the press as the left edge, not the inside"},
        {"zoom 0.01\n", "drag trim top 0 -3\n",
         "the plug-in took the press as the top-left corner, not the top edge"},
        {"zoom 0.01\n", "drag trim right 4 0\n", nullptr},
        {"trim type width 1\ntrim apply this\n", "drag trim right 4 0\n",
         "the plug-in took the press as the left edge, not the right edge"},
        {"zoom 0.005\n", "drag trim left -4 0\n",
         "the plug-in took the press as the top-left corner, not the left edge"},
        {"zoom 0.005\n", "drag trim bottom-right 0 3\n",
         "the plug-in took the press as the bottom-left corner, not the bottom-right corner"},
        {"zoom 0.003\n", "drag trim bottom-right 3 3\n",
         "the plug-in took the press as the top-left corner, not the bottom-right corner"},
        {"trim type height 0.4\ntrim type y-offset -400\ntrim apply this\n",
         "drag trim inside 0 0\n", "the plug-in took the press as the top edge, not the inside"},
        {"trim type height 0.4\ntrim type y-offset -400\ntrim apply this\n",
         "drag trim bottom 0 0\n",
         "the plug-in took the press as the top edge, not the bottom edge"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.setup) + c.drag);
        const std::string path = m_folder.File("a4.pdf");
        WriteA4WithTrimBox(path);
        const std::string saved = m_folder.File("moved.pdf");
        std::filesystem::remove(saved);
        const std::string script =
            "button TALV:QUIV_TrimToolButton\n" + std::string(c.setup) + c.drag;
        const ViewerRun run =
            Viewer(script, "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
        if (!c.failure) {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            continue;
        }
        const int line = static_cast<int>(std::count(script.begin(), script.end(), '\n'));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, ::testing::HasSubstr("job.script:" + std::to_string(line) + ": " +
                                                     c.failure + "\n"));
        EXPECT_FALSE(std::ifstream(saved).good());
    }
}

} // namespace
