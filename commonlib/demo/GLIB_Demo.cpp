// A short tour of the foundation library: a log line through the default handler, a coded
// exception thrown and printed, a case fold and a UTF-8 round trip.
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"
#include "GLIB_TextUtils.h"

#include <iostream>

int main() {
    GLIB_LogMessage::Log(GLIB_INFO, "foundation library demo", "GLIB_Demo", __LINE__);

    try {
        GLIB_Exception failure(1158002, "file not found", "GLIB_Demo", __LINE__);
        failure.setDetailParameter(0u, "Geometry.pdf");
        throw failure;
    } catch (const GLIB_Exception& caught) {
        std::cout << "caught: " << caught << "\n";
    }

    const wchar_t street[] = {L'S', L't', L'r', L'a', 0x00DF, L'e', 0};
    std::cout << "folded: " << GLIB_FoldCase(street) << "\n";

    const wchar_t text[] = {L'e', 0x0301, L' ', 0xD83D, 0xDE00, 0};
    char utf8[32];
    wchar_t back[16];
    const int bytes = GLIB_UTF16ToUTF8(text, utf8, sizeof(utf8));
    const int units = GLIB_UTF8ToUTF16(utf8, back, 16);
    std::cout << "UTF-8 bytes: " << bytes << ", UTF-16 units back: " << units
              << (GLIB_WString(back) == GLIB_WString(text) ? ", round trip intact" : ", changed")
              << "\n";
    return 0;
}
