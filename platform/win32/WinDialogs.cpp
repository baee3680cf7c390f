/*
 * Builds dialogs from RT_DIALOG resources and runs modal ones without a person. BuildDialog parses
 * the template, creates a hidden frame window and one child per item, routes messages through the
 * dialog procedure, then sends WM_INITDIALOG. DialogBoxParamA drains a process-wide queue of
 * scripted actions against the dialog until one calls EndDialog, the window disappears or the
 * queue runs dry, which counts as IDCANCEL. WinClickButton, WinTypeText and WinPickEntry drive
 * controls for such actions, and the GetDlgItem family finds children by their 16-bit ID.
 */
#include "WinDialogs.h"

#include "WinDialogTemplate.h"
#include "WinError.h"
#include "WinResources.h"
#include "WinText.h"
#include "WinWindowsRecords.h"

#include "StandInFaults.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace standin {
namespace {

// Dialog units to pixels, with the base units of an 8-point system font.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// Horizontal units are quarters of the base unit: 100 units give 100 * 6 / 4 = 150 pixels.
int PixelsX(int units) {
    return units * kBaseUnitX / 4;
}

// Vertical units are eighths: 100 units give 1300 / 8 = 162 pixels, with the fraction dropped.
int PixelsY(int units) {
    return units * kBaseUnitY / 8;
}

// One queue serves every modal loop in the process, so a nested modal dialog consumes from the
// same queue.
std::deque<WinModalAction>& ModalActions() {
    static std::deque<WinModalAction> actions;
    return actions;
}

// Converts through code page 1252 in two calls, the first measuring and the second filling; a
// failed measurement gives an empty string.
std::string Narrow(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int length = WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), &narrow[0], length,
                            nullptr, nullptr);
    }
    return narrow;
}

// A named class is written into named so the returned pointer stays valid while the caller keeps
// named; unknown class numbers fall back to STATIC.
const char* ItemClass(const WinTemplateField& field, std::string* named) {
    if (!field.isNumber) {
        *named = Narrow(field.text);
        return named->c_str();
    }
    switch (field.number) {
    case 0x80:
        return "BUTTON";
    case 0x81:
        return "EDIT";
    case 0x82:
        return "STATIC";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    default:
        return "STATIC";
    }
}

// The dialog window's procedure: the dialog procedure first, the default processing when it
// answers 0.
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WinWindowRecord* record = WinFindWindow(window);
    if (record && record->dialogProcedure) {
        // A nonzero answer is passed back to the sender unchanged as the message result.
        const INT_PTR handled = record->dialogProcedure(window, message, wParam, lParam);
        if (handled != 0) {
            return handled;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ERROR_INVALID_DATA is set only when the resource was found but could not be loaded or parsed; a
// missing resource returns without setting an error here.
bool ReadTemplate(HINSTANCE instance, LPCSTR name, WinDialogTemplate* dialog) {
    HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (!resource) {
        return false;
    }
    HGLOBAL data = LoadResource(instance, resource);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes || !WinParseDialogTemplate(bytes, SizeofResource(instance, resource), dialog)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

// Searches children in creation order and returns the first with WS_TABSTOP that is enabled and
// visible, or nullptr.
HWND FirstTabStop(HWND dialog) {
    WinWindowRecord* record = WinFindWindow(dialog);
    if (!record) {
        return nullptr;
    }
    for (HWND child : record->children) {
        const WinWindowInfo info = WinDescribeWindow(child);
        if ((info.style & WS_TABSTOP) && info.enabled && info.visible) {
            return child;
        }
    }
    return nullptr;
}

// Builds the window and its items and sends WM_INITDIALOG. A failure in between (an exception
// that a dialog procedure lets out) ends the half-built window without further messages.
HWND BuildDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                 LPARAM param) {
    int32_t error = 0;
    if (ShouldFail("CreateDialogParamA", &error)) {
        SetLastError(static_cast<DWORD>(error));
        return nullptr;
    }
    // The owner must be a window, as Windows requires.
    if (parent && !WinCheckedWindow(parent)) {
        return nullptr;
    }
    WinDialogTemplate dialog;
    if (!ReadTemplate(instance, templateName, &dialog)) {
        return nullptr;
    }
    // WS_VISIBLE is stripped so the window stays hidden through item creation and WM_INITDIALOG;
    // it is shown at the end only if the template asked for it.
    const DWORD style = dialog.style & ~WS_VISIBLE;
    // The template size is the client area, and AdjustWindowRectEx grows it to the outer size: cx
    // 200 becomes a 300-pixel client plus the frame.
    RECT frame{0, 0, PixelsX(dialog.cx), PixelsY(dialog.cy)};
    AdjustWindowRectEx(&frame, style, FALSE, dialog.exStyle);
    RECT origin{0, 0, 0, 0};
    // The position is offset from the owner's window rectangle, or from the screen origin when
    // there is no owner.
    if (parent) {
        GetWindowRect(parent, &origin);
    }
    const int x = origin.left + PixelsX(dialog.x);
    const int y = origin.top + PixelsY(dialog.y);
    const std::string title = Narrow(dialog.title);
    HWND window = CreateWindowExA(dialog.exStyle, "#32770", title.c_str(), style, x, y,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) {
        return nullptr;
    }
    WinWindowRecord* record = WinFindWindow(window);
    // The owner only places the dialog; the record keeps no parent.
    record->parent = nullptr;
    record->dialogProcedure = procedure;
    // Replacing the procedure sends every later message through DialogWindowProc and so to the
    // dialog procedure.
    record->procedure = &DialogWindowProc;
    for (const WinDialogItemTemplate& item : dialog.items) {
        std::string named;
        const char* className = ItemClass(item.windowClass, &named);
        // A numeric title gives the control empty text.
        const std::string text = item.title.isNumber ? std::string() : Narrow(item.title.text);
        HWND control = CreateWindowExA(
            item.exStyle, className, text.c_str(), item.style | WS_CHILD, PixelsX(item.x),
            PixelsY(item.y), PixelsX(item.cx), PixelsY(item.cy), window,
            reinterpret_cast<HMENU>(static_cast<intptr_t>(static_cast<WORD>(item.id))), instance,
            nullptr);
        // One failed control discards the whole half-built dialog before any WM_INITDIALOG is
        // sent.
        if (!control) {
            WinDiscardWindow(window);
            return nullptr;
        }
    }
    try {
        // wParam names the control that would take focus, the first tab stop.
        const LRESULT focusDefault = SendMessageA(
            window, WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(window)), param);
        // The dialog procedure may destroy the dialog while handling WM_INITDIALOG; the build then
        // returns nullptr.
        if (!IsWindow(window)) {
            return nullptr;
        }
        if (focusDefault) {
            // The first tab stop is looked up again, as the procedure may have changed the
            // controls during WM_INITDIALOG.
            if (HWND first = FirstTabStop(window)) {
                SetFocus(first);
            }
        }
        if (IsWindow(window) && (dialog.style & WS_VISIBLE)) {
            ShowWindow(window, SW_SHOW);
        }
    } catch (...) {
        // The half-built window is removed and the exception reaches the caller of
        // CreateDialogParamA or DialogBoxParamA.
        WinDiscardWindow(window);
        throw;
    }
    return IsWindow(window) ? window : nullptr;
}

} // namespace

// Actions run in the order queued, each once.
void WinQueueModalAction(WinModalAction action) {
    ModalActions().push_back(std::move(action));
}

void WinClearModalActions() {
    ModalActions().clear();
}

void WinClickButton(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void WinTypeText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
}

// A combo box always gets CBN_SELCHANGE after the selection; a list box only with LBS_NOTIFY;
// other classes and unknown IDs are ignored.
void WinPickEntry(HWND dialog, int id, int entry) {
    HWND control = GetDlgItem(dialog, id);
    WinWindowRecord* record = WinFindWindow(control);
    if (!record) {
        return;
    }
    if (record->className == "COMBOBOX") {
        SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        WinNotifyParent(control, CBN_SELCHANGE);
    } else if (record->className == "LISTBOX") {
        SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        if (record->style & LBS_NOTIFY) {
            WinNotifyParent(control, LBN_SELCHANGE);
        }
    }
}

WinControlInfo WinDescribeControl(HWND control) {
    WinWindowRecord* record = WinFindWindow(control);
    if (!record) {
        // An unknown handle gives empty entries, no image and selection -1.
        return WinControlInfo{{}, {}, -1, {}, 0, 0, 0, nullptr, 0};
    }
    return WinControlInfo{record->entries,  record->entryData,      record->selection,
                          record->selected, record->selectionStart, record->selectionEnd,
                          record->check,    record->image,          record->imageType};
}

} // namespace standin

using standin::WinFindWindow;
using standin::WinWindowRecord;

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM param) {
    // The modeless form returns the built window at once; nothing runs the action queue for it.
    return standin::BuildDialog(instance, templateName, parent, procedure, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM param) {
    HWND dialog = standin::BuildDialog(instance, templateName, parent, procedure, param);
    if (!dialog) {
        // -1 also covers a dialog that its procedure destroyed during WM_INITDIALOG.
        return -1;
    }
    INT_PTR result = 0;
    try {
        // The modal dialog is shown whatever the template's WS_VISIBLE says.
        ShowWindow(dialog, SW_SHOW);
        auto& actions = standin::ModalActions();
        // Each pass checks, in order: window gone gives 0, ended gives the stored result, empty
        // queue gives IDCANCEL. E.g. one queued action clicking a button whose handler calls
        // EndDialog(dialog, IDOK) returns IDOK on the next pass.
        for (;;) {
            WinWindowRecord* record = WinFindWindow(dialog);
            if (!record) {
                break;
            }
            if (record->ended) {
                result = record->result;
                break;
            }
            if (actions.empty()) {
                result = IDCANCEL;
                break;
            }
            // The action leaves the queue before it runs, so any action it queues, or a nested
            // modal loop it starts, sees the queue without it.
            standin::WinModalAction action = std::move(actions.front());
            actions.pop_front();
            action(dialog);
        }
    } catch (...) {
        standin::WinDiscardWindow(dialog);
        throw;
    }
    // The window is destroyed here only if it still exists; one that vanished during an action
    // leaves the result at 0.
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    WinWindowRecord* record = standin::WinCheckedWindow(dialog);
    if (!record) {
        return FALSE;
    }
    // EndDialog only marks and hides the dialog; the modal loop reads the mark and destroys the
    // window afterwards, and a modeless dialog stays until destroyed.
    record->ended = true;
    record->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Only direct children are searched, comparing the low 16 bits, so an ID of -1 matches 0xFFFF;
// ERROR_CONTROL_ID_NOT_FOUND is set only when the dialog exists but no child matches.
HWND GetDlgItem(HWND dialog, int id) {
    WinWindowRecord* record = standin::WinCheckedWindow(dialog);
    if (!record) {
        return nullptr;
    }
    for (HWND child : record->children) {
        WinWindowRecord* item = WinFindWindow(child);
        if (item && static_cast<WORD>(item->id) == static_cast<WORD>(id)) {
            return child;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferMax) {
    // Clearing the buffer first leaves an empty string when the item is missing.
    if (buffer && bufferMax > 0) {
        buffer[0] = '\0';
    }
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(GetWindowTextA(item, buffer, bufferMax)) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) {
        *translated = FALSE;
    }
    char text[64];
    // An empty text or a missing item gives 0 with translated left FALSE.
    if (!GetDlgItemTextA(dialog, id, text, sizeof text)) {
        return 0;
    }
    // Leading spaces are skipped, but the rest must be a whole decimal number: " 42" gives 42, "42
    // " fails. Unsigned rejects a leading minus sign, and the value is cast to UINT, so signed
    // "-1" gives 0xFFFFFFFF.
    const char* start = text;
    while (*start == ' ') {
        ++start;
    }
    char* end = nullptr;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start || *end != '\0' || (!isSigned && *start == '-')) {
        return 0;
    }
    if (translated) {
        *translated = TRUE;
    }
    return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[32];
    // Signed output reinterprets the bits as int, so 0xFFFFFFFF is written as "-1".
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemTextA(dialog, id, text);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    // Returns 0 when no item has that ID.
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}
