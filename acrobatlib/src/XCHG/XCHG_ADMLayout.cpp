#include "XCHG_ADMLayout.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"
#include "XCHG_ADMText.h"

#include "PDFL_HostFrames.h"
#include "PDFL_NoThrowHostCall.h"

#include <cstring>

namespace {

struct FitContext {
    ADMItem* item;
    ASText text;
    ADMRect bounds;
    ASText oldText;
    bool oldTextRead; // the old text object holds the item's text
    ADMDrawer* drawer;
    ADMTextMeasure* measure;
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

void FitInFrame(FitContext& context) {
    // Held from the start, so that it is destroyed whatever ends the fit.
    context.oldText = iXCHG_ASExtraCall<kSelASTextNew>();
    XCHG_ADMGetItemText(context.item, context.oldText);
    context.oldTextRead = true;
    ADMDialog* const dialog = iXCHG_ADMCall<kADMItemSuite, 23>(context.item);
    void* const window = iXCHG_ADMCall<kADMDialogSuite, 28>(dialog);
    context.drawer = iXCHG_ADMCall<kADMDrawerSuite, 63>(window);
    const int32_t font = iXCHG_ADMCall<kADMItemSuite, 74>(context.item);
    context.measure = iXCHG_ADMCall<kADMDrawerSuite, 59>(context.drawer, &context.bounds, font);
    const ADMUnicode* const wide =
        context.text ? iXCHG_ASExtraCall<kSelASTextGetUnicode>(context.text) : nullptr;
    const int32_t needed =
        iXCHG_ADMCall<kADMDrawerSuite, 70>(context.measure, Width(context.bounds), wide);
    // Each object stays in the context until its release returns: a release that the host
    // refused is tried again when the fit is undone.
    iXCHG_ADMCall<kADMDrawerSuite, 60>(context.measure);
    context.measure = nullptr;
    iXCHG_ADMCall<kADMDrawerSuite, 64>(context.drawer);
    context.drawer = nullptr;
    // The height is a 16-bit value; a larger one is refused rather than cut.
    if (needed < INT16_MIN || needed > INT16_MAX) {
        iXCHG_ThrowDoesNotFit("the height the text needs");
    }
    if (needed > static_cast<int64_t>(context.bounds.bottom) - context.bounds.top) {
        context.bounds.bottom = Sum(context.bounds.top, needed);
        iXCHG_ADMCall<kADMItemSuite, 43>(context.item, &context.bounds);
    }
    iXCHG_ADMCall<kADMItemSuite, 33>(context.item, ASBool{1});
    XCHG_ADMSetItemText(context.item, context.text);
    iXCHG_ASExtraCall<kSelASTextDestroy>(context.oldText);
    context.oldText = nullptr;
}

// After a fit that did not end: the old text back, and every host object it made released.
void UndoFit(FitContext& context) noexcept {
    if (context.measure) {
        PDFL_NoThrowHostCall("ADM Drawer Suite 60",
                             [&] { iXCHG_ADMCall<kADMDrawerSuite, 60>(context.measure); });
    }
    if (context.drawer) {
        PDFL_NoThrowHostCall("ADM Drawer Suite 64",
                             [&] { iXCHG_ADMCall<kADMDrawerSuite, 64>(context.drawer); });
    }
    if (context.oldText) {
        if (context.oldTextRead) {
            PDFL_NoThrowHostCall("XCHG_ADMSetItemText",
                                 [&] { XCHG_ADMSetItemText(context.item, context.oldText); });
        }
        PDFL_NoThrowHostCall("ASTextDestroy",
                             [&] { iXCHG_ASExtraCall<kSelASTextDestroy>(context.oldText); });
    }
}

ADMRect Bounds(ADMItem* item) {
    ADMRect bounds{};
    iXCHG_ADMCall<kADMItemSuite, 44>(item, &bounds);
    return bounds;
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

struct WalkContext {
    ADMDialog* dialog;
    ADMItem* item;
    const int32_t* excludedIds;
    int32_t oldBottom;
    int32_t by;
};

// Grows the dialog, switches its updating off and moves the other items down.
void GrowInFrame(WalkContext& walk) {
    ADMRect dialogBounds{};
    iXCHG_ADMCall<kADMDialogSuite, 40>(walk.dialog, &dialogBounds);
    dialogBounds.bottom = Sum(dialogBounds.bottom, walk.by);
    iXCHG_ADMCall<kADMDialogSuite, 39>(walk.dialog, static_cast<const ADMRect*>(&dialogBounds));
    iXCHG_ADMCall<kADMDialogSuite, 93>(walk.dialog, ASBool{0});
    for (ADMItem* other = iXCHG_ADMCall<kADMDialogSuite, 72>(walk.dialog, int32_t{-1}); other;
         other = iXCHG_ADMCall<kADMDialogSuite, 75>(walk.dialog, other)) {
        if (other == walk.item || !Moves(other, walk.excludedIds)) {
            continue;
        }
        ADMRect bounds = Bounds(other);
        if (bounds.top >= walk.oldBottom) {
            bounds.top = Sum(bounds.top, walk.by);
        }
        if (bounds.bottom >= walk.oldBottom) {
            bounds.bottom = Sum(bounds.bottom, walk.by);
        }
        iXCHG_ADMCall<kADMItemSuite, 43>(other, static_cast<const ADMRect*>(&bounds));
    }
}

} // namespace

void XCHG_ADMSetItemTextAndFit(ADMItem* item, ASText text) {
    FitContext context{item, text, Bounds(item), nullptr, false, nullptr, nullptr};
    bool fitted = false;
    try {
        fitted = iXCHG_RunInHostFrame(&FitInFrame, context);
    } catch (...) {
        UndoFit(context);
        throw;
    }
    if (!fitted) {
        UndoFit(context);
    }
}

void XCHG_ADMSetItemTextAndRelayout(ADMItem* item, ASText text, const int32_t* excludedIds) {
    const ADMRect old = Bounds(item);
    XCHG_ADMSetItemTextAndFit(item, text);
    const ADMRect grown = Bounds(item);
    const int64_t growth = (static_cast<int64_t>(grown.bottom) - grown.top) -
                           (static_cast<int64_t>(old.bottom) - old.top);
    if (growth == 0) {
        XCHG_ADMSetItemText(item, text);
        return;
    }
    if (growth < INT32_MIN || growth > INT32_MAX) {
        iXCHG_ThrowDoesNotFit("the item's growth");
    }
    WalkContext walk{iXCHG_ADMCall<kADMItemSuite, 23>(item), item, excludedIds, old.bottom,
                     static_cast<int32_t>(growth)};
    int32_t error = 0;
    bool walked = false;
    try {
        walked = iXCHG_RunInHostFrame(&GrowInFrame, walk, &error);
    } catch (...) {
        PDFL_NoThrowHostCall("ADM Dialog Suite 93",
                             [&] { iXCHG_ADMCall<kADMDialogSuite, 93>(walk.dialog, ASBool{1}); });
        throw;
    }
    // Updating is switched back on however the walk ended; a host error goes on afterwards.
    iXCHG_ADMCall<kADMDialogSuite, 93>(walk.dialog, ASBool{1});
    if (!walked) {
        iPDFL_RaiseHostError(error);
    }
    XCHG_ADMSetItemText(item, text);
}

#endif
