/*
 * Tests controls built from resources, Gestalt answers, port coordinate conversion and window
 * order in the headless layer. The helpers assemble control and menu resources byte by byte, high
 * byte first. The fixture writes them into a resource file in a fresh temporary folder and opens
 * it beside a window made in SetUp. TearDown disposes the window, closes the file if it opened,
 * removes the folder and clears injected faults. The Gestalt and window-order tests run without
 * the fixture.
 */
#include "Carbon.h"
#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr ResType kControl = 0x434E544C; // 'CNTL'
constexpr ResType kMenu = 0x4D454E55;    // 'MENU'

// Keeps only the low 16 bits, high byte first, so -1 is written as 0xFF 0xFF.
void Put16(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The result holds six words: top 5, left 6, bottom 25, right 106, value 3 and a zero word. These
// are followed by the maximum 9, the minimum, the procID, four zero bytes and the title as a
// length byte plus text.
Bytes ControlResource(int procID, int minimum, const std::string& title) {
    Bytes out;
    for (int word : {5, 6, 25, 106, 3, 0}) // rectangle, value, visible and filler
        Put16(out, word);
    // Byte 10 is the high byte of the sixth word, so that word becomes a one-byte visible flag of
    // 1 followed by a zero filler byte.
    out[10] = 1;
    Put16(out, 9); // maximum
    Put16(out, minimum);
    Put16(out, procID);
    out.insert(out.end(), {0, 0, 0, 0});
    out.push_back(static_cast<uint8_t>(title.size()));
    out.insert(out.end(), title.begin(), title.end());
    return out;
}

// The layout is seven words (200, four zeros, then -1 twice), a zero byte, and then each entry as
// a length-prefixed name followed by four zero bytes. A last zero byte ends the list.
Bytes MenuResource(const std::vector<std::string>& entries) {
    Bytes out;
    for (int word : {200, 0, 0, 0, 0, -1, -1})
        Put16(out, word);
    out.push_back(0);
    for (const std::string& entry : entries) {
        out.push_back(static_cast<uint8_t>(entry.size()));
        out.insert(out.end(), entry.begin(), entry.end());
        out.insert(out.end(), {0, 0, 0, 0});
    }
    out.push_back(0);
    return out;
}

class MacControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the folder's name is read back from pattern.
        char pattern[] = "/tmp/maccontrols_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        const Rect bounds{50, 50, 250, 350};
        // The content's top-left is (50, 50). GlobalToLocal subtracts it in the coordinate test.
        m_window = NewCWindow(nullptr, &bounds, nullptr, true, 4, nullptr, true, 0);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override {
        DisposeWindow(m_window);
        // m_file stays -1 unless Open got as far as opening the file.
        if (m_file != -1)
            CloseResFile(m_file);
        std::filesystem::remove_all(m_folder);
        standin::ClearFaults();
    }
    // The ASSERTs here only leave this helper, so a test calling it carries on after a failed
    // write or open.
    void Open(const std::vector<standin::MacResourceData>& resources) {
        m_path = m_folder + "/controls.rsrc";
        ASSERT_TRUE(standin::MacWriteResourceFile(m_path, resources));
        m_file = standin::MacOpenResFileAtPath(m_path, fsRdPerm);
        ASSERT_NE(m_file, -1);
    }

    std::string m_folder;
    std::string m_path;
    ResFileRefNum m_file = -1;
    WindowRef m_window = nullptr;
};

TEST_F(MacControlsTest, ControlResourcesAndTheirMenus) {
    // Dropping two bytes cuts off the end of "Title", so its length byte of 5 claims bytes that
    // are not there.
    Bytes cut = ControlResource(0, 0, "Title");
    cut.resize(cut.size() - 2);
    Bytes badMenu = MenuResource({"One", "Two"});
    // Dropping three bytes removes the closing zero and two of the four zero bytes after "Two".
    badMenu.resize(badMenu.size() - 3);
    // Controls 1, 4 and 5 use procID 400, and their minimums are 200, 201 and 202. Only menus 200
    // and 202 exist, and 202 is truncated, which the failures below rely on.
    Open({{kControl, 1, ControlResource(400, 200, "")},
          {kControl, 2, ControlResource(0, 2, "Push")},
          {kControl, 3, cut},
          {kControl, 4, ControlResource(400, 201, "")},
          {kControl, 5, ControlResource(400, 202, "")},
          {kMenu, 200, MenuResource({"Points", "Inches"})},
          {kMenu, 202, badMenu}});

    ControlRef popUp = GetNewControl(1, m_window);
    ASSERT_NE(popUp, nullptr);
    standin::MacControlInfo info = standin::MacDescribeControl(popUp);
    EXPECT_EQ(info.menuItems, (std::vector<std::string>{"Points", "Inches"}));
    // For the pop-up the test expects minimum 1 and maximum 2, the number of menu entries, in
    // place of the resource's minimum 200 and maximum 9.
    EXPECT_EQ(info.value, 1);
    EXPECT_EQ(info.minimum, 1);
    EXPECT_EQ(info.maximum, 2);
    // 5 is past the two entries, so the value is held at the maximum 2.
    SetControlValue(popUp, 5);
    EXPECT_EQ(GetControlValue(popUp), 2) << "kept within the entries";

    ControlRef plain = GetNewControl(2, m_window);
    ASSERT_NE(plain, nullptr);
    info = standin::MacDescribeControl(plain);
    EXPECT_EQ(info.text, "Push");
    EXPECT_EQ((std::vector<int>{info.bounds.top, info.bounds.left, info.bounds.bottom,
                                info.bounds.right}),
              (std::vector<int>{5, 6, 25, 106}));
    EXPECT_EQ(info.value, 3);
    EXPECT_EQ(info.maximum, 9);

    EXPECT_EQ(GetNewControl(3, m_window), nullptr) << "title past the resource";
    EXPECT_EQ(GetNewControl(4, m_window), nullptr) << "menu missing";
    EXPECT_EQ(GetNewControl(5, m_window), nullptr) << "menu entries past the resource";
    EXPECT_EQ(GetNewControl(6, m_window), nullptr) << "no such control";

    ControlRef root = nullptr;
    UInt16 count = 0;
    ASSERT_EQ(GetRootControl(m_window, &root), noErr);
    CountSubControls(root, &count);
    // Only the two controls that loaded became subcontrols of the root. The four failed
    // GetNewControl calls added none.
    EXPECT_EQ(count, 2);
}

// MacSetGestalt overrides an answer, and MacRemoveGestalt makes a selector undefined so Gestalt
// leaves the output untouched. FailNextCall fails one call, and MacResetGestalt brings back the
// default answers.
TEST(MacGestalt, AnswersAreSettings) {
    SInt32 answer = 0;
    EXPECT_EQ(Gestalt(gestaltSystemVersion, &answer), noErr);
    EXPECT_EQ(answer, 0x1040);
    EXPECT_EQ(Gestalt(gestaltAppearanceAttr, &answer), noErr);
    EXPECT_TRUE(answer & (1 << gestaltAppearanceExists));
    standin::MacSetGestalt(gestaltSystemVersion, 0x0922);
    EXPECT_EQ(Gestalt(gestaltSystemVersion, &answer), noErr);
    EXPECT_EQ(answer, 0x0922);
    standin::MacRemoveGestalt(gestaltAppearanceAttr);
    answer = 7;
    EXPECT_EQ(Gestalt(gestaltAppearanceAttr, &answer), gestaltUndefSelectorErr);
    EXPECT_EQ(answer, 7) << "not written";
    standin::FailNextCall("Gestalt", -50);
    EXPECT_EQ(Gestalt(gestaltSystemVersion, &answer), -50);
    standin::MacResetGestalt();
    EXPECT_EQ(Gestalt(gestaltAppearanceAttr, &answer), noErr);
}

TEST_F(MacControlsTest, LocalCoordinatesFollowTheCurrentPort) {
    // With the window's port current, GlobalToLocal subtracts the content's top-left (50, 50): a
    // Point with v 60 and h 70 becomes v 10 and h 20.
    SetGWorld(GetWindowPort(m_window), nullptr);
    Point point{60, 70};
    GlobalToLocal(&point);
    EXPECT_EQ(point.v, 10);
    EXPECT_EQ(point.h, 20);
    DisposeWindow(m_window);
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, nullptr) << "a disposed window's port is no longer current";
    const Rect bounds{0, 0, 10, 10};
    // A new window goes into m_window so TearDown still has a live window to dispose.
    m_window = NewCWindow(nullptr, &bounds, nullptr, false, 0, nullptr, false, 0);
}

TEST(MacWindows, NewWindowsAndBringToFrontKeepTheOrder) {
    const Rect bounds{0, 0, 10, 10};
    // Passing -1 as the behind argument asks for a frontmost window. back passes nullptr and so
    // goes behind the others.
    WindowRef front = reinterpret_cast<WindowRef>(-1);
    WindowRef back = NewCWindow(nullptr, &bounds, nullptr, true, 0, nullptr, false, 0);
    WindowRef first = NewCWindow(nullptr, &bounds, nullptr, true, 0, front, false, 0);
    EXPECT_EQ(standin::MacFrontWindow(), first);
    BringToFront(back);
    EXPECT_EQ(standin::MacFrontWindow(), back);
    DisposeWindow(back);
    EXPECT_EQ(standin::MacFrontWindow(), first);
    BringToFront(back); // a disposed window changes nothing
    EXPECT_EQ(standin::MacFrontWindow(), first);
    DisposeWindow(first);
}

} // namespace
