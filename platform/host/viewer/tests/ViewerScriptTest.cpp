/*
 * Checks ParseViewerScript against two tables. One lists lines it must accept, each with the
 * command it yields in the short form of Describe. The other lists scripts it must refuse, each
 * with the number of the first bad line and the start of the reason. The parser carries state from
 * line to line: whether and how many documents are open, which field layout the geometry dialog
 * shows, a pending "expect alert", and whether "quit" was seen. Its third argument counts
 * documents opened before the script, and the script name leads every error message.
 */
#include "ViewerScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <type_traits>

namespace standin {
namespace {

using ::testing::HasSubstr;

// One command in a short text form, so that tables can state what a line means.
std::string Describe(const ScriptAction& action) {
    std::ostringstream text;
    // Each command type gets its own branch, chosen at compile time; any alternative not named
    // above falls to the last branch and prints "quit".
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, OpenCommand>) {
                text << "open[" << c.path << "]";
            } else if constexpr (std::is_same_v<C, FrontCommand>) {
                text << "front " << c.document;
            } else if constexpr (std::is_same_v<C, LayoutCommand>) {
                text << "layout " << static_cast<int>(c.layout);
            } else if constexpr (std::is_same_v<C, PageCommand>) {
                text << "page " << c.page;
            } else if constexpr (std::is_same_v<C, ZoomCommand>) {
                // std::to_string keeps six decimals, so a factor of 0.0000152587890625 is shown as
                // 0.000015 and 32767.9999847412109375 as 32767.999985.
                text << "zoom " << (c.fit ? "fit" : std::to_string(c.factor));
            } else if constexpr (std::is_same_v<C, ButtonCommand>) {
                text << "button " << c.name;
            } else if constexpr (std::is_same_v<C, MenuCommand>) {
                text << "menu " << c.name;
            } else if constexpr (std::is_same_v<C, PickCommand>) {
                // List and entry are bare indices: "geometry box art" shows as list 0 entry 3 and
                // "trim unit inches" as list 1 entry 1.
                text << ScriptDialogName(c.dialog) << " list " << static_cast<int>(c.list)
                     << " entry " << c.entry;
            } else if constexpr (std::is_same_v<C, TypeCommand>) {
                text << ScriptDialogName(c.dialog) << " field " << c.field << " [" << c.text << "]";
            } else if constexpr (std::is_same_v<C, ApplyCommand>) {
                // The region is printed as an index: "this" gives 0 and "odd" gives 3.
                text << ScriptDialogName(c.dialog) << " apply " << c.region;
            } else if constexpr (std::is_same_v<C, CloseCommand>) {
                text << ScriptDialogName(c.dialog) << " close";
            } else if constexpr (std::is_same_v<C, PrintDialogCommand>) {
                text << ScriptDialogName(c.dialog) << " print";
            } else if constexpr (std::is_same_v<C, DragCommand>) {
                // Box and handle print as indices: the trim box is 2, the left grip 0,
                // bottom-right 7 and inside 8.
                text << "drag box " << static_cast<int>(c.box) << " handle "
                     << static_cast<int>(c.handle) << " by " << c.dx << "," << c.dy;
            } else if constexpr (std::is_same_v<C, SaveCommand>) {
                text << "save[" << c.path << "]";
            } else if constexpr (std::is_same_v<C, PrintBoxesCommand>) {
                text << "print boxes";
            } else if constexpr (std::is_same_v<C, CloseDocumentCommand>) {
                text << "close document";
            } else if constexpr (std::is_same_v<C, PrintToolCommand>) {
                text << "print tool";
            } else if constexpr (std::is_same_v<C, PrintDrawingCommand>) {
                text << "print drawing";
            } else if constexpr (std::is_same_v<C, PictureCommand>) {
                text << "picture[" << c.path << "]";
            } else if constexpr (std::is_same_v<C, FailCommand>) {
                // The table prints as an index (Cos 2, PDModel 3, AcroView 4), and the error
                // prints in decimal even when the script wrote it in hexadecimal.
                text << "fail table " << c.table << " selector " << c.selector << " error "
                     << c.error;
            } else if constexpr (std::is_same_v<C, ExpectAlertCommand>) {
                text << "expect alert";
            } else {
                text << "quit";
            }
        },
        action);
    return text.str();
}

// One accepted script line and the Describe text of the command it must yield.
struct GoodLine {
    const char* line;
    const char* meaning;
};

// Each line is played after "open a.pdf", so commands that need a document have one.
const GoodLine kGoodLines[] = {
    {"open \"my file.pdf\"", "open[my file.pdf]"},
    {"front 1", "front 0"},
    {"layout single", "layout 1"},
    {"layout continuous", "layout 2"},
    {"layout facing", "layout 3"},
    {"page 3", "page 2"},
    // Numbers are judged by their value: leading zeros do not count.
    {"page 00000001", "page 0"},
    {"page 0000000000001000000", "page 999999"},
    {"drag trim left -0001000000 00000000007", "drag box 2 handle 0 by -1000000,7"},
    {"zoom 0.5", "zoom 0.500000"},
    {"zoom 2", "zoom 2.000000"},
    {"zoom 32767.5", "zoom 32767.500000"},
    {"zoom 0.0000152587890625", "zoom 0.000015"},
    {"zoom 0000000000000000000000002.000000000000000000000", "zoom 2.000000"},
    {"zoom 32767.9999847412109375", "zoom 32767.999985"},
    {"zoom fit", "zoom fit"},
    {"button TALV:QUIV_TrimToolButton", "button TALV:QUIV_TrimToolButton"},
    {"menu TALV:QUIV_GeometryToolButton", "menu TALV:QUIV_GeometryToolButton"},
    {"geometry box art", "geometry list 0 entry 3"},
    {"geometry unit millimeters", "geometry list 1 entry 3"},
    {"trim unit inches", "trim list 1 entry 1"},
    {"geometry fields coordinates", "geometry list 2 entry 1"},
    {"trim type width 210", "trim field 1 [210]"},
    {"geometry type y-offset -12.5", "geometry field 4 [-12.5]"},
    {"trim type x-offset \"\"", "trim field 3 []"},
    {"trim type height \"  12 \"", "trim field 2 [  12 ]"},
    {"geometry apply odd", "geometry apply 3"},
    {"trim apply this", "trim apply 0"},
    {"trim close", "trim close"},
    {"geometry print", "geometry print"},
    {"drag trim bottom-right -5 7", "drag box 2 handle 7 by -5,7"},
    {"drag media inside 0 0", "drag box 0 handle 8 by 0,0"},
    {"\t save out.pdf  ", "save[out.pdf]"},
    {"print boxes", "print boxes"},
    {"print tool", "print tool"},
    {"print drawing", "print drawing"},
    {"picture \"view 1.png\"", "picture[view 1.png]"},
    {"close", "close document"},
    {"fail AcroView 170 0x40020007", "fail table 4 selector 170 error 1073872903"},
    {"fail Cos 0 2147483647", "fail table 2 selector 0 error 2147483647"},
    {"fail PDModel 12 0x7FFFFFFF", "fail table 3 selector 12 error 2147483647"},
    {"fail AcroView 00000000170 0x0000000040020007", "fail table 4 selector 170 error 1073872903"},
    {"fail Cos 0 000000000002147483647", "fail table 2 selector 0 error 2147483647"},
    {"expect alert\nprint boxes", "expect alert"},
    {"quit", "quit"},
};

TEST(ViewerScriptParse, EachCommandMeansItsAction) {
    for (const GoodLine& good : kGoodLines) {
        SCOPED_TRACE(good.line);
        const std::vector<ScriptCommand> commands =
            ParseViewerScript(std::string("open a.pdf\n") + good.line + "\n", "s", 0);
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[1].line, 2);
        EXPECT_EQ(Describe(commands[1].action), good.meaning);
    }
}

TEST(ViewerScriptParse, SkipsBlankAndCommentLinesButCountsThem) {
    const std::vector<ScriptCommand> commands =
        ParseViewerScript("# a comment\r\n\n   \n  # indented comment\nopen a.pdf\r\nquit", "s", 0);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 5);
    EXPECT_EQ(Describe(commands[0].action), "open[a.pdf]");
    EXPECT_EQ(commands[1].line, 6);
}

// The geometry dialog's field names depend on the last "geometry fields" line. Before any such
// line the offset names apply and width is accepted; after "coordinates", left is field 3; after
// "offsets", x-offset is field 3 again. The trim dialog is unaffected, so width stays field 1
// there. None of these lines needs an open document, so the script has no "open" line.
TEST(ViewerScriptParse, GeometryFieldNamesFollowTheLayoutChosenEarlier) {
    const std::vector<ScriptCommand> commands = ParseViewerScript("geometry type width 1\n"
                                                                  "geometry fields coordinates\n"
                                                                  "geometry type left 2\n"
                                                                  "trim type width 3\n"
                                                                  "geometry fields offsets\n"
                                                                  "geometry type x-offset 4\n",
                                                                  "s", 0);
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(Describe(commands[2].action), "geometry field 3 [2]");
    EXPECT_EQ(Describe(commands[3].action), "trim field 1 [3]");
    EXPECT_EQ(Describe(commands[5].action), "geometry field 3 [4]");
}

// The script is a std::string so that an entry can hold a NUL byte. line is the number the error
// must carry, and message must appear right after the "job.script:<line>: " prefix, so several
// entries give only the message's start.
struct BadScript {
    std::string script;
    int line;
    const char* message;
};

// Page, document number and selector are whole numbers in fixed ranges judged by value, so leading
// zeros pass and 00000001000001 fails as 1000001. A zoom factor is accepted from
// 0.0000152587890625 up to 32767.9999847412109375 (32768 minus 1/65536), so 32767.9999848 is
// refused though below 32768. The host error is decimal or hexadecimal from 1 to 0x7fffffff. A
// dangling "expect alert" is reported on its own line, but on the next line when that is "expect"
// or "quit".
const BadScript kBadScripts[] = {
    {"open a.pdf\nfly away\n", 2, "unknown command \"fly\"; the commands are open, close, front"},
    {"page 2\n", 1, "\"page\" needs an open document; none is open here"},
    {"open a.pdf\npage 0\n", 2, "the page must be a whole number from 1 to 1000000, not \"0\""},
    {"open a.pdf\npage two\n", 2, "the page must be a whole number from 1 to 1000000, not \"two\""},
    // Past the script's largest number, the message names it.
    {"open a.pdf\npage 2000000\n", 2,
     "the page must be a whole number from 1 to 1000000, not \"2000000\""},
    {"open a.pdf\npage 00000001000001\n", 2,
     "the page must be a whole number from 1 to 1000000, not \"00000001000001\""},
    {"open a.pdf\npage 99999999999999999999999\n", 2,
     "the page must be a whole number from 1 to 1000000, not \"99999999999999999999999\""},
    {"open a.pdf\nfront 99999999\n", 2,
     "the document number must be a whole number from 1 to 1000000, not \"99999999\""},
    {"open a.pdf\ndrag trim left -1000001 0\n", 2,
     "the move right must be a whole number from -1000000 to 1000000, not \"-1000001\""},
    {"fail AcroView 1000001 5\n", 1,
     "the selector must be a whole number from 0 to 1000000, not \"1000001\""},
    {"open a.pdf\npage 1 2\n", 2, "\"page\" takes a page number"},
    {"open a.pdf\nlayout spread\n", 2,
     "the layout is single, continuous or facing, not \"spread\""},
    {"zoom 2\n", 1, "\"zoom\" needs an open document; none is open here"},
    {"open a.pdf\nzoom\n", 2, "\"zoom\" takes a factor or fit"},
    {"open a.pdf\nzoom 0\n", 2,
     "the zoom is fit or a factor from 1/65536 to below 32768, not \"0\""},
    {"open a.pdf\nzoom 0.00001\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom 0.0000152587890624\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom 32767.9999848\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom 32768\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom -2\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom 1e2\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom 1.2.3\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom .\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom 1,5\n", 2, "the zoom is fit or a factor from 1/65536"},
    {"open a.pdf\nzoom fit page\n", 2, "\"zoom\" takes a factor or fit"},
    {"open a.pdf\nfront 2\n", 2, "document 2 is not open here (1 opened)"},
    {"open a.pdf\nclose\nprint boxes\n", 3, "\"print\" needs an open document"},
    {"open a.pdf\nclose\npicture a.png\n", 3, "\"picture\" needs an open document"},
    {"close\n", 1, "\"close\" needs an open document"},
    {"open\n", 1, "\"open\" takes the PDF file's path"},
    {"open \"a.pdf\n", 1, "a quoted word has no closing quote"},
    {"open \"a\"b\n", 1, "a quoted word must be followed by a blank"},
    {"trim box art\n", 1, "the trim dialog has no box list"},
    {"trim fields coordinates\n", 1, "the trim dialog has no field layout list"},
    {"geometry box paper\n", 1, "the box is media, crop, trim, art or bleed, not \"paper\""},
    {"geometry unit furlongs\n", 1,
     "the unit is points, inches, centimeters or millimeters, not \"furlongs\""},
    {"geometry type left 5\n", 1,
     "while the dialog shows offsets, the field is width, height, x-offset or y-offset, not "
     "\"left\""},
    {"geometry fields coordinates\ngeometry type width 5\n", 2,
     "while the dialog shows coordinates, the field is right, top, left or bottom"},
    {"trim type width 1 2\n", 1, "\"trim type\" takes a field and the text to type"},
    {"trim apply some\n", 1, "the pages is this, all, even or odd, not \"some\""},
    {"trim\n", 1, "\"trim\" takes what to do in its dialog"},
    {"trim wiggle\n", 1, "unknown dialog action \"wiggle\""},
    {"open a.pdf\ndrag trim left 10\n", 2, "\"drag\" takes a box, where to grab it"},
    {"open a.pdf\ndrag trim middle 1 1\n", 2, "the grip is left, right, top, bottom"},
    {"open a.pdf\ndrag trim left 1.5 1\n", 2,
     "the move right must be a whole number from -1000000 to 1000000, not \"1.5\""},
    {"open a.pdf\ndrag trim left 1 99999999\n", 2, "the move down must be a whole number"},
    {"open a.pdf\nprint pages\n", 2, "\"print\" takes boxes, tool or drawing, not \"pages\""},
    // Offending words are quoted with quotes and backslashes escaped, and cut after 80 bytes.
    {"geometry unit \"a b\\\"\n", 1,
     "the unit is points, inches, centimeters or millimeters, not \"a b\\\\\""},
    // A control byte is refused wherever it stands, not cut or passed on later.
    {std::string("open \"in.pdf\0junk\"\n", 19), 1,
     "a control byte (\"\\x00\") may not stand in a script word"},
    {"open \"a\tb.pdf\"\n", 1, "a control byte (\"\\x09\") may not stand in a script word"},
    {"open a.pdf\nbutton \"TALV:\x1b[2J\"\n", 2, "a control byte (\"\\x1b\")"},
    {"open a.pdf\x7f\n", 1, "a control byte (\"\\x7f\")"},
    {"open a.pdf\rjunk\n", 1, "a control byte (\"\\x0d\")"},
    {"fly0123456789012345678901234567890123456789012345678901234567890123456789012345678XYZ\n", 1,
     "unknown command \"fly01234567890123456789012345678901234567890123456789012345678901234567890"
     "123456\"...; the commands"},
    {"quit now\n", 1, "\"quit\" takes nothing"},
    {"fail AcroView 170\n", 1, "\"fail\" takes a host table, a selector and the host error"},
    {"fail Acroview 170 5\n", 1, "the host table is one of Core, AcroSupport, Cos, PDModel"},
    {"fail AcroView -1 5\n", 1, "the selector must be a whole number"},
    {"fail AcroView 170 0\n", 1, "the host error must be a number from 1 to 0x7fffffff, not \"0\""},
    {"fail AcroView 170 0x80000000\n", 1, "the host error must be a number from 1"},
    {"fail AcroView 170 4294967297\n", 1, "the host error must be a number from 1"},
    {"fail AcroView 170 0x\n", 1, "the host error must be a number from 1"},
    {"fail AcroView 170 -5\n", 1, "the host error must be a number from 1"},
    {"quit\nopen a.pdf\n", 2, "nothing may follow \"quit\""},
    {"expect\n", 1, "\"expect\" takes \"alert\""},
    {"expect alerts\n", 1, "\"expect\" takes \"alert\", not \"alerts\""},
    {"expect alert\n", 1, "\"expect alert\" must be followed by an action"},
    {"expect alert\n# nothing more\n", 1, "\"expect alert\" must be followed by an action"},
    {"expect alert\nexpect alert\nquit\n", 2,
     "\"expect alert\" must be followed by an action, not \"expect\""},
    {"expect alert\nquit\n", 2, "\"expect alert\" must be followed by an action, not \"quit\""},
};

// Every bad script must throw ViewerScriptError at its first bad line: Line() gives that number,
// and what() must contain the script name, the number and the message.
TEST(ViewerScriptParse, RejectsTheFirstBadLineWithItsNumberAndWhy) {
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.script);
        try {
            ParseViewerScript(bad.script, "job.script", 0);
            ADD_FAILURE() << "accepted";
        } catch (const ViewerScriptError& error) {
            EXPECT_EQ(error.Line(), bad.line);
            EXPECT_THAT(error.what(),
                        HasSubstr("job.script:" + std::to_string(bad.line) + ": " + bad.message));
        }
    }
}

// With one document counted as already open, "page" and "front 1" need no "open" line, while
// "front 2" is refused because only one document is known.
TEST(ViewerScriptParse, DocumentsOpenedOnTheCommandLineCount) {
    EXPECT_EQ(ParseViewerScript("page 2\nfront 1\n", "s", 1).size(), 2u);
    EXPECT_THROW(ParseViewerScript("front 2\n", "s", 1), ViewerScriptError);
}

} // namespace
} // namespace standin
