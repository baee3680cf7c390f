#include "AcroViewFunctions.h"
#include "HostFrames.h"
#include "HostFunctions.h"
#include "PluginLoader.h"
#include "StandinHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The calls the unload step made, as "Table:selector", without the frames of the callbacks.
std::vector<std::string> UnloadCalls(const standin::Host& host) {
    std::vector<std::string> calls;
    for (const standin::HostCall& call : host.Calls()) {
        if (call.table != "Core" ||
            (call.selector != kCorePushFrameSelector && call.selector != kCorePopFrameSelector)) {
            calls.push_back(call.table + ":" + std::to_string(call.selector));
        }
    }
    return calls;
}

} // namespace

// Whatever stopped the start-up, the unload step takes back the two notifications that the
// import step registered and calls nothing of what the plug-in's own initialisation makes.
TEST(XCHG_UnloadAfterFailure, UnloadAfterAFailedInitialiseTakesBackOnlyTheNotifications) {
    const struct {
        const char* name;
        int16_t viewerMajor;
        std::function<void(standin::Host&)> arrange;
    } cases[] = {
        {"initialise raised a host error", 8,
         [](standin::Host& host) {
             host.FailNextCall(kHostTableAcroSupport, kSelASRegisterErrorString, 0x40000007);
         }},
#if !GEOMETRY_FLAVOUR_WIN
        {"viewer older than required", 4, [](standin::Host&) {}},
        {"viewer without the newer AcroView members", 5, [](standin::Host&) {}},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standin::Host host;
        host.RecordCalls();
        standin::ViewerSettings settings;
        settings.majorVersion = c.viewerMajor;
        standin::ApplyViewerSettings(host, settings);
        standin::PluginLoader loader(host);
        ASSERT_TRUE(loader.Open(GEOMETRY_MODULE_FILE, settings)) << loader.Failure();
        c.arrange(host);
        EXPECT_FALSE(loader.Start());
        EXPECT_EQ(host.Viewer().Notifications().size(), 2u);
        host.ClearCalls();
        EXPECT_TRUE(loader.Close()) << loader.Failure();
        EXPECT_EQ(UnloadCalls(host), (std::vector<std::string>{"AcroView:42", "AcroView:42"}));
        EXPECT_TRUE(host.Viewer().Notifications().empty());
        EXPECT_TRUE(host.ProtocolFaults().empty());
    }
}

using UnregisterNotificationProc = void (*)(int32_t, ASExtension*, void*, void*);
UnregisterNotificationProc g_unregisterNotification = nullptr;
int g_notificationsTakenBack = 0;

// The unload step ends by taking back its two notifications; the next tool-button destroy is
// then the one of the shared tool bar's static object, when the module closes.
void TakeBackThenArm(int32_t notification, ASExtension* extension, void* proc, void* data) {
    g_unregisterNotification(notification, extension, proc, data);
    if (++g_notificationsTakenBack == 2) {
        standin::Host::Current().FailNextCall(kHostTableAcroView, kSelAVToolButtonDestroy,
                                              0x40000007);
    }
}

// A host error in a static object's destructor at unload ends there (the plug-in logs it): the
// module still closes and the host's frames are as they were.
TEST(XCHG_UnloadAfterFailure, AHostErrorInAStaticDestructorAtUnloadIsLoggedAndTheModuleCloses) {
    standin::Host host;
    standin::ViewerSettings settings;
    settings.majorVersion = 7;
    standin::ApplyViewerSettings(host, settings);
    standin::PluginLoader loader(host);
    ASSERT_TRUE(loader.Open(GEOMETRY_MODULE_FILE, settings)) << loader.Failure();
    ASSERT_TRUE(loader.Start());
    const int depth = host.Frames().Depth();
    g_unregisterNotification = reinterpret_cast<UnregisterNotificationProc>(
        host.Table(kHostTableAcroView, 0x70000)[kSelAVAppUnregisterNotification]);
    g_notificationsTakenBack = 0;
    host.Tables().Install("AcroView", kSelAVAppUnregisterNotification,
                          reinterpret_cast<HostEntry>(&TakeBackThenArm));
    EXPECT_TRUE(loader.Close()) << loader.Failure();
    EXPECT_EQ(g_notificationsTakenBack, 2);
    EXPECT_EQ(loader.Events().back(), "closed the module");
    EXPECT_EQ(host.Frames().Depth(), depth);
    // The host refused the destruction of the tool bar's separator button.
    host.ExpectOutstandingAtEnd(
        {"tool button TALV:XCHG_TalvToolBar:TALV:EndToolBarSeparator was not destroyed"});
}
