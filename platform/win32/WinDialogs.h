// Stand-in for dialog boxes: dialogs are built from the RT_DIALOG templates of a module's
// resources, with one child window per item, addressed by the item's control identifier. The
// dialog's window procedure hands each message to the dialog procedure and does the default
// processing when that answers 0. A modal dialog box runs the actions that a test queued with
// standin::WinQueueModalAction, in order, without waiting; when they are used up before the
// dialog has ended, the box ends with IDCANCEL.
#pragma once

#include "WinMessages.h"

#include <functional>

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum : int { IDOK = 1, IDCANCEL = 2 };

// Null, with an error, when the module has no such template, the template is damaged or the
// window cannot be made; WM_INITDIALOG reaches the dialog procedure with param as lParam before
// this returns. The dialog starts hidden unless its template has WS_VISIBLE.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM param);
// Builds the dialog, shows it, runs the queued modal actions and destroys it; answers the value
// given to EndDialog, or -1 when the dialog could not be built.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);

HWND GetDlgItem(HWND dialog, int id);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferMax);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
// The item's text as a decimal number; 0 and *translated false when it is none.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

namespace standin {

using WinModalAction = std::function<void(HWND dialog)>;
// Queued for the next modal dialog boxes; each box takes actions until it ends.
void WinQueueModalAction(WinModalAction action);
void WinClearModalActions();

// What a user does, each answered by the dialog as the system would tell it:
// a click on a button (WM_COMMAND with BN_CLICKED to its parent);
void WinClickButton(HWND dialog, int id);
// typing into an edit field (its text replaced, then EN_CHANGE);
void WinTypeText(HWND dialog, int id, const std::string& text);
// picking a combo-box or list-box entry (selection changed, then CBN_SELCHANGE/LBN_SELCHANGE).
void WinPickEntry(HWND dialog, int id, int entry);

struct WinControlInfo {
    std::vector<std::string> entries;
    std::vector<LONG_PTR> entryData;
    int selection;              // combo box and single-selection list box; -1 for none
    std::vector<bool> selected; // multiple-selection list box
    int selectionStart;         // edit fields
    int selectionEnd;
    int check;
    HANDLE image;
    WPARAM imageType;
};
WinControlInfo WinDescribeControl(HWND control);

} // namespace standin
