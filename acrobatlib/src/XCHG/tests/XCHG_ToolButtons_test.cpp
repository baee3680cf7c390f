// Tool buttons clicked in the stand-in viewer: a button bound to a tool is enabled by the active
// document's permissions, marked while its tool is active, and makes its tool active with the
// persistence of the modifier key or the host; a plain button alerts; the help text follows the
// string id; Destroy gives everything back.
#include "XCHG_ToolsTestHost.h"

#include "XCHG_ToolButtonTool.h"

#include "HostEntryFor.h"
#include "HostToolBars.h"

namespace {

// Distinct pointer values used only for identity: the answers below compare against them and never
// dereference them.
AVDoc* const kDocument = reinterpret_cast<AVDoc*>(uintptr_t{0xD0C});
PDDoc* const kPDDocument = reinterpret_cast<PDDoc*>(uintptr_t{0xD0D});

// The host's answers about the active document and the modifier keys, set by each test.
struct DocumentAnswers {
    // Inline statics, because the installed host functions are plain functions with no state of
    // their own. The fixture resets them for each test.
    static inline AVDoc* activeDoc = nullptr;
    static inline uint32_t permissions = 0;
    static inline int32_t modifiers = 0;

    static AVDoc* ActiveDoc() { return activeDoc; }
    static PDDoc* GetPDDoc(AVDoc* document) {
        // Only the known document maps to its PD document. Any other, including null, gives null,
        // so with no active document there are no permissions.
        return document == kDocument ? kPDDocument : nullptr;
    }
    static uint32_t Permissions(PDDoc* document) {
        // An unknown document gets 0, which denies every permission.
        return document == kPDDocument ? permissions : 0;
    }
    static int32_t Modifiers() { return modifiers; }
};

class XCHG_ToolButtonsTest : public XCHG_ToolsTest {
protected:
    // Routes the host's active-document, PD-document, permission and modifier queries to
    // DocumentAnswers. The defaults are a document that allows everything with no modifier held.
    // The tool is registered before any button is bound to it.
    XCHG_ToolButtonsTest() {
        standin::InstallHostFunction<kHostTableAcroView, kSelAVAppGetActiveDoc,
                                     &DocumentAnswers::ActiveDoc>(host.Tables());
        standin::InstallHostFunction<kHostTableAcroView, kSelAVDocGetPDDoc,
                                     &DocumentAnswers::GetPDDoc>(host.Tables());
        standin::InstallHostFunction<kHostTablePDModel, kSelPDDocGetPermissions,
                                     &DocumentAnswers::Permissions>(host.Tables());
        standin::InstallHostFunction<kHostTableAcroView, kSelAVSysGetModifiers,
                                     &DocumentAnswers::Modifiers>(host.Tables());
        DocumentAnswers::activeDoc = kDocument;
        DocumentAnswers::permissions = 0xFFFFFFFF;
        DocumentAnswers::modifiers = 0;
        tool.Register();
    }
    // The button is destroyed before the tool it is bound to is unregistered.
    ~XCHG_ToolButtonsTest() override {
        button.Destroy();
        tool.Unregister();
    }

    // Clicks through the tool bars, expects the callback to return normally, and returns what the
    // click recorded.
    standin::ToolButtonClick Click() {
        standin::ToolButtonClick click;
        EXPECT_EQ(Bars().Click(button.GetAVToolButton(), &click).kind,
                  standin::PluginCallOutcome::kReturned);
        return click;
    }

    XCHG_LoggingTool tool{"TALV:QUIV_TrimTool"};
    XCHG_ToolButtonTool button;
};

// Permission bit 0x08 alone decides whether the button is enabled. With it, the click activates
// the tool. With every other bit set, or with no active document, the default tool stays active
// and the tool logs nothing.
TEST_F(XCHG_ToolButtonsTest, TheButtonIsEnabledByTheActiveDocumentsPermissions) {
    struct Case {
        const char* what;
        AVDoc* document;
        uint32_t permissions;
        bool enabled;
    };
    const Case cases[] = {
        {"changes allowed", kDocument, 0x08, true},
        {"every other permission", kDocument, ~uint32_t{0x08}, false},
        {"no active document", nullptr, 0xFFFFFFFF, false},
    };
    button.Create(tool, "TALV:QUIV_TrimToolButton", 1002, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentAnswers::activeDoc = c.document;
        DocumentAnswers::permissions = c.permissions;
        // The default tool and an empty log give each case the same starting point.
        Tools().Activate(Tools().DefaultTool(), true);
        tool.log.clear();

        const standin::ToolButtonClick click = Click();
        EXPECT_EQ(click.enabled, c.enabled);
        EXPECT_EQ(Tools().ActiveTool() == tool.GetAVTool(), c.enabled);
        EXPECT_EQ(tool.log.empty(), !c.enabled);
        // Marked while its tool is active, and only while enabled.
        EXPECT_EQ(Bars().IsMarked(button.GetAVToolButton()), c.enabled);
    }
}

// The activation is persistent when modifier bit 0x08 is held or the tool itself asks for
// persistence. Every other modifier bit, ~0x08, gives a non-persistent activation.
TEST_F(XCHG_ToolButtonsTest, ExecuteMakesTheToolActiveWithTheModifiersOrTheHostsPersistence) {
    struct Case {
        int32_t modifiers;
        ASBool toolPersistent;
        bool persistent;
    };
    const Case cases[] = {
        {0, false, false},
        {0x08, false, true},
        {0, true, true},
        {~0x08, false, false},
    };
    button.Create(tool, "TALV:QUIV_TrimToolButton", 1002, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modifiers << " " << c.toolPersistent);
        Tools().Activate(Tools().DefaultTool(), true);
        DocumentAnswers::modifiers = c.modifiers;
        tool.persistent = c.toolPersistent;
        Click();
        EXPECT_EQ(Tools().ActiveTool(), tool.GetAVTool());
        EXPECT_EQ(Tools().ActiveToolIsPersistent(), c.persistent);
    }
}

// Created through the base Create without a tool, the button has nothing to enable or mark, and
// clicking it leaves the default tool active.
TEST_F(XCHG_ToolButtonsTest, AButtonWithoutAToolIsNeitherEnabledNorMarked) {
    XCHG_ToolButtonTool unbound;
    unbound.XCHG_AVToolButtonObj::Create("TALV:Unbound", 1002, 0);
    standin::ToolButtonClick click;
    Bars().Click(unbound.GetAVToolButton(), &click);
    EXPECT_FALSE(click.enabled);
    EXPECT_FALSE(Bars().IsMarked(unbound.GetAVToolButton()));
    EXPECT_EQ(Tools().ActiveTool(), Tools().DefaultTool());
    unbound.Destroy();
}

// A button with no tool still runs its Execute callback, which raises an info alert (icon 3)
// naming the button.
TEST_F(XCHG_ToolButtonsTest, APlainButtonAlertsWithItsName) {
    XCHG_AVToolButtonObj plain;
    plain.Create("TALV:PlainButton", 1001, 0);
    standin::ToolButtonClick click;
    Bars().Click(plain.GetAVToolButton(), &click);
    EXPECT_TRUE(click.executed);
    ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
    const standin::HostAlert& alert = host.Viewer().Alerts().front();
    EXPECT_EQ(alert.text, "ToolButton: TALV:PlainButton Execute callback invoked");
    EXPECT_EQ(alert.icon, 3);
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(alert.beep);
    plain.Destroy();
}

// Help id 0 gives an empty text, a known id gives its string, and an unknown id gives a marker
// with the number. The same button is created again in each round.
TEST_F(XCHG_ToolButtonsTest, TheHelpTextFollowsTheStringId) {
    struct Case {
        int helpId;
        std::string help;
    };
    for (const Case& c : {Case{0, ""}, Case{1101, "Edit Page Geometry"},
                          Case{54321, "*** Unknown string ID: 54321 ***"}}) {
        SCOPED_TRACE(c.helpId);
        button.Create(tool, "TALV:QUIV_GeomToolButton", 1001, c.helpId);
        EXPECT_EQ(button.GetAVToolButton()->helpText, c.help);
    }
}

// After two creations there are three more live callbacks than before, so the second creation
// replaced the first host button rather than adding to it.
TEST_F(XCHG_ToolButtonsTest, CreatingAgainAndDestroyingGiveEverythingBack) {
    const int callbacksBefore = host.Resources().LiveCallbacks();
    button.Create(tool, "TALV:QUIV_GeomToolButton", 1001, 0);
    AVToolButtonObj* first = button.GetAVToolButton();
    EXPECT_NE(first->icon, nullptr);
    button.Create(tool, "TALV:QUIV_GeomToolButton", 1001, 0);
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore + 3);

    button.Destroy();
    // A second Destroy finds nothing left, so the live callback count still returns to its
    // starting value and no protocol fault is recorded.
    button.Destroy();
    EXPECT_EQ(button.GetAVToolButton(), nullptr);
    EXPECT_EQ(host.Resources().LiveCallbacks(), callbacksBefore);
    EXPECT_EQ(Bars().Leaks(), std::vector<std::string>{});
    EXPECT_EQ(host.ProtocolFaults(), std::vector<std::string>{});
}

} // namespace
