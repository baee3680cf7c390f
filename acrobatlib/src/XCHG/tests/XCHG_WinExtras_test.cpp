// The Windows-only framework members and utilities: placing buttons on a tool bar by its
// neighbours, the fly-out's selector 168, the debug indent, the note alert, the colour chooser
// and the paths of a viewer document.
#include "XCHG_ToolsTestHost.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMHostFrame.h"
#include "XCHG_Alert.h"
#include "XCHG_Debug.h"
#include "XCHG_FlyoutToolBar.h"
#include "XCHG_ToolButtonTool.h"
#include "XCHG_Utils.h"

#include "HostErrors.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <algorithm>

namespace {

using Names = std::vector<std::string>;

// One logging tool stands behind every button the tests create.
class XCHG_WinExtrasTest : public XCHG_ToolsTest {
protected:
    XCHG_LoggingTool tool{"TALV:QUIV_TrimTool"};
};

// Placements run in order: B at the end, A at the start, C before B and D after A, giving A D C B.
// With a host tool bar, each placement is one AcroView call to selector 165 and the fly-out call
// is one to 168. Without Create there is no bar, and neither selector is called.
TEST_F(XCHG_WinExtrasTest, ButtonsArePlacedBesideOtherButtonsOnlyWhenThereIsAHostToolBar) {
    for (bool withBar : {true, false}) {
        SCOPED_TRACE(withBar ? "with a host tool bar" : "without");
        XCHG_FlyoutToolBar flyout;
        if (withBar) {
            flyout.Create();
        }
        XCHG_ToolButtonTool a, b, c, d;
        a.Create(tool, "A", 0, 0);
        b.Create(tool, "B", 0, 0);
        c.Create(tool, "C", 0, 0);
        d.Create(tool, "D", 0, 0);
        // Cleared so that only the placement calls are counted, not those that created the
        // buttons.
        host.ClearCalls();
        flyout.AddButtonAtEnd(b);
        flyout.AddButtonAtStart(a);
        flyout.AddButtonBefore(c, b);
        flyout.AddButtonAfter(d, a);
        flyout.CallSelector168();
        if (withBar) {
            EXPECT_EQ(Bars().Layout(flyout.GetAVToolBar()), (Names{"A", "D", "C", "B"}));
            EXPECT_EQ(CallsOf(165), 4);
            EXPECT_EQ(CallsOf(168), 1);
        } else {
            EXPECT_EQ(CallsOf(165), 0);
            EXPECT_EQ(CallsOf(168), 0);
        }
        for (XCHG_ToolButtonTool* button : {&a, &b, &c, &d}) {
            button->Destroy();
        }
    }
}

// The level is clamped at zero: a decrement at zero keeps it there, and two increments give four
// spaces, two per level. Three decrements from two end at zero with an empty indent.
TEST_F(XCHG_WinExtrasTest, TheDebugIndentNeverGoesBelowZero) {
    iXCHG_gIndentLevel = 0;
    XCHG_DebugDecIndent();
    EXPECT_EQ(iXCHG_gIndentLevel, 0);
    XCHG_DebugIncIndent();
    XCHG_DebugIncIndent();
    EXPECT_STREQ(iXCHG_IndentStr(), "    ");
    for (int i = 0; i < 3; ++i) {
        XCHG_DebugDecIndent();
    }
    EXPECT_EQ(iXCHG_gIndentLevel, 0);
    EXPECT_STREQ(iXCHG_IndentStr(), "");
}

std::vector<XCHG_AlertIcon> g_icons;

TEST_F(XCHG_WinExtrasTest, TheNoteAlertHasTheNoteIcon) {
    g_icons.clear();
    // The captureless lambda converts to the handler pointer. The old handler is put back before
    // the check, so a failed expectation leaves the alert routing as it was.
    const XCHG_AlertHandlerPtr before = XCHG_InstallAlertHandler(
        [](XCHG_AlertIcon icon, const char*, XCHG_BeepMode) { g_icons.push_back(icon); });
    XCHG_NoteAlert("done", 0);
    XCHG_InstallAlertHandler(before);
    EXPECT_EQ(g_icons, std::vector<XCHG_AlertIcon>{3});
}

// The 16-bit components start the dialog from their high bytes, RGB(0xAB, 0xCD, 0xEF). On OK each
// chosen byte comes back in the high byte with a zero low byte, so 0x12 gives 0x1200. On cancel
// the outputs get the starting values unchanged, so 0xABFF stays 0xABFF.
TEST_F(XCHG_WinExtrasTest, TheColourChooserStartsFromTheColourAndGivesTheChosenOne) {
    const struct {
        const char* what;
        std::optional<COLORREF> choice;
        uint16_t red, green, blue;
    } cases[] = {
        {"OK", RGB(0x12, 0x34, 0x56), 0x1200, 0x3400, 0x5600},
        {"cancel", std::nullopt, 0xABFF, 0xCDFF, 0xEF00},
    };
    standin::WinClearColorDialogs();
    // The address of the local serves as a distinct handle value to compare with what the dialogs
    // recorded.
    HWND owner = reinterpret_cast<HWND>(&owner);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each queued choice answers one showing: a colour for OK, nullopt for cancel.
        standin::WinQueueColorChoice(c.choice);
        uint16_t red = 0, green = 0, blue = 0;
        XCHG_ChooseColor(0xABFF, 0xCDFF, 0xEF00, "Colour", owner, &red, &green, &blue);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(blue, c.blue);
    }
    const std::vector<standin::WinColorDialogRecord>& shown = standin::WinColorDialogs();
    ASSERT_EQ(shown.size(), 2u);
    for (const standin::WinColorDialogRecord& record : shown) {
        EXPECT_EQ(record.owner, owner);
        // Both showings start from the given colour with the full dialog open.
        EXPECT_EQ(record.flags, static_cast<DWORD>(CC_RGBINIT | CC_FULLOPEN));
        EXPECT_EQ(record.start, RGB(0xAB, 0xCD, 0xEF));
    }
    // The custom colours are kept from one showing to the next.
    EXPECT_EQ(shown[0].customColours, shown[1].customColours);
    standin::WinClearColorDialogs();
}

// The DI path equals the file's path; the DOS form has backslashes and one more leading backslash;
// the file name is the last component. Afterwards no path object or memory block of the host stays
// outstanding.
TEST_F(XCHG_WinExtrasTest, TheDocumentsPathIsGivenDeviceIndependentAsADOSPathAndAsAFileName) {
    standin::TemporaryFolder folder;
    const std::string path = folder.File("boxes.pdf");
    standin::SamplePdf().Write(path);
    AVDoc* shown = host.PageViews().OpenFile(path);
    std::string dos = path;
    std::replace(dos.begin(), dos.end(), '/', '\\');

    EXPECT_EQ(XCHG_GetDocumentDIPath(shown), path);
    EXPECT_EQ(XCHG_GetDocumentDOSPath(shown), "\\" + dos);
    EXPECT_EQ(XCHG_GetDocumentFileName(shown), "boxes.pdf");
    EXPECT_EQ(host.DocumentFiles().OutstandingPaths(), 0);
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// When the DI path conversion raises a host error the call does not return, yet the path name is
// released and no host frame is left open.
TEST_F(XCHG_WinExtrasTest, TheDocumentsPathNameIsReleasedWhenItCannotBeConverted) {
    standin::TemporaryFolder folder;
    const std::string path = folder.File("boxes.pdf");
    standin::SamplePdf().Write(path);
    AVDoc* shown = host.PageViews().OpenFile(path);
    host.FailNextCall(kHostTableAcroSupport, kSelASFileSysDIPathFromPath,
                      standin::kHostErrorInternal);
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([&] { XCHG_GetDocumentDIPath(shown); });
    EXPECT_NE(outcome.kind, standin::PluginCallOutcome::kReturned);
    EXPECT_EQ(host.DocumentFiles().OutstandingPaths(), 0);
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
    EXPECT_EQ(host.Frames().Depth(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Each of the four host calls made on the way to the path fails in turn, with and without an
// enclosing plug-in frame. In every case nothing stays outstanding and the frame depth returns to
// zero.
TEST_F(XCHG_WinExtrasTest, TheDocumentsPathNameIsReleasedWhateverHostErrorEndsTheConversion) {
    standin::TemporaryFolder folder;
    const std::string path = folder.File("boxes.pdf");
    standin::SamplePdf().Write(path);
    AVDoc* shown = host.PageViews().OpenFile(path);
    const struct {
        const char* what;
        int table;
        HostSelector selector;
    } failing[] = {
        {"the document's file", kHostTablePDModel, 79},
        {"the file's path name", kHostTableAcroSupport, 37},
        {"the default file system", kHostTableAcroSupport, kSelASGetDefaultFileSys},
        {"the conversion", kHostTableAcroSupport, kSelASFileSysDIPathFromPath},
    };
    for (bool framed : {false, true}) {
        for (const auto& c : failing) {
            SCOPED_TRACE(std::string(c.what) + (framed ? ", inside a plug-in frame" : ""));
            host.FailNextCall(c.table, c.selector, standin::kHostErrorInternal);
            host.CallPlugin([&] {
                auto get = [&shown] { XCHG_GetDocumentDIPath(shown); };
                if (framed) {
                    // The unary plus turns the captureless lambda into a function pointer, which
                    // iXCHG_RunInHostFrame calls with get.
                    iXCHG_RunInHostFrame(
                        +[](decltype(get)& inside) { inside(); }, get);
                } else {
                    get();
                }
            });
            EXPECT_EQ(host.DocumentFiles().OutstandingPaths(), 0);
            EXPECT_EQ(host.Resources().LiveBlocks(), 0);
            EXPECT_EQ(host.Frames().Depth(), 0);
        }
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// The index is that of the first item whose name does not sort before string 4242, and -1 when
// every name does. With "~a" and "~c", both "~b" and "~c" give 1, and "~d" gives -1.
TEST_F(XCHG_WinExtrasTest, AMenuItemIsFoundByTheFirstNameThatDoesNotSortBeforeTheString) {
    const struct {
        const char* text;
        int32_t index;
    } cases[] = {
        {"~b", 1},  // "~c"
        {"~c", 1},  // the same name
        {"~", 0},   // "~a": the shorter text sorts first
        {"~d", -1}, // after every name
    };
    standin::HostMenus& menus = host.Menus();
    AVMenu* menu = menus.AddMenu("Last", "Last");
    for (const char* name : {"~a", "~c"}) {
        menus.AddItem(menu, name, name);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Rewrites string 4242 and reloads the locale, so each case looks up a different text.
        WriteLocaleFile("", {{{4242, c.text}}, {}});
        InitializeLocale();
        EXPECT_EQ(XCHG_FindMenuItemIndex(menu, 4242), c.index);
        EXPECT_TRUE(menus.Leaks().empty());
    }
}

} // namespace

#endif
