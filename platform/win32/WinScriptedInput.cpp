#include "WinScriptedInput.h"

#include "WinWindows.h"

namespace {

void TypeText(HWND dialog, int id, const char* text) {
    standin::WinTypeText(dialog, id, text ? text : "");
}

const StandinWinDialogInput kInput = {
    sizeof(StandinWinDialogInput), &standin::WinClickButton, &TypeText,
    &standin::WinPickEntry,        &GetDlgItemTextA,         &GetWindowTextA};

} // namespace

extern "C" const StandinWinDialogInput* StandinWinDialogInputTable() {
    return &kInput;
}
