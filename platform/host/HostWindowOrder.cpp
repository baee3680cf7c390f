// The Windows host's bring-to-front of a window (AcroView selector 198, known to the plug-in
// only by its number). The stand-in keeps no window order: it checks the window and records the
// call.
#include "HostEntryFor.h"
#include "HostFunctionSets.h"
#include "HostWindows.h"
#include "StandinHost.h"

namespace standin {
namespace {

constexpr HostSelector kSelWindowBringToFront = 198;

void WindowBringToFront(AVWindow* window) {
    const int32_t error = RunHostBodyPassingOn(
        kHostTableAcroView, kSelWindowBringToFront, [](HostCall&) {},
        [&] { Host::Current().Windows().Live(window); });
    if (error != 0) {
        RaiseHostError(error);
    }
}

} // namespace

void InstallWindowOrderFunctions(HostTableRegistry& tables) {
    tables.Install(HostTableName(kHostTableAcroView), kSelWindowBringToFront,
                   reinterpret_cast<HostEntry>(&WindowBringToFront));
}

} // namespace standin
