// Texts of dialog-manager items, list entries, hierarchy-list entries and dialogs as host text
// objects, and the selection of characters in a text item.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "ADMFunctions.h"

#include <cstdint>

// Set the text from the text object; a null text object sets the empty text.
void XCHG_ADMSetItemText(ADMItem* item, ASText text);
void XCHG_ADMSetEntryText(ADMEntry* entry, ASText text);
void XCHG_ADMSetListEntryText(ADMListEntry* entry, ASText text);
void XCHG_ADMSetDialogText(ADMDialog* dialog, ASText text);

// Fill the text object with the text; a host error while reading, or the host's memory running
// out, leaves it empty.
void XCHG_ADMGetItemText(ADMItem* item, ASText text);
void XCHG_ADMGetEntryText(ADMEntry* entry, ASText text);
void XCHG_ADMGetListEntryText(ADMListEntry* entry, ASText text);
// As XCHG_ADMGetItemText; false when the text could not be read and the object was left empty.
bool iXCHG_ADMReadItemText(ADMItem* item, ASText text);

// A new host text object with the text; the caller owns it. When the text cannot be read (a host
// error or an exception), the object is destroyed and the error goes on.
ASText XCHG_ADMNewItemText(ADMItem* item);
ASText XCHG_ADMNewEntryText(ADMEntry* entry);
ASText XCHG_ADMNewListEntryText(ADMListEntry* entry);

// Selects the characters from start to end of a text item whose characters take one or two
// bytes; the item is given byte offsets (the end never before the start, neither past the text).
void XCHG_ADMSetItemSelection(ADMItem* item, int32_t start, int32_t end);

#endif
