// The host's Win table (Windows viewers), offered at the versions that the Windows plug-in
// binds. Selector 1 notes the window of each new modeless dialog with the host's windows;
// selector 4 gives a viewer document's window (one of its own per document); the other selectors
// record their call and answer 0.
#include "HostDialogManager.h"
#include "HostEntryFor.h"
#include "HostFunctionSets.h"
#include "HostWindows.h"
#include "StandinHost.h"

#include "WinFunctions.h"

namespace standin {
namespace {

constexpr int kWinTableLength = 7;

void DialogCreated(void* window) {
    Host::Current().Windows().NoteDialogCreated(window);
}

void TakeValue(uint32_t) {}

uint32_t AnswerValue(uint32_t) {
    return 0;
}

void* DocumentWindow(AVDoc* document) {
    return Host::Current().DialogManager().DocumentWindow(document);
}

uint32_t Answer() {
    return 0;
}

} // namespace

void InstallWinTableFunctions(HostTableRegistry& tables) {
#if GEOMETRY_FLAVOUR_WIN
    for (HostTableVersion version : {0x20000u, 0x40000u, 0x50000u}) {
        tables.Offer("Win", version, kWinTableLength);
    }
#endif
    InstallHostFunction<kHostTableWin, kSelWinDialogCreated, &DialogCreated>(tables);
    InstallHostFunction<kHostTableWin, kSelWinCall2, &TakeValue>(tables);
    InstallHostFunction<kHostTableWin, kSelWinCall3, &AnswerValue>(tables);
    InstallHostFunction<kHostTableWin, kSelWinCall4, &DocumentWindow>(tables);
    InstallHostFunction<kHostTableWin, kSelWinCall5, &Answer>(tables);
    InstallHostFunction<kHostTableWin, kSelWinCall6, &Answer>(tables);
}

} // namespace standin
