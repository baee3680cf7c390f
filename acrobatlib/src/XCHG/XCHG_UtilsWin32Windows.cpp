// The title of a host window.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "XCHG_HostCall.h"

#include <cstring>
#include <vector>

namespace {

constexpr HostSelector kSelAVWindowGetTitle = 193;

} // namespace

GLIB_String XCHG_GetAVWindowTitle(AVWindow* window) {
    if (!window) {
        return GLIB_String();
    }
    const auto length =
        static_cast<int32_t>(PDFL_HostCall<kHostTableAcroView, kSelAVWindowGetTitle>(
            window, static_cast<char*>(nullptr), int32_t{0}));
    if (length <= 0 || length == INT32_MAX) {
        return GLIB_String();
    }
    // The host ends the title with a NUL within the size it is given.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    PDFL_HostCall<kHostTableAcroView, kSelAVWindowGetTitle>(window, buffer.data(), length + 1);
    return GLIB_String(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(length)));
}

#endif
