#include "XCHG_DebugTestHost.h"

#include "XCHG_Debug.h"
#include "XCHG_DebugOutput.h"
#include "XCHG_Globals.h"

#include "HostDebuggerWindow.h"
#include "PluginLoader.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

// Held as a std::string so that expected lines can be built with plain concatenation.
const std::string kLineEnd = iXCHG_DebugOutput::kLineEnd;

#if GEOMETRY_FLAVOUR_WIN
// Each stamp ends in one blank. Only the Windows stamp carries milliseconds.
const std::regex kStamp("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\.[0-9]{3} ");
#else
const std::regex kStamp("[0-2][0-9]:[0-5][0-9]:[0-6][0-9] ");
#endif

} // namespace

// The cases show that 510 characters is the longest line. For example, 600 'x' give one
// 510-character line and leave 90 pending. A newline right after 510 characters ends a further,
// empty line. Text written over several calls fills a line across the calls: 300 'a' plus the
// first 210 'b' make one line, and the newline ends the last 90 'b'.
TEST_F(XCHG_DebugTest, TextIsBrokenIntoLinesAtNewlinesAndAfterTheLongestLine) {
    const struct {
        const char* name;
        std::vector<std::string> writes;
        std::vector<std::string> lines;
        std::string pending;
    } cases[] = {
        {"no newline waits", {"abc"}, {}, "abc"},
        {"two calls make one line",
         {"first part, ", "second part\n"},
         {"first part, second part"},
         ""},
        {"empty lines", {"a\n\nb"}, {"a", ""}, "b"},
        {"600 characters", {std::string(600, 'x')}, {std::string(510, 'x')}, std::string(90, 'x')},
        {"509 and a newline", {std::string(509, 'y') + "\n"}, {std::string(509, 'y')}, ""},
        {"510 and a newline", {std::string(510, 'z') + "\n"}, {std::string(510, 'z'), ""}, ""},
        {"long text over calls",
         {std::string(300, 'a'), std::string(300, 'b'), "\n"},
         {std::string(300, 'a') + std::string(210, 'b'), std::string(90, 'b')},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing drops the previous case's lines, so each case is compared alone.
        host.Debugger().Clear();
        const std::string file = temp.File(std::string(c.name) + ".log");
        {
            iXCHG_DebugOutput output(file.c_str());
            for (const std::string& text : c.writes) {
                output.Write(text.c_str());
            }
            EXPECT_EQ(WindowTexts(), c.lines);
            EXPECT_EQ(output.Pending(), c.pending);
        }
        std::string expectedFile;
        for (const XCHG_WindowLine& line : WindowLines()) {
            // Each line in the file holds the same stamp, indent and text the window received.
            expectedFile += line.stamp + line.indent + line.line;
        }
        EXPECT_EQ(FileContent(file), expectedFile);
    }
}

TEST_F(XCHG_DebugTest, EachLineIsStampedWithTheTimeOfDayAndIndented) {
    iXCHG_DebugOutput output(temp.File("Debug.log").c_str());
    // Level 3 gives six blanks, at two per level.
    iXCHG_gIndentLevel = 3;
    output.Write("indented\n");
    const std::vector<XCHG_WindowLine> lines = WindowLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0].stamp, kStamp)) << lines[0].stamp;
    EXPECT_EQ(lines[0].indent, "      ");
    EXPECT_EQ(lines[0].line, "indented" + kLineEnd);
}

TEST_F(XCHG_DebugTest, IndentIsTwoBlanksPerLevelAndAtMostTenLevels) {
    const struct {
        int32_t level;
        size_t blanks;
    } cases[] = {{0, 0}, {1, 2}, {9, 18}, {10, 20}, {11, 20}, {1000, 20}, {-1, 0}};
    for (const auto& c : cases) {
        iXCHG_gIndentLevel = c.level;
        EXPECT_EQ(std::string(iXCHG_IndentStr()), std::string(c.blanks, ' ')) << c.level;
    }
}

// An existing file is left untouched until the first line completes. It is then replaced, not
// appended to.
TEST_F(XCHG_DebugTest, TheFileIsCreatedAnewWhenTheFirstLineEnds) {
    const std::string file = temp.File("Debug.log");
    {
        std::ofstream old(file);
        old << "a log of an earlier session\n";
    }
    iXCHG_DebugOutput output(file.c_str());
    output.Write("no line yet");
    EXPECT_EQ(FileContent(file), "a log of an earlier session\n");
    output.Write("\nsecond\n");
    const std::vector<XCHG_WindowLine> lines = WindowLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(FileContent(file),
              lines[0].stamp + "no line yet" + kLineEnd + lines[1].stamp + "second" + kLineEnd);
}

// The folder does not exist yet, so opening the file fails while the window still gets the line.
// Once the folder exists, the next line opens the file again, which holds only that line.
TEST_F(XCHG_DebugTest, AFileThatCannotBeOpenedStillLeavesTheWindowItsLineAndIsTriedAgain) {
    const std::string folder = temp.File("not yet");
    const std::string file = folder + "/Debug.log";
    iXCHG_DebugOutput output(file.c_str());
    output.Write("only in the window\n");
    EXPECT_EQ(WindowTexts(), std::vector<std::string>{"only in the window"});
    std::filesystem::create_directory(folder);
    output.Write("in both\n");
    const std::vector<XCHG_WindowLine> lines = WindowLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(FileContent(file), lines[1].stamp + "in both" + kLineEnd);
}

TEST_F(XCHG_DebugTest, DebugStrIsSilentWithoutTheDebuggerWindowAndFormatsWithIt) {
    // With no table published, nothing reaches the window and no log file is made.
    gDebuggerWindowHFT = nullptr;
    XCHG_DebugStr("dropped %d\n", 1);
    EXPECT_TRUE(host.Debugger().Texts().empty());
    EXPECT_FALSE(std::filesystem::exists(temp.File("Debug.log")));

    gDebuggerWindowHFT = host.Tables().Find(kDebuggerWindowTableName, kDebuggerWindowTableVersion);
    XCHG_DebugStr("%s::%s caught an unknown exception\n", "XCHG_Dialog", "DlgProc");
    EXPECT_EQ(WindowTexts(),
              std::vector<std::string>{"XCHG_Dialog::DlgProc caught an unknown exception"});
}

TEST_F(XCHG_DebugTest, TheViewerOffersTheDebuggerWindowOnlyWhenItsSettingSaysSo) {
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered);
        standin::ViewerSettings settings;
        settings.debuggerWindow = offered;
        standin::ApplyViewerSettings(host, settings);
        HFT table = host.Tables().Find(kDebuggerWindowTableName, kDebuggerWindowTableVersion);
        EXPECT_EQ(table != nullptr, offered);
        // The table is only ever published under the debugger window name, never under
        // kDebugWindowTableName.
        EXPECT_EQ(host.Tables().Find(kDebugWindowTableName, kDebuggerWindowTableVersion), nullptr);
        if (table) {
            host.Debugger().Clear();
            reinterpret_cast<DebuggerWindowOutputProc>(table[kSelDebuggerWindowOutput])("shown");
            EXPECT_EQ(host.Debugger().Text(), "shown");
        }
    }
}
