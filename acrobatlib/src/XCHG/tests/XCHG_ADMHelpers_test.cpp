// The dialog-manager helpers on the stand-in's dialog manager: list kinds, filling and
// selecting lists, texts, the selection in a double-byte text, and growing a text item.
#include "XCHG_ADMTestHost.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMLayout.h"
#include "XCHG_ADMLists.h"
#include "XCHG_ADMText.h"

#include "GLIB_Exception.h"
#include "HostErrors.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The helpers that grow a text item to fit its new text.
const struct {
    // Names the helper in SCOPED_TRACE messages; run calls it with the item and its new text.
    const char* what;
    void (*run)(ADMItem* item, ASText text);
} kGrowingHelpers[] = {
    {"fit", [](ADMItem* item, ASText text) { XCHG_ADMSetItemTextAndFit(item, text); }},
    {"relayout",
     [](ADMItem* item, ASText text) { XCHG_ADMSetItemTextAndRelayout(item, text, nullptr); }},
};

// Fixture for the dialog-manager helpers. Each test gets a fresh 200 by 300 dialog in `dialog`
// after Acquire, and the members below build items on it and read back what the host records,
// holds and shows.
class XCHG_ADMHelpersTest : public XCHG_ADMTest {
protected:
    XCHG_ADMHelpersTest() {
        Acquire();
        dialog = DM().NewDialog({0, 0, 200, 300});
    }

    // A list item of the type with entries of those texts (values 10, 11, ...).
    ADMItem* ListItem(const char* type, const std::vector<std::u16string>& texts) {
        // Every list item gets id 1, so tests that make several in one dialog tell them apart by
        // pointer.
        ADMItem* item = DM().AddItem(dialog, 1, type, {0, 0, 100, 100});
        for (const std::u16string& text : texts) {
            ADMEntry* entry = DM().InsertEntry(*item->list, -1);
            entry->text = text;
            // After the insert the list holds n entries, so the nth text gets 10 + n - 1: texts a,
            // b and c get 10, 11 and 12.
            entry->value = 10 + static_cast<int32_t>(item->list->entries.size()) - 1;
        }
        return item;
    }

    // A dialog with a text item that the new text makes taller (it needs 36 units where the item
    // has 12), an item beside it, one across its bottom and one below it.
    ADMItem* GrowingTextItem() {
        // A dialog of its own, so repeated calls never touch `dialog`. The text item spans rows 10
        // to 22, item 2 shares those rows, item 3 spans rows 0 to 30 across the text item's
        // bottom, and item 4 starts at row 40.
        ADMDialog* relaid = DM().NewDialog({0, 0, 200, 300});
        ADMItem* item = DM().AddItem(relaid, 1, kADMTextStaticType, {10, 10, 70, 22});
        item->text = u"old";
        DM().AddItem(relaid, 2, kADMTextStaticType, {80, 10, 140, 22});
        DM().AddItem(relaid, 3, kADMTextStaticType, {150, 0, 190, 30});
        DM().AddItem(relaid, 4, kADMTextStaticType, {10, 40, 70, 52});
        return item;
    }

    // The drawers and text measures still held.
    std::vector<std::string> Held() {
        std::vector<std::string> held;
        for (const std::string& leak : DM().Leaks()) {
            // rfind at position 0 can only match at the start, so this keeps the leaks whose names
            // begin with either prefix.
            if (leak.rfind("drawer", 0) == 0 || leak.rfind("text measure", 0) == 0) {
                held.push_back(leak);
            }
        }
        return held;
    }

    // What the user sees of a dialog: its bounds and each item's text and bounds.
    static std::string Shown(const ADMDialog* shown) {
        auto rect = [](const ADMRect& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                   std::to_string(r.right) + "," + std::to_string(r.bottom);
        };
        // Marks a dialog left with updating off, so comparing two of these strings also checks
        // that updating was switched back on.
        std::string seen = "dialog " + rect(shown->bounds) + (shown->updating ? "" : " frozen");
        for (const ADMItem* item : shown->items) {
            seen += "; item " + std::to_string(item->id) + " \"" +
                    standin::ADMNarrowText(item->text) + "\" " + rect(item->bounds);
        }
        return seen;
    }

    // The first argument of the recorded call of the function after `passing` calls of it.
    uint64_t FirstWord(const std::pair<std::string, int>& function, int passing) const {
        for (const standin::HostCall& call : host.Calls()) {
            // passing counts down only on calls of this function, so passing 0 picks its first
            // call and 1 its second.
            if (call.table == function.first &&
                static_cast<int>(call.selector) == function.second && passing-- == 0) {
                return call.words.empty() ? 0 : call.words[0];
            }
        }
        // Also 0 when the function was called no more than passing times.
        return 0;
    }

    static std::vector<bool> Selected(const ADMItem* item) {
        std::vector<bool> selected;
        for (const ADMEntry* entry : item->list->entries) {
            selected.push_back(entry->selected);
        }
        return selected;
    }

    ADMDialog* dialog;
};

TEST_F(XCHG_ADMHelpersTest, ListKindsFollowTheItemsTypeName) {
    const struct {
        const char* type;
        int32_t kind;
    } cases[] = {
        {kADMPopupListType, XCHG_ADMPopupList},
        {kADMScrollingPopupListType, XCHG_ADMPopupList},
        {kADMListBoxType, XCHG_ADMListBox},
        {kADMTextEditPopupType, XCHG_ADMTextEditPopup},
        {kADMTextEditScrollingPopupType, XCHG_ADMTextEditPopup},
        {"ADM Text Edit Type", XCHG_ADMNoList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case adds one more item to the same dialog; only the type name differs.
        EXPECT_EQ(XCHG_ADMItemListKind(DM().AddItem(dialog, 1, c.type, {0, 0, 1, 1})), c.kind);
    }
}

TEST_F(XCHG_ADMHelpersTest, RemoveAllEntriesRemovesTheFirstEntryAsOftenAsTheListHadEntries) {
    ADMItem* item = ListItem(kADMListBoxType, {u"a", u"b", u"c"});
    XCHG_ADMRemoveAllEntries(item);
    EXPECT_TRUE(item->list->entries.empty());
    std::vector<uint64_t> removed;
    // The second word of each selector-22 call of the list suite is the index removed. Three zeros
    // show the first entry went three times, once for each entry the list had.
    for (const standin::HostCall& call : host.Calls()) {
        if (call.table == "ADM List Suite" && call.selector == 22) {
            removed.push_back(call.words.at(1));
        }
    }
    EXPECT_EQ(removed, (std::vector<uint64_t>{0, 0, 0}));
}

TEST_F(XCHG_ADMHelpersTest, SelectingAnEntryDeselectsTheOthersUnlessTheListAllowsSeveral) {
    const struct {
        const char* what;
        int32_t style;
        size_t entry;
        ASBool select;
        std::vector<bool> selected;
    } cases[] = {
        {"single, select", 0, 1, 1, {false, true, false}},
        {"several, select", kADMMultiSelectStyle, 1, 1, {true, true, true}},
        {"single, deselect", 0, 0, 0, {false, false, true}},
        {"several, deselect", kADMMultiSelectStyle, 2, 0, {true, false, false}},
    };
    // Entries 0 and 2 start selected. Selecting entry 1 in a single-selection list clears the
    // others, while in a multi-select list all three end up selected. Deselecting touches only the
    // entry named, in either style.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ADMItem* item = ListItem(kADMListBoxType, {u"a", u"b", u"c"});
        item->style = c.style;
        item->list->entries[0]->selected = true;
        item->list->entries[2]->selected = true;
        XCHG_ADMSelectEntry(item->list->entries[c.entry], c.select);
        EXPECT_EQ(Selected(item), c.selected);
    }
}

TEST_F(XCHG_ADMHelpersTest, AHierarchyListEntryIsSelectedTheSameWay) {
    ADMItem* item = DM().AddItem(dialog, 1, "ADM Hierarchy List Box Type", {0, 0, 100, 100});
    ADMHierarchyList* list = DM().GiveHierarchyList(item);
    // Both entries are added with 1 as the third argument, yet only the second stays selected,
    // since the item is not yet multi-select.
    ADMListEntry* first = XCHG_ADMAddListEntry(list, Text(u"one"), 1, 7);
    ADMListEntry* second = XCHG_ADMAddListEntry(list, Text(u"two"), 1, 8);
    EXPECT_FALSE(first->selected);
    EXPECT_TRUE(second->selected);
    EXPECT_EQ(first->text, u"one");
    EXPECT_EQ(second->value, 8);
    item->style = kADMMultiSelectStyle;
    // With kADMMultiSelectStyle now set, selecting first keeps second selected as well.
    XCHG_ADMSelectListEntry(first, 1);
    EXPECT_TRUE(first->selected);
    EXPECT_TRUE(second->selected);
}

TEST_F(XCHG_ADMHelpersTest, EntriesAreAddedSelectedAndFoundByText) {
    ADMItem* popup = ListItem(kADMPopupListType, {});
    // A null item adds nothing and gives null.
    EXPECT_EQ(XCHG_ADMAddEntry(nullptr, Text(u"x"), 1, 1), nullptr);
    XCHG_ADMAddEntry(popup, Text(u"Points"), 0, 1);
    XCHG_ADMAddEntry(popup, Text(u"Inches"), 0, 2);
    const ADMUnicode millimetres[] = {'m', 'm', 0};
    XCHG_ADMAddEntryUnicode(popup, millimetres, 0, 3);
    XCHG_ADMSelectEntryByText(popup, "Inches");
    // Values come from the fourth argument: Inches was added with 2.
    EXPECT_EQ(XCHG_ADMGetSelectedEntryValue(popup), 2);
    // Index 2 counts from 0, so this is the third entry, mm, which was added from wide characters.
    XCHG_ADMSelectEntryByIndex(popup, 2);
    char text[16];
    XCHG_ADMGetSelectedEntryText(popup, text, sizeof(text));
    EXPECT_STREQ(text, "mm");
    // No entry reads Feet, so the selection stays on mm (value 3).
    XCHG_ADMSelectEntryByText(popup, "Feet");
    EXPECT_EQ(XCHG_ADMGetSelectedEntryValue(popup), 3);

    ADMItem* box = ListItem(kADMListBoxType, {});
    // A list with nothing selected gives 0.
    EXPECT_EQ(XCHG_ADMGetSelectedEntryValue(box), 0);
    // A null text gives an entry with the empty text.
    XCHG_ADMAddEntry(box, nullptr, 1, 5);
    XCHG_ADMAddEntry(box, Text(u"b"), 1, 6);
    // The second selected add clears the first, since this list box lacks kADMMultiSelectStyle.
    EXPECT_EQ(Selected(box), (std::vector<bool>{false, true}));
    EXPECT_EQ(box->list->entries[0]->text, u"");
    XCHG_ADMSelectAllEntries(box, 1);
    EXPECT_EQ(Selected(box), (std::vector<bool>{true, true}));
}

TEST_F(XCHG_ADMHelpersTest, AnEntryIsFoundByItsWholeTextHoweverLong) {
    const std::u16string prefix(600, u'a');
    const struct {
        const char* what;
        std::vector<std::u16string> entries;
        std::u16string wanted;
        int32_t value; // of the entry selected, 0 for none
    } cases[] = {
        {"the wanted text is a long entry's prefix",
         {prefix, prefix.substr(0, 511)},
         prefix.substr(0, 511),
         11},
        {"long entries differ at their end", {prefix + u"1", prefix + u"2"}, prefix + u"2", 11},
        {"no entry has the text", {prefix + u"1"}, prefix, 0},
    };
    // A case passes only if the whole text is compared. In the first case, the 511-character text
    // must pick value 11 and not the 600-character entry that starts with it. In the second, the
    // texts differ only at character 601. In the last, nothing is selected and the value is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ADMItem* popup = ListItem(kADMPopupListType, c.entries);
        // Copies each 16-bit unit into a char; the texts here are all ASCII.
        const std::string wanted(c.wanted.begin(), c.wanted.end());
        XCHG_ADMSelectEntryByText(popup, wanted.c_str());
        EXPECT_EQ(XCHG_ADMGetSelectedEntryValue(popup), c.value);
    }
    // No host memory block stays allocated after any of the cases.
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_ADMHelpersTest, TheSelectionIsGivenInBytesOfTheHostsNarrowText) {
    // Code page 1252: a, e acute, b, euro sign, c take a byte each (5 bytes).
    ADMItem* item = DM().AddItem(dialog, 1, "ADM Text Edit Type", {0, 0, 100, 20});
    item->text = u"a\u00e9b\u20acc";
    const struct {
        int32_t start;
        int32_t end;
        int32_t startByte;
        int32_t endByte;
    } cases[] = {
        {0, 0, 0, 0}, {1, 2, 1, 2},  {2, 4, 2, 4},   {0, 5, 0, 5},
        {3, 1, 3, 3}, {2, 10, 2, 5}, {10, 12, 5, 5},
    };
    // Ends past the text clamp to its 5 bytes, and an end before the start becomes the start: 3-1
    // gives 3-3, 2-10 gives 2-5, and 10-12 gives 5-5.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
        XCHG_ADMSetItemSelection(item, c.start, c.end);
        EXPECT_EQ(item->selectionStart, c.startByte);
        EXPECT_EQ(item->selectionEnd, c.endByte);
    }
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
}

TEST_F(XCHG_ADMHelpersTest, WhenTheHostsMemoryRunsOutNoTextIsReadIntoNothing) {
    ADMItem* item = DM().AddItem(dialog, 1, "ADM Text Edit Type", {0, 0, 100, 20});
    item->text = u"abc";
    ASText text = Text(u"before");
    host.ClearCalls();
    // Only the next allocation fails, so the read gets no buffer and leaves the text empty instead
    // of keeping "before".
    host.Resources().FailAllocations(1);
    XCHG_ADMGetItemText(item, text);
    EXPECT_EQ(DM().Live(text).text, u"");

    // The selection still lands at 1-2 when its narrow text cannot be allocated.
    host.Resources().FailAllocations(1);
    XCHG_ADMSetItemSelection(item, 1, 2);
    EXPECT_EQ(item->selectionStart, 1);
    EXPECT_EQ(item->selectionEnd, 2);

    // Pins the item-suite calls of both helpers since ClearCalls to these three, in this order.
    EXPECT_EQ(Sequence("ADM Item Suite"), "ADM Item Suite:80 ADM Item Suite:79 ADM Item Suite:84");
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_ADMHelpersTest, TextsGoBetweenItemsAndHostTextObjects) {
    ADMItem* item = DM().AddItem(dialog, 1, "ADM Text Edit Type", {0, 0, 100, 20});
    // U+3042 checks that wide text passes both ways without being narrowed.
    XCHG_ADMSetItemText(item, Text(u"Trim \u3042"));
    EXPECT_EQ(item->text, u"Trim \u3042");
    ASText copy = XCHG_ADMNewItemText(item);
    EXPECT_EQ(DM().Live(copy).text, u"Trim \u3042");
    DM().DestroyText(copy);
    // A null text clears the item's text.
    XCHG_ADMSetItemText(item, nullptr);
    EXPECT_EQ(item->text, u"");
    XCHG_ADMSetDialogText(dialog, Text(u"Page Geometry"));
    EXPECT_EQ(dialog->text, u"Page Geometry");
    // Neither the setting nor the copying leaves a host memory block.
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
}

TEST_F(XCHG_ADMHelpersTest, AHostErrorWhileReadingATextGivesTheEmptyTextAndFreesTheBuffer) {
    ADMItem* item = ListItem(kADMListBoxType, {u"entry"});
    item->text = u"item";
    const struct {
        const char* what;
        const char* suite;
        int function;
        void (*get)(ADMItem* item, ASText text);
    } cases[] = {
        {"item", "ADM Item Suite", 78, &XCHG_ADMGetItemText},
        {"entry", "ADM Entry Suite", 48,
         [](ADMItem* i, ASText t) { XCHG_ADMGetEntryText(i->list->entries[0], t); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASText text = Text(u"before");
        // A successful read first, so an empty text afterwards can only come from the failed read.
        c.get(item, text);
        EXPECT_NE(DM().Live(text).text, u"");
        // Fails the case's one host function once with an internal error. The helper must take the
        // error, empty the text, free its buffer and leave no host frame open.
        DM().FailNextCall(c.suite, c.function, standin::kHostErrorInternal);
        c.get(item, text);
        EXPECT_EQ(DM().Live(text).text, u"");
        EXPECT_EQ(host.Resources().LiveBlocks(), 0);
        EXPECT_EQ(host.Frames().Depth(), 0);
    }
}

TEST_F(XCHG_ADMHelpersTest, RelayoutMovesOnlyTheItemsAtOrBelowTheOldBottomAndGrowsTheDialog) {
    // 60 units wide: ten characters a line, 12 units a line; the text item is one line tall.
    ADMItem* text = DM().AddItem(dialog, 1, kADMTextStaticType, {10, 10, 70, 22});
    // Starts exactly at the text item's old bottom, 22, so it moves down whole.
    ADMItem* below = DM().AddItem(dialog, 2, kADMTextStaticType, {10, 22, 100, 40});
    // Straddles the old bottom, so its top stays and its bottom grows.
    ADMItem* across = DM().AddItem(dialog, 3, kADMTextStaticType, {10, 0, 100, 30});
    // Ends above the old bottom and keeps its bounds.
    ADMItem* above = DM().AddItem(dialog, 4, kADMTextStaticType, {10, 5, 100, 20});
    // Id 5 is in excludedIds, -1 is an item without an id, and 6 is a group; all three stay put
    // although they lie below.
    ADMItem* excluded = DM().AddItem(dialog, 5, kADMTextStaticType, {10, 50, 100, 60});
    ADMItem* unnamed = DM().AddItem(dialog, -1, kADMTextStaticType, {10, 50, 100, 60});
    ADMItem* group = DM().AddItem(dialog, 6, kADMItemGroupType, {10, 50, 100, 60});
    // 0 ends the list of excluded ids.
    const int32_t excludedIds[] = {5, 0};

    const struct {
        std::u16string text;
        int32_t growth;
    } cases[] = {
        {u"short", 0},
        {u"twenty-five characters..", 24},
    };
    // short fits one line, so nothing grows. The 25 characters of the second text take three lines
    // of 12 units, 36 in all, so the item and everything at or below row 22 grows by 24.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.growth);
        // Each case starts again from the layout, since the previous case moved it.
        text->bounds = {10, 10, 70, 22};
        below->bounds = {10, 22, 100, 40};
        across->bounds = {10, 0, 100, 30};
        dialog->bounds = {0, 0, 200, 300};
        XCHG_ADMSetItemTextAndRelayout(text, Text(c.text), excludedIds);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->bounds.bottom, 22 + c.growth);
        EXPECT_EQ(dialog->bounds.bottom, 300 + c.growth);
        EXPECT_EQ(below->bounds.top, 22 + c.growth);
        EXPECT_EQ(below->bounds.bottom, 40 + c.growth);
        EXPECT_EQ(across->bounds.top, 0);
        EXPECT_EQ(across->bounds.bottom, 30 + c.growth);
        EXPECT_EQ(above->bounds.bottom, 20);
        for (const ADMItem* still : {excluded, unnamed, group}) {
            EXPECT_EQ(still->bounds.top, 50);
            EXPECT_EQ(still->bounds.bottom, 60);
        }
        // Updating is back on once the relayout is done.
        EXPECT_TRUE(dialog->updating);
    }
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_ADMHelpersTest, AFitTallerThanSixteenBitsIsRefusedNotCut) {
    // 60 units wide: ten characters a line, 12 units a line.
    const struct {
        size_t characters;
        bool fits;
    } cases[] = {
        {27300, true},  // 32,760 units
        {27310, false}, // 32,772 units
        {30000, false},
        {60000, false},
    };
    // At 10 characters a line, 27300 characters take 2730 lines, or 32760 units, which is within
    // 32767. 27310 characters take 2731 lines, or 32772 units, which is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        ADMItem* item = DM().AddItem(dialog, 1, kADMTextStaticType, {10, 10, 70, 22});
        item->text = u"old";
        ASText text = Text(std::u16string(c.characters, u'x'));
        const int textsBefore = DM().LiveTexts();
        try {
            XCHG_ADMSetItemTextAndFit(item, text);
            EXPECT_TRUE(c.fits);
            // The item's top is 10, so its bottom becomes 10 + 32760.
            EXPECT_EQ(item->bounds.bottom, 10 + 32760);
            EXPECT_EQ(item->text.size(), c.characters);
        } catch (const GLIB_Exception& e) {
            EXPECT_FALSE(c.fits);
            EXPECT_EQ(e.code(), kXCHG_DoesNotFitCode);
            // A refused fit changes neither the bounds nor the text.
            EXPECT_EQ(item->bounds.bottom, 22);
            EXPECT_EQ(item->text, u"old");
        }
        // Either way, no text object is left over and no drawer or text measure is held.
        EXPECT_EQ(DM().LiveTexts(), textsBefore);
        EXPECT_EQ(Held(), std::vector<std::string>{});
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Fails one step of a fit at a time. Every step must leave the item with its old text and bounds,
// no texts or drawers left over and no frame open.
TEST_F(XCHG_ADMHelpersTest, WhateverEndsAFitTheOldTextStaysAndNothingIsHeld) {
    using Self = std::remove_reference_t<decltype(*this)>;
    const int32_t error = standin::kHostErrorInternal;
    const struct {
        const char* what;
        void (*arm)(Self& test, int32_t error);
        ADMRect bounds;
    } cases[] = {
        {"reading the old text's length",
         [](Self& test, int32_t e) { test.DM().FailNextCall("ADM Item Suite", 80, e); },
         {10, 10, 70, 22}},
        {"taking the drawer",
         [](Self& test, int32_t e) { test.DM().FailNextCall("ADM Drawer Suite", 63, e); },
         {10, 10, 70, 22}},
        {"measuring",
         [](Self& test, int32_t e) { test.DM().FailNextCall("ADM Drawer Suite", 70, e); },
         {10, 10, 70, 22}},
        {"the new text's wide form",
         [](Self& test, int32_t e) {
             test.host.FailNextCall(kHostTableASExtra, kSelASTextGetUnicode, e);
         },
         {10, 10, 70, 22}},
        {"a width that does not fit", [](Self&, int32_t) {}, {INT32_MIN, 10, 70, 22}},
        {"setting the new text",
         [](Self& test, int32_t e) { test.DM().FailNextCall("ADM Item Suite", 76, e); },
         {10, 10, 70, 22}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ADMItem* item = DM().AddItem(dialog, 1, kADMTextStaticType, c.bounds);
        item->text = u"old";
        ASText text = Text(u"new, taller than one line");
        const int textsBefore = DM().LiveTexts();
        c.arm(*this, error);
        // Runs the fit as the host calls a plugin and reports how it ended: returned, with an
        // exception, or with a host error.
        const standin::PluginCallOutcome outcome =
            host.CallPlugin([&] { XCHG_ADMSetItemTextAndFit(item, text); });
        // A left of INT32_MIN makes right minus left too large for 32 bits. That case ends in an
        // exception and not a host error.
        if (c.bounds.left == INT32_MIN) {
            EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kException);
        } else {
            EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
            EXPECT_EQ(outcome.error, error);
        }
        EXPECT_EQ(item->text, u"old");
        EXPECT_EQ(item->bounds.top, c.bounds.top);
        EXPECT_EQ(item->bounds.bottom, c.bounds.bottom);
        EXPECT_EQ(DM().LiveTexts(), textsBefore);
        EXPECT_EQ(Held(), std::vector<std::string>{});
        EXPECT_EQ(host.Frames().Depth(), 0);
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Fails one step of a relayout, and the dialog must then show exactly as before, with updating on.
TEST_F(XCHG_ADMHelpersTest, ARelayoutThatCannotFinishPutsTheDialogBackWithUpdatingOn) {
    const int32_t error = standin::kHostErrorInternal;
    const struct {
        const char* what;
        const char* suite;
        int function;
        int32_t farTop; // of an item below the text item
        bool hostError;
    } cases[] = {
        {"the next item", "ADM Dialog Suite", 75, 100, true},
        {"an item's id", "ADM Item Suite", 22, 100, true},
        {"moving the far item", "ADM Item Suite", 43, 100, true},
        {"an item moved past the largest bottom", nullptr, 0, INT32_MAX - 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dialog for each case, with items 2 and 3 below the text item, so the relayout
        // has items to move.
        ADMDialog* relaid = DM().NewDialog({0, 0, 200, 300});
        ADMItem* text = DM().AddItem(relaid, 1, kADMTextStaticType, {10, 10, 70, 22});
        DM().AddItem(relaid, 2, kADMTextStaticType, {10, 30, 100, 34});
        // In the last case item 3's top is INT32_MAX - 5, so growing by 24 would carry it past
        // INT32_MAX. The relayout then ends in an exception and puts everything back.
        DM().AddItem(relaid, 3, kADMTextStaticType, {10, c.farTop, 100, c.farTop + 4});
        const std::string before = Shown(relaid);
        if (c.suite) {
            DM().FailNextCall(c.suite, c.function, error);
        }
        const standin::PluginCallOutcome outcome = host.CallPlugin([&] {
            XCHG_ADMSetItemTextAndRelayout(text, Text(u"twenty-five characters.."), nullptr);
        });
        if (c.hostError) {
            EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
            EXPECT_EQ(outcome.error, error);
        } else {
            EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kException);
        }
        // Bounds, texts and updating are all as they were before the call.
        EXPECT_EQ(Shown(relaid), before);
        EXPECT_EQ(host.Frames().Depth(), 0);
    }
}

// For each growing helper, one clean run gives `done`, the dialog after success, and the host
// functions called. Then each function in Runs of that list is failed once on a fresh dialog,
// framed or not.
TEST_F(XCHG_ADMHelpersTest, AHostErrorInAnyCallOfAFitOrRelayoutLeavesTheDialogAsItWasOrDone) {
    const std::u16string longer = u"twenty-five characters..";
    for (const auto& helper : kGrowingHelpers) {
        std::string done;
        const auto functions = FunctionsCalledBy([&] {
            ADMItem* item = GrowingTextItem();
            helper.run(item, Text(longer));
            done = Shown(item->dialog);
        });
        for (const auto& [function, framed] : Runs(functions)) {
            if (function == std::pair<std::string, int>{"AcroSupport", kSelASfree}) {
                // A block whose free the host refuses stays the host's.
                continue;
            }
            SCOPED_TRACE(std::string(helper.what) + ", " + function.first + ":" +
                         std::to_string(function.second) + (framed ? ", framed" : ""));
            ADMItem* item = GrowingTextItem();
            const std::string before = Shown(item->dialog);
            ASText text = Text(longer);
            const int textsBefore = DM().LiveTexts();
            const auto heldBefore = Held();
            const int blocksBefore = host.Resources().LiveBlocks();
            // Fails only the next call of that function.
            FailNext(function, standin::kHostErrorInternal);
            const standin::PluginCallOutcome outcome =
                RunAsPlugin(framed, [&] { helper.run(item, text); });
            if (outcome.kind == standin::PluginCallOutcome::kReturned) {
                // Only a host error while reading the old text is the helper's own to take.
                EXPECT_EQ(Shown(item->dialog), done);
            } else {
                EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
                EXPECT_EQ(outcome.error, standin::kHostErrorInternal);
                EXPECT_EQ(Shown(item->dialog), before);
            }
            // Whatever the outcome, texts, drawers, measures and memory blocks are back to their
            // counts before the run.
            EXPECT_EQ(DM().LiveTexts(), textsBefore);
            EXPECT_EQ(Held(), heldBefore);
            EXPECT_EQ(host.Resources().LiveBlocks(), blocksBefore);
            EXPECT_EQ(host.Frames().Depth(), 0);
        }
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Takes each first failure as above, then adds a second failure at every later call in turn.
// Nothing may stay held and no item may be left too short for its text. Updating must be on,
// unless the second failure hit the updating call itself.
TEST_F(XCHG_ADMHelpersTest, ASecondHostErrorAfterAnyFirstLeavesNothingHeldAndNoTextClipped) {
    using Function = std::pair<std::string, int>;
    // The items whose text needs more height than they have at their width.
    auto clipped = [](const ADMDialog* shown) {
        std::string found;
        for (const ADMItem* item : shown->items) {
            const int64_t height = static_cast<int64_t>(item->bounds.bottom) - item->bounds.top;
            const int32_t width = item->bounds.right - item->bounds.left;
            if (standin::HostDialogManager::TextHeight(width, item->text) > height) {
                found += " item " + std::to_string(item->id);
            }
        }
        return found;
    };
    const Function freeBlock{"AcroSupport", kSelASfree};
    const Function destroyText{HostTableName(kHostTableASExtra), kSelASTextDestroy};
    const Function releaseDrawer{"ADM Drawer Suite", 64};
    // When this call is the one failed second, the dialog may be left with updating off.
    const Function updating{"ADM Dialog Suite", 93};
    const int32_t firstError = standin::kHostErrorInternal;
    // A different code from the first, so the outcome shows which error came out.
    const int32_t secondError = standin::kHostErrorOutOfRange;
    const std::u16string longer = u"twenty-five characters..";
    for (const auto& helper : kGrowingHelpers) {
        const auto functions =
            FunctionsCalledBy([&] { helper.run(GrowingTextItem(), Text(longer)); });
        for (const auto& [first, framed] : Runs(functions)) {
            // Skipped for the same reason as in the test above: a block whose free is refused
            // stays the host's.
            if (first == freeBlock) {
                continue;
            }
            // Each call after the first failure, with the number of calls of its function before.
            std::vector<std::pair<Function, int>> seconds;
            {
                ADMItem* item = GrowingTextItem();
                ASText text = Text(longer);
                FailNext(first, firstError);
                // Only calls made by this run count when listing the seconds.
                host.ClearCalls();
                RunAsPlugin(framed, [&] { helper.run(item, text); });
                std::map<Function, int> made;
                bool failed = false;
                for (const standin::HostCall& call : host.Calls()) {
                    const Function function{call.table, static_cast<int>(call.selector)};
                    // Calls of the core table are never taken as second failures.
                    if (call.table == HostTableName(kHostTableCore)) {
                        continue;
                    }
                    if (failed) {
                        // made[function] is the count before this call, which is the number of
                        // calls FailAfter lets pass before failing.
                        seconds.emplace_back(function, made[function]);
                    }
                    // Set after the record, so the first failing call itself is not listed, though
                    // later calls of the same function are.
                    failed = failed || function == first;
                    ++made[function];
                }
            }
            for (const auto& [second, passing] : seconds) {
                SCOPED_TRACE(std::string(helper.what) + (framed ? ", framed" : "") + ", " +
                             first.first + ":" + std::to_string(first.second) + " then " +
                             second.first + ":" + std::to_string(second.second) + " #" +
                             std::to_string(passing + 1));
                ADMItem* item = GrowingTextItem();
                ASText text = Text(longer);
                const int textsBefore = DM().LiveTexts();
                const auto heldBefore = Held();
                const int blocksBefore = host.Resources().LiveBlocks();
                const size_t faultsBefore = host.ProtocolFaults().size();
                FailNext(first, firstError);
                FailAfter(second, passing, secondError);
                host.ClearCalls();
                const standin::PluginCallOutcome outcome =
                    RunAsPlugin(framed, [&] { helper.run(item, text); });
                // Both armed failures must have been used.
                EXPECT_FALSE(standin::AnyFaultArmed());
                // The host keeps what it refused to release (unless the helper released it
                // later); the test drops it as the viewer would.
                const uint64_t refused = FirstWord(second, passing);
                // Each branch drops what a refused release left only when its count rose, since a
                // later release by the helper may already have taken it.
                if (second == freeBlock && host.Resources().LiveBlocks() > blocksBefore) {
                    host.Resources().FreeHostMemory(reinterpret_cast<void*>(refused));
                } else if (second == destroyText && DM().LiveTexts() > textsBefore) {
                    DM().DestroyText(reinterpret_cast<ASText>(refused));
                } else if (second == releaseDrawer && Held().size() > heldBefore.size()) {
                    DM().EndDrawer(reinterpret_cast<ADMDrawer*>(refused));
                }
                // A run may still return when the helper took both errors; otherwise it must have
                // raised one of the two codes.
                if (outcome.kind != standin::PluginCallOutcome::kReturned) {
                    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
                    EXPECT_TRUE(outcome.error == firstError || outcome.error == secondError)
                        << outcome.error;
                }
                // No item may need more height at its width than it has.
                EXPECT_EQ(clipped(item->dialog), "");
                EXPECT_EQ(Held(), heldBefore);
                EXPECT_EQ(DM().LiveTexts(), textsBefore);
                EXPECT_EQ(host.Resources().LiveBlocks(), blocksBefore);
                EXPECT_TRUE(item->dialog->updating || second == updating);
                EXPECT_EQ(host.Frames().Depth(), 0);
                EXPECT_EQ(host.ProtocolFaults().size(), faultsBefore);
            }
        }
    }
}

// The measuring call (70) fails and both calls ending the measure (60) are refused. The sequence
// shows the drawer taken (63), measured (59) and failing at 70, then two tries at ending the
// measure. No release (64) follows, so the drawer stays held with its measure.
TEST_F(XCHG_ADMHelpersTest, ADrawerWhoseMeasureTheHostWillNotEndStaysHeldWithIt) {
    const std::pair<std::string, int> measure{"ADM Drawer Suite", 59};
    const std::pair<std::string, int> endMeasure{"ADM Drawer Suite", 60};
    ADMItem* item = DM().AddItem(dialog, 1, kADMTextStaticType, {10, 10, 70, 22});
    item->text = u"old";
    ASText text = Text(u"twenty-five characters..");
    DM().FailNextCall("ADM Drawer Suite", 70, standin::kHostErrorInternal);
    // Fails the first and then the second call of 60.
    FailAfter(endMeasure, 0, standin::kHostErrorOutOfRange);
    FailAfter(endMeasure, 1, standin::kHostErrorOutOfRange);
    host.ClearCalls();
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([&] { XCHG_ADMSetItemTextAndFit(item, text); });
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
    EXPECT_EQ(outcome.error, standin::kHostErrorInternal);
    EXPECT_EQ(Sequence("ADM Drawer Suite"),
              "ADM Drawer Suite:63 ADM Drawer Suite:59 ADM Drawer Suite:70 ADM Drawer Suite:60 "
              "ADM Drawer Suite:60");
    auto held = Held();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"drawer not ended", "text measure not ended"}));
    EXPECT_EQ(item->text, u"old");
    EXPECT_EQ(item->bounds.bottom, 22);
    EXPECT_TRUE(host.ProtocolFaults().empty());
    // The viewer ends them as it closes the dialog.
    DM().EndMeasure(reinterpret_cast<ADMTextMeasure*>(FirstWord(endMeasure, 0)));
    DM().EndDrawer(reinterpret_cast<ADMDrawer*>(FirstWord(measure, 0)));
}

// Fails, one at a time, each host function the text and list helpers call, framed or not. Whatever
// the outcome, no text, block or frame may be left.
TEST_F(XCHG_ADMHelpersTest, AHostErrorInAnyCallOfATextOrListHelperLeavesNothingHeld) {
    using Self = std::remove_reference_t<decltype(*this)>;
    const std::u16string longEntry(600, u'e');
    const struct {
        const char* what;
        void (*run)(Self& test, ADMItem* popup, ASText text);
    } helpers[] = {
        {"a new item text", [](Self& test, ADMItem* popup,
                               ASText) { test.DM().DestroyText(XCHG_ADMNewItemText(popup)); }},
        {"a new entry text",
         [](Self& test, ADMItem* popup, ASText) {
             test.DM().DestroyText(XCHG_ADMNewEntryText(popup->list->entries[0]));
         }},
        {"a short entry found by its text",
         [](Self&, ADMItem* popup, ASText) { XCHG_ADMSelectEntryByText(popup, "short"); }},
        {"a long entry found by its text",
         [](Self&, ADMItem* popup, ASText) {
             // Made once: a host error may jump past this call.
             static const std::string wanted(600, 'e');
             XCHG_ADMSelectEntryByText(popup, wanted.c_str());
         }},
        {"an entry added",
         [](Self&, ADMItem* popup, ASText text) { XCHG_ADMAddEntry(popup, text, ASBool{1}, 7); }},
        {"the selection in a text",
         [](Self&, ADMItem* popup, ASText) { XCHG_ADMSetItemSelection(popup, 1, 3); }},
    };
    for (const auto& helper : helpers) {
        auto setUp = [&] {
            // A short entry and a 600-character one, to match the two lookups by text below.
            ADMItem* popup = ListItem(kADMPopupListType, {u"short", longEntry});
            popup->text = u"item text";
            return popup;
        };
        const auto functions =
            FunctionsCalledBy([&] { helper.run(*this, setUp(), Text(u"added")); });
        for (const auto& [function, framed] : Runs(functions)) {
            if (function == std::pair<std::string, int>{"AcroSupport", kSelASfree}) {
                // A block whose free the host refuses stays the host's.
                continue;
            }
            SCOPED_TRACE(std::string(helper.what) + ", " + function.first + ":" +
                         std::to_string(function.second) + (framed ? ", framed" : ""));
            ADMItem* popup = setUp();
            ASText text = Text(u"added");
            const int textsBefore = DM().LiveTexts();
            const int blocksBefore = host.Resources().LiveBlocks();
            FailNext(function, standin::kHostErrorInternal);
            RunAsPlugin(framed, [&] { helper.run(*this, popup, text); });
            EXPECT_EQ(DM().LiveTexts(), textsBefore);
            EXPECT_EQ(host.Resources().LiveBlocks(), blocksBefore);
            EXPECT_EQ(host.Frames().Depth(), 0);
        }
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Spoils the read of the old text, then fails setting the new one (item suite 76). With no old
// text read back, the item must still show "old" and the dialog be as before.
TEST_F(XCHG_ADMHelpersTest, AFailedFitWhoseOldTextCouldNotBeReadKeepsTheItemsText) {
    using Self = std::remove_reference_t<decltype(*this)>;
    const struct {
        const char* what;
        void (*spoilRead)(Self& test);
    } reads[] = {
        {"the host's memory runs out",
         [](Self& test) { test.host.Resources().FailAllocations(1); }},
        {"reading raises",
         [](Self& test) {
             test.DM().FailNextCall("ADM Item Suite", 78, standin::kHostErrorInternal);
         }},
    };
    for (const auto& read : reads) {
        for (const auto& helper : kGrowingHelpers) {
            SCOPED_TRACE(std::string(read.what) + ", " + helper.what);
            ADMDialog* relaid = DM().NewDialog({0, 0, 200, 300});
            ADMItem* item = DM().AddItem(relaid, 1, kADMTextStaticType, {10, 10, 70, 22});
            item->text = u"old";
            DM().AddItem(relaid, 2, kADMTextStaticType, {10, 40, 70, 52});
            const std::string before = Shown(relaid);
            ASText text = Text(u"twenty-five characters..");
            const int textsBefore = DM().LiveTexts();
            read.spoilRead(*this);
            DM().FailNextCall("ADM Item Suite", 76, standin::kHostErrorInternal);
            const standin::PluginCallOutcome outcome =
                host.CallPlugin([&] { helper.run(item, text); });
            EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
            EXPECT_EQ(outcome.error, standin::kHostErrorInternal);
            EXPECT_EQ(Shown(relaid), before);
            EXPECT_EQ(DM().LiveTexts(), textsBefore);
            EXPECT_EQ(host.Resources().LiveBlocks(), 0);
            EXPECT_EQ(host.Frames().Depth(), 0);
        }
    }
}

} // namespace

#endif
