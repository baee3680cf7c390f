// Narrow and wide strings through a temporary buffer that the platform's GLIB_StrMaxCpy fills.
#include "GLIB_String.h"
#include "iGLIB_StringConversion.h"
#include "iGLIB_StringLines.h"
#include "iGLIB_TextBuffer.h"

GLIB_WString GLIB_NToWString(const char* text) {
    if (text == nullptr) {
        return GLIB_WString();
    }
    // The buffer holds as many wide units as the narrow text has bytes, plus the terminator, so
    // "abc" gets 4. GLIB_StrMaxCpy cuts off anything longer.
    const size_t size = std::char_traits<char>::length(text) + 1;
    iGLIB_TextBuffer<wchar_t> buffer(size, kGLIB_NToWStringLine, kGLIB_StringUtilsFile);
    GLIB_StrMaxCpy(buffer.Get(), text, static_cast<uint32_t>(size));
    return GLIB_WString(buffer.Get());
}

GLIB_String GLIB_WToNString(const wchar_t* text) {
    if (text == nullptr) {
        return GLIB_String();
    }
    // The platform gives the number of narrow bytes a wide text may need, plus one for the
    // terminator.
    const size_t size = iGLIB_NarrowBufferSize(text);
    iGLIB_TextBuffer<char> buffer(size, kGLIB_WToNStringLine, kGLIB_StringUtilsFile);
    // Each platform's copy ends the text within size, so the GLIB_String built from the buffer
    // never reads past it.
    GLIB_StrMaxCpy(buffer.Get(), text, static_cast<uint32_t>(size));
    return GLIB_String(buffer.Get());
}
