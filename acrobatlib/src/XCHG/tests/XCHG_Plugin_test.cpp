/*
 * Tests XCHG_Plugin's life cycle against the test host. Handshake fills the handshake record with
 * the plug-in's name and four step trampolines. The host then calls the import, initialise and
 * unload trampolines, which reach the XCHG_TestPlugin overrides, recorded in plugin.log. The
 * fixture binds the tables, names the extension file and sets viewer version 7.0; its destructor
 * clears g_handshakePlugin. Other checks cover the rule of one plug-in object, the minimum viewer
 * version, notifications, and that Unload undoes only what earlier steps made.
 */
#include "XCHG_EntryTestHost.h"
#include "XCHG_TestPlugin.h"

#include "XCHG_PIMain.h"

#include "AcroViewTypes.h"
#include "HostFunctions.h"

#if !GEOMETRY_FLAVOUR_WIN
#include "Carbon.h"
#endif

namespace {

class XCHG_PluginTest : public XCHG_EntryTest {
protected:
    XCHG_PluginTest() {
        BindAsSetUp();
        // The file name appears in the version alert texts and in GetPluginFileNameBase.
        host.Resources().Extension()->fileName = "Geometry.api";
        // Version 7.0 lets Initialize pass unless a test lowers it, as the Unload test does with
        // 4.0.
        host.Viewer().SetVersion(7, 0);
    }
    // Cleared so a later test starts with no object for PIHandshake to find.
    ~XCHG_PluginTest() override { g_handshakePlugin = nullptr; }

    // Runs a step trampoline as the host would; false when it did not return normally.
    ASBool RunStep(ASBool (*step)()) {
        ASBool result = false;
        // CallPlugin runs the step as the host would and records in last whether it returned
        // normally or reached the host as an error.
        last = host.CallPlugin([&] { result = step(); });
        return result;
    }

    bool HostCalled(const std::string& table, HostSelector selector) const {
        for (const standin::HostCall& call : host.Calls()) {
            if (call.table == table && call.selector == selector) {
                return true;
            }
        }
        return false;
    }

    XCHG_TestPlugin plugin;
    standin::PluginCallOutcome last;
};

// Selector looked for in the recorded AcroView calls to show that no notification was
// unregistered.
const HostSelector kSelAVAppUnregisterNotificationNumber = 42;

} // namespace

TEST_F(XCHG_PluginTest, HandshakeNamesThePluginAndGivesTheFourSteps) {
    PIHandshakeRecord record{};
    // Nonzero host fields, so the test can see that Handshake leaves them as they were.
    record.hostVersion = 0xABCD;
    record.hostReserved = 0x1234;
    const int callbacksBefore = host.Resources().LiveCallbacks();
    ASSERT_TRUE(plugin.Handshake(kHandshakeVersion, &record));
    EXPECT_STREQ(host.Atoms().ToString(record.extensionName), "TALV_TestPlugin");
    EXPECT_EQ(record.exportHFTs, reinterpret_cast<void*>(&XCHG_Plugin::cb_ExportHFTs));
    EXPECT_EQ(record.importReplaceAndRegister,
              reinterpret_cast<void*>(&XCHG_Plugin::cb_PrivateImportReplaceAndRegister));
    EXPECT_EQ(record.initialize, reinterpret_cast<void*>(&XCHG_Plugin::cb_PrivateInitialize));
    EXPECT_EQ(record.unload, reinterpret_cast<void*>(&XCHG_Plugin::cb_PrivateUnload));
    EXPECT_EQ(record.hostVersion, 0xABCDu);
    EXPECT_EQ(record.hostReserved, 0x1234u);
    // Each of the four step trampolines adds one live host callback.
    EXPECT_EQ(host.Resources().LiveCallbacks() - callbacksBefore, 4);
}

TEST_F(XCHG_PluginTest, HandshakeOfAnotherVersionAlertsAndLeavesTheRecord) {
    PIHandshakeRecord record{};
    // A handshake at an unknown version leaves the record untouched and raises exactly one alert,
    // with icon 1, an OK button and a beep.
    EXPECT_FALSE(plugin.Handshake(0x10000, &record));
    EXPECT_EQ(record.extensionName, 0);
    EXPECT_EQ(record.initialize, nullptr);
    ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
    const standin::HostAlert& alert = host.Viewer().Alerts()[0];
    EXPECT_EQ(alert.text, "XCHG_Plugin::Handshake: Unexpected handshake version");
    EXPECT_EQ(alert.icon, 1);
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(alert.beep);
}

TEST_F(XCHG_PluginTest, PIHandshakeWithoutAPluginObjectAlertsAndFails) {
    PIHandshakeRecord record{};
    // Constructing the plug-in does not set g_handshakePlugin here, so PIHandshake has no object
    // and alerts.
    EXPECT_FALSE(PIHandshake(kHandshakeVersion, &record));
    EXPECT_EQ(AlertTexts(),
              std::vector<std::string>{"You have to define an object derived from XCHG_Plugin"});
    g_handshakePlugin = &plugin;
    EXPECT_TRUE(PIHandshake(kHandshakeVersion, &record));
    EXPECT_NE(record.unload, nullptr);
}

TEST_F(XCHG_PluginTest, ASecondPluginObjectIsRefusedAndTheFirstStaysRegistered) {
    {
        // The second object's constructor alerts and leaves GetPlugin on the first, and destroying
        // it does not unregister the first.
        XCHG_TestPlugin second;
        EXPECT_EQ(XCHG_Plugin::GetPlugin(), &plugin);
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{
                                    "You must only define one object derived from XCHG_Plugin"});
    }
    EXPECT_EQ(XCHG_Plugin::GetPlugin(), &plugin);
}

TEST_F(XCHG_PluginTest, InitializeStopsWithAnAlertOnAHostOlderThanRequired) {
    // The alert shows the required version as major.minor with two digits, so 0x40005 reads 4.05:
    // viewer 4.5 meets it, while 6.99 is below 7.00.
    const struct {
        int32_t required;
        int16_t major;
        int16_t minor;
        const char* alert; // null when the host is new enough
    } cases[] = {
        {0x50000, 5, 0, nullptr},
        {0x50000, 8, 0, nullptr},
        {0x50000, 4, 0, "The plug-in Geometry.api requires Adobe Acrobat version 5.00 or newer."},
        {0x40005, 4, 0, "The plug-in Geometry.api requires Adobe Acrobat version 4.05 or newer."},
        {0x40005, 4, 5, nullptr},
        {0x70000, 6, 99, "The plug-in Geometry.api requires Adobe Acrobat version 7.00 or newer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.required);
        plugin.required = c.required;
        plugin.log.clear();
        host.Viewer().ClearAlerts();
        host.ClearCalls();
        host.Viewer().SetVersion(c.major, c.minor);
        const ASBool initialized = RunStep(&XCHG_Plugin::cb_PrivateInitialize);
        // A refused initialise still returns normally; it does not reach the host as an error.
        EXPECT_EQ(last.kind, standin::PluginCallOutcome::kReturned);
        EXPECT_EQ(initialized, c.alert == nullptr);
        // When refused, the plug-in's own Initialize never runs.
        EXPECT_EQ(plugin.log.empty(), c.alert != nullptr);
        EXPECT_EQ(AlertTexts(),
                  c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
        // The exception module registered its out-of-memory texts first.
        EXPECT_TRUE(HostCalled("AcroSupport", kSelASRegisterErrorString));
    }
}

TEST_F(XCHG_PluginTest, ImportStepRegistersBothNotificationsAndLooksForADebuggerWindow) {
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateImportReplaceAndRegister));
    // The host offers no debugger window table, so the global stays null.
    EXPECT_EQ(gDebuggerWindowHFT, nullptr);
    EXPECT_EQ(plugin.log, std::vector<std::string>{"ImportReplaceAndRegister"});
    const auto& notifications = host.Viewer().Notifications();
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].notification, kAVAppDidInitialize);
    EXPECT_EQ(notifications[0].procedure,
              reinterpret_cast<void*>(&XCHG_Plugin::cb_PrivateInitializeFinished));
    EXPECT_EQ(notifications[1].notification, kAVAppWillQuit);
    EXPECT_EQ(notifications[1].procedure,
              reinterpret_cast<void*>(&XCHG_Plugin::cb_PrivateAppWillQuit));
    // The notifications are registered under the plug-in's extension id.
    EXPECT_EQ(notifications[1].extension, gExtensionID);

    // Sending both notifications reaches the plug-in's hooks in the order sent.
    host.Viewer().SendAppNotification(kAVAppDidInitialize);
    host.Viewer().SendAppNotification(kAVAppWillQuit);
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"ImportReplaceAndRegister",
                                                    "InitializeFinished", "AppWillQuit"}));
}

TEST_F(XCHG_PluginTest, ImportStepFallsBackToTheOlderDebuggerWindowName) {
    // Only the older table name is offered, and the import step binds it at version 1.
    host.Tables().Offer("ADBE:DebugWindow", 1, 8);
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateImportReplaceAndRegister));
    EXPECT_EQ(gDebuggerWindowHFT, host.Tables().Find("ADBE:DebugWindow", 1));
}

TEST_F(XCHG_PluginTest, UnloadUndoesOnlyWhatTheEarlierStepsMade) {
    // Unload without any earlier step: nothing to unregister, no plug-in Unload.
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateUnload));
    EXPECT_TRUE(plugin.log.empty());
    EXPECT_FALSE(HostCalled("AcroView", kSelAVAppUnregisterNotificationNumber));

    // After a refused initialise: the notifications go, the plug-in's Unload does not run.
    host.Viewer().SetVersion(4, 0);
    RunStep(&XCHG_Plugin::cb_PrivateImportReplaceAndRegister);
    // The refused initialise sets up the case where Unload must skip the plug-in's own Unload.
    EXPECT_FALSE(RunStep(&XCHG_Plugin::cb_PrivateInitialize));
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateUnload));
    EXPECT_EQ(plugin.log, std::vector<std::string>{"ImportReplaceAndRegister"});
    EXPECT_TRUE(host.Viewer().Notifications().empty());

    // After a successful initialise the plug-in's Unload runs once.
    plugin.log.clear();
    host.Viewer().SetVersion(7, 0);
    RunStep(&XCHG_Plugin::cb_PrivateImportReplaceAndRegister);
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateInitialize));
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateUnload));
    // A second Unload adds nothing to the log.
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateUnload));
    EXPECT_EQ(plugin.log,
              (std::vector<std::string>{"ImportReplaceAndRegister", "Initialize", "Unload"}));
    EXPECT_TRUE(host.Viewer().Notifications().empty());
    // The whole sequence of steps stays within the host's expected call order.
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_PluginTest, AnExceptionOutOfInitializeReachesTheHostAsAnErrorAndUnloadStillCleansUp) {
    plugin.initializeThrows = true;
    // initializeThrows makes the test plug-in's Initialize throw.
    RunStep(&XCHG_Plugin::cb_PrivateInitialize);
    EXPECT_EQ(last.kind, standin::PluginCallOutcome::kHostError);
    EXPECT_EQ(last.error, 0x40000001);
    // The exception report level is back at 0 after the error reached the host.
    EXPECT_EQ(PDFL_GetExceptionReportLevel(), 0);
    // Initialize may have made part of its objects: Unload gets to remove them.
    EXPECT_TRUE(RunStep(&XCHG_Plugin::cb_PrivateUnload));
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"Initialize", "Unload"}));
}

TEST_F(XCHG_PluginTest, FileNameBaseDropsTheWindowsModuleEnding) {
    // Only Windows drops a ".api" ending, of any letter case, and only when a name precedes it;
    // ".api2" and a bare ".api" are kept.
    const struct {
        const char* fileName;
        const char* base;
    } cases[] = {
#if GEOMETRY_FLAVOUR_WIN
        {"Geometry.api", "Geometry"},
        {"GEOMETRY.API", "GEOMETRY"},
        {"Geometry.Api", "Geometry"},
        {"Geometry.api2", "Geometry.api2"},
        {".api", ".api"},
        {"x.api", "x"},
#else
        {"Geometry.api", "Geometry.api"},
        {"Geometry", "Geometry"},
#endif
    };
    for (const auto& c : cases) {
        host.Resources().Extension()->fileName = c.fileName;
        EXPECT_EQ(plugin.GetPluginFileNameBase(), c.base);
    }
}

#if !GEOMETRY_FLAVOUR_WIN
TEST_F(XCHG_PluginTest, MacSystemCheckNeedsEightSixAndTheAppearanceManager) {
    const struct {
        SInt32 system;     // 0: Gestalt does not know the selector
        SInt32 appearance; // -1: Gestalt does not know the selector
        bool supported;
        const char* note;
    } cases[] = {
        {0x1020, 1, true, nullptr},
        {0x0860, 1, true, nullptr},
        {0x0850, 1, false,
         "The plugin TALV_TestPlugin requires Mac OS version 8.6 or greater.Version 850 8.5 is "
         "not supported."},
        {0x0755, 1, false,
         "The plugin TALV_TestPlugin requires Mac OS version 8.6 or greater.Version 755 7.5 is "
         "not supported."},
        {0x1040, 0, false, "The plugin TALV_TestPlugin requires Appearance manager to be present."},
        {0x1040, 2, false, "The plugin TALV_TestPlugin requires Appearance manager to be present."},
        {0, 1, false, nullptr},
        {0x1040, -1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        // Each case starts from the default Gestalt answers.
        standin::MacResetGestalt();
        host.Viewer().ClearAlerts();
        if (c.system == 0) {
            standin::MacRemoveGestalt(gestaltSystemVersion);
        } else {
            standin::MacSetGestalt(gestaltSystemVersion, c.system);
        }
        if (c.appearance < 0) {
            standin::MacRemoveGestalt(gestaltAppearanceAttr);
        } else {
            standin::MacSetGestalt(gestaltAppearanceAttr, c.appearance);
        }
        // 0x0860 passes and 0x0850 fails, and an appearance attribute of 1 passes while 0 and 2
        // fail. A selector that Gestalt does not know fails the check without any alert.
        EXPECT_EQ(plugin.IsOSSupported() != 0, c.supported);
        if (c.note) {
            ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
            EXPECT_EQ(host.Viewer().Alerts()[0].kind, standin::HostAlert::kNote);
            EXPECT_EQ(host.Viewer().Alerts()[0].text, c.note);
        } else {
            EXPECT_TRUE(host.Viewer().Alerts().empty());
        }
    }
    // Reset so later tests see the default Gestalt answers.
    standin::MacResetGestalt();
}
#endif
