// The viewer command with the plug-in module, scripts and the shipped sample PDF; the saved files
// are read back with poppler's pdfinfo and qpdf.
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using standin::RunExternalTool;
using standin::ShellQuoted;
using standin_test::kSample;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;
using ::testing::HasSubstr;
using ::testing::Not;

// A script that does not parse is refused as a whole before any line runs: the third line names a
// page set the parser does not know, so the viewer never opens the sample and never writes the
// saved file.
TEST_F(ViewerEndToEnd, ABadLineIsReportedWithItsNumberAndNothingRuns) {
    const std::string saved = m_folder.File("out.pdf");
    const ViewerRun run =
        Viewer("layout single\nbutton TALV:QUIV_TrimToolButton\ntrim apply most\n",
               "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
    // Exit status 2 marks a script refused while parsing, while the tests whose line fails while
    // running expect 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output,
                HasSubstr("job.script:3: the pages is this, all, even or odd, not \"most\""));
    EXPECT_THAT(run.output, Not(HasSubstr("opened")));
    EXPECT_FALSE(std::ifstream(saved).good());
}

TEST_F(ViewerEndToEnd, DraggingTheTrimBoxEdgeWritesTheBoxItsCopyAndTheStamp) {
    const std::string saved = m_folder.File("out.pdf");
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\ndrag trim right 10 0\n",
               "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto boxes = Boxes(saved);
    // Page 1 starts with the TrimBox 36 36 576 756, so dragging the right grip 10 to the right
    // moves only that edge: 576 becomes 586. Page 2 is untouched and still reads its full 612 by
    // 792 page.
    EXPECT_THAT(boxes.at("1 TrimBox"), ::testing::ElementsAre(36, 36, 586, 756));
    EXPECT_THAT(boxes.at("2 TrimBox"), ::testing::ElementsAre(0, 0, 612, 792));
    const std::string readable = Readable(saved);
    // Besides the new box, the saved file holds the box copy under /TALV_TrimBox, the /TALV_Tools
    // stamp and a fresh /ModDate.
    EXPECT_THAT(readable, HasSubstr("/TALV_TrimBox"));
    EXPECT_THAT(readable, HasSubstr("/TALV_Tools"));
    EXPECT_THAT(readable, HasSubstr("/ModDate (D:"));
}

TEST_F(ViewerEndToEnd, TheSecondDocumentBecomesFrontAndTheFirstCanComeBack) {
    const std::string first = Copy("first.pdf");
    const std::string second = Copy("second.pdf");
    // The document opened last is in front, so the first drag and save go to the second copy.
    // "front 1" then brings the first document back for the second drag. No command-line options
    // are passed because the script opens both files itself.
    const ViewerRun run = Viewer("open " + first + "\nopen " + second +
                                     "\nbutton TALV:QUIV_TrimToolButton\ndrag trim top 0 -4\n"
                                     "save " +
                                     second +
                                     "\nfront 1\n"
                                     "drag trim bottom 0 6\nsave " +
                                     first + "\n",
                                 "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Both copies start with the TrimBox 36 36 576 756, and drag offsets grow downward. A drag of
    // 0 -4 on the top edge raises it from 756 to 760, and a drag of 0 6 on the bottom edge lowers
    // it from 36 to 30.
    EXPECT_THAT(Boxes(second).at("1 TrimBox"), ::testing::ElementsAre(36, 36, 576, 760));
    EXPECT_THAT(Boxes(first).at("1 TrimBox"), ::testing::ElementsAre(36, 30, 576, 756));
}

TEST_F(ViewerEndToEnd, OutsideSinglePageLayoutTheToolsTakeNoClicksAndTheButtonsAreDisabled) {
    const struct {
        const char* script;
        const char* failure;
    } kCases[] = {
        {"layout continuous\nmenu TALV_QUIV_Geometry:TALV:QUIV_TrimToolButton\n",
         "job.script:2: the menu item \"TALV_QUIV_Geometry:TALV:QUIV_TrimToolButton\" is disabled"},
        {"layout facing\nmenu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n",
         "job.script:2: the menu item \"TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\" is "
         "disabled"},
        {"layout continuous\nbutton TALV:QUIV_TrimToolButton\n",
         "job.script:2: the tool button \"TALV:QUIV_TrimToolButton\" is disabled"},
    };
    // Each case fails on its second line with exit status 1, because the layout chosen on the
    // first line disables both the button and the menu item.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const ViewerRun run = Viewer(c.script, "--open " + ShellQuoted(kSample));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, HasSubstr(c.failure));
    }
}

TEST_F(ViewerEndToEnd, ButtonsAndMenuItemsArePlacedByViewerGeneration) {
    const char kNoButton[] = "there is no tool button";
    const char kNoMenuItem[] = "there is no menu item";
    // This text is named only in the Mac branch below, so [[maybe_unused]] keeps other builds free
    // of an unused-variable warning.
    [[maybe_unused]] const char kNotStarted[] = "requires Adobe Acrobat version 6.00 or newer";
    const struct {
        const char* options;
        const char* buttonFailure; // null when the button works
        const char* menuFailure;   // null when the menu item works
    } kCases[] = {
#if GEOMETRY_FLAVOUR_MAC
        // The Mac build needs the AcroView members that viewers from 6 on have.
        {"--version 5.0", kNotStarted, kNotStarted},
#else
        {"--version 5.0", nullptr, kNoMenuItem},
#endif
        {"--version 6.0", nullptr, nullptr},
        {"--version 7.0", nullptr, nullptr},
        {"--version 7.0 --cannot-edit", kNoButton, kNoMenuItem},
    };
    for (const auto& c : kCases) {
        for (const char* line : {"button TALV:QUIV_GeomToolButton\n",
                                 "menu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n"}) {
            // The button line is told apart from the menu line by its first letter. Each
            // generation is then checked against its own expected failure for that control, and a
            // null means the line must succeed.
            const char* failure = line[0] == 'b' ? c.buttonFailure : c.menuFailure;
            SCOPED_TRACE(std::string(c.options) + ": " + line);
            const ViewerRun run =
                Viewer(line, std::string(c.options) + " --open " + ShellQuoted(kSample));
            if (failure) {
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_THAT(run.output, HasSubstr(failure));
            } else {
                EXPECT_EQ(run.exitCode, 0) << run.output;
            }
        }
    }
}

TEST_F(ViewerEndToEnd, AViewerThatCannotEditShowsOneNoteAndNoTools) {
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\n", "--cannot-edit --open " + ShellQuoted(kSample));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("there is no tool button"));
    const size_t first = run.output.find("viewer note");
    ASSERT_NE(first, std::string::npos) << run.output;
    // A second search starting one character past the first hit proves the note is printed exactly
    // once.
    EXPECT_EQ(run.output.find("viewer note", first + 1), std::string::npos);
}

TEST_F(ViewerEndToEnd, TypedNumbersAreAppliedToTheChosenPagesInEachUnitAndLayout) {
    const struct {
        const char* dialogLines;
        const char* region;
        std::vector<int> pages; // 1-based pages whose TrimBox becomes the typed one
    } kCases[] = {
        {"trim unit inches\ntrim type width 7\ntrim type height 9\n"
         "trim type x-offset -0.5\ntrim type y-offset -1\n",
         "all",
         {1, 2, 3, 4}},
        {"geometry fields coordinates\ngeometry unit millimeters\n"
         "geometry type left 12.7\ngeometry type bottom 25.4\n"
         "geometry type right 190.5\ngeometry type top 254\n",
         "even",
         {2, 4}},
        {"geometry unit centimeters\ngeometry type width 17.78\ngeometry type height 22.86\n"
         "geometry type x-offset -1.27\ngeometry type y-offset -2.54\n",
         "odd",
         {1, 3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dialogLines);
        // The dialog is chosen by the first letter of the case's lines: geometry cases open their
        // dialog from the menu, and trim cases from the tool button.
        const bool geometry = c.dialogLines[0] == 'g';
        const std::string saved = m_folder.File("typed.pdf");
        const std::string dialog = geometry ? "geometry" : "trim";
        const std::string open = geometry ? "menu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n"
                                          : "button TALV:QUIV_TrimToolButton\n";
        // The run starts on page 2, so the pages that change follow the region named in the apply
        // line and not the page the viewer shows.
        const ViewerRun run =
            Viewer("page 2\n" + open + c.dialogLines + dialog + " apply " + c.region + "\n",
                   "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr("viewer progress ends"));
        const auto after = Boxes(saved);
        const auto before = Boxes(kSample);
        for (int page = 1; page <= 4; ++page) {
            const std::string key = std::to_string(page) + " TrimBox";
            const bool typed = std::find(c.pages.begin(), c.pages.end(), page) != c.pages.end();
            // Every case types the same box in its own unit. For inches, a width of 7 and a height
            // of 9 give 504 by 648 points, and offsets of -0.5 and -1 put the left edge at 36 and
            // the bottom at 72, so the right edge is 540 and the top 720. The millimeter
            // coordinates 12.7, 25.4, 190.5 and 254 and the centimeter values give the same
            // numbers.
            const std::array<double, 4> expected =
                typed ? std::array<double, 4>{36, 72, 540, 720} : before.at(key);
            for (size_t i = 0; i < 4; ++i) {
                // The tolerance of 0.01 covers the rounding of unit conversion.
                EXPECT_NEAR(after.at(key)[i], expected[i], 0.01) << key << " " << i;
            }
        }
    }
}

TEST_F(ViewerEndToEnd, InvalidFieldsGiveTheAlertAndWriteNothing) {
    const std::string saved = m_folder.File("invalid.pdf");
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\ntrim type width 1,5\n"
               "trim type y-offset \"\"\nexpect alert\ntrim apply all\n",
               "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The plural heading is expected because both the comma-separated width and the empty Y offset
    // are rejected.
    EXPECT_THAT(run.output, HasSubstr("The following fields do not contain valid numbers:"));
    // "expect alert" turns the alert into a pass for the apply line. The file is still saved, but
    // it has no stamp, and every TrimBox must match the sample's.
    EXPECT_THAT(Readable(saved), Not(HasSubstr("/TALV_Tools")));
    const auto before = Boxes(kSample);
    const auto after = Boxes(saved);
    for (int page = 1; page <= 4; ++page) {
        EXPECT_EQ(after.at(std::to_string(page) + " TrimBox"),
                  before.at(std::to_string(page) + " TrimBox"));
    }
}

TEST_F(ViewerEndToEnd, NumbersBeyondWhatABoxHoldsGiveTheAlertInEachUnitAndWriteNothing) {
    // Each width is too large for a box in its own unit. With page 1's left edge at 36 points,
    // 32767 points puts the right edge at 32803. 500 inches is 36000 points, and 1200 centimeters
    // and 12000 millimeters are each about 34016 points.
    const char* const kWidths[][2] = {
        {"points", "32767"}, {"inches", "500"}, {"centimeters", "1200"}, {"millimeters", "12000"}};
    for (const auto& width : kWidths) {
        SCOPED_TRACE(width[0]);
        const std::string saved = m_folder.File("huge.pdf");
        const ViewerRun run =
            Viewer(std::string("button TALV:QUIV_TrimToolButton\ntrim unit ") + width[0] +
                       "\ntrim type width " + width[1] + "\nexpect alert\ntrim apply all\n",
                   "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr("The following field is out of range:"));
        EXPECT_THAT(run.output, HasSubstr("Width"));
        EXPECT_THAT(Readable(saved), Not(HasSubstr("/TALV_Tools")));
        // The whole map of boxes is compared, so no box on any page may change.
        EXPECT_EQ(Boxes(saved), Boxes(kSample));
    }
}

TEST_F(ViewerEndToEnd, ABoxThinnerThanADeviceUnitClickedWithoutMovingKeepsItsEdges) {
    // The tool takes a press on such a box as its top edge; a drag that names another grip fails.
    const std::string saved = m_folder.File("thin.pdf");
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\n"
               "trim type height 0.4\ntrim type y-offset -400\ntrim apply this\n"
               "drag trim top 0 0\ndrag trim top 0 0\n",
               "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto boxes = Boxes(saved);
    // A height of 0.4 at a Y offset of -400 makes the box run from 400 to 400.4. Both zero-length
    // drags on the top grip must leave those two edges as typed.
    EXPECT_NEAR(boxes.at("1 TrimBox")[1], 400, 0.01);
    EXPECT_NEAR(boxes.at("1 TrimBox")[3], 400.4, 0.01);
}

TEST_F(ViewerEndToEnd, BoxesAreWrittenInTheShortestTextThatReadsBackExactly) {
    const std::string saved = m_folder.File("short.pdf");
    const ViewerRun run =
        Viewer("button TALV:QUIV_TrimToolButton\ntrim unit millimeters\ntrim type width 200\n"
               "trim type height 250\ntrim type x-offset -5\ntrim type y-offset -7.5\n"
               "trim apply all\n",
               "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string readable = Readable(saved);
    // 5 mm is 14.1732283 points, 7.5 mm 21.2598425: the nearest fixed values' shortest texts
    // (the flavours round the far edges their own ways).
    EXPECT_THAT(readable, HasSubstr("/TrimBox [\n    14.17323\n    21.25984\n"));
    // No box number may be written with six or more decimals.
    EXPECT_THAT(readable, Not(::testing::ContainsRegex("[0-9]\\.[0-9]{6}")));
}

// A script and the failure that its refused action must print.
struct RefusedAction {
    std::string script;
    std::string failure;
};

// Runs each script with --open and --save: it fails its line with exit status 1, and nothing is
// saved.
void ExpectRefused(const std::vector<RefusedAction>& cases, const std::string& saved,
                   const std::function<ViewerRun(const std::string&, const std::string&)>& viewer) {
    for (const RefusedAction& c : cases) {
        SCOPED_TRACE(c.script);
        const ViewerRun run =
            viewer(c.script, "--open " + ShellQuoted(kSample) + " --save " + ShellQuoted(saved));
        EXPECT_EQ(run.exitCode, 1);
        // The leading slash makes the failure match only when the script is named by a path ending
        // in job.script.
        EXPECT_THAT(run.output, HasSubstr("/" + c.failure));
        // The refused line ends the run, so the file named by --save must not exist afterwards.
        EXPECT_FALSE(std::ifstream(saved).good());
    }
}

const char kTrimTool[] = "button TALV:QUIV_TrimToolButton\n";

TEST_F(ViewerEndToEnd, AnAlertFailsItsLineUnlessTheScriptExpectsIt) {
    // Alerts come at Apply, so each failure names the apply line and not the typing line. In the
    // third case the width is valid, so the "expect alert" line is left without its alert, and
    // that fails the apply line instead.
    ExpectRefused(
        {{kTrimTool + std::string("trim type width 1,5\ntrim apply all\n"),
          "job.script:3: the plug-in's alert: The following field does not contain a valid "
          "number: Width\n"},
         {kTrimTool + std::string("trim unit inches\ntrim type width 800\ntrim apply this\n"),
          "job.script:4: the plug-in's alert: "},
         {kTrimTool + std::string("trim type width 300\nexpect alert\ntrim apply this\n"),
          "job.script:4: an alert was expected; none came\n"}},
        m_folder.File("refused.pdf"), [&](const std::string& script, const std::string& options) {
            // ExpectRefused is a free function, so it reaches the fixture's Viewer only through
            // this capturing lambda.
            return Viewer(script, options);
        });
}

TEST_F(ViewerEndToEnd, ADragThatGrabsNothingFailsItsLine) {
    // Each drag is refused for a different reason: no tool is active, the geometry tool is active
    // instead of the trim tool, the trim tool is active instead of the geometry tool on the crop
    // box, or the layout is not single page.
    ExpectRefused({{"drag trim left 5 0\n", "job.script:1: no box tool is active\n"},
                   {"menu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\ngeometry box crop\n"
                    "drag trim left 5 0\n",
                    "job.script:3: the trim tool is not active\n"},
                   {kTrimTool + std::string("drag crop inside 5 5\n"),
                    "job.script:2: the geometry tool is not active on the crop box\n"},
                   {kTrimTool + std::string("layout facing\ndrag trim left 5 0\n"),
                    "job.script:3: the box tools take drags in the single page layout only\n"}},
                  m_folder.File("refused.pdf"),
                  [&](const std::string& script, const std::string& options) {
                      return Viewer(script, options);
                  });
}

TEST_F(ViewerEndToEnd, AnInactiveDialogTakesNoTypingOrApply) {
    ExpectRefused(
        {{kTrimTool + std::string("close\ntrim type width 3\n"),
          "job.script:3: the dialog's fields are inactive\n"},
         {kTrimTool + std::string("close\ntrim apply all\n"),
          "job.script:3: the dialog's fields are inactive\n"},
         {kTrimTool + std::string("open ") + kSample + "\nclose\nclose\ntrim type width 3\n",
          "job.script:5: the dialog's fields are inactive\n"}},
        m_folder.File("refused.pdf"), [&](const std::string& script, const std::string& options) {
            return Viewer(script, options);
        });
}

} // namespace
