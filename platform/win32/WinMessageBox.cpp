/*
 * Records each MessageBoxA call in a process-wide list, prints its caption and text to standard
 * error, and answers IDOK without waiting for input. WinMessageBoxes reads the list and
 * WinClearMessageBoxes empties it.
 */
#include "WinMessageBox.h"

#include "WinDialogs.h"

#include <cstdio>

namespace {

std::vector<standin::WinMessageBoxRecord>& Shown() {
    static std::vector<standin::WinMessageBoxRecord> shown;
    return shown;
}

} // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string body = text ? text : "";
    // A null caption is recorded and printed as "Error", and a null text as an empty string.
    const std::string title = caption ? caption : "Error";
    Shown().push_back(standin::WinMessageBoxRecord{body, title, type});
    std::fprintf(stderr, "message box \"%s\": %s\n", title.c_str(), body.c_str());
    std::fflush(stderr);
    return IDOK;
}

namespace standin {

const std::vector<WinMessageBoxRecord>& WinMessageBoxes() {
    return Shown();
}

void WinClearMessageBoxes() {
    Shown().clear();
}

} // namespace standin
