/*
 * Tests UMAC_DialogWindow and its scoped helpers through functions in the standin namespace. Each
 * test writes resources into a new file in a temporary folder, opens it, builds a dialog, and
 * inspects the window and controls with the standin describe functions. DialogResource and
 * ItemList encode the big-endian layouts that Create and AddDialogItems parse. The fixture
 * captures log messages so warnings can be checked. TearDown disposes of the dialog's window,
 * closes every file opened and clears injected faults, so each test starts clean.
 */
#include "GLIB_LogMessage.h"
#include "StandInFaults.h"
#include "UMAC_AutoGWorld.h"
#include "UMAC_AutoHandleLock.h"
#include "UMAC_DialogWindow.h"
#include "UMAC_Exception.h"
#include "UMAC_PlatformDetector.h"
#include "UMAC_ResourceHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using standin::MacControlKind;

constexpr ResType kDialog = 0x444C4F47;   // 'DLOG'
constexpr ResType kItemList = 0x4449544C; // 'DITL'
constexpr ResType kControl = 0x434E544C;  // 'CNTL'
constexpr ResType kMenu = 0x4D454E55;     // 'MENU'
constexpr Rect kWindowBounds{40, 60, 240, 360};

// Writes the high byte first, to match ReadWord in the dialog code.
void Put16(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutRect(Bytes& out, const Rect& r) {
    Put16(out, r.top);
    Put16(out, r.left);
    Put16(out, r.bottom);
    Put16(out, r.right);
}

// Follows the layout that Create reads: rect, definition word, visible byte and pad, close-box
// byte and pad, a 4-byte reference constant, the item list id, then the Pascal title. An empty
// title gives the 21-byte minimum.
Bytes DialogResource(const std::string& title, int itemListId) {
    Bytes out;
    PutRect(out, kWindowBounds);
    Put16(out, 4);                       // window definition
    out.insert(out.end(), {1, 0, 1, 0}); // visible, close box
    // These bytes become the reference constant 0x1234 that the window tests expect.
    out.insert(out.end(), {0, 0, 0x12, 0x34});
    Put16(out, itemListId);
    out.push_back(static_cast<uint8_t>(title.size()));
    out.insert(out.end(), title.begin(), title.end());
    return out;
}

struct Item {
    int type;
    Rect rect;
    Bytes data;
};

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Id(int id) {
    Bytes out;
    Put16(out, id);
    return out;
}

// The leading word is the item count minus one. Each item then has four zero bytes, its rect,
// type, length and data.
Bytes ItemList(const std::vector<Item>& items) {
    Bytes out;
    Put16(out, static_cast<int>(items.size()) - 1);
    for (const Item& item : items) {
        out.insert(out.end(), {0, 0, 0, 0});
        PutRect(out, item.rect);
        out.push_back(static_cast<uint8_t>(item.type));
        out.push_back(static_cast<uint8_t>(item.data.size()));
        out.insert(out.end(), item.data.begin(), item.data.end());
        // The pad keeps the next item on an even offset, matching the rounding in AddDialogItems.
        if (out.size() % 2)
            out.push_back(0);
    }
    return out;
}

struct LoggedLine {
    GLIB_SEVERITY severity;
    std::wstring text;
    std::string file;
    int line;
};

// A function-local static, so CaptureLog, which has no fixture access, can append to the same
// vector the tests read.
std::vector<LoggedLine>& Logged() {
    static std::vector<LoggedLine> lines;
    return lines;
}

void CaptureLog(GLIB_SEVERITY severity, const wchar_t* message, const char* file, int line) {
    Logged().push_back({severity, message, file, line});
}

class UMAC_DialogWindowTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, a capturing log handler, and an empty control log.
    void SetUp() override {
        char pattern[] = "/tmp/umac_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_savedHandler = GLIB_LogMessage::SetHandler(CaptureLog);
        Logged().clear();
        standin::MacClearControlLog();
    }
    void TearDown() override {
        // The dialog never disposes of its own window, so the fixture must do it.
        if (m_dialog.GetWindow())
            DisposeWindow(m_dialog.GetWindow());
        for (ResFileRefNum refNum : m_open)
            CloseResFile(refNum);
        std::filesystem::remove_all(m_folder);
        GLIB_LogMessage::SetHandler(m_savedHandler);
        standin::ClearFaults();
    }

    // Each call writes a new file, r0, r1 and so on, and opens it. The file opened last becomes
    // the current resource file that the dialog code searches.
    ResFileRefNum OpenFile(const std::vector<standin::MacResourceData>& resources) {
        std::string path = m_folder + "/r" + std::to_string(m_files.size()) + ".rsrc";
        EXPECT_TRUE(standin::MacWriteResourceFile(path, resources));
        m_files.push_back(path);
        ResFileRefNum refNum = standin::MacOpenResFileAtPath(path, fsRdPerm);
        EXPECT_NE(refNum, -1);
        m_open.push_back(refNum);
        return refNum;
    }

    void OpenDialog(const std::vector<Item>& items) {
        OpenFile({{kDialog, 128, DialogResource("Box", 129)}, {kItemList, 129, ItemList(items)}});
    }

    standin::MacControlInfo ItemInfo(SInt16 index) {
        ControlRef control = m_dialog.GetControlByIndex(index);
        EXPECT_NE(control, nullptr) << "item " << index;
        return standin::MacDescribeControl(control);
    }

    SInt16 ItemCount() {
        ControlRef root = nullptr;
        UInt16 count = 0;
        GetRootControl(m_dialog.GetWindow(), &root);
        CountSubControls(root, &count);
        return static_cast<SInt16>(count);
    }

    // The point is in global coordinates: the window's top-left corner plus the control's top-left
    // corner plus one, so after GlobalToLocal it lands just inside the control.
    EventRecord Click(SInt16 index) {
        const Rect r = standin::MacDescribeControl(m_dialog.GetControlByIndex(index)).bounds;
        EventRecord event{};
        event.where = {static_cast<SInt16>(kWindowBounds.top + r.top + 1),
                       static_cast<SInt16>(kWindowBounds.left + r.left + 1)};
        return event;
    }

    UMAC_DialogWindow m_dialog;
    std::string m_folder;
    std::vector<std::string> m_files;
    std::vector<ResFileRefNum> m_open;
    GLIB_LogHandlerPtr m_savedHandler = nullptr;
};

// Four item rects stacked vertically, each 20 high and 90 wide.
const Rect kA{10, 10, 30, 100};
const Rect kB{40, 10, 60, 100};
const Rect kC{70, 10, 90, 100};
const Rect kD{100, 10, 120, 100};

TEST_F(UMAC_DialogWindowTest, BuildsOneControlPerItemAndSkipsTheOthers) {
    // Of eleven items, the user item, the unknown type 3 and the help item build no control,
    // leaving eight. The final 16 | 0x80 still builds an edit field because the top bit is masked.
    OpenDialog({{4, kA, Text("OK")},
                {0, kB, {}},
                {16, kB, Text("12")},
                {8, kC, Text("Label")},
                {5, kD, Text("Check")},
                {6, kD, Text("Radio")},
                {32, kA, Id(2007)},
                {64, kA, Id(20015)},
                {3, kA, Text("x")},
                {1, kA, Id(5)},
                {16 | 0x80, kD, Text("second")}});
    m_dialog.SetControlFont("Geneva", 10);
    m_dialog.Create(128);

    const standin::MacWindowInfo window = standin::MacDescribeWindow(m_dialog.GetWindow());
    EXPECT_EQ(window.title, "Box");
    EXPECT_EQ(window.bounds.left, kWindowBounds.left);
    EXPECT_EQ(window.bounds.bottom, kWindowBounds.bottom);
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.goAway);
    EXPECT_EQ(window.procID, 4);
    EXPECT_EQ(window.refCon, 0x1234);
    EXPECT_EQ(window.background, kThemeBrushModelessDialogBackgroundActive);

    struct Expected {
        MacControlKind kind;
        const char* text;
        bool styled;
    };
    const Expected expected[] = {
        {MacControlKind::PushButton, "OK", true},     {MacControlKind::EditText, "12", true},
        {MacControlKind::StaticText, "Label", true},  {MacControlKind::CheckBox, "Check", true},
        {MacControlKind::RadioButton, "Radio", true}, {MacControlKind::Icon, "", false},
        {MacControlKind::Picture, "", false},         {MacControlKind::EditText, "second", true},
    };
    // After the skipped user item, the edit field becomes item 2, which the bounds check below
    // confirms.
    ASSERT_EQ(ItemCount(), 8);
    for (SInt16 i = 1; i <= 8; ++i) {
        const standin::MacControlInfo info = ItemInfo(i);
        EXPECT_EQ(info.kind, expected[i - 1].kind) << "item " << i;
        EXPECT_EQ(info.text, expected[i - 1].text) << "item " << i;
        EXPECT_EQ(info.hasFontStyle, expected[i - 1].styled) << "item " << i;
        if (info.hasFontStyle) {
            EXPECT_EQ(info.fontStyle.flags, 5);
            EXPECT_EQ(info.fontStyle.font, 3) << "Geneva";
            EXPECT_EQ(info.fontStyle.size, 10);
        }
    }
    EXPECT_EQ(ItemInfo(2).bounds.top, kB.top) << "the user item took no number";
    EXPECT_EQ(ItemInfo(6).contentType, kControlContentIconSuiteRes);
    EXPECT_EQ(ItemInfo(6).contentResID, 2007);
    EXPECT_EQ(ItemInfo(7).contentType, kControlContentPictRes);
    EXPECT_EQ(ItemInfo(7).contentResID, 20015);

    ControlRef focus = nullptr;
    GetKeyboardFocus(m_dialog.GetWindow(), &focus);
    EXPECT_EQ(m_dialog.GetIndexByControl(focus), 2) << "the first edit field takes the focus";

    // The warnings come in resource order: user item, unknown type 3, then help item.
    ASSERT_EQ(Logged().size(), 3u);
    EXPECT_EQ(Logged()[0].text, L"Skipping kUserDialogItem dialog item.");
    EXPECT_EQ(Logged()[0].line, 971);
    EXPECT_EQ(Logged()[1].text, L"Skipping unknown dialog item type 3");
    EXPECT_EQ(Logged()[1].line, 979);
    EXPECT_EQ(Logged()[2].text, L"Skipping kHelpDialogItem dialog item.");
    EXPECT_EQ(Logged()[2].line, 975);
    for (const LoggedLine& line : Logged()) {
        EXPECT_EQ(line.severity, GLIB_WARNING);
        EXPECT_EQ(line.file, "UMAC_DialogWindow");
    }
}

// With the text "abc", the first item runs from offset 2 to 19 and the next starts at 20.
TEST_F(UMAC_DialogWindowTest, ItemsAfterOddAndEvenTextsAreFound) {
    // "abc" takes a pad byte, "ab" none; a wrong step would misread the next item.
    OpenDialog({{8, kA, Text("abc")}, {8, kB, Text("ab")}, {8, kC, Text("")}, {4, kD, Text("z")}});
    m_dialog.Create(128);
    ASSERT_EQ(ItemCount(), 4);
    EXPECT_EQ(ItemInfo(2).text, "ab");
    EXPECT_EQ(ItemInfo(3).text, "");
    EXPECT_EQ(ItemInfo(4).text, "z");
    EXPECT_EQ(ItemInfo(4).bounds.top, kD.top);
}

TEST_F(UMAC_DialogWindowTest, ResourceControlsArePlacedOnTheirItems) {
    Bytes control;
    PutRect(control, {0, 0, 20, 50});
    Put16(control, 0);
    control.insert(control.end(), {1, 0});
    Put16(control, 0);   // maximum
    Put16(control, 131); // minimum: the menu
    Put16(control, 400); // pop-up button
    control.insert(control.end(), {0, 0, 0, 0, 0});
    Bytes menu;
    for (int word : {131, 0, 0, 0, 0, -1, -1})
        Put16(menu, word);
    menu.push_back(0);
    for (const char* entry : {"Offsets", "Coordinates"}) {
        menu.push_back(static_cast<uint8_t>(std::string(entry).size()));
        menu.insert(menu.end(), entry, entry + std::string(entry).size());
        menu.insert(menu.end(), {0, 0, 0, 0});
    }
    menu.push_back(0);
    // Item 7 names the pop-up control 131, which reads menu 131. The 'CNTL' 999 does not exist, so
    // "Go" becomes item 2.
    OpenFile({{kDialog, 128, DialogResource("", 129)},
              {kItemList, 129, ItemList({{7, kC, Id(131)}, {7, kA, Id(999)}, {4, kA, Text("Go")}})},
              {kControl, 131, control},
              {kMenu, 131, menu}});
    m_dialog.Create(128);
    ASSERT_EQ(ItemCount(), 2) << "the missing 'CNTL' 999 builds nothing";
    const standin::MacControlInfo popUp = ItemInfo(1);
    EXPECT_EQ(popUp.kind, MacControlKind::Resource);
    // The item rect overrides the control's own 0,0,20,50 bounds.
    EXPECT_EQ(popUp.bounds.top, kC.top);
    EXPECT_EQ(popUp.bounds.left, kC.left);
    EXPECT_EQ(popUp.bounds.bottom, kC.bottom);
    EXPECT_EQ(popUp.bounds.right, kC.right);
    EXPECT_EQ(popUp.menuItems, (std::vector<std::string>{"Offsets", "Coordinates"}));
    EXPECT_EQ(popUp.value, 1);
    EXPECT_EQ(popUp.maximum, 2);
    EXPECT_TRUE(popUp.hasFontStyle);
    EXPECT_EQ(ItemInfo(2).text, "Go");
}

TEST_F(UMAC_DialogWindowTest, DialogResourceSizes) {
    struct SizeCase {
        size_t cut; // bytes taken away from a DLOG with an empty title (21 bytes)
        bool builds;
    };
    // Cutting 1 byte leaves 20, below the 21-byte minimum, and cutting 21 leaves 0. Both throw
    // before any window exists.
    for (const SizeCase c : {SizeCase{0, true}, SizeCase{1, false}, SizeCase{21, false}}) {
        Bytes dialog = DialogResource("", 129);
        dialog.resize(dialog.size() - c.cut);
        OpenFile({{kDialog, 128, dialog}, {kItemList, 129, ItemList({{4, kA, Text("OK")}})}});
        UMAC_DialogWindow window;
        if (c.builds) {
            ASSERT_NO_THROW(window.Create(128));
            EXPECT_NE(window.GetControlByIndex(1), nullptr);
            DisposeWindow(window.GetWindow());
            continue;
        }
        try {
            window.Create(128);
            ADD_FAILURE() << "a DLOG of " << dialog.size() << " bytes was accepted";
        } catch (const UMAC_Exception& e) {
            EXPECT_EQ(e.code(), kUMAC_ResourceTooSmall);
            const std::wstring expected = L"The DLOG resource 128 is too small; its " +
                                          std::to_wstring(dialog.size()) +
                                          L" bytes but needs to be at least 21 bytes.";
            EXPECT_EQ(std::wstring(e.message()), expected);
            EXPECT_EQ(e.line(), 207);
        }
        EXPECT_EQ(window.GetWindow(), nullptr);
    }
}

TEST_F(UMAC_DialogWindowTest, MissingResources) {
    // Only 'DLOG' 128 is present. 127 is missing altogether, and 128 names a 'DITL' 129 that does
    // not exist.
    OpenFile({{kDialog, 128, DialogResource("", 129)}});
    try {
        m_dialog.Create(127);
        ADD_FAILURE() << "no DLOG 127";
    } catch (const UMAC_Exception& e) {
        EXPECT_EQ(e.code(), kUMAC_ResourceNotFound);
        EXPECT_EQ(std::wstring(e.message()), L"Resource not found.");
        EXPECT_EQ(e.WFile(), L"UMAC_ResourceHandle");
        EXPECT_EQ(e.line(), 59);
    }
    m_dialog.Create(128);
    ASSERT_NE(m_dialog.GetWindow(), nullptr) << "a missing DITL leaves a window without controls";
    EXPECT_EQ(ItemCount(), 0);
    // A missing 'DITL' returns quietly and logs no warning.
    EXPECT_TRUE(Logged().empty());
}

TEST_F(UMAC_DialogWindowTest, DialogResourcesAreLookedUpInTheCurrentFileOnly) {
    OpenDialog({{4, kA, Text("OK")}});
    // This later file becomes the current one. It lacks 'DLOG' 128, and current-file-only lookup
    // does not reach the first file.
    OpenFile({{kItemList, 1, ItemList({})}});
    EXPECT_THROW(m_dialog.Create(128), UMAC_Exception);
}

TEST_F(UMAC_DialogWindowTest, AnItemListTooShortKeepsTheWindowAndPassesOn) {
    // A one-byte 'DITL' fails the 2-byte minimum after the window was made. The window is kept,
    // one warning is logged, and the exception reaches the caller.
    OpenFile({{kDialog, 128, DialogResource("", 129)}, {kItemList, 129, {0}}});
    try {
        m_dialog.Create(128);
        ADD_FAILURE() << "a DITL of 1 byte was accepted";
    } catch (const UMAC_Exception& e) {
        EXPECT_EQ(e.code(), kUMAC_ResourceTooSmall);
        EXPECT_EQ(std::wstring(e.message()),
                  L"The DITL resource 129 is too small; its 1 bytes but needs to be at least 2 "
                  L"bytes.");
        EXPECT_EQ(e.line(), 887);
    }
    EXPECT_NE(m_dialog.GetWindow(), nullptr);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0].line, 253);
    EXPECT_EQ(Logged()[0].text.rfind(L"Unknown UMAC_Exception from AddDialogItems(); ", 0), 0u);
}

TEST_F(UMAC_DialogWindowTest, DamagedResourcesAreRefusedWithoutReadingPastThem) {
    Bytes longTitle = DialogResource("", 129);
    // The length byte now claims 10 title bytes, so the size needed is 31, against 21 present.
    longTitle.back() = 10; // a 10-byte title in a 21-byte resource
    Bytes cutItem = ItemList({{4, kA, Text("OK")}, {8, kB, Text("Label")}});
    // Removing 3 bytes cuts into the "Label" text of the second item.
    cutItem.resize(cutItem.size() - 3);
    Bytes shortHeader = ItemList({{4, kA, Text("OK")}});
    // Six extra bytes form a partial header of less than the 14 bytes required.
    shortHeader.insert(shortHeader.end(), {0, 0, 0, 0, 0, 0});
    // An icon item with no data cannot hold its 2-byte resource id.
    Bytes idWithoutRoom = ItemList({{32, kA, Text("")}});

    struct DamageCase {
        const char* what;
        Bytes dialog;
        Bytes items;
        bool makesWindow;
    };
    const DamageCase cases[] = {
        {"title past the DLOG", longTitle, ItemList({}), false},
        {"item text past the DITL", DialogResource("", 129), cutItem, true},
        {"item header past the DITL", DialogResource("", 129), shortHeader, true},
        {"icon id missing", DialogResource("", 129), idWithoutRoom, true},
    };
    for (const DamageCase& c : cases) {
        OpenFile({{kDialog, 128, c.dialog}, {kItemList, 129, c.items}});
        UMAC_DialogWindow window;
        try {
            window.Create(128);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const UMAC_Exception& e) {
            EXPECT_EQ(e.code(), kUMAC_ResourceTooSmall) << c.what;
        }
        EXPECT_EQ(window.GetWindow() != nullptr, c.makesWindow) << c.what;
        if (window.GetWindow()) {
            // Validation runs before any control is built, so a damaged list leaves the window
            // empty.
            EXPECT_EQ(window.GetControlByIndex(1), nullptr) << c.what << ": no control built";
            DisposeWindow(window.GetWindow());
        }
    }
}

TEST_F(UMAC_DialogWindowTest, AControlThatFailsTakesNoNumber) {
    OpenDialog({{5, kA, Text("one")}, {5, kB, Text("two")}, {4, kC, Text("three")}});
    // The first checkbox's creation fails, so "two" becomes item 1.
    standin::FailNextCall("CreateCheckBoxControl", -108);
    m_dialog.Create(128);
    ASSERT_EQ(ItemCount(), 2);
    EXPECT_EQ(ItemInfo(1).text, "two");
    EXPECT_EQ(ItemInfo(2).text, "three");
}

TEST_F(UMAC_DialogWindowTest, ANewWindowThatFailsLeavesNoWindowAndNoException) {
    OpenDialog({{4, kA, Text("OK")}});
    // A failed window creation makes Create return without throwing, and every handler then
    // returns 0.
    standin::FailNextCall("NewCWindow", -108);
    EXPECT_NO_THROW(m_dialog.Create(128));
    EXPECT_EQ(m_dialog.GetWindow(), nullptr);
    EXPECT_EQ(m_dialog.GetControlByIndex(1), nullptr);
    EventRecord event{};
    EXPECT_EQ(m_dialog.HandleMouseDown(event), 0);
    EXPECT_EQ(m_dialog.HandleKeyDown(event), 0);
}

TEST_F(UMAC_DialogWindowTest, ItemNumbersAndControls) {
    OpenDialog({{4, kA, Text("a")}, {4, kB, Text("b")}});
    m_dialog.Create(128);
    struct IndexCase {
        SInt16 index;
        bool exists;
    };
    // Indices 0, -1 and one past the count give null. Existing indices must map back to
    // themselves.
    for (const IndexCase c : {IndexCase{0, false}, IndexCase{1, true}, IndexCase{2, true},
                              IndexCase{3, false}, IndexCase{-1, false}}) {
        ControlRef control = m_dialog.GetControlByIndex(c.index);
        EXPECT_EQ(control != nullptr, c.exists) << c.index;
        if (control) {
            EXPECT_EQ(m_dialog.GetIndexByControl(control), c.index);
        }
    }
    EXPECT_EQ(m_dialog.GetIndexByControl(nullptr), 0);
    ControlRef root = nullptr;
    GetRootControl(m_dialog.GetWindow(), &root);
    // The root control is not one of its own subcontrols, so it has no item number.
    EXPECT_EQ(m_dialog.GetIndexByControl(root), 0);
    // An adopted window sees the same controls, because numbering reads only the window.
    UMAC_DialogWindow adopted(m_dialog.GetWindow());
    EXPECT_EQ(adopted.GetControlByIndex(2), m_dialog.GetControlByIndex(2));
    EXPECT_EQ(UMAC_DialogWindow().GetControlByIndex(1), nullptr);
}

TEST_F(UMAC_DialogWindowTest, TabMovesTheFocusBothWays) {
    // Item 1 starts with the focus as the first edit field. Tab skips the button and wraps from 4
    // back to 1.
    OpenDialog({{16, kA, Text("")}, {4, kB, Text("b")}, {16, kC, Text("")}, {16, kD, Text("")}});
    m_dialog.Create(128);
    EventRecord tab{};
    tab.message = 9;
    EventRecord backTab = tab;
    backTab.modifiers = shiftKey;
    EXPECT_EQ(m_dialog.HandleKeyDown(tab), 3) << "the button takes no focus";
    EXPECT_EQ(m_dialog.HandleKeyDown(tab), 4);
    EXPECT_EQ(m_dialog.HandleKeyDown(tab), 1) << "round again";
    EXPECT_EQ(m_dialog.HandleKeyDown(backTab), 4);
    EXPECT_EQ(m_dialog.HandleKeyDown(backTab), 3);
}

TEST_F(UMAC_DialogWindowTest, KeysGoToTheFocusedField) {
    OpenDialog({{4, kA, Text("b")}, {16, kB, Text("1")}});
    m_dialog.Create(128);
    EventRecord key{};
    // The key code is in the second byte and the character in the low byte. '7' is appended to
    // "1", and character 8 then deletes it.
    key.message = (0x1A << 8) | '7';
    EXPECT_EQ(m_dialog.HandleKeyDown(key), 2);
    EXPECT_EQ(ItemInfo(2).text, "17");
    key.message = (0x33 << 8) | 8;
    EXPECT_EQ(m_dialog.HandleKeyDown(key), 2);
    EXPECT_EQ(ItemInfo(2).text, "1");
    SetKeyboardFocus(m_dialog.GetWindow(), nullptr, kControlFocusNoPart);
    EXPECT_EQ(m_dialog.HandleKeyDown(key), 0) << "no focus";
}

TEST_F(UMAC_DialogWindowTest, AClickInAnotherFieldMovesTheFocusBeforeTracking) {
    OpenDialog({{16, kA, Text("")}, {4, kB, Text("b")}, {16, kC, Text("")}});
    m_dialog.Create(128);
    standin::MacClearControlLog();
    // The first click on field 3 moves the focus there before tracking, and a second click only
    // tracks.
    EXPECT_EQ(m_dialog.HandleMouseDown(Click(3)), 3);
    EXPECT_EQ(standin::MacControlLog(), (std::vector<std::string>{"focus 3", "click 3"}));

    standin::MacClearControlLog();
    EXPECT_EQ(m_dialog.HandleMouseDown(Click(3)), 3);
    EXPECT_EQ(standin::MacControlLog(), (std::vector<std::string>{"click 3"}))
        << "the focused field keeps it";

    standin::MacClearControlLog();
    EXPECT_EQ(m_dialog.HandleMouseDown(Click(2)), 2);
    EXPECT_EQ(standin::MacControlLog(), (std::vector<std::string>{"click 2"}));

    // This point lies outside every item rect, so no control is found and the result is 0.
    EventRecord outside{};
    outside.where = {static_cast<SInt16>(kWindowBounds.top + 180),
                     static_cast<SInt16>(kWindowBounds.left + 250)};
    EXPECT_EQ(m_dialog.HandleMouseDown(outside), 0);
}

TEST_F(UMAC_DialogWindowTest, UpdateDrawsTheControls) {
    OpenDialog({{4, kA, Text("a")}});
    m_dialog.Create(128);
    m_dialog.HandleUpdate();
    EXPECT_EQ(standin::MacDescribeWindow(m_dialog.GetWindow()).drawCount, 1);
}

TEST(UMAC_PlatformDetector, TellsMacOsXFromTheSystemVersion) {
    struct VersionCase {
        bool answers;
        SInt32 version;
        bool isOsX;
    };
    // 0x0922 is before 10.0, while 0x1000 and 0x1040 are 10.0 or later. A failed query counts as
    // not Mac OS X.
    const VersionCase cases[] = {
        {true, 0x0922, false}, {true, 0x1000, true}, {true, 0x1040, true}, {false, 0, false}};
    for (const VersionCase& c : cases) {
        if (c.answers)
            standin::MacSetGestalt(gestaltSystemVersion, c.version);
        else
            standin::MacRemoveGestalt(gestaltSystemVersion);
        UMAC_PlatformDetector::Initialize();
        EXPECT_EQ(UMAC_PlatformDetector::IsOsX(), c.isOsX) << std::hex << c.version;
    }
    // The real answer is restored so later tests see the actual system.
    standin::MacResetGestalt();
    UMAC_PlatformDetector::Initialize();
}

TEST_F(UMAC_DialogWindowTest, ScopedHelpersRestoreWhatTheyChanged) {
    OpenFile({{kDialog, 128, DialogResource("", 129)}});
    Handle held = nullptr;
    {
        UMAC_ResourceHandle resource(kDialog, 128, 1);
        held = resource.GetHandle();
        EXPECT_EQ(*resource, *held);
        {
            // The lock sets the locked bit, and leaving the scope restores the earlier unlocked
            // state.
            UMAC_AutoHandleLock lock(held);
            EXPECT_TRUE(HGetState(held) & kHandleLockedBit);
        }
        EXPECT_FALSE(HGetState(held) & kHandleLockedBit);
    }
    // After release, the handle reports a size on disk of -1.
    EXPECT_EQ(GetResourceSizeOnDisk(held), -1) << "released";
    // A null handle is neither locked nor restored.
    UMAC_AutoHandleLock nothing(nullptr);

    WindowRef first = NewCWindow(nullptr, &kWindowBounds, nullptr, false, 0, nullptr, false, 0);
    WindowRef second = NewCWindow(nullptr, &kWindowBounds, nullptr, false, 0, nullptr, false, 0);
    SetGWorld(GetWindowPort(first), nullptr);
    {
        UMAC_AutoGWorld guard(GetWindowPort(second), nullptr);
        CGrafPtr port = nullptr;
        GDHandle device = nullptr;
        GetGWorld(&port, &device);
        EXPECT_EQ(port, GetWindowPort(second));
        // A null device makes the guard use the main device.
        EXPECT_EQ(device, GetMainDevice());
        // A null port leaves the second window's port current.
        UMAC_AutoGWorld unchanged(nullptr, nullptr);
        GetGWorld(&port, &device);
        EXPECT_EQ(port, GetWindowPort(second));
    }
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    // Leaving the scope restores the first window's port that was current before the guard.
    EXPECT_EQ(port, GetWindowPort(first));
    DisposeWindow(first);
    DisposeWindow(second);
}

} // namespace
