#include "XCHG_ADMLayout.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"
#include "XCHG_ADMText.h"

#include "PDFL_HostFrames.h"
#include "PDFL_NoThrowHostCall.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// A fit or relayout with what it has changed so far, so that one that cannot finish puts the
// dialog back as it was.
struct Change {
    Change(ADMItem* item, ASText text, bool relayout, const int32_t* excludedIds)
        : item(item), text(text), relayout(relayout), excludedIds(excludedIds) {}

    ADMItem* item;
    ASText text;
    bool relayout;
    const int32_t* excludedIds;
    ADMRect oldBounds{};
    ADMRect bounds{};    // the item's bounds, grown when the new text needs more height
    ASText oldText{};    // held while it can still be put back
    bool oldTextKnown{}; // the old text object holds the item's text
    bool boundsSet{};    // the item's bounds were changed, or were being changed
    bool textSet{};      // the item's text was changed, or was being changed
    ADMDrawer* drawer{}; // held until its release returns
    ADMTextMeasure* measure{};
    ADMDialog* dialog{}; // grown by a relayout
    ADMRect oldDialogBounds{};
    bool dialogBoundsSet{};
    bool updatingOff{};
    std::vector<std::pair<ADMItem*, ADMRect>> moved; // other items with their bounds before
};

int32_t Sum(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum < INT32_MIN || sum > INT32_MAX) {
        iXCHG_ThrowDoesNotFit("the item's bounds");
    }
    return static_cast<int32_t>(sum);
}

int32_t Width(const ADMRect& bounds) {
    const int64_t width = static_cast<int64_t>(bounds.right) - bounds.left;
    if (width < INT32_MIN || width > INT32_MAX) {
        iXCHG_ThrowDoesNotFit("the item's width");
    }
    return static_cast<int32_t>(width);
}

int64_t Height(const ADMRect& bounds) {
    return static_cast<int64_t>(bounds.bottom) - bounds.top;
}

ADMRect Bounds(ADMItem* item) {
    ADMRect bounds{};
    iXCHG_ADMCall<kADMItemSuite, 44>(item, &bounds);
    return bounds;
}

// Keeps the item's text to put back; a text that could not be read is not kept, so that an undo
// leaves the item's own text.
void KeepOldText(Change& change) {
    change.oldText = iXCHG_ASExtraCall<kSelASTextNew>();
    change.oldTextKnown = iXCHG_ADMReadItemText(change.item, change.oldText);
    if (!change.oldTextKnown) {
        iXCHG_ASExtraCall<kSelASTextDestroy>(change.oldText);
        change.oldText = nullptr;
    }
}

// The height the new text needs in the item's width, a 16-bit value (a larger one is refused
// rather than cut).
int32_t NeededHeight(Change& change) {
    ADMDialog* const dialog = iXCHG_ADMCall<kADMItemSuite, 23>(change.item);
    void* const window = iXCHG_ADMCall<kADMDialogSuite, 28>(dialog);
    change.drawer = iXCHG_ADMCall<kADMDrawerSuite, 63>(window);
    const int32_t font = iXCHG_ADMCall<kADMItemSuite, 74>(change.item);
    change.measure = iXCHG_ADMCall<kADMDrawerSuite, 59>(change.drawer, &change.bounds, font);
    const ADMUnicode* const wide =
        change.text ? iXCHG_ASExtraCall<kSelASTextGetUnicode>(change.text) : nullptr;
    const int32_t needed =
        iXCHG_ADMCall<kADMDrawerSuite, 70>(change.measure, Width(change.bounds), wide);
    iXCHG_ADMCall<kADMDrawerSuite, 60>(change.measure);
    change.measure = nullptr;
    iXCHG_ADMCall<kADMDrawerSuite, 64>(change.drawer);
    change.drawer = nullptr;
    if (needed < INT16_MIN || needed > INT16_MAX) {
        iXCHG_ThrowDoesNotFit("the height the text needs");
    }
    return needed;
}

// Makes the item tall enough for the new text (never shorter).
void Grow(Change& change) {
    change.oldBounds = Bounds(change.item);
    change.bounds = change.oldBounds;
    KeepOldText(change);
    const int32_t needed = NeededHeight(change);
    if (needed > Height(change.bounds)) {
        change.bounds.bottom = Sum(change.bounds.top, needed);
        change.boundsSet = true;
        iXCHG_ADMCall<kADMItemSuite, 43>(change.item, static_cast<const ADMRect*>(&change.bounds));
    }
}

bool IsExcluded(int32_t id, const int32_t* excludedIds) {
    for (const int32_t* excluded = excludedIds; excluded && *excluded != 0; ++excluded) {
        if (*excluded == id) {
            return true;
        }
    }
    return false;
}

bool Moves(ADMItem* item, const int32_t* excludedIds) {
    const int32_t id = iXCHG_ADMCall<kADMItemSuite, 22>(item);
    if (id < 0 || IsExcluded(id, excludedIds)) {
        return false;
    }
    const char* const type = iXCHG_ADMCall<kADMItemSuite, 30>(item);
    return !type || std::strcmp(type, kADMItemGroupType) != 0;
}

// Grows the dialog by the growth at its bottom and moves every other item's edges at or below
// the item's old bottom down by as much, with the dialog's updating off.
void MoveOthers(Change& change, int32_t by) {
    change.dialog = iXCHG_ADMCall<kADMItemSuite, 23>(change.item);
    iXCHG_ADMCall<kADMDialogSuite, 40>(change.dialog, &change.oldDialogBounds);
    ADMRect dialogBounds = change.oldDialogBounds;
    dialogBounds.bottom = Sum(dialogBounds.bottom, by);
    change.dialogBoundsSet = true;
    iXCHG_ADMCall<kADMDialogSuite, 39>(change.dialog, static_cast<const ADMRect*>(&dialogBounds));
    change.updatingOff = true;
    iXCHG_ADMCall<kADMDialogSuite, 93>(change.dialog, ASBool{0});
    const int32_t oldBottom = change.oldBounds.bottom;
    for (ADMItem* other = iXCHG_ADMCall<kADMDialogSuite, 72>(change.dialog, int32_t{-1}); other;
         other = iXCHG_ADMCall<kADMDialogSuite, 75>(change.dialog, other)) {
        if (other == change.item || !Moves(other, change.excludedIds)) {
            continue;
        }
        const ADMRect before = Bounds(other);
        ADMRect after = before;
        if (after.top >= oldBottom) {
            after.top = Sum(after.top, by);
        }
        if (after.bottom >= oldBottom) {
            after.bottom = Sum(after.bottom, by);
        }
        if (after.top == before.top && after.bottom == before.bottom) {
            continue;
        }
        change.moved.emplace_back(other, before);
        iXCHG_ADMCall<kADMItemSuite, 43>(other, static_cast<const ADMRect*>(&after));
    }
    iXCHG_ADMCall<kADMDialogSuite, 93>(change.dialog, ASBool{1});
    change.updatingOff = false;
}

// The whole change; the new text goes in last, once everything it needs is in place.
void ChangeInFrame(Change& change) {
    Grow(change);
    if (change.relayout) {
        const int64_t growth = Height(Bounds(change.item)) - Height(change.oldBounds);
        if (growth < INT32_MIN || growth > INT32_MAX) {
            iXCHG_ThrowDoesNotFit("the item's growth");
        }
        if (growth != 0) {
            MoveOthers(change, static_cast<int32_t>(growth));
        }
    }
    iXCHG_ADMCall<kADMItemSuite, 33>(change.item, ASBool{1});
    change.textSet = true;
    XCHG_ADMSetItemText(change.item, change.text);
    if (change.oldText) {
        iXCHG_ASExtraCall<kSelASTextDestroy>(change.oldText);
        change.oldText = nullptr;
    }
}

// Ends the text measure, once more when the host refuses, then the drawer; a drawer whose measure
// is still held stays held with it, since the host does not end it.
void EndMeasureAndDrawer(Change& change) noexcept {
    for (int attempt = 0; attempt < 2 && change.measure; ++attempt) {
        if (PDFL_NoThrowHostCall("ADM Drawer Suite 60", [&] {
                iXCHG_ADMCall<kADMDrawerSuite, 60>(change.measure);
            }) == 0) {
            change.measure = nullptr;
        }
    }
    if (change.drawer && !change.measure) {
        PDFL_NoThrowHostCall("ADM Drawer Suite 64",
                             [&] { iXCHG_ADMCall<kADMDrawerSuite, 64>(change.drawer); });
    }
}

// False when the item's old text could not be put back.
bool PutTextBack(Change& change) noexcept {
    if (!change.textSet || !change.oldTextKnown) {
        return true;
    }
    return PDFL_NoThrowHostCall("XCHG_ADMSetItemText",
                                [&] { XCHG_ADMSetItemText(change.item, change.oldText); }) == 0;
}

// The other items' positions, newest first, the dialog's size and the item's size.
void PutLayoutBack(Change& change) noexcept {
    for (auto moved = change.moved.rbegin(); moved != change.moved.rend(); ++moved) {
        PDFL_NoThrowHostCall("ADM Item Suite 43", [&] {
            iXCHG_ADMCall<kADMItemSuite, 43>(moved->first,
                                             static_cast<const ADMRect*>(&moved->second));
        });
    }
    if (change.dialogBoundsSet) {
        PDFL_NoThrowHostCall("ADM Dialog Suite 39", [&] {
            iXCHG_ADMCall<kADMDialogSuite, 39>(
                change.dialog, static_cast<const ADMRect*>(&change.oldDialogBounds));
        });
    }
    if (change.boundsSet) {
        PDFL_NoThrowHostCall("ADM Item Suite 43", [&] {
            iXCHG_ADMCall<kADMItemSuite, 43>(change.item,
                                             static_cast<const ADMRect*>(&change.oldBounds));
        });
    }
}

// Puts back what the change did and releases every host object it holds. The sizes go back only
// once the old text is back: an item that keeps the new text keeps the room it needs.
void Undo(Change& change) noexcept {
    EndMeasureAndDrawer(change);
    if (PutTextBack(change)) {
        PutLayoutBack(change);
    }
    if (change.updatingOff) {
        PDFL_NoThrowHostCall("ADM Dialog Suite 93",
                             [&] { iXCHG_ADMCall<kADMDialogSuite, 93>(change.dialog, ASBool{1}); });
    }
    if (change.oldText) {
        PDFL_NoThrowHostCall("ASTextDestroy",
                             [&] { iXCHG_ASExtraCall<kSelASTextDestroy>(change.oldText); });
    }
}

// Runs the change; one that cannot finish is undone and its error goes on: a C++ exception
// passes on, a host error is given back (false) for the caller to raise once nothing here is
// left to destroy.
bool ChangeOrUndo(ADMItem* item, ASText text, bool relayout, const int32_t* excludedIds,
                  int32_t* error) {
    Change change(item, text, relayout, excludedIds);
    bool changed = false;
    try {
        changed = iXCHG_RunInHostFrame(&ChangeInFrame, change, error);
    } catch (...) {
        Undo(change);
        throw;
    }
    if (!changed) {
        Undo(change);
    }
    return changed;
}

void ChangeOrRaise(ADMItem* item, ASText text, bool relayout, const int32_t* excludedIds) {
    int32_t error = 0;
    if (!ChangeOrUndo(item, text, relayout, excludedIds, &error)) {
        iPDFL_RaiseHostError(error);
    }
}

} // namespace

void XCHG_ADMSetItemTextAndFit(ADMItem* item, ASText text) {
    ChangeOrRaise(item, text, false, nullptr);
}

void XCHG_ADMSetItemTextAndRelayout(ADMItem* item, ASText text, const int32_t* excludedIds) {
    ChangeOrRaise(item, text, true, excludedIds);
}

#endif
