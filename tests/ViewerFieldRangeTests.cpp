// A number typed into a dialog field that the box cannot hold: the alert the viewer shows says it
// is out of range and gives the field's range in the field's unit; text that is no number keeps
// its own alert.
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

} // namespace
