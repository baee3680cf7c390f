// The viewer's idle procedures and windows: registrations, what a run calls, and the protocol
// faults and errors of handles used wrongly.
#include "HostErrors.h"
#include "StandinHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Globals, because idle procedures get only their data pointer; g_idle lets First reach the
// registry.
std::vector<std::string> g_calls;
standin::HostIdle* g_idle = nullptr;

void First(void* data) {
    g_calls.push_back("first " + std::string(static_cast<const char*>(data)));
    // Taking the second one out before its turn keeps it from running.
    g_idle->Unregister(reinterpret_cast<AVIdleProc>(+[](void*) {}), nullptr);
}

void Second(void*) {
    g_calls.push_back("second");
}

TEST(HostIdle, RunsEachRegistrationOnceAndNotesUnknownUnregistrations) {
    standin::Host host;
    g_idle = &host.Idle();
    g_calls.clear();
    char data[] = "a";
    host.Idle().Register(&First, data, 1);
    host.Idle().Register(&Second, nullptr, 5);
    host.Idle().RunOnce();
    // First runs before Second, and Second still runs.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first a", "second"}));
    const std::string unknown = "idle procedure unregistered without being registered";
    EXPECT_EQ(host.ProtocolFaults(), std::vector<std::string>{unknown})
        << "First unregistered what was never there";

    // With Second removed, only First runs. Because First is left registered, it shows as a leak.
    host.Idle().Unregister(&Second, nullptr);
    g_calls.clear();
    host.Idle().RunOnce();
    EXPECT_EQ(g_calls, std::vector<std::string>{"first a"});
    EXPECT_EQ(host.Idle().Leaks(), std::vector<std::string>{"idle procedure left registered"});
    // A null procedure is refused with a HostError.
    EXPECT_THROW(host.Idle().Register(nullptr, nullptr, 1), standin::HostError);
    // Unregistering First here leaves nothing registered when the Host ends.
    host.Idle().Unregister(&First, data);
    // First did so at each of its two runs.
    host.ExpectProtocolFaults({unknown, unknown});
}

TEST(HostWindows, AWindowEndsOnceAndItsOwnerDataStaysReadable) {
    standin::Host host;
    AVWindowHandler handler{};
#if GEOMETRY_FLAVOUR_WIN
    // The handler's size field must match the flavour. A size of 12 is refused at New.
    handler.size = 64;
#else
    handler.size = 76;
#endif
    AVWindow* window = host.Windows().New(2, 0, &handler, host.Resources().Extension(), nullptr);
    // Live gives the record of a window that has not been destroyed. ownerData is set through it.
    host.Windows().Live(window).ownerData = &handler;
    host.Windows().BecomeKey(window);
    EXPECT_EQ(host.Windows().KeyWindow(), window);
    // Destroying the key window leaves no key window.
    host.Windows().Destroy(window);
    EXPECT_EQ(host.Windows().KeyWindow(), nullptr);
    // After the destroy, Known still returns the record, so its ownerData stays readable.
    EXPECT_EQ(host.Windows().Known(window).ownerData, &handler);
    EXPECT_THROW(host.Windows().Destroy(window), standin::HostError) << "a double destroy";
    EXPECT_TRUE(host.Windows().Leaks().empty());

    AVWindowHandler wrongSize{};
    wrongSize.size = 12;
    EXPECT_THROW(host.Windows().New(2, 0, &wrongSize, host.Resources().Extension(), nullptr),
                 standin::HostError);
}

} // namespace
