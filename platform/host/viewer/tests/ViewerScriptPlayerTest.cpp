/*
 * Plays parsed scripts against RecordingTarget, a ViewerScriptTarget that logs every call as a
 * line of text. The tests check the order of the calls, what reaches the output stream, and how a
 * failing call ends play. Each test parses with ParseViewerScript and passes the commands to
 * PlayViewerScript under the same script name, and any error text carries that name.
 */
#include "ViewerScriptPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace standin {
namespace {

using ::testing::ElementsAre;

// Records each action as text and fails the action whose text is `failOn`.
class RecordingTarget : public ViewerScriptTarget {
public:
    // Every call in the order played, including the failing one, because Do appends before it
    // throws.
    std::vector<std::string> actions;
    std::string failOn;

    void OpenDocument(const std::string& path) override { Do("open " + path); }
    void BringDocumentToFront(int document) override { Do("front " + std::to_string(document)); }
    void SetLayout(ScriptLayout layout) override {
        Do("layout " + std::to_string(static_cast<int>(layout)));
    }
    void TurnToPage(int page) override { Do("page " + std::to_string(page)); }
    void Zoom(bool fit, double factor) override {
        // std::to_string prints six decimals, so a factor of 0.25 is recorded as "zoom 0.250000".
        Do(fit ? "zoom fit" : "zoom " + std::to_string(factor));
    }
    void PressToolButton(const std::string& name) override { Do("button " + name); }
    void ChooseMenuItem(const std::string& name) override { Do("menu " + name); }
    void PickListEntry(ScriptDialog dialog, ScriptList list, int entry) override {
        Do(std::string(ScriptDialogName(dialog)) + " pick " +
           std::to_string(static_cast<int>(list)) + ":" + std::to_string(entry));
    }
    void TypeIntoField(ScriptDialog dialog, int field, const std::string& text) override {
        Do(std::string(ScriptDialogName(dialog)) + " type " + std::to_string(field) + " " + text);
    }
    void PressApply(ScriptDialog dialog) override {
        Do(std::string(ScriptDialogName(dialog)) + " apply");
    }
    void CloseDialog(ScriptDialog dialog) override {
        Do(std::string(ScriptDialogName(dialog)) + " close");
    }
    // Each print call writes one line, so the output shows which prints ran and in what order.
    void PrintDialog(ScriptDialog dialog, std::ostream& out) override {
        Do(std::string(ScriptDialogName(dialog)) + " print");
        out << "dialog " << ScriptDialogName(dialog) << "\n";
    }
    void Drag(ScriptBox box, ScriptHandle handle, int dx, int dy) override {
        Do("drag " + std::to_string(static_cast<int>(box)) + " " +
           std::to_string(static_cast<int>(handle)) + " " + std::to_string(dx) + " " +
           std::to_string(dy));
    }
    void SaveFrontDocument(const std::string& path) override { Do("save " + path); }
    void PrintBoxes(std::ostream& out) override {
        Do("boxes");
        out << "boxes\n";
    }
    void CloseFrontDocument() override { Do("close"); }
    void PrintActiveTool(std::ostream& out) override {
        Do("tool");
        out << "tool\n";
    }
    void PrintDrawing(std::ostream& out) override {
        Do("drawing");
        out << "drawing\n";
    }
    void WritePicture(const std::string& path) override { Do("picture " + path); }
    void FailNextHostCall(int table, int selector, int32_t error) override {
        Do("fail " + std::to_string(table) + " " + std::to_string(selector) + " " +
           std::to_string(error));
    }

private:
    // Records first and throws ViewerActionFailure only on an exact match, so the action that
    // fails is still the last entry in actions.
    void Do(const std::string& action) {
        actions.push_back(action);
        if (action == failOn) {
            throw ViewerActionFailure("cannot " + action);
        }
    }
};

// Eight lines give eight recorded calls: "trim apply even" becomes two target calls and "quit"
// becomes none.
const char kScript[] = "open a.pdf\n"
                       "button TALV:QUIV_TrimToolButton\n"
                       "trim type width 100\n"
                       "trim apply even\n"
                       "print boxes\n"
                       "trim print\n"
                       "fail Cos 3 7\n"
                       "quit\n";

TEST(ViewerScriptPlay, ApplyPicksTheRegionThenPressesApply) {
    RecordingTarget target;
    std::ostringstream out;
    PlayViewerScript(ParseViewerScript(kScript, "s", 0), "s", target, out);
    // Width is field 1 of the trim dialog, "even" is picked as entry 2 of list 3 before Apply is
    // pressed, and the Cos table is passed as 2.
    EXPECT_THAT(target.actions,
                ElementsAre("open a.pdf", "button TALV:QUIV_TrimToolButton", "trim type 1 100",
                            "trim pick 3:2", "trim apply", "boxes", "trim print", "fail 2 3 7"));
    // Only the two print commands write to the stream.
    EXPECT_EQ(out.str(), "boxes\ndialog trim\n");
}

TEST(ViewerScriptPlay, ZoomGivesTheFactorOrFit) {
    RecordingTarget target;
    std::ostringstream out;
    PlayViewerScript(ParseViewerScript("open a.pdf\nzoom 0.25\nzoom fit\n", "s", 0), "s", target,
                     out);
    EXPECT_THAT(target.actions, ElementsAre("open a.pdf", "zoom 0.250000", "zoom fit"));
}

TEST(ViewerScriptPlay, StopsAtTheFailingActionAndNamesItsLine) {
    RecordingTarget target;
    target.failOn = "trim type 1 100";
    std::ostringstream out;
    try {
        PlayViewerScript(ParseViewerScript(kScript, "job", 0), "job", target, out);
        FAIL() << "the failure was not reported";
    } catch (const ViewerScriptError& error) {
        EXPECT_EQ(error.Line(), 3);
        EXPECT_STREQ(error.what(), "job:3: cannot trim type 1 100");
    }
    EXPECT_EQ(target.actions.back(), "trim type 1 100");
    // Nothing is written because both print commands come after the failing line and never run.
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace standin
