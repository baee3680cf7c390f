// Control data of the headless controls: texts, selections and contents by tag, with the
// selection clamped to the text and keys replacing it; and the window's port calls.
#include "Carbon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a hidden window with a root control, an edit text control and a push button. Both
// controls are made over the same box from one "abc" string, which is released once both creations
// are done.
class MacControlDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rect fields run top, left, bottom, right, so the content here is 200 - 40 = 160 tall and
        // 300 - 60 = 240 wide. The port bounds test checks exactly these two numbers.
        const Rect bounds{40, 60, 200, 300};
        window = NewCWindow(nullptr, &bounds, nullptr, false, 0, nullptr, false, 0);
        ControlRef root = nullptr;
        CreateRootControl(window, &root);
        const Rect box{10, 10, 30, 100};
        CFStringRef text = CFStringCreateWithCString(nullptr, "abc", kCFStringEncodingMacRoman);
        CreateEditTextControl(window, &box, text, false, false, nullptr, &edit);
        CreatePushButtonControl(window, &box, text, &button);
        CFRelease(text);
    }
    void TearDown() override { DisposeWindow(window); }

    ControlEditTextSelectionRec Selection() {
        // Both fields start at -1, so a call that leaves the record unwritten fails the later
        // checks instead of passing by chance.
        ControlEditTextSelectionRec selection{-1, -1};
        EXPECT_EQ(GetControlData(edit, 0, kControlEditTextSelectionTag, sizeof selection,
                                 &selection, nullptr),
                  noErr);
        return selection;
    }

    WindowRef window = nullptr;
    ControlRef edit = nullptr;
    ControlRef button = nullptr;
};

TEST_F(MacControlDataTest, TextIsCopiedAsFarAsTheBufferGoesWithTheWholeLengthAnswered) {
    // There are two bytes of room for the three-character text. The call fills what fits, "ab",
    // and reports the whole length 3 in actual, so a caller can size a second buffer from it.
    char buffer[2] = {'x', 'x'};
    Size actual = 0;
    EXPECT_EQ(GetControlData(edit, 0, kControlEditTextTextTag, 2, buffer, &actual), noErr);
    EXPECT_EQ(actual, 3);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_EQ(GetControlData(button, 0, kControlEditTextTextTag, 2, buffer, &actual),
              errDataNotSupported)
        << "a button keeps its text as its title";
    Str255 title;
    GetControlTitle(button, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "abc");
}

TEST_F(MacControlDataTest, SelectionsAreClampedAndKeysReplaceThem) {
    EXPECT_EQ(Selection().selStart, 3) << "the caret starts after the text";
    // End 32767 lies far past the three characters, and reading back gives end 3.
    const ControlEditTextSelectionRec wide{1, 32767};
    SetControlData(edit, 0, kControlEditTextSelectionTag, sizeof wide, &wide);
    EXPECT_EQ(Selection().selEnd, 3);

    // The selection 1..3 covers "bc", so typing 'Z' replaces it and leaves "aZ" with the caret
    // after Z. Each key 8 then removes the character before the caret: "aZ" becomes "a", then "".
    HandleControlKey(edit, 0, 'Z', 0);
    EXPECT_EQ(standin::MacDescribeControl(edit).text, "aZ");
    HandleControlKey(edit, 0, 8, 0);
    HandleControlKey(edit, 0, 8, 0);
    EXPECT_EQ(standin::MacDescribeControl(edit).text, "");

    // Setting new text puts the caret after it, so selStart reads 4 for "wxyz".
    SetControlData(edit, 0, kControlEditTextTextTag, 4, "wxyz");
    EXPECT_EQ(Selection().selStart, 4);
    EXPECT_EQ(SetControlData(button, 0, kControlEditTextSelectionTag, sizeof wide, &wide),
              errDataNotSupported);
}

TEST_F(MacControlDataTest, PortBoundsAreTheContentAndInvalidAreasGrow) {
    Rect bounds{};
    GetPortBounds(GetWindowPort(window), &bounds);
    EXPECT_EQ(bounds.bottom, 160);
    EXPECT_EQ(bounds.right, 240);
    // The invalid area is the union of both rectangles: top min(0, 5) = 0, bottom max(10, 30) =
    // 30, right max(10, 25) = 25.
    const Rect a{0, 0, 10, 10};
    const Rect b{5, 20, 30, 25};
    InvalWindowRect(window, &a);
    InvalWindowRect(window, &b);
    Rect invalid{};
    ASSERT_TRUE(standin::MacInvalidRect(window, &invalid));
    EXPECT_EQ(invalid.top, 0);
    EXPECT_EQ(invalid.right, 25);
    EXPECT_EQ(invalid.bottom, 30);
}

} // namespace
