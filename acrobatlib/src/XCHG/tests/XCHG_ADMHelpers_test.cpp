// The dialog-manager helpers on the stand-in's dialog manager: list kinds, filling and
// selecting lists, texts, the selection in a double-byte text, and growing a text item.
#include "XCHG_ADMTestHost.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMLayout.h"
#include "XCHG_ADMLists.h"
#include "XCHG_ADMText.h"

#include "HostErrors.h"

#include <vector>

namespace {

class XCHG_ADMHelpersTest : public XCHG_ADMTest {
protected:
    XCHG_ADMHelpersTest() {
        Acquire();
        dialog = DM().NewDialog({0, 0, 200, 300});
    }

    // A list item of the type with entries of those texts (values 10, 11, ...).
    ADMItem* ListItem(const char* type, const std::vector<std::u16string>& texts) {
        ADMItem* item = DM().AddItem(dialog, 1, type, {0, 0, 100, 100});
        for (const std::u16string& text : texts) {
            ADMEntry* entry = DM().InsertEntry(*item->list, -1);
            entry->text = text;
            entry->value = 10 + static_cast<int32_t>(item->list->entries.size()) - 1;
        }
        return item;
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
        EXPECT_EQ(XCHG_ADMItemListKind(DM().AddItem(dialog, 1, c.type, {0, 0, 1, 1})), c.kind);
    }
}

TEST_F(XCHG_ADMHelpersTest, RemoveAllEntriesRemovesTheFirstEntryAsOftenAsTheListHadEntries) {
    ADMItem* item = ListItem(kADMListBoxType, {u"a", u"b", u"c"});
    XCHG_ADMRemoveAllEntries(item);
    EXPECT_TRUE(item->list->entries.empty());
    std::vector<uint64_t> removed;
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
    ADMListEntry* first = XCHG_ADMAddListEntry(list, Text(u"one"), 1, 7);
    ADMListEntry* second = XCHG_ADMAddListEntry(list, Text(u"two"), 1, 8);
    EXPECT_FALSE(first->selected);
    EXPECT_TRUE(second->selected);
    EXPECT_EQ(first->text, u"one");
    EXPECT_EQ(second->value, 8);
    item->style = kADMMultiSelectStyle;
    XCHG_ADMSelectListEntry(first, 1);
    EXPECT_TRUE(first->selected);
    EXPECT_TRUE(second->selected);
}

TEST_F(XCHG_ADMHelpersTest, EntriesAreAddedSelectedAndFoundByText) {
    ADMItem* popup = ListItem(kADMPopupListType, {});
    EXPECT_EQ(XCHG_ADMAddEntry(nullptr, Text(u"x"), 1, 1), nullptr);
    XCHG_ADMAddEntry(popup, Text(u"Points"), 0, 1);
    XCHG_ADMAddEntry(popup, Text(u"Inches"), 0, 2);
    const ADMUnicode millimetres[] = {'m', 'm', 0};
    XCHG_ADMAddEntryUnicode(popup, millimetres, 0, 3);
    XCHG_ADMSelectEntryByText(popup, "Inches");
    EXPECT_EQ(XCHG_ADMGetSelectedEntryValue(popup), 2);
    XCHG_ADMSelectEntryByIndex(popup, 2);
    char text[16];
    XCHG_ADMGetSelectedEntryText(popup, text, sizeof(text));
    EXPECT_STREQ(text, "mm");
    XCHG_ADMSelectEntryByText(popup, "Feet");
    EXPECT_EQ(XCHG_ADMGetSelectedEntryValue(popup), 3);

    ADMItem* box = ListItem(kADMListBoxType, {});
    EXPECT_EQ(XCHG_ADMGetSelectedEntryValue(box), 0);
    XCHG_ADMAddEntry(box, nullptr, 1, 5);
    XCHG_ADMAddEntry(box, Text(u"b"), 1, 6);
    EXPECT_EQ(Selected(box), (std::vector<bool>{false, true}));
    EXPECT_EQ(box->list->entries[0]->text, u"");
    XCHG_ADMSelectAllEntries(box, 1);
    EXPECT_EQ(Selected(box), (std::vector<bool>{true, true}));
}

TEST_F(XCHG_ADMHelpersTest, TheSelectionOfADoubleByteTextIsGivenInBytes) {
    // Narrow form: a, two bytes, b, two bytes, c (7 bytes).
    ADMItem* item = DM().AddItem(dialog, 1, "ADM Text Edit Type", {0, 0, 100, 20});
    item->text = u"a\u3042b\u3044c";
    const struct {
        int32_t start;
        int32_t end;
        int32_t startByte;
        int32_t endByte;
    } cases[] = {
        {0, 0, 0, 0}, {1, 2, 1, 3},  {2, 4, 3, 6},   {0, 5, 0, 7},
        {3, 1, 4, 4}, {2, 10, 3, 7}, {10, 12, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
        XCHG_ADMSetItemSelection(item, c.start, c.end);
        EXPECT_EQ(item->selectionStart, c.startByte);
        EXPECT_EQ(item->selectionEnd, c.endByte);
    }
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
}

TEST_F(XCHG_ADMHelpersTest, TextsGoBetweenItemsAndHostTextObjects) {
    ADMItem* item = DM().AddItem(dialog, 1, "ADM Text Edit Type", {0, 0, 100, 20});
    XCHG_ADMSetItemText(item, Text(u"Trim \u3042"));
    EXPECT_EQ(item->text, u"Trim \u3042");
    ASText copy = XCHG_ADMNewItemText(item);
    EXPECT_EQ(DM().Live(copy).text, u"Trim \u3042");
    XCHG_ADMSetItemText(item, nullptr);
    EXPECT_EQ(item->text, u"");
    XCHG_ADMSetDialogText(dialog, Text(u"Page Geometry"));
    EXPECT_EQ(dialog->text, u"Page Geometry");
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
        c.get(item, text);
        EXPECT_NE(DM().Live(text).text, u"");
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
    ADMItem* below = DM().AddItem(dialog, 2, kADMTextStaticType, {10, 22, 100, 40});
    ADMItem* across = DM().AddItem(dialog, 3, kADMTextStaticType, {10, 0, 100, 30});
    ADMItem* above = DM().AddItem(dialog, 4, kADMTextStaticType, {10, 5, 100, 20});
    ADMItem* excluded = DM().AddItem(dialog, 5, kADMTextStaticType, {10, 50, 100, 60});
    ADMItem* unnamed = DM().AddItem(dialog, -1, kADMTextStaticType, {10, 50, 100, 60});
    ADMItem* group = DM().AddItem(dialog, 6, kADMItemGroupType, {10, 50, 100, 60});
    const int32_t excludedIds[] = {5, 0};

    const struct {
        std::u16string text;
        int32_t growth;
    } cases[] = {
        {u"short", 0},
        {u"twenty-five characters..", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.growth);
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
        EXPECT_TRUE(dialog->updating);
    }
    EXPECT_EQ(host.Resources().LiveBlocks(), 0);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

TEST_F(XCHG_ADMHelpersTest, AHostErrorWhileFittingPutsTheOldTextBack) {
    ADMItem* item = DM().AddItem(dialog, 1, kADMTextStaticType, {10, 10, 70, 22});
    item->text = u"old";
    const int textsBefore = DM().LiveTexts();
    ASText text = Text(u"new");
    DM().FailNextCall("ADM Item Suite", 76, standin::kHostErrorInternal);
    XCHG_ADMSetItemTextAndFit(item, text);
    EXPECT_EQ(item->text, u"old");
    EXPECT_EQ(DM().LiveTexts(), textsBefore + 1);
    EXPECT_EQ(host.Frames().Depth(), 0);
}

} // namespace

#endif
