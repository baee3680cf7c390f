/*
 * Tests the AcroView table entries that a plug-in calls through a Host: alerts and notes, the
 * viewer's version and language, application notification registration, callbacks destroyed before
 * use, and aperture and window selectors from older and newer table versions. Each test makes its
 * own Host, calls entries by selector through AV, then checks what the viewer recorded, what the
 * entry gave back or which host error it raised. Notification procedures append to the shared
 * g_notified, which each test clears before a send. Where a test provokes a protocol fault, it
 * checks the recorded faults and then passes the same list to ExpectProtocolFaults.
 */
#include "HostTestSupport.h"

#include "AcroViewFunctions.h"
#include "HostPageViews.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace standin;
using namespace standin_test;

namespace {

// Arguments keep the types they are deduced as, which is why callers spell out int32_t{}, ASBool{}
// and typed null pointers.
template <HostSelector Selector, typename... Args>
auto AV(Args... args) {
    return CallHost<kHostTableAcroView, Selector>(args...);
}

TEST(AcroViewFunctions, AlertsAreRecordedPrintedAndAnsweredWithoutWaiting) {
    Host host;
    // Each row gives the three button titles passed, the beep flag, and the titles the viewer
    // should record for them.
    const struct {
        const char* buttons[3];
        ASBool beep;
        std::vector<std::string> recorded;
    } rows[] = {
        {{"OK", nullptr, nullptr}, 1, {"OK"}},
        {{"Yes", "No", "Cancel"}, 0, {"Yes", "No", "Cancel"}},
        {{"Yes", nullptr, "Cancel"}, 0, {"Yes"}}, // a null title ends the list
        {{nullptr, nullptr, nullptr}, 0, {}},
    };
    for (const auto& row : rows) {
        // Cleared each round so that the alert just raised is the only one and sits at index 0.
        host.Viewer().ClearAlerts();
        // The alert text must also be printed to stderr, so stderr is captured around the call.
        testing::internal::CaptureStderr();
        const int32_t answer = AV<kSelAVAlert>(int32_t{2}, "Something happened", row.buttons[0],
                                               row.buttons[1], row.buttons[2], row.beep);
        const std::string printed = testing::internal::GetCapturedStderr();
        // With no answer set, the alert answers 1 at once.
        EXPECT_EQ(answer, 1);
        ASSERT_EQ(host.Viewer().Alerts().size(), 1u);
        const HostAlert& alert = host.Viewer().Alerts()[0];
        EXPECT_EQ(alert.kind, HostAlert::kAlert);
        EXPECT_EQ(alert.icon, 2);
        EXPECT_EQ(alert.text, "Something happened");
        EXPECT_EQ(alert.buttons, row.recorded);
        EXPECT_EQ(alert.beep, row.beep != 0);
        EXPECT_NE(printed.find("Something happened"), std::string::npos) << printed;
    }

    // Once an answer is set, later alerts give it back, here 2.
    host.Viewer().SetAlertAnswer(2);
    EXPECT_EQ(AV<kSelAVAlert>(int32_t{1}, "Again", "Yes", "No", nullptr, ASBool{0}), 2);

    testing::internal::CaptureStderr();
    AV<kSelAVAlertNote>("Just a note");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Just a note"), std::string::npos);
    EXPECT_EQ(host.Viewer().Alerts().back().kind, HostAlert::kNote);
    EXPECT_EQ(host.Viewer().Alerts().back().text, "Just a note");

    // A null note text is refused with a bad-argument host error.
    EXPECT_EQ(RaisedBy([] { AV<kSelAVAlertNote>(static_cast<const char*>(nullptr)); }),
              kHostErrorBadArgument);
}

TEST(AcroViewFunctions, VersionAndLanguageAreTheViewersSettings) {
    Host host;
    int16_t major = 0;
    int16_t minor = 0;
    // With nothing set, the viewer reports version 7.0.
    AV<kSelAVAppGetVersion>(&major, &minor);
    EXPECT_EQ(major, 7);
    EXPECT_EQ(minor, 0);

    host.Viewer().SetVersion(4, 5);
    host.Viewer().SetLanguage("DEU");
    AV<kSelAVAppGetVersion>(&major, &minor);
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 5);
    char language[8];
    // The buffer is filled with 'x' first, so EXPECT_STREQ proves the entry wrote the terminating
    // null after the three letters.
    std::fill(std::begin(language), std::end(language), 'x');
    AV<kSelAVAppGetLanguage>(language);
    EXPECT_STREQ(language, "DEU");

    // A language code longer than three letters is refused.
    EXPECT_THROW(host.Viewer().SetLanguage("DEUT"), HostError);
    // A null out-pointer is refused rather than written through.
    EXPECT_EQ(RaisedBy([] { AV<kSelAVAppGetVersion>(static_cast<int16_t*>(nullptr), nullptr); }),
              kHostErrorBadArgument);
}

// Filled by the two procedures below with "init " or "quit " plus their client data string.
std::vector<std::string> g_notified;

void DidInitialize(void* clientData) {
    g_notified.push_back(std::string("init ") + static_cast<const char*>(clientData));
}

void WillQuit(void* clientData) {
    g_notified.push_back(std::string("quit ") + static_cast<const char*>(clientData));
}

TEST(AcroViewFunctions, NotificationsAreSentToTheirRegisteredProceduresOnly) {
    Host host;
    ASExtension* extension = host.Resources().Extension();
    char first[] = "a";
    char second[] = "b";
    // Each procedure is registered for its own notification with its own client data, so a send
    // must reach only the matching one.
    AV<kSelAVAppRegisterNotification>(kAVAppDidInitialize, extension,
                                      reinterpret_cast<void*>(&DidInitialize),
                                      static_cast<void*>(first));
    AV<kSelAVAppRegisterNotification>(kAVAppWillQuit, extension, reinterpret_cast<void*>(&WillQuit),
                                      static_cast<void*>(second));
    g_notified.clear();
    // One outcome per procedure called: one registration here, so one outcome, which returned.
    const std::vector<PluginCallOutcome> outcomes =
        host.Viewer().SendAppNotification(kAVAppDidInitialize);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, PluginCallOutcome::kReturned);
    EXPECT_EQ(g_notified, (std::vector<std::string>{"init a"}));

    // Unregistering takes the same notification, procedure and client data as the registration;
    // afterwards the send calls nothing and gives no outcomes.
    AV<kSelAVAppUnregisterNotification>(kAVAppDidInitialize, extension,
                                        reinterpret_cast<void*>(&DidInitialize),
                                        static_cast<void*>(first));
    g_notified.clear();
    EXPECT_TRUE(host.Viewer().SendAppNotification(kAVAppDidInitialize).empty());
    host.Viewer().SendAppNotification(kAVAppWillQuit);
    EXPECT_EQ(g_notified, (std::vector<std::string>{"quit b"}));
    EXPECT_TRUE(host.ProtocolFaults().empty());

    // Unregistering what is not registered (another client data) is a fault of the plug-in.
    AV<kSelAVAppUnregisterNotification>(
        kAVAppWillQuit, extension, reinterpret_cast<void*>(&WillQuit), static_cast<void*>(first));
    // The mismatched unregistration is recorded as a fault rather than raised, and the WillQuit
    // registration stays, so one notification remains.
    const std::vector<std::string> faults{"notification 1 unregistered without being registered"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);
    EXPECT_EQ(host.Viewer().Notifications().size(), 1u);

    // An extension the host did not make is refused with a bad-argument error.
    ASExtension stranger;
    EXPECT_EQ(RaisedBy([&] {
                  AV<kSelAVAppRegisterNotification>(kAVAppWillQuit, &stranger,
                                                    reinterpret_cast<void*>(&WillQuit),
                                                    static_cast<void*>(nullptr));
              }),
              kHostErrorBadArgument);
}

TEST(AcroViewFunctions, ADestroyedCallbackIsNotCalledAndIsAProtocolFault) {
    Host host;
    ASExtension* extension = host.Resources().Extension();
    char data[] = "a";
    void* procedure = reinterpret_cast<void*>(&DidInitialize);
    // Made twice and destroyed once, the procedure is still a live callback.
    ASCallback callback = Core<kSelASCallbackCreateWithExtensionID>(extension, procedure);
    Core<kSelASCallbackCreateWithExtensionID>(extension, procedure);
    AV<kSelAVAppRegisterNotification>(kAVAppDidInitialize, extension, callback,
                                      static_cast<void*>(data));
    Core<kSelASCallbackDestroy>(callback);
    g_notified.clear();
    host.Viewer().SendAppNotification(kAVAppDidInitialize);
    EXPECT_EQ(g_notified, (std::vector<std::string>{"init a"}));
    EXPECT_TRUE(host.ProtocolFaults().empty());

    // The second destroy matches both creations, so the send still yields a returned outcome, but
    // the procedure is skipped and a fault is recorded.
    Core<kSelASCallbackDestroy>(callback);
    g_notified.clear();
    const std::vector<PluginCallOutcome> outcomes =
        host.Viewer().SendAppNotification(kAVAppDidInitialize);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, PluginCallOutcome::kReturned);
    EXPECT_TRUE(g_notified.empty());
    const std::vector<std::string> faults{"a destroyed callback was to be called"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);
}

TEST(AcroViewFunctions, OlderAndNewerSelectorsOfAnOperationAreBothServedAndRecorded) {
    Host host;
    host.RecordCalls();
    // The host must offer each of these AcroView table versions.
    for (HostTableVersion version : {0x20002u, 0x40000u, 0x50000u, 0x60000u, 0x70000u}) {
        EXPECT_NE(host.Table(kHostTableAcroView, version), nullptr) << std::hex << version;
    }
    TemporaryFolder folder;
    const std::string path = folder.File("one.pdf");
    SamplePdf().Write(path);
    // A sample document opened from a temporary file gives a real page view to ask for its
    // aperture.
    AVPageViewObj* pageView = AV<kSelAVDocGetPageView>(host.PageViews().OpenFile(path));
    AVWindowHandler handler{};
#if GEOMETRY_FLAVOUR_WIN
    handler.size = 64;
#else
    handler.size = 76;
#endif
    // Calls made while setting up are dropped, so only the four calls below are recorded.
    host.ClearCalls();

    // The two rectangles start with different values, so equal results show that both entries
    // wrote the same aperture.
    AVRect16 narrow{1, 2, 3, 4};
    AVRect32 wide{5, 6, 7, 8};
    AV<kSelOlderAVPageViewGetAperture>(pageView, &narrow);
    AV<kSelNewerAVPageViewGetAperture>(pageView, &wide);
    EXPECT_EQ(wide.left, narrow.left);
    EXPECT_EQ(wide.top, narrow.top);
    EXPECT_EQ(wide.right, narrow.right);
    EXPECT_EQ(wide.bottom, narrow.bottom);
    // A non-empty aperture, so the equalities above do not just compare two blank rectangles.
    EXPECT_GT(wide.right, wide.left);
    int platformThing = 0;
    AVWindow* window = AV<kSelOlderAVWindowNewFromPlatformThing>(
        int32_t{1}, uint32_t{2}, &handler, host.Resources().Extension(),
        static_cast<void*>(&platformThing));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.Windows().Live(window).platformThing, &platformThing);
    EXPECT_EQ(AV<kSelAVWindowIsVisible>(window), 0);

    // Recorded in call order: older aperture 108, newer aperture 406, older window creation 183,
    // and IsVisible 189.
    ASSERT_EQ(host.Calls().size(), 4u);
    EXPECT_EQ(host.Calls()[0].selector, 108);
    // Arguments are recorded as 64-bit words, with pointers stored as their addresses.
    EXPECT_EQ(host.Calls()[0].words, (std::vector<uint64_t>{reinterpret_cast<uintptr_t>(pageView),
                                                            reinterpret_cast<uintptr_t>(&narrow)}));
    EXPECT_EQ(host.Calls()[1].selector, 406);
    EXPECT_EQ(host.Calls()[2].selector, 183);
    EXPECT_EQ(host.Calls()[3].table, "AcroView");
    EXPECT_EQ(host.Calls()[3].selector, 189);
    AV<kSelAVWindowDestroy>(window);
}

} // namespace
