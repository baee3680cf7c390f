// What a person does in a dialog, as a table of procedures through which the stand-in viewer
// plays a script on the plug-in's dialogs.
#pragma once

#include "WinDialogs.h"

#include <cstdint>

struct StandinWinDialogInput {
    uint32_t size;
    void (*clickButton)(HWND dialog, int id);
    void (*typeText)(HWND dialog, int id, const char* text);
    void (*pickEntry)(HWND dialog, int id, int entry);
    UINT (*getItemText)(HWND dialog, int id, LPSTR buffer, int bufferMax);
    int (*getWindowText)(HWND window, LPSTR buffer, int bufferMax);
    // The selected entry of a list, -1 for none.
    int (*getSelection)(HWND dialog, int id);
    BOOL (*isItemEnabled)(HWND dialog, int id);
};

extern "C" const StandinWinDialogInput* StandinWinDialogInputTable();
