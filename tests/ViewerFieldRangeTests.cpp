// A number typed into a dialog field that the box cannot hold: the alert the viewer shows says it
// is out of range and gives the field's range in the field's unit; text that is no number keeps
// its own alert.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

using standin::ShellQuoted;
using standin_test::kSample;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(ViewerEndToEnd, ANumberOutOfRangeIsCalledSoWithTheFieldsRange) {
    // The sample's first page has the TrimBox [36 36 576 756]: X offset -36 points.
    const struct {
        const char* lines;
        const char* alert;
    } kCases[] = {
        {"trim unit inches\ntrim type width 800\n",
         "The following field is out of range:\n\nWidth: from -455.111 to 454.611 Inches\n"},
        {"trim unit millimeters\ntrim type x-offset -20000\n",
         "The following field is out of range:\n\nX Offset: from -11369.32 to 11559.82 "
         "Millimeters\n"},
        {"trim type height 40000\ntrim type y-offset 99999999999\n",
         "The following fields are out of range:\n\nHeight: from -32768.00 to 32731.99 Points\n"
         "Y Offset: from -32047.99 to 32767.99 Points\n"},
        {"trim unit inches\ntrim type width 8,5\n",
         "The following field does not contain a valid number:\n\nWidth\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        const ViewerRun run =
            Viewer("button TALV:QUIV_TrimToolButton\n" + std::string(c.lines) + "trim apply this\n",
                   "--open " + ShellQuoted(kSample));
        EXPECT_THAT(run.output, HasSubstr(std::string("viewer alert (icon 1, beep): ") + c.alert));
        if (std::string(c.alert).find("out of range") != std::string::npos) {
            EXPECT_THAT(run.output, Not(HasSubstr("valid number")));
        }
    }
}

// Fields that make an edge beyond the range together: each range shown is computed from the
// other fields as typed, so none holds the value typed into its own field.
TEST_F(ViewerEndToEnd, NoRangeInTheAlertHoldsTheValueTyped) {
    const std::string a4 = m_folder.File("a4.pdf");
    standin::SamplePdf pdf;
    pdf.pageTreeEntries = "/MediaBox [0 0 595.28 841.89]";
    pdf.Write(a4);
    const struct {
        const char* unit;
        std::map<std::string, double> typed; // by the field's label
    } kCases[] = {
        {"inches", {{"X Offset", -0.5}, {"Width", 454.6115}}},
        {"inches", {{"X Offset", -0.5}, {"Width", 454.7}}},
        {"inches", {{"X Offset", -0.5}, {"Width", 455}}},
        {"inches", {{"X Offset", -0.5}, {"Width", 455.1}}},
        {"points", {{"Y Offset", -100}, {"Height", 32700}}},
        {"millimeters", {{"X Offset", -20}, {"Width", 11555}}},
        {"centimeters", {{"Y Offset", -5}, {"Height", 1200}}},
    };
    const std::map<std::string, std::string> kFieldWords = {{"Width", "width"},
                                                            {"Height", "height"},
                                                            {"X Offset", "x-offset"},
                                                            {"Y Offset", "y-offset"}};
    const std::regex kRange("(Width|Height|X Offset|Y Offset): from (\\S+) to (\\S+) [A-Za-z]+");
    for (const auto& c : kCases) {
        std::string script =
            "button TALV:QUIV_TrimToolButton\ntrim unit " + std::string(c.unit) + "\n";
        for (const std::string label : {"X Offset", "Y Offset", "Width", "Height"}) {
            if (c.typed.count(label)) {
                char number[32];
                std::snprintf(number, sizeof number, "%.10g", c.typed.at(label));
                script += "trim type " + kFieldWords.at(label) + " " + number + "\n";
            }
        }
        script += "trim apply this\n";
        SCOPED_TRACE(script);
        const ViewerRun run = Viewer(script, "--open " + ShellQuoted(a4));
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_THAT(run.output, HasSubstr("out of range:"));
        std::istringstream lines(run.output);
        std::string line;
        int ranges = 0;
        while (std::getline(lines, line)) {
            std::smatch match;
            if (!std::regex_match(line, match, kRange)) {
                continue;
            }
            ++ranges;
            const double typed = c.typed.at(match[1]);
            EXPECT_TRUE(typed < std::stod(match[2]) || typed > std::stod(match[3])) << line;
        }
        EXPECT_GT(ranges, 0);
    }
    // The ranges of a width of 455 inches at an X offset of -0.5 inches.
    const ViewerRun run = Viewer("button TALV:QUIV_TrimToolButton\ntrim unit inches\n"
                                 "trim type x-offset -0.5\ntrim type width 455\ntrim apply this\n",
                                 "--open " + ShellQuoted(a4));
    EXPECT_THAT(run.output, HasSubstr("The following fields are out of range:\n\n"
                                      "Width: from -455.111 to 454.611 Inches\n"
                                      "X Offset: from -0.111 to 455.111 Inches\n"));
}

TEST_F(ViewerEndToEnd, ABoxBeyondTheRangeIsNotAppliedWithTheEdgesTheDialogCutShort) {
    // The dialogs hold 16.16 values: a page whose MediaBox is 100,000 points high shows a height
    // of 32768.00. An Apply that would write an edge cut to that range, one the user never typed,
    // is refused with its own alert; typing over every field made of such an edge applies.
    const std::string kRefused =
        "viewer alert (icon 1, beep): The page's box lies beyond the range that this dialog can "
        "hold. The selected fields show it cut short; type them anew to apply the box.";
    const char kTrim[] = "button TALV:QUIV_TrimToolButton\n";
    const char kGeometry[] = "menu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n";
    const struct {
        const char* mediaBox;
        std::string lines;
        const char* trimBox; // as pdfinfo prints it, null when refused
    } kCases[] = {
        {"[0 0 612 100000]", kTrim + std::string("trim type width 500\ntrim apply this\n"),
         nullptr},
        {"[0 0 612 100000.5]", kTrim + std::string("trim type width 500\ntrim apply this\n"),
         nullptr},
        {"[0 0 612 100000]",
         kTrim + std::string("trim unit inches\ntrim type width 7\ntrim apply this\n"), nullptr},
        {"[0 0 612 100000]",
         kGeometry + std::string("geometry type y-offset -10\ngeometry apply this\n"), nullptr},
        {"[0 0 612 100000]",
         kGeometry + std::string("geometry fields coordinates\ngeometry type right 500\n"
                                 "geometry apply this\n"),
         nullptr},
        {"[-100000 0 612 792]", kTrim + std::string("trim type height 700\ntrim apply this\n"),
         nullptr},
        {"[0 0 612 100000]",
         kTrim + std::string("trim type width 500\ntrim type height 700\ntrim apply this\n"),
         "0.00 0.00 500.00 700.00"},
        {"[-32768 0 612 792]", kTrim + std::string("trim type width 500\ntrim apply this\n"),
         "-32768.00 0.00 -32268.00 792.00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.mediaBox) + ": " + c.lines);
        const std::string path = m_folder.File("tall.pdf");
        standin::SamplePdf pdf;
        pdf.pageEntries = {std::string("/MediaBox ") + c.mediaBox};
        pdf.Write(path);
        const std::string saved = m_folder.File("applied.pdf");
        std::filesystem::remove(saved);
        if (c.trimBox) {
            const ViewerRun run =
                Viewer(c.lines, "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
            ASSERT_EQ(run.exitCode, 0) << run.output;
            const auto box = Boxes(saved).at("1 TrimBox");
            char text[128];
            std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", box[0], box[1], box[2], box[3]);
            EXPECT_EQ(std::string(text), c.trimBox);
            continue;
        }
        // Expected, the alert leaves nothing written or stamped; unexpected, it fails the line.
        const std::string lines = c.lines;
        const size_t apply = lines.rfind('\n', lines.size() - 2);
        const ViewerRun run =
            Viewer(lines.substr(0, apply + 1) + "expect alert" + lines.substr(apply),
                   "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr(kRefused));
        if (&c == &kCases[0]) {
            const std::string unsaved = m_folder.File("unsaved.pdf");
            const ViewerRun unexpected =
                Viewer(c.lines, "--open " + ShellQuoted(path) + " --save " + ShellQuoted(unsaved));
            EXPECT_EQ(unexpected.exitCode, 1);
            EXPECT_THAT(unexpected.output,
                        HasSubstr("the plug-in's alert: The page's box lies beyond"));
            EXPECT_FALSE(std::ifstream(unsaved).good());
        }
        const std::string readable = Readable(saved);
        EXPECT_THAT(readable, Not(HasSubstr("/TrimBox")));
        EXPECT_THAT(readable, Not(HasSubstr("/TALV_Tools")));
    }
}

} // namespace

TEST_F(ViewerEndToEnd, AnEdgeTheFixedRangeCannotHoldCountsAsCutAtEitherEnd) {
    // The range holds -32768 to 32767.99998 (0x7FFFFFFF / 65536); an edge read to the nearest
    // 1/65536 beyond it is held at the end, so Apply refuses to write it unless it is typed anew.
    // Only the height is typed here.
    const struct {
        const char* mediaBox;
        const char* written; // the MediaBox as qpdf shows it, null when refused
    } kCases[] = {
        {"[-32768 0 612 792]", "-32768.0\n    0.0\n    612.0\n    700.0\n"},
        {"[-32768.0 0 612 792]", "-32768.0\n    0.0\n    612.0\n    700.0\n"},
        {"[-32768.000001 0 612 792]", "-32768.0\n    0.0\n    612.0\n    700.0\n"},
        {"[-32767.99 0 612 792]", "-32767.99\n    0.0\n    612.0\n    700.0\n"},
        {"[-32768.00001 0 612 792]", nullptr},
        {"[-32768.5 0 612 792]", nullptr},
        {"[-32768.99 0 612 792]", nullptr},
        {"[-32769 0 612 792]", nullptr},
        {"[0 0 32767.99998 792]", "0.0\n    0.0\n    32767.99998\n    700.0\n"},
        {"[0 0 32767.99999 792]", "0.0\n    0.0\n    32767.99998\n    700.0\n"},
        {"[0 0 32767.999995 792]", nullptr},
        {"[0 0 32768.0 792]", nullptr},
        {"[0 0 32768 792]", nullptr},
    };
    const std::string script = "menu TALV_QUIV_Geometry:TALV:QUIV_GeometryToolButton\n"
                               "geometry box media\ngeometry type height 700\n"
                               "geometry apply this\n";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mediaBox);
        const std::string path = m_folder.File("edge.pdf");
        standin::SamplePdf pdf;
        pdf.pageEntries = {std::string("/MediaBox ") + c.mediaBox};
        pdf.Write(path);
        const std::string saved = m_folder.File("applied.pdf");
        std::filesystem::remove(saved);
        const ViewerRun run =
            Viewer(script, "--open " + ShellQuoted(path) + " --save " + ShellQuoted(saved));
        if (c.written) {
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_THAT(Readable(saved), HasSubstr(std::string("/MediaBox [\n    ") + c.written));
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(LastLine(run.output),
                    HasSubstr("job.script:4: the plug-in's alert: The page's box lies beyond"));
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
}
