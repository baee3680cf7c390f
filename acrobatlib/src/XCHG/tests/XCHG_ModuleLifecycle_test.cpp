// The real plug-in module of this build's flavour, loaded, started and unloaded by the stand-in
// viewer.
#include "PluginLoader.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"
#include "HostFunctions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

#if GEOMETRY_FLAVOUR_WIN
// The module's name as it appears in the loader's "opened" event and in the start-up alerts.
const char* const kModuleName = "GeometryWin.so";
#else
const char* const kModuleName = "GeometryMac.so";
#endif

// The recorded calls as "Table:selector", leaving out the frames that every callback pushes and
// pops.
std::vector<std::string> CallList(const standin::Host& host) {
    std::vector<std::string> calls;
    for (const standin::HostCall& call : host.Calls()) {
        // Every callback pushes and pops a frame, so those calls are dropped and only the rest
        // keep their order.
        if (call.table == "Core" &&
            (call.selector == kCorePushFrameSelector || call.selector == kCorePopFrameSelector)) {
            continue;
        }
        calls.push_back(call.table + ":" + std::to_string(call.selector));
    }
    return calls;
}

// Each table's version as the plug-in bound it: the last version it asked for that the host
// grants.
std::map<std::string, HostTableVersion> BoundVersions(standin::Host& host) {
    std::map<std::string, HostTableVersion> bound;
    for (const standin::HostCall& call : host.Calls()) {
        // For each request for a table, the name comes from the atom in word 0 and the version
        // from word 1. A version is kept only if the host has that table at that version, and
        // later grants overwrite earlier ones: a refused request for a higher version followed by
        // a granted lower one leaves the lower.
        if (call.table == "Core" && call.selector == kSelASExtensionMgrGetHFT) {
            const std::string name = host.Atoms().ToString(static_cast<ASAtom>(call.words.at(0)));
            const auto version = static_cast<HostTableVersion>(call.words.at(1));
            if (host.Tables().Find(name, version)) {
                bound[name] = version;
            }
        }
    }
    return bound;
}

std::vector<std::string> Repeat(const std::string& call, int times) {
    return std::vector<std::string>(static_cast<size_t>(times), call);
}

// Concatenates the parts in the order given.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> joined;
    for (const auto& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// How often each call was made from the given position on.
std::map<std::string, int> Counted(const std::vector<std::string>& calls, size_t from) {
    std::map<std::string, int> counted;
    // Counts are taken from the given index to the end, so start-up calls can be left out.
    for (size_t i = from; i < calls.size(); ++i) {
        ++counted[calls[i]];
    }
    return counted;
}

} // namespace

TEST(XCHG_ModuleLifecycle, LoadsStartsAndUnloadsWithTheExpectedHostCalls) {
    standin::Host host;
    host.RecordCalls();
    standin::ViewerSettings settings;
    standin::ApplyViewerSettings(host, settings);
    {
        standin::PluginLoader loader(host);
        ASSERT_TRUE(loader.Open(GEOMETRY_MODULE_FILE, settings)) << loader.Failure();
        ASSERT_TRUE(loader.Start()) << loader.Failure();
        loader.SendDidInitialize();
        loader.SendWillQuit();
        EXPECT_TRUE(loader.Close());
        // The loader's steps must happen exactly in this order, with nothing left out and nothing
        // added.
        EXPECT_EQ(
            loader.Events(),
            (std::vector<std::string>{
                std::string("opened ") + kModuleName, "entry accepted hand-shake version 0x20000",
                "set-up bound the tables", "hand-shake named the plug-in TALV_QUIV_Geometry",
                "export tables succeeded", "import, replace and register succeeded",
                "initialise succeeded", "application did initialise", "application will quit",
                "unload succeeded", "closed the module"}));
    }
#if GEOMETRY_FLAVOUR_WIN
    // The Windows build binds 14 tables and the Mac build 15. Each table adds the pair "Core:5",
    // "Core:10" to the expected start-up calls.
    const int tablesBound = 14;
#else
    const int tablesBound = 15;
#endif
    std::vector<std::string> setUp;
    for (int i = 0; i < tablesBound; ++i) {
        setUp.insert(setUp.end(), {"Core:5", "Core:10"});
    }
    // These calls must form the exact start of the recorded list. Calls after them are only
    // counted, because their order is not fixed by this test.
    const std::vector<std::string> startUp = Joined({
        setUp,
        {"Core:8"}, // the hand-shake callback
        {"Core:5"},
        Repeat("Core:8", 4),                        // name atom, four step callbacks
        {"Core:5", "Core:10", "Core:5", "Core:10"}, // no debugger window under either name
        {"AcroView:41", "AcroView:41"},             // did initialise, will quit
        {"AcroSupport:5", "AcroSupport:5"},         // the out-of-memory texts
        {"AcroView:7"},                             // host version
    });
    const std::vector<std::string> calls = CallList(host);
    // Checked first so that slicing the list to the start-up length stays within range.
    ASSERT_GE(calls.size(), startUp.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + startUp.size()), startUp);

    // After start-up the plug-in builds its tools, buttons, menu items and drawing procedures;
    // by the end of unloading it has given back every one of them.
    const std::map<std::string, int> made = Counted(calls, startUp.size());
    // A call that was never made counts as 0; AcroView is the default table.
    const auto count = [&made](HostSelector selector, const char* table = "AcroView") {
        const auto found = made.find(std::string(table) + ":" + std::to_string(selector));
        return found == made.end() ? 0 : found->second;
    };
    // Each kind of object must be made at least once and released exactly as often as it was made.
    const struct {
        const char* what;
        int made;
        int released;
    } pairs[] = {
        {"callbacks", count(kSelASCallbackCreateWithExtensionID, "Core"),
         count(kSelASCallbackDestroy, "Core")},
        {"tool buttons", count(kSelAVToolButtonNew), count(kSelAVToolButtonDestroy)},
        {"menu items", count(kSelAVMenuItemNew), count(kSelAVMenuItemRemove)},
        {"drawing procedures",
         count(kSelOlderAVAppRegisterForPageViewDrawing) +
             count(kSelNewerAVAppRegisterForPageViewDrawing),
         count(kSelAVAppUnregisterForPageViewDrawing)},
    };
    for (const auto& pair : pairs) {
        EXPECT_GT(pair.made, 0) << pair.what;
        EXPECT_EQ(pair.made, pair.released) << pair.what;
    }
    // Two tools are registered, through either the older or the newer selector.
    EXPECT_EQ(count(kSelOlderAVAppRegisterTool) + count(kSelNewerAVAppRegisterTool), 2);
    EXPECT_EQ(count(kSelAVAppUnregisterNotification), 2) << "unload unregisters both";
    EXPECT_TRUE(host.Viewer().Alerts().empty());
    EXPECT_TRUE(host.Viewer().Notifications().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Each case gives a viewer's version and whether it can edit. It expects whether Start succeeds,
// the AcroView and PDSWrite versions bound (0 meaning PDSWrite is unbound), and any start-up
// alert, which follows "The plug-in " and the module name.
TEST(XCHG_ModuleLifecycle, ViewerVersionsDecideWhetherThePluginStartsAndWhichTablesItBinds) {
    const struct {
        int16_t major;
        bool canEdit;
        bool initialized;
        HostTableVersion acroView; // the bound AcroView table
        HostTableVersion pdsWrite; // 0: unbound
        const char* alert;         // the start-up's alert, null for none
    } cases[] = {
#if GEOMETRY_FLAVOUR_WIN
        {4, true, true, 0x40000, 0, nullptr},
        {4, false, true, 0x40000, 0, nullptr},
        {5, true, true, 0x50000, 0x50000, nullptr},
        {6, true, true, 0x50000, 0x50000, nullptr},
        {7, true, true, 0x50000, 0x50000, nullptr},
        {8, true, true, 0x50000, 0x50000, nullptr},
        {8, false, true, 0x50000, 0x50000, nullptr},
#else
        {4, true, false, 0x40000, 0, " requires Adobe Acrobat version 5.00 or newer."},
        {4, false, false, 0x40000, 0, " requires Adobe Acrobat version 5.00 or newer."},
        // A 5.x table has no AcroView members past selector 392, which the Mac build calls.
        {5, true, false, 0x50000, 0x50000, " requires Adobe Acrobat version 6.00 or newer."},
        {6, true, true, 0x60000, 0x60000, nullptr},
        {7, true, true, 0x70000, 0x70000, nullptr},
        {8, true, true, 0x70000, 0x70000, nullptr},
        {8, false, true, 0x70000, 0x70000, nullptr},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + (c.canEdit ? " can edit" : " cannot edit"));
        standin::Host host;
        host.RecordCalls();
        standin::ViewerSettings settings;
        settings.majorVersion = c.major;
        settings.canEdit = c.canEdit;
        standin::ApplyViewerSettings(host, settings);
        standin::PluginLoader loader(host);
        ASSERT_TRUE(loader.Open(GEOMETRY_MODULE_FILE, settings)) << loader.Failure();
        EXPECT_EQ(loader.Start(), c.initialized) << loader.Failure();

        std::vector<std::string> alerts;
        for (const standin::HostAlert& alert : host.Viewer().Alerts()) {
            alerts.push_back(alert.text);
        }
        // A viewer that cannot edit gets its note from the plug-in's own Initialize.
        if (c.canEdit) {
            EXPECT_EQ(alerts, c.alert ? std::vector<std::string>{std::string("The plug-in ") +
                                                                 kModuleName + c.alert}
                                      : std::vector<std::string>{});
        }
        const auto bound = BoundVersions(host);
        EXPECT_EQ(bound.at("AcroView"), c.acroView);
        // An unbound PDSWrite counts as version 0, so it matches the cases that expect none.
        EXPECT_EQ(bound.count("PDSWrite") ? bound.at("PDSWrite") : 0u, c.pdsWrite);
        // Exactly one platform table is bound, whichever flavour runs.
        EXPECT_EQ(bound.count("Win") + bound.count("Macintosh"), 1u);
        EXPECT_TRUE(loader.Close());
        EXPECT_TRUE(host.ProtocolFaults().empty());
    }
}

TEST(XCHG_ModuleLifecycle, UnloadRightAfterTheHandshakeTouchesNothingItDidNotMake) {
    standin::Host host;
    host.RecordCalls();
    standin::ViewerSettings settings;
    standin::ApplyViewerSettings(host, settings);
    standin::PluginLoader loader(host);
    ASSERT_TRUE(loader.Open(GEOMETRY_MODULE_FILE, settings)) << loader.Failure();
    // Clearing after Open means only Close's calls are recorded. The empty list shows that
    // unloading at this point releases nothing, because nothing had been made yet.
    host.ClearCalls();
    EXPECT_TRUE(loader.Close());
    EXPECT_EQ(CallList(host), std::vector<std::string>{});
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST(XCHG_ModuleLifecycle, AnOldHandshakeVersionIsAcceptedByTheEntryAndRefusedByTheSetUp) {
    standin::Host host;
    host.RecordCalls();
    standin::ViewerSettings settings;
    // The entry accepts this old offered version, but Open still fails in the set-up step before
    // any host call is recorded.
    settings.offeredVersion = 0x10000;
    standin::ApplyViewerSettings(host, settings);
    standin::PluginLoader loader(host);
    EXPECT_FALSE(loader.Open(GEOMETRY_MODULE_FILE, settings));
    EXPECT_EQ(loader.Events().at(1), "entry accepted hand-shake version 0x10000");
    EXPECT_EQ(loader.Failure(), "set-up failed: returned");
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_TRUE(loader.Close());
}
