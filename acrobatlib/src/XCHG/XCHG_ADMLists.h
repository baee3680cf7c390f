// Lists of dialog-manager items: filling them, their kind, and selecting their entries.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "ADMFunctions.h"

#include <cstdint>

// List kinds of items by their type name.
enum XCHG_ADMListKind : int32_t {
    XCHG_ADMNoList = 0,
    XCHG_ADMPopupList = 1,
    XCHG_ADMListBox = 2,
    XCHG_ADMTextEditPopup = 3
};

// Appends an entry with the value and the text to the item's list, selected when asked; null for
// a null item.
ADMEntry* XCHG_ADMAddEntry(ADMItem* item, ASText text, ASBool select, int32_t value);
// The same with the text in the dialog manager's wide form (null: the empty text).
ADMEntry* XCHG_ADMAddEntryUnicode(ADMItem* item, const ADMUnicode* text, ASBool select,
                                  int32_t value);
// The same for a hierarchy list; null for a null list.
ADMListEntry* XCHG_ADMAddListEntry(ADMHierarchyList* list, ASText text, ASBool select,
                                   int32_t value);
// Appends an empty entry and returns what the Entry suite's function 22 gives for it with 1.
ADMEntry* XCHG_ADMAppendEntry(ADMItem* item);

int32_t XCHG_ADMItemListKind(ADMItem* item);

// The selected entry: the shown one of a pop-up kind, the first selected one of a list box; null
// for other kinds or when none is selected.
ADMEntry* XCHG_ADMGetSelectedEntry(ADMItem* item);
// The selected entry's value, 0 without one.
int32_t XCHG_ADMGetSelectedEntryValue(ADMItem* item);
// The selected entry's text in the host's narrow form, at most size - 1 bytes and a NUL; the
// empty text without one.
void XCHG_ADMGetSelectedEntryText(ADMItem* item, char* buffer, int32_t size);

// Shows (pop-up) or selects (list box) the entry at the index; nothing for other kinds or an
// index without an entry.
void XCHG_ADMSelectEntryByIndex(ADMItem* item, int32_t index);
// The same for the first entry whose narrow text equals the text byte for byte.
void XCHG_ADMSelectEntryByText(ADMItem* item, const char* text);

void XCHG_ADMRemoveAllEntries(ADMItem* item);
void XCHG_ADMSelectAllEntries(ADMItem* item, ASBool select);
// Selecting an entry of a list that allows only one selected entry deselects the others first.
void XCHG_ADMSelectEntry(ADMEntry* entry, ASBool select);
void XCHG_ADMSelectListEntry(ADMListEntry* entry, ASBool select);

#endif
