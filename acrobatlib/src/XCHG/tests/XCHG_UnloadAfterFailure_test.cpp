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
