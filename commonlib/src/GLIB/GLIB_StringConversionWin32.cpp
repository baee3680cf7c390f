// Narrow and wide conversions through Win32 in the ANSI code page.
#if GEOMETRY_FLAVOUR_WIN

#include "GLIB_String.h"
#include "iGLIB_EmptyText.h"
#include "iGLIB_StringConversion.h"

#include "windows.h"

#include <algorithm>
#include <climits>

namespace {

int ToCallSize(uint32_t size) {
    return static_cast<int>(std::min<uint32_t>(size, INT_MAX));
}

// After a failed conversion: a short buffer keeps the text cut at its end, any other failure
// leaves the empty text.
template <typename Char>
void EndFailedConversion(Char* dst, uint32_t size) {
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        dst[size - 1] = 0;
    } else {
        dst[0] = 0;
    }
}

} // namespace

wchar_t* GLIB_StrMaxCpy(wchar_t* dst, const char* src, uint32_t size) {
    if (size == 0) {
        return iGLIB_EmptyText<wchar_t>();
    }
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, src, -1, dst, ToCallSize(size)) == 0) {
        EndFailedConversion(dst, size);
    }
    return dst;
}

char* GLIB_StrMaxCpy(char* dst, const wchar_t* src, uint32_t size) {
    if (size == 0) {
        return iGLIB_EmptyText<char>();
    }
    if (WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK | WC_SEPCHARS | WC_NO_BEST_FIT_CHARS, src, -1,
                            dst, ToCallSize(size), "?", nullptr) == 0) {
        EndFailedConversion(dst, size);
    }
    return dst;
}

std::size_t iGLIB_NarrowBufferSize(const wchar_t* text) {
    return 6 * std::char_traits<wchar_t>::length(text) + 1;
}

#endif
