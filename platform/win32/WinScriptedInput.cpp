#include "WinScriptedInput.h"

#include "WinWindows.h"

namespace {

// A null text is typed as an empty one.
void TypeText(HWND dialog, int id, const char* text) {
    standin::WinTypeText(dialog, id, text ? text : "");
}

int Selection(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

// A missing item counts as disabled.
BOOL ItemEnabled(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item && IsWindowEnabled(item);
}

// Entries follow the field order of StandinWinDialogInput, with the table's own size first so a
// caller can compare sizes.
const StandinWinDialogInput kInput = {sizeof(StandinWinDialogInput),
                                      &standin::WinClickButton,
                                      &TypeText,
                                      &standin::WinPickEntry,
                                      &GetDlgItemTextA,
                                      &GetWindowTextA,
                                      &Selection,
                                      &ItemEnabled};

} // namespace

extern "C" const StandinWinDialogInput* StandinWinDialogInputTable() {
    return &kInput;
}
