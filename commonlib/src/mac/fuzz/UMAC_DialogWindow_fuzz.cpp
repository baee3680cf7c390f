// Builds a dialog from an arbitrary 'DLOG' and 'DITL' (the first byte of the data tells where the
// one ends and the other begins): damaged resources must be refused, never read past.
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "MacResources.h"
#include "MacScratchFolder.h"
#include "UMAC_DialogWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr ResType kDialog = 0x444C4F47;   // 'DLOG'
constexpr ResType kItemList = 0x4449544C; // 'DITL'
constexpr ResID kDialogId = 128;
constexpr ResID kItemListId = 129;
// Where a 'DLOG' names its item list.
constexpr size_t kItemListIdAt = 18;

void Quiet(GLIB_SEVERITY, const wchar_t*, const char*, int) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t split = std::min<size_t>(data[0], size - 1);
    std::vector<uint8_t> dialog(data + 1, data + 1 + split);
    std::vector<uint8_t> items(data + 1 + split, data + size);
    if (dialog.size() >= kItemListIdAt + 2) {
        dialog[kItemListIdAt] = 0;
        dialog[kItemListIdAt + 1] = kItemListId;
    }
    // In memory where the machine allows: the companion file is flushed on every write, which on
    // a disk bounds the run to a few hundred inputs a second.
    static const std::string path = standin::MacScratchPath("UMAC_DialogWindow_fuzz");
    // A file that cannot be written tests nothing: the run stops rather than pass.
    if (path.empty() || !standin::MacWriteResourceFile(path, {{kDialog, kDialogId, dialog},
                                                              {kItemList, kItemListId, items}})) {
        std::fprintf(stderr, "UMAC_DialogWindow_fuzz: no scratch file could be written (%s)\n",
                     path.c_str());
        std::abort();
    }
    GLIB_LogMessage::SetHandler(Quiet);
    const ResFileRefNum refNum = standin::MacOpenResFileAtPath(path, fsRdPerm);
    if (refNum != -1) {
        UMAC_DialogWindow window;
        try {
            window.Create(kDialogId);
        } catch (const GLIB_Exception&) {
        }
        if (window.GetWindow()) {
            DisposeWindow(window.GetWindow());
        }
        CloseResFile(refNum);
    }
    std::remove(path.c_str());
    standin::MacRemoveCompanion(path);
    return 0;
}
