// Finding a menu item's index by the name of a string resource.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "XCHG_AVCalls.h"
#include "XCHG_HostCall.h"

#include "PDFL_CorCalls.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr HostSelector kSelAcquireMenuItemByPredicate = 75;
constexpr HostSelector kSelMenuItemGetName = 94;
constexpr uint32_t kStringBuffer = 256;

// True when the text does not sort after the item's name: the bytes are compared over the
// shorter length, and with equal bytes the shorter sorts first.
ASBool TextNotAfterName(AVMenuItem* item, void* clientData) {
    const char* text = static_cast<const char*>(clientData);
    const auto atom =
        static_cast<ASAtom>(PDFL_HostCall<kHostTableAcroView, kSelMenuItemGetName>(item));
    const char* name = PDFL_ASAtomGetString(atom);
    if (!name) {
        name = "";
    }
    const size_t textLength = std::strlen(text);
    const size_t nameLength = std::strlen(name);
    const int order = std::memcmp(text, name, std::min(textLength, nameLength));
    return order < 0 || (order == 0 && textLength <= nameLength);
}

} // namespace

int32_t XCHG_FindMenuItemIndex(AVMenu* menu, int32_t id) {
    char text[kStringBuffer];
    XCHG_LoadString(id, text, sizeof(text));
    auto* const item = reinterpret_cast<AVMenuItem*>(
        PDFL_HostCall<kHostTableAcroView, kSelAcquireMenuItemByPredicate>(
            XCHG_AVAppGetMenubar(), &TextNotAfterName, static_cast<void*>(text)));
    if (!item) {
        return -1;
    }
    const int32_t index = XCHG_AVMenuGetMenuItemIndex(menu, item);
    XCHG_AVMenuItemRelease(item);
    return index;
}

#endif
