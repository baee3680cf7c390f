#include "XCHG_ADMLayout.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"
#include "XCHG_ADMText.h"

#include <cstring>

namespace {

struct FitContext {
    ADMItem* item;
    ASText text;
    ADMRect bounds;
    ASText oldText;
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

void FitInFrame(FitContext& context) {
    context.oldText = XCHG_ADMNewItemText(context.item);
    ADMDialog* const dialog = iXCHG_ADMCall<kADMItemSuite, 23>(context.item);
    void* const window = iXCHG_ADMCall<kADMDialogSuite, 28>(dialog);
    context.drawer = iXCHG_ADMCall<kADMDrawerSuite, 63>(window);
    const int32_t font = iXCHG_ADMCall<kADMItemSuite, 74>(context.item);
    context.measure = iXCHG_ADMCall<kADMDrawerSuite, 59>(context.drawer, &context.bounds, font);
    const ADMUnicode* const wide =
        context.text ? iXCHG_ASExtraCall<kSelASTextGetUnicode>(context.text) : nullptr;
    const auto needed = static_cast<int16_t>(iXCHG_ADMCall<kADMDrawerSuite, 70>(
        context.measure, Sum(context.bounds.right, -context.bounds.left), wide));
    iXCHG_ADMCall<kADMDrawerSuite, 60>(context.measure);
    context.measure = nullptr;
    iXCHG_ADMCall<kADMDrawerSuite, 64>(context.drawer);
    context.drawer = nullptr;
    if (needed > static_cast<int64_t>(context.bounds.bottom) - context.bounds.top) {
        context.bounds.bottom = Sum(context.bounds.top, needed);
        iXCHG_ADMCall<kADMItemSuite, 43>(context.item, &context.bounds);
    }
    iXCHG_ADMCall<kADMItemSuite, 33>(context.item, ASBool{1});
    XCHG_ADMSetItemText(context.item, context.text);
    iXCHG_ASExtraCall<kSelASTextDestroy>(context.oldText);
    context.oldText = nullptr;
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

} // namespace

void XCHG_ADMSetItemTextAndFit(ADMItem* item, ASText text) {
    FitContext context{item, text, Bounds(item), nullptr, nullptr, nullptr};
    if (iXCHG_RunInHostFrame(&FitInFrame, context)) {
        return;
    }
    if (context.measure) {
        iXCHG_ADMCall<kADMDrawerSuite, 60>(context.measure);
    }
    if (context.drawer) {
        iXCHG_ADMCall<kADMDrawerSuite, 64>(context.drawer);
    }
    if (context.oldText) {
        XCHG_ADMSetItemText(item, context.oldText);
        iXCHG_ASExtraCall<kSelASTextDestroy>(context.oldText);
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
    const auto by = static_cast<int32_t>(growth);
    ADMDialog* const dialog = iXCHG_ADMCall<kADMItemSuite, 23>(item);
    ADMRect dialogBounds{};
    iXCHG_ADMCall<kADMDialogSuite, 40>(dialog, &dialogBounds);
    dialogBounds.bottom = Sum(dialogBounds.bottom, by);
    iXCHG_ADMCall<kADMDialogSuite, 39>(dialog, static_cast<const ADMRect*>(&dialogBounds));
    iXCHG_ADMCall<kADMDialogSuite, 93>(dialog, ASBool{0});
    for (ADMItem* other = iXCHG_ADMCall<kADMDialogSuite, 72>(dialog, int32_t{-1}); other;
         other = iXCHG_ADMCall<kADMDialogSuite, 75>(dialog, other)) {
        if (other == item || !Moves(other, excludedIds)) {
            continue;
        }
        ADMRect bounds = Bounds(other);
        if (bounds.top >= old.bottom) {
            bounds.top = Sum(bounds.top, by);
        }
        if (bounds.bottom >= old.bottom) {
            bounds.bottom = Sum(bounds.bottom, by);
        }
        iXCHG_ADMCall<kADMItemSuite, 43>(other, static_cast<const ADMRect*>(&bounds));
    }
    iXCHG_ADMCall<kADMDialogSuite, 93>(dialog, ASBool{1});
    XCHG_ADMSetItemText(item, text);
}

#endif
