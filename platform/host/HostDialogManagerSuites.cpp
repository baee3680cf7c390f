// The functions of the dialog manager's suites, served by the host's HostDialogManager. Each
// entry records its call under the suite's name with the function's index, raises an armed fault,
// runs its body and turns a HostError thrown there into a host error once the body has ended.
#include "HostDialogManager.h"
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "StandinHost.h"
#include "UnavailableEntries.h"

#include <algorithm>
#include <type_traits>

namespace standin {
namespace {

// The value -1 marks the basic suite in a Suite template argument. It is never used as an index
// into kADMSuiteNames, so SuiteName and the signature check in SuiteEntry::Call test for it first.
constexpr int kBasic = -1;

// Gives the name under which calls are recorded and faults are looked up. kBasic gives the basic
// suite's name; any other number indexes kADMSuiteNames, so it must lie within that table.
const char* SuiteName(int suite) {
    return suite == kBasic ? kSPBasicSuiteName : kADMSuiteNames[suite].name;
}

// Looked up through Host::Current() on every call rather than kept, so each entry reaches
// whichever host is current when the plug-in calls it.
HostDialogManager& DM() {
    return Host::Current().DialogManager();
}

// Binds the suite's name and the function's index into the fault lookup, so TakeFault is asked
// only about a fault armed on this exact function. The int32_t returned is the error the body
// ended with; callers treat 0 as none.
template <typename Describe, typename Body>
int32_t RunSuiteBodyPassingOn(int suite, int index, Describe describe, Body body) {
    auto takeFault = [&](int32_t* fault) { return DM().TakeFault(SuiteName(suite), index, fault); };
    return RunRecordedBodyPassingOn(SuiteName(suite), index, true, takeFault, describe, body);
}

// Only declared. The partial specialization below takes the result and argument types apart from
// the function pointer Body, so a Body that is not a plain function pointer fails to compile.
template <int Suite, int Index, auto Body>
struct SuiteEntry;

// Call has exactly the body's signature, which is what lets its address sit in a suite table in
// place of the plug-in-visible function.
template <int Suite, int Index, typename Result, typename... Args, Result (*Body)(Args...)>
struct SuiteEntry<Suite, Index, Body> {
    static Result Call(Args... args) {
        // Compares each body with the Proc type declared for its suite and index at compile time.
        // The basic suite has no ADMFunction entries, so it is left out.
        if constexpr (Suite != kBasic) {
            static_assert(
                std::is_same_v<Result (*)(Args...), typename ADMFunction<Suite, Index>::Proc>,
                "the body does not have the suite function's signature");
        }
        // Captures the arguments by reference, so the recorded call lists the values the plug-in
        // passed.
        auto describe = [&](HostCall& call) { AppendArguments(call, args...); };
        // Runs as the first step of the body, after recording and the fault check. Any HostError
        // that CheckAcquired throws is therefore turned into an error code, just like one thrown
        // by the body itself.
        auto held = [] {
            if constexpr (Suite != kBasic) {
                DM().CheckAcquired(static_cast<ADMSuiteId>(Suite), Index);
            }
        };
        // Void results are split off because there is nothing to store. In both branches the error
        // is raised only after RunSuiteBodyPassingOn has returned.
        if constexpr (std::is_void_v<Result>) {
            const int32_t error = RunSuiteBodyPassingOn(Suite, Index, describe, [&] {
                held();
                Body(args...);
            });
            if (error != 0) {
                RaiseHostError(error);
            }
        } else {
            // Value-initialized (0 or null), so result holds a defined value even when the body
            // never reaches its assignment.
            Result result{};
            const int32_t error = RunSuiteBodyPassingOn(Suite, Index, describe, [&] {
                held();
                result = Body(args...);
            });
            if (error != 0) {
                RaiseHostError(error);
            }
            return result;
        }
    }
};

// Grows the table just far enough to reach Index, filling each new slot with an UnimplementedEntry
// for that suite and slot, then places the entry. Example: an empty dialog table given index 28
// becomes 29 slots, with 0–27 unimplemented; a later Put at 39 adds 29–38 as unimplemented. An
// index given twice keeps the later body.
template <int Suite, int Index, auto Body>
void Put(std::vector<HostEntry>& suite) {
    if (suite.size() <= static_cast<size_t>(Index)) {
        const size_t from = suite.size();
        suite.resize(static_cast<size_t>(Index) + 1);
        for (size_t i = from; i < suite.size(); ++i) {
            suite[i] = UnimplementedEntry(SuiteName(Suite), static_cast<HostSelector>(i));
        }
    }
    // The table holds untyped HostEntry values. Callers must call through the suite's Proc type,
    // which the static_assert in Call ties to this body's signature.
    suite[Index] = reinterpret_cast<HostEntry>(&SuiteEntry<Suite, Index, Body>::Call);
}

// Copies a NUL-terminated ADMUnicode string unit by unit, without the terminator; an empty string
// gives an empty result. A null pointer becomes a bad-argument error.
std::u16string WideFrom(const ADMUnicode* text) {
    if (!text) {
        throw HostError(kHostErrorBadArgument, "no text");
    }
    std::u16string wide;
    for (const ADMUnicode* unit = text; *unit; ++unit) {
        wide += static_cast<char16_t>(*unit);
    }
    return wide;
}

// Has the same null check as WideFrom for char text; the copy stops at the NUL.
std::string NarrowFrom(const char* text) {
    if (!text) {
        throw HostError(kHostErrorBadArgument, "no text");
    }
    return text;
}

// As much of the text as fits with a NUL in max units.
template <typename Unit, typename Text>
void CopyOut(const Text& text, Unit* buffer, int32_t max) {
    // A null buffer, or a max of zero or less, leaves no room even for the NUL. It is noted as a
    // protocol fault as well as thrown.
    if (!buffer || max <= 0) {
        Host::Current().NoteProtocolFault("a text read into no room");
        throw HostError(kHostErrorBadArgument, "no room for the text");
    }
    // Longer text is cut without error. Example: 10 units with max 4 copies 3 units and writes the
    // NUL at [3]; 2 units with max 4 copies both and writes the NUL at [2].
    const size_t length = std::min(text.size(), static_cast<size_t>(max - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), buffer);
    buffer[length] = Unit{0};
}

// Copies the rectangle out, so nothing of the caller's memory is held after the call.
ADMRect RectFrom(const ADMRect* rect) {
    if (!rect) {
        throw HostError(kHostErrorBadArgument, "no rectangle");
    }
    return *rect;
}

void RectOut(const ADMRect& rect, ADMRect* out) {
    if (!out) {
        throw HostError(kHostErrorBadArgument, "no place for the rectangle");
    }
    *out = rect;
}

// Narrows a size to the int32_t count the suite functions return.
int32_t Count(size_t size) {
    return static_cast<int32_t>(size);
}

// The index counts selected entries only, from zero; seen advances only for selected entries
// because && stops early. Example: with [a selected, b not, c selected], index 0 gives a, 1 gives
// c, and 2 gives null. A negative index never matches and gives null.
template <typename Entries>
auto NthSelected(const Entries& entries, int32_t index) -> typename Entries::value_type {
    int32_t seen = 0;
    for (auto* entry : entries) {
        if (entry->selected && seen++ == index) {
            return entry;
        }
    }
    return nullptr;
}

// Counts entries with the selected flag set; with NthSelected, indexes 0 to this count minus one
// give non-null entries.
template <typename Entries>
int32_t SelectedCount(const Entries& entries) {
    return Count(static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto* e) { return e->selected; })));
}

// Basic suite
int32_t AcquireSuite(const char* name, int32_t version, ADMSuite* suite) {
    // The status from DM() goes back to the plug-in as the function's result, apart from any error
    // raised by the entry wrapper.
    return DM().AcquireSuite(name, version, suite);
}
int32_t ReleaseSuite(const char* name, int32_t version) {
    return DM().ReleaseSuite(name, version);
}

// Dialog suite
void* DialogWindow(ADMDialog* dialog) {
    // Hands out the address of the window field inside the dialog's record, not a copy.
    return &DM().Live(dialog).window;
}
void DialogSetBounds(ADMDialog* dialog, const ADMRect* rect) {
    DM().Live(dialog).bounds = RectFrom(rect);
}
void DialogGetBounds(ADMDialog* dialog, ADMRect* rect) {
    RectOut(DM().Live(dialog).bounds, rect);
}
void DialogSetText(ADMDialog* dialog, const char* text) {
    // Text is kept in wide form only: narrow input is converted by ADMWideText here, and narrow
    // reads convert back with ADMNarrowText.
    DM().Live(dialog).text = ADMWideText(NarrowFrom(text));
}
void DialogSetTextW(ADMDialog* dialog, const ADMUnicode* text) {
    DM().Live(dialog).text = WideFrom(text);
}
// -1 gives the first item; another number the item of that id; null when there is none.
ADMItem* DialogItem(ADMDialog* dialog, int32_t id) {
    const std::vector<ADMItem*>& items = DM().Live(dialog).items;
    if (id == -1) {
        return items.empty() ? nullptr : items.front();
    }
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const ADMItem* item) { return item->id == id; });
    return found == items.end() ? nullptr : *found;
}
ADMItem* DialogNextItem(ADMDialog* dialog, ADMItem* item) {
    const std::vector<ADMItem*>& items = DM().Live(dialog).items;
    // The address of the item's live record is searched for in the dialog's list, so the item must
    // belong to this dialog. Example: with items [A, B], next of A is B and next of B is null.
    const auto found = std::find(items.begin(), items.end(), &DM().Live(item));
    if (found == items.end()) {
        throw HostError(kHostErrorBadArgument, "the item is not in the dialog");
    }
    return found + 1 == items.end() ? nullptr : *(found + 1);
}
void DialogSetUpdating(ADMDialog* dialog, ASBool updating) {
    // Any nonzero ASBool counts as true.
    DM().Live(dialog).updating = updating != 0;
}

// Item suite
int32_t ItemId(ADMItem* item) {
    return DM().Live(item).id;
}
ADMDialog* ItemDialog(ADMItem* item) {
    return DM().Live(item).dialog;
}
ADMList* ItemList(ADMItem* item) {
    return DM().Live(item).list;
}
const char* ItemType(ADMItem* item) {
    // The pointer points into the item's stored string and stays usable only while that string is
    // unchanged.
    return DM().Live(item).type.c_str();
}
int32_t ItemStyle(ADMItem* item) {
    return DM().Live(item).style;
}
void ItemTakeFlag(ADMItem* item, ASBool) {
    // The flag is ignored; only the Live lookup runs.
    DM().Live(item);
}
void ItemSetBounds(ADMItem* item, const ADMRect* rect) {
    DM().Live(item).bounds = RectFrom(rect);
}
void ItemGetBounds(ADMItem* item, ADMRect* rect) {
    RectOut(DM().Live(item).bounds, rect);
}
int32_t ItemFont(ADMItem* item) {
    return DM().Live(item).font;
}
void ItemSetText(ADMItem* item, const char* text) {
    DM().Live(item).text = ADMWideText(NarrowFrom(text));
}
void ItemSetTextW(ADMItem* item, const ADMUnicode* text) {
    DM().Live(item).text = WideFrom(text);
}
void ItemGetText(ADMItem* item, char* buffer, int32_t max) {
    // The narrow form is rebuilt from the wide text on every read, and truncation counts narrow
    // units.
    CopyOut(ADMNarrowText(DM().Live(item).text), buffer, max);
}
void ItemGetTextW(ADMItem* item, ADMUnicode* buffer, int32_t max) {
    CopyOut(DM().Live(item).text, buffer, max);
}
int32_t ItemTextLength(ADMItem* item) {
    // Counts the units of the narrow conversion, without the NUL. A buffer given to ItemGetText
    // needs this length plus one: a length of 5 needs a max of 6.
    return Count(ADMNarrowText(DM().Live(item).text).size());
}
int32_t ItemTextLengthW(ADMItem* item) {
    return Count(DM().Live(item).text.size());
}
void ItemSetSelection(ADMItem* item, int32_t start, int32_t end) {
    ADMItem& live = DM().Live(item);
    // Start and end are stored as given, with no ordering or range check against the text.
    live.selectionStart = start;
    live.selectionEnd = end;
}

// List suite
ADMItem* ListItem(ADMList* list) {
    return DM().Live(list).item;
}
ADMEntry* ListInsert(ADMList* list, int32_t index) {
    // Placement and index handling are left to InsertEntry on the live list.
    return DM().InsertEntry(DM().Live(list), index);
}
void ListRemove(ADMList* list, int32_t index) {
    DM().RemoveEntry(DM().Live(list), index);
}
ADMEntry* ListEntryAt(ADMList* list, int32_t index) {
    const std::vector<ADMEntry*>& entries = DM().Live(list).entries;
    // An index out of range, negative included, gives null rather than an error.
    return index < 0 || index >= Count(entries.size()) ? nullptr
                                                       : entries[static_cast<size_t>(index)];
}
ADMEntry* ListActive(ADMList* list) {
    // Holds whatever handle EntryActivate last stored.
    return DM().Live(list).active;
}
ADMEntry* ListSelected(ADMList* list, int32_t index) {
    return NthSelected(DM().Live(list).entries, index);
}
int32_t ListCount(ADMList* list) {
    return Count(DM().Live(list).entries.size());
}
int32_t ListSelectedCount(ADMList* list) {
    return SelectedCount(DM().Live(list).entries);
}

// Entry suite
int32_t EntryValue(ADMEntry* entry) {
    return DM().Live(entry).value;
}
ADMList* EntryList(ADMEntry* entry) {
    return DM().Live(entry).list;
}
void EntrySelect(ADMEntry* entry, ASBool select) {
    DM().Live(entry).selected = select != 0;
}
void EntrySetValue(ADMEntry* entry, int32_t value) {
    DM().Live(entry).value = value;
}
void EntryActivate(ADMEntry* entry, ASBool activate) {
    ADMEntry& live = DM().Live(entry);
    // Activation replaces the list's active entry. Deactivation clears it only when this entry is
    // the active one: with A active, deactivating B leaves A. The caller's handle is stored, which
    // is what ListActive returns.
    if (activate) {
        live.list->active = entry;
    } else if (live.list->active == entry) {
        live.list->active = nullptr;
    }
}
ADMEntry* EntryAnswer(ADMEntry* entry, ASBool) {
    // The flag is ignored; the same entry comes back once Live has accepted it.
    DM().Live(entry);
    return entry;
}
void EntrySetText(ADMEntry* entry, const char* text) {
    DM().Live(entry).text = ADMWideText(NarrowFrom(text));
}
void EntrySetTextW(ADMEntry* entry, const ADMUnicode* text) {
    DM().Live(entry).text = WideFrom(text);
}
void EntryGetText(ADMEntry* entry, char* buffer, int32_t max) {
    CopyOut(ADMNarrowText(DM().Live(entry).text), buffer, max);
}
void EntryGetTextW(ADMEntry* entry, ADMUnicode* buffer, int32_t max) {
    CopyOut(DM().Live(entry).text, buffer, max);
}
int32_t EntryTextLengthW(ADMEntry* entry) {
    return Count(DM().Live(entry).text.size());
}

// Drawer suite
ADMTextMeasure* DrawerMeasure(ADMDrawer* drawer, const ADMRect* bounds, int32_t font) {
    // The bounds must be non-null but are otherwise dropped; the measure depends only on the
    // drawer and the font.
    RectFrom(bounds);
    return DM().NewMeasure(drawer, font);
}
void DrawerEndMeasure(ADMTextMeasure* measure) {
    DM().EndMeasure(measure);
}
ADMDrawer* DrawerForWindow(void* window) {
    return DM().NewDrawer(window);
}
void DrawerEnd(ADMDrawer* drawer) {
    DM().EndDrawer(drawer);
}
int32_t DrawerTextHeight(ADMTextMeasure* measure, int32_t width, const ADMUnicode* text) {
    DM().Live(measure);
    // Unlike the setters, null text is allowed here and measured as empty. The height comes from
    // the width and the text alone; the measure is only looked up.
    return HostDialogManager::TextHeight(width, text ? WideFrom(text) : std::u16string());
}

// Hierarchy list suite (lists of one level: every list is its own root)
ADMItem* HierarchyItem(ADMHierarchyList* list) {
    return DM().Live(list).item;
}
ADMListEntry* HierarchyInsert(ADMHierarchyList* list, int32_t index) {
    return DM().InsertEntry(DM().Live(list), index);
}
ADMListEntry* HierarchySelected(ADMHierarchyList* list, int32_t index) {
    return NthSelected(DM().Live(list).entries, index);
}
int32_t HierarchySelectedCount(ADMHierarchyList* list) {
    return SelectedCount(DM().Live(list).entries);
}
ADMHierarchyList* HierarchyRoot(ADMHierarchyList* list) {
    // Lists have a single level here, so a list is its own root.
    DM().Live(list);
    return list;
}

// List entry suite
ADMHierarchyList* ListEntryList(ADMListEntry* entry) {
    return DM().Live(entry).list;
}
void ListEntrySelect(ADMListEntry* entry, ASBool select) {
    DM().Live(entry).selected = select != 0;
}
void ListEntrySetValue(ADMListEntry* entry, int32_t value) {
    DM().Live(entry).value = value;
}
void ListEntrySetText(ADMListEntry* entry, const char* text) {
    DM().Live(entry).text = ADMWideText(NarrowFrom(text));
}
void ListEntrySetTextW(ADMListEntry* entry, const ADMUnicode* text) {
    DM().Live(entry).text = WideFrom(text);
}
void ListEntryGetTextW(ADMListEntry* entry, ADMUnicode* buffer, int32_t max) {
    CopyOut(DM().Live(entry).text, buffer, max);
}
int32_t ListEntryTextLengthW(ADMListEntry* entry) {
    return Count(DM().Live(entry).text.size());
}

// Win Host suite
void* ModalParent() {
    return DM().ModalParent();
}
void SetModalParent(void* window) {
    DM().SetModalParent(window);
}

} // namespace

// Fills only the acquire and release slots. Any lower indexes that Put has to create become
// unimplemented entries.
std::vector<HostEntry> DialogManagerBasicSuite() {
    std::vector<HostEntry> suite;
    Put<kBasic, kSPBasicAcquireSuite, &AcquireSuite>(suite);
    Put<kBasic, kSPBasicReleaseSuite, &ReleaseSuite>(suite);
    return suite;
}

// One table per suite, kADMSuiteCount in all, indexed by the suite constants. Each table is as
// long as its highest index plus one: the dialog table ends with 94 slots because 93 is its
// highest index.
std::vector<std::vector<HostEntry>> DialogManagerSuites() {
    std::vector<std::vector<HostEntry>> suites(kADMSuiteCount);
    std::vector<HostEntry>& dialog = suites[kADMDialogSuite];
    Put<kADMDialogSuite, 28, &DialogWindow>(dialog);
    Put<kADMDialogSuite, 39, &DialogSetBounds>(dialog);
    Put<kADMDialogSuite, 40, &DialogGetBounds>(dialog);
    Put<kADMDialogSuite, 54, &DialogSetText>(dialog);
    Put<kADMDialogSuite, 55, &DialogSetTextW>(dialog);
    Put<kADMDialogSuite, 72, &DialogItem>(dialog);
    Put<kADMDialogSuite, 75, &DialogNextItem>(dialog);
    Put<kADMDialogSuite, 93, &DialogSetUpdating>(dialog);

    std::vector<HostEntry>& item = suites[kADMItemSuite];
    Put<kADMItemSuite, 22, &ItemId>(item);
    Put<kADMItemSuite, 23, &ItemDialog>(item);
    Put<kADMItemSuite, 25, &ItemList>(item);
    Put<kADMItemSuite, 30, &ItemType>(item);
    Put<kADMItemSuite, 32, &ItemStyle>(item);
    Put<kADMItemSuite, 33, &ItemTakeFlag>(item);
    Put<kADMItemSuite, 43, &ItemSetBounds>(item);
    Put<kADMItemSuite, 44, &ItemGetBounds>(item);
    Put<kADMItemSuite, 74, &ItemFont>(item);
    Put<kADMItemSuite, 75, &ItemSetText>(item);
    Put<kADMItemSuite, 76, &ItemSetTextW>(item);
    Put<kADMItemSuite, 77, &ItemGetText>(item);
    Put<kADMItemSuite, 78, &ItemGetTextW>(item);
    Put<kADMItemSuite, 79, &ItemTextLength>(item);
    Put<kADMItemSuite, 80, &ItemTextLengthW>(item);
    Put<kADMItemSuite, 84, &ItemSetSelection>(item);

    std::vector<HostEntry>& list = suites[kADMListSuite];
    Put<kADMListSuite, 2, &ListItem>(list);
    Put<kADMListSuite, 21, &ListInsert>(list);
    Put<kADMListSuite, 22, &ListRemove>(list);
    Put<kADMListSuite, 24, &ListEntryAt>(list);
    Put<kADMListSuite, 27, &ListActive>(list);
    Put<kADMListSuite, 28, &ListSelected>(list);
    Put<kADMListSuite, 29, &ListCount>(list);
    Put<kADMListSuite, 30, &ListSelectedCount>(list);

    std::vector<HostEntry>& entry = suites[kADMEntrySuite];
    Put<kADMEntrySuite, 6, &EntryValue>(entry);
    Put<kADMEntrySuite, 7, &EntryList>(entry);
    Put<kADMEntrySuite, 12, &EntrySelect>(entry);
    Put<kADMEntrySuite, 16, &EntrySetValue>(entry);
    Put<kADMEntrySuite, 18, &EntryActivate>(entry);
    Put<kADMEntrySuite, 22, &EntryAnswer>(entry);
    Put<kADMEntrySuite, 45, &EntrySetText>(entry);
    Put<kADMEntrySuite, 46, &EntrySetTextW>(entry);
    Put<kADMEntrySuite, 47, &EntryGetText>(entry);
    Put<kADMEntrySuite, 48, &EntryGetTextW>(entry);
    Put<kADMEntrySuite, 50, &EntryTextLengthW>(entry);

    std::vector<HostEntry>& drawer = suites[kADMDrawerSuite];
    Put<kADMDrawerSuite, 59, &DrawerMeasure>(drawer);
    Put<kADMDrawerSuite, 60, &DrawerEndMeasure>(drawer);
    Put<kADMDrawerSuite, 63, &DrawerForWindow>(drawer);
    Put<kADMDrawerSuite, 64, &DrawerEnd>(drawer);
    Put<kADMDrawerSuite, 70, &DrawerTextHeight>(drawer);

    std::vector<HostEntry>& hierarchy = suites[kADMHierarchyListSuite];
    Put<kADMHierarchyListSuite, 2, &HierarchyItem>(hierarchy);
    Put<kADMHierarchyListSuite, 38, &HierarchyInsert>(hierarchy);
    Put<kADMHierarchyListSuite, 48, &HierarchySelected>(hierarchy);
    Put<kADMHierarchyListSuite, 52, &HierarchySelectedCount>(hierarchy);
    Put<kADMHierarchyListSuite, 54, &HierarchyRoot>(hierarchy);

    std::vector<HostEntry>& listEntry = suites[kADMListEntrySuite];
    Put<kADMListEntrySuite, 4, &ListEntryList>(listEntry);
    Put<kADMListEntrySuite, 24, &ListEntrySelect>(listEntry);
    Put<kADMListEntrySuite, 27, &ListEntrySetValue>(listEntry);
    Put<kADMListEntrySuite, 50, &ListEntrySetText>(listEntry);
    Put<kADMListEntrySuite, 51, &ListEntrySetTextW>(listEntry);
    Put<kADMListEntrySuite, 53, &ListEntryGetTextW>(listEntry);
    Put<kADMListEntrySuite, 55, &ListEntryTextLengthW>(listEntry);

    std::vector<HostEntry>& winHost = suites[kADMWinHostSuite];
    Put<kADMWinHostSuite, 3, &ModalParent>(winHost);
    Put<kADMWinHostSuite, 4, &SetModalParent>(winHost);

    // Suites of which the framework calls nothing still have a table.
    for (std::vector<HostEntry>& suite : suites) {
        // These placeholders are recorded under an empty suite name with selector 0, not under
        // SuiteName, since no Put named them.
        if (suite.empty()) {
            suite.push_back(UnimplementedEntry("", 0));
        }
    }
    return suites;
}

} // namespace standin
