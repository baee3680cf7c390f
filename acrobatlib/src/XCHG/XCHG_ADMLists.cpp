/*
 * Fills, reads and selects the entries of dialog-manager list items through the suites, by
 * function index. An item's kind comes from its type name, and the kind picks which list call
 * reads or sets its selection. Adding a selected entry, and selecting a list-box entry by index or
 * text, go through XCHG_ADMSelectEntry, which first clears other selections in a list without the
 * multi-select style. Finding by text reads each entry into a buffer inside a host frame.
 */
#include "XCHG_ADMLists.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"
#include "XCHG_ADMText.h"

#include "GLIB_BadAllocException.h"
#include "PDFL_ASCalls.h"
#include "PDFL_HostCall.h"
#include "PDFL_NoThrowHostCall.h"

#include <cstring>

namespace {

// A stack buffer for XCHG_ADMSelectEntryByText; longer texts take a host buffer instead.
constexpr int32_t kEntryTextBuffer = 512;

ADMList* ListOf(ADMItem* item) {
    return iXCHG_ADMCall<kADMItemSuite, 25>(item);
}

bool AllowsSeveral(ADMItem* item) {
    return (iXCHG_ADMCall<kADMItemSuite, 32>(item) & kADMMultiSelectStyle) != 0;
}

// Deselects the first selected entry while there is one, at most as many times as there were
// selected entries at the start, so that a list that keeps an entry selected cannot hold it.
template <typename List, typename Count, typename First, typename Deselect>
void DeselectAll(List* list, Count count, First first, Deselect deselect) {
    // The selected count is read again after each deselect, so the loop stops once none are left.
    // Passes caps it at the first count: 3 selected entries give at most 3 deselects, even if one
    // never clears.
    int32_t left = count(list);
    for (int32_t passes = left; left > 0 && passes > 0; --passes) {
        auto* const selected = first(list);
        if (!selected) {
            return;
        }
        deselect(selected);
        left = count(list);
    }
}

struct FindContext {
    ADMItem* item;
    const char* text;
    int32_t room; // bytes of the buffer
    char* buffer;
    int32_t index; // of the first entry with the text, -1 for none
};

// Runs inside a host frame, so a host error from any list or entry call ends the search with index
// still -1.
void FindInFrame(FindContext& find) {
    ADMList* const list = ListOf(find.item);
    const int32_t count = iXCHG_ADMCall<kADMListSuite, 29>(list);
    for (int32_t index = 0; index < count; ++index) {
        ADMEntry* const entry = iXCHG_ADMCall<kADMListSuite, 24>(list, index);
        // Cleared before each read, so an entry whose read writes nothing compares as the empty
        // text, not as the previous entry's text.
        find.buffer[0] = '\0';
        iXCHG_ADMCall<kADMEntrySuite, 47>(entry, find.buffer, find.room);
        if (std::strcmp(find.buffer, find.text) == 0) {
            find.index = index;
            return;
        }
    }
}

} // namespace

ADMEntry* XCHG_ADMAddEntry(ADMItem* item, ASText text, ASBool select, int32_t value) {
    if (!item) {
        return nullptr;
    }
    // The value goes in before the text; selecting through XCHG_ADMSelectEntry clears other
    // selections when the list allows only one.
    ADMEntry* const entry = iXCHG_ADMCall<kADMListSuite, 21>(ListOf(item), int32_t{-1});
    iXCHG_ADMCall<kADMEntrySuite, 16>(entry, value);
    XCHG_ADMSetEntryText(entry, text);
    if (select) {
        XCHG_ADMSelectEntry(entry, 1);
    }
    return entry;
}

ADMEntry* XCHG_ADMAddEntryUnicode(ADMItem* item, const ADMUnicode* text, ASBool select,
                                  int32_t value) {
    if (!item) {
        return nullptr;
    }
    ADMEntry* const entry = iXCHG_ADMCall<kADMListSuite, 21>(ListOf(item), int32_t{-1});
    iXCHG_ADMCall<kADMEntrySuite, 16>(entry, value);
    // A null text is written as the narrow empty text through Entry suite function 45.
    if (text) {
        iXCHG_ADMCall<kADMEntrySuite, 46>(entry, text);
    } else {
        iXCHG_ADMCall<kADMEntrySuite, 45>(entry, "");
    }
    if (select) {
        XCHG_ADMSelectEntry(entry, 1);
    }
    return entry;
}

ADMListEntry* XCHG_ADMAddListEntry(ADMHierarchyList* list, ASText text, ASBool select,
                                   int32_t value) {
    if (!list) {
        return nullptr;
    }
    ADMListEntry* const entry = iXCHG_ADMCall<kADMHierarchyListSuite, 38>(list, int32_t{-1});
    XCHG_ADMSetListEntryText(entry, text);
    iXCHG_ADMCall<kADMListEntrySuite, 27>(entry, value);
    if (select) {
        XCHG_ADMSelectListEntry(entry, 1);
    }
    return entry;
}

ADMEntry* XCHG_ADMAppendEntry(ADMItem* item) {
    ADMEntry* const entry = iXCHG_ADMCall<kADMListSuite, 21>(ListOf(item), int32_t{-1});
    return iXCHG_ADMCall<kADMEntrySuite, 22>(entry, ASBool{1});
}

int32_t XCHG_ADMItemListKind(ADMItem* item) {
    const char* const type = iXCHG_ADMCall<kADMItemSuite, 30>(item);
    // An item without a type name is no list kind; the scrolling variants fold into the kinds of
    // the plain ones.
    if (!type) {
        return XCHG_ADMNoList;
    }
    if (std::strcmp(type, kADMPopupListType) == 0 ||
        std::strcmp(type, kADMScrollingPopupListType) == 0) {
        return XCHG_ADMPopupList;
    }
    if (std::strcmp(type, kADMListBoxType) == 0) {
        return XCHG_ADMListBox;
    }
    if (std::strcmp(type, kADMTextEditPopupType) == 0 ||
        std::strcmp(type, kADMTextEditScrollingPopupType) == 0) {
        return XCHG_ADMTextEditPopup;
    }
    return XCHG_ADMNoList;
}

ADMEntry* XCHG_ADMGetSelectedEntry(ADMItem* item) {
    switch (XCHG_ADMItemListKind(item)) {
    case XCHG_ADMPopupList:
    case XCHG_ADMTextEditPopup:
        // Both pop-up kinds read through List suite function 27; a list box takes function 28 with
        // index 0, its first selected entry.
        return iXCHG_ADMCall<kADMListSuite, 27>(ListOf(item));
    case XCHG_ADMListBox:
        return iXCHG_ADMCall<kADMListSuite, 28>(ListOf(item), int32_t{0});
    default:
        return nullptr;
    }
}

int32_t XCHG_ADMGetSelectedEntryValue(ADMItem* item) {
    ADMEntry* const entry = XCHG_ADMGetSelectedEntry(item);
    return entry ? iXCHG_ADMCall<kADMEntrySuite, 6>(entry) : 0;
}

void XCHG_ADMGetSelectedEntryText(ADMItem* item, char* buffer, int32_t size) {
    ADMEntry* const entry = XCHG_ADMGetSelectedEntry(item);
    if (entry) {
        iXCHG_ADMCall<kADMEntrySuite, 47>(entry, buffer, size);
    } else if (buffer && size > 0) {
        buffer[0] = '\0';
    }
}

void XCHG_ADMSelectEntryByIndex(ADMItem* item, int32_t index) {
    ADMEntry* const entry = iXCHG_ADMCall<kADMListSuite, 24>(ListOf(item), index);
    // The entry is looked up before the kind, so an index without an entry does nothing for any
    // kind; text-edit pop-ups fall to the default and stay as they are.
    if (!entry) {
        return;
    }
    switch (XCHG_ADMItemListKind(item)) {
    case XCHG_ADMPopupList:
        iXCHG_ADMCall<kADMEntrySuite, 18>(entry, ASBool{1});
        break;
    case XCHG_ADMListBox:
        XCHG_ADMSelectEntry(entry, 1);
        break;
    default:
        break;
    }
}

void XCHG_ADMSelectEntryByText(ADMItem* item, const char* text) {
    const size_t length = std::strlen(text);
    // Room for the text, a NUL and one byte more, so that a longer entry never reads as equal.
    if (length > INT32_MAX - 2) {
        iXCHG_ThrowDoesNotFit("the length of the text");
    }
    FindContext find{item, text, static_cast<int32_t>(length + 2), nullptr, -1};
    char shortBuffer[kEntryTextBuffer];
    // length + 2 counts the NUL and the extra byte: a 510-byte text needs 512 and fits the stack
    // buffer, while a 511-byte text takes a host buffer.
    const bool shortText = length + 2 <= sizeof(shortBuffer);
    if (shortText) {
        find.buffer = shortBuffer;
    } else {
        find.buffer = reinterpret_cast<char*>(
            PDFL_HostCall<kHostTableAcroSupport, kSelASmalloc>(static_cast<uint32_t>(length + 2)));
        if (!find.buffer) {
            throw GLIB_BadAllocException(length + 2, "XCHG_ADMLists", __LINE__);
        }
    }
    // Frees only a host buffer and keeps any host error from leaving, so it serves both as the
    // undo that must not throw and as the normal release.
    auto freeBuffer = [&find, shortText] {
        if (!shortText) {
            PDFL_NoThrowHostCall("XCHG_ADMSelectEntryByText: free the buffer",
                                 [&find] { PDFL_ASfree(find.buffer); });
        }
    };
    // False only when the host returned from the raised error; the undo has already freed the
    // buffer by then, so nothing is freed again or selected.
    if (!iXCHG_RunOrUndo(&FindInFrame, find, freeBuffer)) {
        return;
    }
    freeBuffer();
    if (find.index >= 0) {
        XCHG_ADMSelectEntryByIndex(item, find.index);
    }
}

void XCHG_ADMRemoveAllEntries(ADMItem* item) {
    ADMList* const list = ListOf(item);
    const int32_t count = iXCHG_ADMCall<kADMListSuite, 29>(list);
    // The count is read once and index 0 is removed that many times, since each removal moves the
    // rest down.
    for (int32_t removed = 0; removed < count; ++removed) {
        iXCHG_ADMCall<kADMListSuite, 22>(list, int32_t{0});
    }
}

void XCHG_ADMSelectAllEntries(ADMItem* item, ASBool select) {
    ADMList* const list = ListOf(item);
    const int32_t count = iXCHG_ADMCall<kADMListSuite, 29>(list);
    for (int32_t index = 0; index < count; ++index) {
        // Sets each entry directly, without the clearing that XCHG_ADMSelectEntry does.
        iXCHG_ADMCall<kADMEntrySuite, 12>(iXCHG_ADMCall<kADMListSuite, 24>(list, index), select);
    }
}

void XCHG_ADMSelectEntry(ADMEntry* entry, ASBool select) {
    if (!select) {
        iXCHG_ADMCall<kADMEntrySuite, 12>(entry, ASBool{0});
        return;
    }
    ADMList* const list = iXCHG_ADMCall<kADMEntrySuite, 7>(entry);
    // List suite function 2 gives the list's item, whose style decides whether the other entries
    // are cleared first.
    if (!AllowsSeveral(iXCHG_ADMCall<kADMListSuite, 2>(list))) {
        DeselectAll(
            list, [](ADMList* l) { return iXCHG_ADMCall<kADMListSuite, 30>(l); },
            [](ADMList* l) { return iXCHG_ADMCall<kADMListSuite, 28>(l, int32_t{0}); },
            [](ADMEntry* e) { iXCHG_ADMCall<kADMEntrySuite, 12>(e, ASBool{0}); });
    }
    iXCHG_ADMCall<kADMEntrySuite, 12>(entry, ASBool{1});
}

void XCHG_ADMSelectListEntry(ADMListEntry* entry, ASBool select) {
    if (!select) {
        iXCHG_ADMCall<kADMListEntrySuite, 24>(entry, ASBool{0});
        return;
    }
    ADMHierarchyList* const list = iXCHG_ADMCall<kADMListEntrySuite, 4>(entry);
    if (!AllowsSeveral(iXCHG_ADMCall<kADMHierarchyListSuite, 2>(list))) {
        // The clearing runs on what Hierarchy List suite function 54 gives, counting with function
        // 52 and taking the first selected entry with function 48.
        DeselectAll(
            iXCHG_ADMCall<kADMHierarchyListSuite, 54>(list),
            [](ADMHierarchyList* l) { return iXCHG_ADMCall<kADMHierarchyListSuite, 52>(l); },
            [](ADMHierarchyList* l) {
                return iXCHG_ADMCall<kADMHierarchyListSuite, 48>(l, int32_t{0});
            },
            [](ADMListEntry* e) { iXCHG_ADMCall<kADMListEntrySuite, 24>(e, ASBool{0}); });
    }
    iXCHG_ADMCall<kADMListEntrySuite, 24>(entry, ASBool{1});
}

#endif
