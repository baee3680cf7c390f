/*
 * Answers the messages that buttons, edit fields, combo boxes, list boxes and static controls
 * take, by reading and changing the WinWindowRecord of the target window. WinControlMessage picks
 * a handler by the record's class name. Each handler returns false for a message it does not know,
 * so the caller can fall back to other handling; for a message it knows, it writes the answer
 * through result. Combo and list boxes share the insert, delete and clear helpers, which keep
 * entries, entryData and selected the same length and move the single selection index along with
 * them. Changes the parent must hear about go out through WinNotifyParent as WM_COMMAND.
 */
#include "WinMessages.h"

#include "WinWindowsRecords.h"

#include <algorithm>
#include <cstring>

namespace standin {
namespace {

// Index parameters arrive as the low 32 bits of the word, signed.
int Index(WPARAM wParam) {
    // The value is cut to 32 bits first and then read as signed, so a word of 0xFFFFFFFF becomes
    // -1 even where WPARAM is 64 bits wide. This keeps -1 usable as a marker.
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(wParam)));
}

bool InRange(const WinWindowRecord& record, int index) {
    return index >= 0 && index < static_cast<int>(record.entries.size());
}

// Copies the entry and its terminating NUL into the caller's buffer, which must hold size()+1
// bytes, and returns the length without the NUL. An index out of range returns -1, the same value
// as CB_ERR and LB_ERR.
LRESULT CopyEntry(const WinWindowRecord& record, int index, LPARAM buffer) {
    if (!InRange(record, index)) {
        return -1;
    }
    const std::string& text = record.entries[static_cast<size_t>(index)];
    std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT InsertEntry(WinWindowRecord& record, int index, LPARAM text) {
    // Any index below 0 or past the end appends, so the -1 from the ADDSTRING messages lands at
    // the end. For example, with 3 entries, index 7 becomes 3.
    if (index < 0 || index > static_cast<int>(record.entries.size())) {
        index = static_cast<int>(record.entries.size());
    }
    const auto at = static_cast<size_t>(index);
    record.entries.insert(record.entries.begin() + index,
                          text ? reinterpret_cast<LPCSTR>(text) : "");
    // A new entry starts with item data 0 and unselected, which keeps the three vectors in step.
    record.entryData.insert(record.entryData.begin() + index, 0);
    record.selected.insert(record.selected.begin() + index, false);
    // The single selection follows its entry: with selection 2 and an insert at 1, it becomes 3.
    // Because index is never negative here, a selection of -1 stays -1.
    if (record.selection >= index) {
        ++record.selection;
    }
    // Returns the position actually used, which differs from the requested index after an append.
    return static_cast<LRESULT>(at);
}

LRESULT DeleteEntry(WinWindowRecord& record, int index) {
    if (!InRange(record, index)) {
        return -1;
    }
    record.entries.erase(record.entries.begin() + index);
    record.entryData.erase(record.entryData.begin() + index);
    record.selected.erase(record.selected.begin() + index);
    // Deleting the selected entry clears the selection, and deleting one before it moves the
    // selection down; for example, selection 4 with entry 1 deleted gives 3. The return is the
    // count left.
    if (record.selection == index) {
        record.selection = -1;
    } else if (record.selection > index) {
        --record.selection;
    }
    return static_cast<LRESULT>(record.entries.size());
}

void ClearEntries(WinWindowRecord& record) {
    record.entries.clear();
    record.entryData.clear();
    record.selected.clear();
    record.selection = -1;
}

bool ButtonMessage(HWND window, WinWindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT* result) {
    switch (message) {
    case BM_GETCHECK:
        *result = record.check;
        return true;
    case BM_SETCHECK:
        record.check = static_cast<int>(wParam);
        *result = 0;
        return true;
    case BM_GETIMAGE:
        *result = reinterpret_cast<LRESULT>(record.image);
        return true;
    // Answers the image held before the call, then stores the new handle from lParam and its type
    // from wParam.
    case BM_SETIMAGE:
        *result = reinterpret_cast<LRESULT>(record.image);
        record.image = reinterpret_cast<HANDLE>(lParam);
        record.imageType = wParam;
        return true;
    case BM_CLICK: {
        // The low four bits of the style hold the button kind. Only BS_AUTOCHECKBOX flips its
        // check state here; every other kind keeps its check state and just notifies the parent
        // with BN_CLICKED.
        const DWORD kind = record.style & 0xF;
        if (kind == BS_AUTOCHECKBOX) {
            record.check = record.check ? BST_UNCHECKED : BST_CHECKED;
        }
        WinNotifyParent(window, BN_CLICKED);
        *result = 0;
        return true;
    }
    default:
        return false;
    }
}

bool EditMessage(HWND window, WinWindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT* result) {
    const int length = static_cast<int>(record.text.size());
    switch (message) {
    // A negative start gives the selection 0..0, and a negative or too-large end means the end of
    // the text. The two values are ordered so that start <= end. With text length 5, (3,-1) gives
    // 3..5 and (4,1) gives 1..4.
    case EM_SETSEL: {
        int start = Index(wParam);
        int end = Index(static_cast<WPARAM>(lParam));
        if (start < 0) {
            start = end = 0;
        }
        if (end < 0 || end > length) {
            end = length;
        }
        start = std::min(start, length);
        record.selectionStart = std::min(start, end);
        record.selectionEnd = std::max(start, end);
        *result = 0;
        return true;
    }
    case EM_GETSEL:
        // Either pointer may be null. The return packs the start into the low word and the end
        // into the high word.
        if (wParam) {
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(record.selectionStart);
        }
        if (lParam) {
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(record.selectionEnd);
        }
        *result = MAKELONG(record.selectionStart, record.selectionEnd);
        return true;
    case WM_SETTEXT:
        record.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // The text and the collapsed selection are set before EN_CHANGE goes out, so a parent
        // reading the control during the notification sees the new text.
        record.selectionStart = record.selectionEnd = 0;
        WinNotifyParent(window, EN_CHANGE);
        *result = TRUE;
        return true;
    case WM_SETFOCUS:
        WinNotifyParent(window, EN_SETFOCUS);
        *result = 0;
        return true;
    case WM_KILLFOCUS:
        WinNotifyParent(window, EN_KILLFOCUS);
        *result = 0;
        return true;
    default:
        return false;
    }
}

bool ComboMessage(WinWindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT* result) {
    // The index is read once for every message; messages that take no index ignore it.
    const int index = Index(wParam);
    switch (message) {
    case CB_ADDSTRING:
        *result = InsertEntry(record, -1, lParam);
        return true;
    case CB_INSERTSTRING:
        *result = InsertEntry(record, index, lParam);
        return true;
    case CB_DELETESTRING:
        *result = DeleteEntry(record, index);
        return true;
    case CB_RESETCONTENT:
        ClearEntries(record);
        *result = 0;
        return true;
    case CB_GETCOUNT:
        *result = static_cast<LRESULT>(record.entries.size());
        return true;
    case CB_GETCURSEL:
        *result = record.selection;
        return true;
    case CB_SETCURSEL:
        // CB_SETCURSEL also copies the chosen entry into the record's text. An index out of range,
        // such as -1, clears both the selection and the text, and answers CB_ERR.
        record.selection = InRange(record, index) ? index : -1;
        record.text = InRange(record, index) ? record.entries[static_cast<size_t>(index)] : "";
        *result = InRange(record, index) ? index : CB_ERR;
        return true;
    case CB_GETLBTEXT:
        *result = CopyEntry(record, index, lParam);
        return true;
    case CB_GETLBTEXTLEN:
        *result = InRange(record, index)
                      ? static_cast<LRESULT>(record.entries[static_cast<size_t>(index)].size())
                      : CB_ERR;
        return true;
    case CB_GETITEMDATA:
        *result = InRange(record, index) ? record.entryData[static_cast<size_t>(index)] : CB_ERR;
        return true;
    case CB_SETITEMDATA:
        // Item data can only be set on an existing entry; any value of lParam is stored as given.
        if (!InRange(record, index)) {
            *result = CB_ERR;
            return true;
        }
        record.entryData[static_cast<size_t>(index)] = lParam;
        *result = TRUE;
        return true;
    default:
        return false;
    }
}

bool ListMessage(WinWindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT* result) {
    // Either multiple-selection style switches the list to the per-entry selected flags. In that
    // mode LB_SETCURSEL answers LB_ERR. Without it, LB_SETSEL, LB_GETSELCOUNT and LB_GETSELITEMS
    // answer LB_ERR.
    const bool multiple = (record.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    const int index = Index(wParam);
    switch (message) {
    case LB_ADDSTRING:
        *result = InsertEntry(record, -1, lParam);
        return true;
    case LB_INSERTSTRING:
        *result = InsertEntry(record, index, lParam);
        return true;
    case LB_DELETESTRING:
        *result = DeleteEntry(record, index);
        return true;
    case LB_RESETCONTENT:
        ClearEntries(record);
        *result = 0;
        return true;
    case LB_GETCOUNT:
        *result = static_cast<LRESULT>(record.entries.size());
        return true;
    case LB_GETTEXT:
        *result = CopyEntry(record, index, lParam);
        return true;
    case LB_GETTEXTLEN:
        *result = InRange(record, index)
                      ? static_cast<LRESULT>(record.entries[static_cast<size_t>(index)].size())
                      : LB_ERR;
        return true;
    case LB_SETCURSEL:
        if (multiple) {
            *result = LB_ERR;
            return true;
        }
        record.selection = InRange(record, index) ? index : -1;
        *result = InRange(record, index) ? index : LB_ERR;
        return true;
    case LB_GETCURSEL:
        *result = record.selection;
        return true;
    case LB_SETSEL: {
        // Here the entry comes from lParam and the on/off flag from wParam. Entry -1 sets or
        // clears every entry at once.
        const int entry = static_cast<int>(lParam);
        if (!multiple || (entry != -1 && !InRange(record, entry))) {
            *result = LB_ERR;
            return true;
        }
        for (size_t i = 0; i < record.selected.size(); ++i) {
            if (entry == -1 || static_cast<int>(i) == entry) {
                record.selected[i] = wParam != 0;
            }
        }
        *result = 0;
        return true;
    }
    case LB_GETSEL:
        // In single-selection mode an entry counts as selected only when it is the current
        // selection.
        if (!InRange(record, index)) {
            *result = LB_ERR;
        } else if (multiple) {
            *result = record.selected[static_cast<size_t>(index)] ? 1 : 0;
        } else {
            *result = record.selection == index ? 1 : 0;
        }
        return true;
    case LB_GETSELCOUNT:
        *result =
            multiple ? std::count(record.selected.begin(), record.selected.end(), true) : LB_ERR;
        return true;
    case LB_GETSELITEMS: {
        if (!multiple) {
            *result = LB_ERR;
            return true;
        }
        // wParam gives how many ints the array at lParam can hold. At most that many indices are
        // written, in ascending order, and the count written is returned.
        auto* entries = reinterpret_cast<int*>(lParam);
        int written = 0;
        for (size_t i = 0; i < record.selected.size() && written < index; ++i) {
            if (record.selected[i]) {
                entries[written++] = static_cast<int>(i);
            }
        }
        *result = written;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool WinControlMessage(HWND window, WinWindowRecord& record, UINT message, WPARAM wParam,
                       LPARAM lParam, LRESULT* result) {
    // Class names are compared exactly, so they must be stored in upper case to match.
    if (record.className == "BUTTON") {
        return ButtonMessage(window, record, message, wParam, lParam, result);
    }
    if (record.className == "EDIT") {
        return EditMessage(window, record, message, wParam, lParam, result);
    }
    if (record.className == "COMBOBOX") {
        return ComboMessage(record, message, wParam, lParam, result);
    }
    if (record.className == "LISTBOX") {
        return ListMessage(record, message, wParam, lParam, result);
    }
    // Static controls answer only the image messages. STM_GETIMAGE and STM_SETIMAGE both return
    // the image held before the call.
    if (record.className == "STATIC" && (message == STM_SETIMAGE || message == STM_GETIMAGE)) {
        *result = reinterpret_cast<LRESULT>(record.image);
        if (message == STM_SETIMAGE) {
            record.image = reinterpret_cast<HANDLE>(lParam);
            record.imageType = wParam;
        }
        return true;
    }
    return false;
}

// Sends WM_COMMAND to the parent, with the control id in the low word of wParam, the notification
// in the high word, and the control handle as lParam. Unknown windows and windows without a parent
// are skipped silently.
void WinNotifyParent(HWND control, WORD notification) {
    WinWindowRecord* record = WinFindWindow(control);
    if (!record || !record->parent) {
        return;
    }
    SendMessageA(record->parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(record->id), notification),
                 reinterpret_cast<LPARAM>(control));
}

} // namespace standin
