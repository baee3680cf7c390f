// Text items of dialog-manager dialogs that grow to fit their text.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "ADMFunctions.h"

#include <cstdint>

// Sets the text item's text and makes the item tall enough for it (never shorter).
void XCHG_ADMSetItemTextAndFit(ADMItem* item, ASText text);
// The same; when the item grew, the dialog grows by as much at its bottom and every other item
// edge at or below the item's old bottom moves down by the growth, except for group items, items
// with a negative id and those of the excluded ids (a list ending in 0, or null).
void XCHG_ADMSetItemTextAndRelayout(ADMItem* item, ASText text, const int32_t* excludedIds);
// A fit or relayout that cannot finish puts back what it changed (the item's text, unless the
// old one could not be read, then its size, the dialog's size and the other items' positions,
// which stay when the old text could not be put back) and its error goes on: a host error is
// raised again, an exception rethrown.

#endif
