/*
 * Windows side of the dialog. Create builds a modeless dialog with CreateDialogParamA, passing
 * this object as the creation parameter. At WM_INITDIALOG, DlgProc uses that parameter to set the
 * host window over the new platform window. Later messages reach HandleCommand through the
 * subclass object stored as a window property. Control calls send messages to the child with the
 * item's identifier and give 0 when the dialog window is gone. List data is kept in m_listItemData
 * beside the list box and moved in step with list insertions and deletions.
 */
#include "XCHG_Dialog.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_AVCalls.h"
#include "XCHG_Debug.h"
#include "XCHG_Globals.h"
#include "XCHG_Locale.h"
#include "XCHG_WinCalls5.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_Exception.h"
#include "PDFL_HostFrames.h"

#include "GLIB_Exception.h"

#include <new>

namespace {

// A list entry goes to the control as a 16-bit index.
WPARAM EntryIndex(int entry) {
    // Cut to 16 bits and sign-extended, so -1 stays -1 for messages that treat it as all or none.
    return static_cast<WPARAM>(static_cast<int16_t>(entry));
}

} // namespace

void XCHG_Dialog::Create(int resourceId, AVWindow*, bool modal, int) {
    m_modal = modal;
    if (modal) {
        // Nothing is built for a modal dialog; its owner runs it.
        return;
    }
    m_resourceFile = gLocale.DefaultResourceFile();
    HWND window = nullptr;
    // First the locale's resource file, then the failsafe one; the loop stops at the first window
    // with a host window over it.
    for (int attempt = 0; attempt < 2 && !window; ++attempt) {
        if (attempt == 1) {
            m_resourceFile = gLocale.FailsafeResourceFile();
        }
        window = CreateDialogParamA(m_resourceFile, MAKEINTRESOURCEA(resourceId), gHostWindow,
                                    &DlgProc, reinterpret_cast<LPARAM>(this));
        if (window && !IsAlive()) {
            // The window exists but no host window stands on it: it goes before the next try.
            DestroyWindow(window);
            window = nullptr;
        }
    }
    // The final window, null when both attempts failed, goes to XCHG_WinCall1.
    XCHG_WinCall1(window);
}

INT_PTR XCHG_Dialog::DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int32_t error = kPDFL_GenericErrorCode;
    bool unknown = false;
    try {
        if (message == WM_INITDIALOG) {
            // lParam is the object that Create passed to CreateDialogParamA; binding it here sets
            // the host window before any later message.
            auto* dialog = reinterpret_cast<XCHG_Dialog*>(lParam);
            dialog->XCHG_AVWindowObj::Create(window, 0, 0);
            // Nonzero lets the dialog manager set the default keyboard focus.
            return 1;
        }
        // Messages before binding, or for a window whose subclass is not a dialog, find no object
        // and give 0, meaning not handled.
        auto* object = dynamic_cast<XCHG_Dialog*>(
            static_cast<XCHG_WinWindowSubclass*>(GetPropA(window, kXCHG_WinWindowSubclassProp)));
        return object ? object->HandleCommand(message, wParam, lParam) : 0;
    } catch (const HostFrameUnwind&) {
        // A host error on its way to its frame further out.
        throw;
    } catch (const GLIB_Exception& e) {
        // The exception's code becomes the host error; bad_alloc and unknown exceptions use the
        // generic code.
        error = static_cast<int32_t>(e.code());
    } catch (const std::bad_alloc&) {
        error = kPDFL_GenericErrorCode;
    } catch (...) {
        unknown = true;
    }
    if (unknown) {
        XCHG_DebugStr("%s::%s caught an unknown exception\n", "XCHG_Dialog", "DlgProc");
    }
    // Does not return: the host resumes at its innermost frame.
    iPDFL_RaiseHostError(error);
    return 0;
}

LRESULT XCHG_Dialog::HandleCommand(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) {
        return 0;
    }
    const WORD notification = HIWORD(wParam);
    // Notification 0 covers menu commands and button clicks; 1 covers accelerators and selection
    // changes in list and combo boxes. Other control notifications are swallowed.
    if (notification == 0 || notification == 1) {
        DoAction(LOWORD(wParam), 0);
    }
    return 1;
}

LRESULT XCHG_Dialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CLOSE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_TIMER:
    case WM_SIZING:
    case WM_MOVING:
        // Window-state messages go to the host-window handling; all others go to the plain
        // subclass procedure.
        return XCHG_AVWindowObj::WndProc(message, wParam, lParam);
    default:
        return XCHG_WinWindowSubclass::WndProc(message, wParam, lParam);
    }
}

// On Windows, only DidActivate of these hooks acts; the rest do nothing.
void XCHG_Dialog::Initialize() {}
void XCHG_Dialog::Finalize() {}
void XCHG_Dialog::MouseDown(int32_t, int32_t, void*) {}

void XCHG_Dialog::DidActivate() {
    if (IsAlive()) {
        XCHG_AVWindowBecomeKey(GetAVWindow());
    }
}

void XCHG_Dialog::DidBecomeKey() {}
void XCHG_Dialog::WillResignKey() {}
void XCHG_Dialog::DidMove(const AVRect&) {}
void XCHG_Dialog::KeyDown(int, void*) {}
void XCHG_Dialog::Draw(AVRect*) {}
void XCHG_Dialog::DestroyPlatformThing(void*) {}
void XCHG_Dialog::DoIdle() {}

LRESULT XCHG_Dialog::SendItemMessage(int16_t item, UINT message, WPARAM wParam,
                                     LPARAM lParam) const {
    HWND dialog = GetPlatformWindow();
    // IsWindow guards against a platform window handle that has already been destroyed.
    return dialog && IsWindow(dialog) ? SendDlgItemMessageA(dialog, item, message, wParam, lParam)
                                      : 0;
}

HWND XCHG_Dialog::GetControlHandle(int16_t item) const {
    HWND dialog = GetPlatformWindow();
    return dialog && IsWindow(dialog) ? GetDlgItem(dialog, item) : nullptr;
}

void XCHG_Dialog::ActivateControl(int16_t item) {
    if (HWND control = GetControlHandle(item)) {
        EnableWindow(control, TRUE);
    }
}

void XCHG_Dialog::DeactivateControl(int16_t item) {
    if (HWND control = GetControlHandle(item)) {
        EnableWindow(control, FALSE);
    }
}

void XCHG_Dialog::HideControl(int16_t item) {
    if (HWND control = GetControlHandle(item)) {
        ShowWindow(control, SW_HIDE);
    }
}

void XCHG_Dialog::ShowControl(int16_t item) {
    if (HWND control = GetControlHandle(item)) {
        ShowWindow(control, SW_SHOW);
    }
}

void XCHG_Dialog::GetControlText(int16_t item, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return;
    }
    buffer[0] = '\0';
    if (GetControlHandle(item)) {
        // GetDlgItemTextA cuts the text to size - 1 characters and ends it with a zero.
        GetDlgItemTextA(GetPlatformWindow(), item, buffer, size);
    }
}

void XCHG_Dialog::SetControlText(int16_t item, const char* text) {
    if (GetControlHandle(item)) {
        SetDlgItemTextA(GetPlatformWindow(), item, text);
    }
}

int XCHG_Dialog::GetControlValue(int16_t item) {
    return GetControlHandle(item)
               ? static_cast<int>(GetDlgItemInt(GetPlatformWindow(), item, nullptr, TRUE))
               : 0;
}

void XCHG_Dialog::SetControlValue(int16_t item, int value) {
    if (GetControlHandle(item)) {
        // Written as signed decimal text.
        SetDlgItemInt(GetPlatformWindow(), item, static_cast<UINT>(value), TRUE);
    }
}

void XCHG_Dialog::SetControlIcon(int16_t item, void* image, bool isBitmap) {
    SendItemMessage(item, BM_SETIMAGE, isBitmap ? IMAGE_BITMAP : IMAGE_ICON,
                    reinterpret_cast<LPARAM>(image));
}

void XCHG_Dialog::SetControlPos(int16_t item, int x, int y, int width, int height) {
    if (HWND control = GetControlHandle(item)) {
        MoveWindow(control, x, y, width, height, TRUE);
    }
}

void XCHG_Dialog::SelectTextAreaText(int16_t item, int start, int end) {
    // Windows edit rules apply, so start 0 with end -1 selects all text and start -1 removes the
    // selection.
    SendItemMessage(item, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

int XCHG_Dialog::GetPopupListSelection(int16_t item) {
    return static_cast<int>(SendItemMessage(item, CB_GETCURSEL, 0, 0));
}

bool XCHG_Dialog::GetCheckBox(int16_t item) {
    return SendItemMessage(item, BM_GETCHECK, 0, 0) != 0;
}

void XCHG_Dialog::SetCheckBox(int16_t item, bool checked) {
    SendItemMessage(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool XCHG_Dialog::ToggleCheckBox(int16_t item) {
    // Any nonzero state counts as checked, so a third-state box toggles to unchecked.
    const bool checked = !GetCheckBox(item);
    SetCheckBox(item, checked);
    return checked;
}

int XCHG_Dialog::GetPopupListItemText(int16_t item, int entry, char* buffer, int size) {
    const auto length =
        static_cast<int>(SendItemMessage(item, CB_GETLBTEXTLEN, EntryIndex(entry), 0));
    // Too small a buffer gets nothing copied; the needed length without its terminator comes back
    // instead. For example, text of 9 characters with size 9 returns 9.
    if (length + 1 > size) {
        return length;
    }
    return static_cast<int>(
        SendItemMessage(item, CB_GETLBTEXT, EntryIndex(entry), reinterpret_cast<LPARAM>(buffer)));
}

int XCHG_Dialog::AppendPopupListItem(int16_t item, const char* text) {
    const auto count = static_cast<int>(SendItemMessage(item, CB_GETCOUNT, 0, 0));
    // Inserted at position count rather than added, so the entry goes last even in a sorted combo
    // box.
    return static_cast<int>(
        SendItemMessage(item, CB_INSERTSTRING, EntryIndex(count), reinterpret_cast<LPARAM>(text)));
}

int XCHG_Dialog::DeletePopupListItem(int16_t item, int entry) {
    return static_cast<int>(SendItemMessage(item, CB_DELETESTRING, EntryIndex(entry), 0));
}

int XCHG_Dialog::ClearPopupList(int16_t item) {
    return static_cast<int>(SendItemMessage(item, CB_RESETCONTENT, 0, 0));
}

LONG_PTR XCHG_Dialog::GetPopupListItemData(int16_t item, int entry) {
    return SendItemMessage(item, CB_GETITEMDATA, EntryIndex(entry), 0);
}

int XCHG_Dialog::SetPopupListItemData(int16_t item, int entry, LONG_PTR value) {
    return static_cast<int>(SendItemMessage(item, CB_SETITEMDATA, EntryIndex(entry), value));
}

int XCHG_Dialog::GetListItemCount(int16_t item) {
    return static_cast<int>(SendItemMessage(item, LB_GETCOUNT, 0, 0));
}

int XCHG_Dialog::GetListSelection(int16_t item) {
    return static_cast<int>(SendItemMessage(item, LB_GETCURSEL, 0, 0));
}

int XCHG_Dialog::SelectListItem(int16_t item, int entry) {
    // The entry travels in lParam, as LB_SETSEL expects for multiple-selection lists.
    return static_cast<int>(SendItemMessage(item, LB_SETSEL, TRUE, static_cast<int16_t>(entry)));
}

bool XCHG_Dialog::IsListItemSelected(int16_t item, int entry) {
    // LB_ERR is negative, so an error reads as not selected.
    return SendItemMessage(item, LB_GETSEL, EntryIndex(entry), 0) > 0;
}

int XCHG_Dialog::GetListSelectionCount(int16_t item) {
    return static_cast<int>(SendItemMessage(item, LB_GETSELCOUNT, 0, 0));
}

int XCHG_Dialog::GetListSelections(int16_t item, int count, int* entries) {
    // At most count indices, cut to 16 bits, are written to entries.
    return static_cast<int>(SendItemMessage(item, LB_GETSELITEMS, EntryIndex(count),
                                            reinterpret_cast<LPARAM>(entries)));
}

int XCHG_Dialog::AddListItem(int16_t item, const char* text) {
    const auto index =
        static_cast<int>(SendItemMessage(item, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    if (index >= 0) {
        // The index the list chose for the new text gets data 0.
        SetListItemData(item, index, 0);
    }
    return index;
}

int XCHG_Dialog::InsertListItem(int16_t item, int entry, const char* text) {
    const auto index = static_cast<int>(
        SendItemMessage(item, LB_INSERTSTRING, EntryIndex(entry), reinterpret_cast<LPARAM>(text)));
    if (index >= 0) {
        // Data from the insertion index on moves up one place to match the list.
        InsertListItemData(item, index);
    }
    return index;
}

int XCHG_Dialog::DeleteListItem(int16_t item, int entry) {
    // The data is erased before the string, by the same entry index.
    EraseListItemData(item, entry);
    return static_cast<int>(SendItemMessage(item, LB_DELETESTRING, EntryIndex(entry), 0));
}

int XCHG_Dialog::ClearList(int16_t item) {
    ClearListItemData(item);
    return static_cast<int>(SendItemMessage(item, LB_RESETCONTENT, 0, 0));
}

int32_t XCHG_Dialog::GetListItemData(int16_t item, int entry) const {
    // Any item or entry that was never stored reads as 0.
    if (item < 0 || entry < 0 || static_cast<size_t>(item) >= m_listItemData.size()) {
        return 0;
    }
    const std::vector<int32_t>& row = m_listItemData[static_cast<size_t>(item)];
    return static_cast<size_t>(entry) < row.size() ? row[static_cast<size_t>(entry)] : 0;
}

void XCHG_Dialog::SetListItemData(int16_t item, int entry, int32_t value) {
    if (item < 0 || entry < 0) {
        return;
    }
    if (static_cast<size_t>(item) >= m_listItemData.size()) {
        // Rows are indexed by control identifier. For example, item 3 and entry 5 on empty data
        // give 4 rows, with row 3 of length 6 and the gaps set to 0.
        m_listItemData.resize(static_cast<size_t>(item) + 1);
    }
    std::vector<int32_t>& row = m_listItemData[static_cast<size_t>(item)];
    if (static_cast<size_t>(entry) >= row.size()) {
        row.resize(static_cast<size_t>(entry) + 1, 0);
    }
    row[static_cast<size_t>(entry)] = value;
}

void XCHG_Dialog::InsertListItemData(int16_t item, int entry) {
    if (item < 0 || entry < 0) {
        return;
    }
    if (static_cast<size_t>(item) >= m_listItemData.size()) {
        m_listItemData.resize(static_cast<size_t>(item) + 1);
    }
    std::vector<int32_t>& row = m_listItemData[static_cast<size_t>(item)];
    // A row shorter than entry is padded with zeros first, so the insertion lands at entry. For
    // example, a row of 2 with entry 4 grows to 4, then to 5.
    if (static_cast<size_t>(entry) >= row.size()) {
        row.resize(static_cast<size_t>(entry), 0);
    }
    row.insert(row.begin() + entry, 0);
}

void XCHG_Dialog::EraseListItemData(int16_t item, int entry) {
    if (item < 0 || entry < 0 || static_cast<size_t>(item) >= m_listItemData.size()) {
        return;
    }
    std::vector<int32_t>& row = m_listItemData[static_cast<size_t>(item)];
    if (static_cast<size_t>(entry) < row.size()) {
        row.erase(row.begin() + entry);
    }
}

void XCHG_Dialog::ClearListItemData(int16_t item) {
    if (item >= 0 && static_cast<size_t>(item) < m_listItemData.size()) {
        m_listItemData[static_cast<size_t>(item)].clear();
    }
}

#endif
