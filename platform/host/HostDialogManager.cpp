/*
 * Owns every object the plug-in reaches by handle and registers each live address in m_live with
 * its kind; Checked accepts a handle only when it is registered under the kind the caller expects.
 * Ending a drawer, measure or entry only drops its registration: the object stays allocated, so no
 * later object takes its address and a stale handle reads as not live. Suites are counted per
 * acquisition, text objects are owned by the map keyed by their handles, and Leaks compares what
 * remains with what the viewer set up.
 */
#include "HostDialogManager.h"

#include "HostErrors.h"
#include "StandInFaults.h"
#include "StandinHost.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace standin {
namespace {

// A fault name joins suite and index, e.g. suite "S" with index 3 gives "S:3"; FailNextCall and
// TakeFault must build the same name to meet.
std::string FaultName(const std::string& suite, int index) {
    return suite + ":" + std::to_string(index);
}

// Kinds of handles.
constexpr const char kDialog[] = "dialog";
constexpr const char kItem[] = "item";
constexpr const char kList[] = "list";
constexpr const char kEntry[] = "entry";
constexpr const char kHierarchyList[] = "hierarchy list";
constexpr const char kListEntry[] = "hierarchy-list entry";
constexpr const char kDrawer[] = "drawer";
constexpr const char kMeasure[] = "text measure";

// Unicode of the bytes 0x80 to 0x9F of code page 1252; 0 where the code page has no character.
constexpr char16_t kWindowsLatin1High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Items of these types get a flat list when AddItem makes them.
bool IsListType(const std::string& type) {
    return type == kADMPopupListType || type == kADMScrollingPopupListType ||
           type == kADMListBoxType || type == kADMTextEditPopupType ||
           type == kADMTextEditScrollingPopupType;
}

} // namespace

HostDialogManager::HostDialogManager()
    : m_basicSuite(DialogManagerBasicSuite()), m_suites(DialogManagerSuites()) {}

HostDialogManager::~HostDialogManager() {
    // Passes each fault name armed through this manager to FailCalls with zero arguments;
    // m_armedFaults is kept so the destructor knows those names.
    for (const std::string& name : m_armedFaults) {
        FailCalls(name, 0, 0);
    }
}

ADMDialog* HostDialogManager::NewDialog(const ADMRect& bounds) {
    // m_dialogs owns the dialog for the manager's whole life, and the handle is the object's
    // address.
    m_dialogs.push_back(std::make_unique<ADMDialog>());
    ADMDialog* dialog = m_dialogs.back().get();
    dialog->bounds = bounds;
    MakeLive(dialog, kDialog);
    return dialog;
}

ADMItem* HostDialogManager::AddItem(ADMDialog* dialog, int32_t id, const std::string& type,
                                    const ADMRect& bounds) {
    m_items.push_back(std::make_unique<ADMItem>());
    ADMItem* item = m_items.back().get();
    item->dialog = dialog;
    item->id = id;
    item->type = type;
    item->bounds = bounds;
    MakeLive(item, kItem);
    Live(dialog).items.push_back(item);
    // Only list types get a flat list here; a hierarchy list comes from GiveHierarchyList.
    if (IsListType(type)) {
        m_lists.push_back(std::make_unique<ADMList>(ADMList{item, {}}));
        item->list = m_lists.back().get();
        MakeLive(item->list, kList);
    }
    return item;
}

ADMHierarchyList* HostDialogManager::GiveHierarchyList(ADMItem* item) {
    m_hierarchyLists.push_back(std::make_unique<ADMHierarchyList>(ADMHierarchyList{item, {}}));
    // A second call replaces the item's pointer with a new list, while the old one stays owned and
    // live.
    item->hierarchyList = m_hierarchyLists.back().get();
    MakeLive(item->hierarchyList, kHierarchyList);
    return item->hierarchyList;
}

int HostDialogManager::Acquired(ADMSuiteId suite) const {
    const auto found = m_acquired.find(suite);
    return found == m_acquired.end() ? 0 : found->second;
}

void HostDialogManager::FailNextCall(const std::string& suite, int index, int32_t error) {
    const std::string name = FaultName(suite, index);
    m_armedFaults.insert(name);
    standin::FailNextCall(name, error);
}

bool HostDialogManager::TakeFault(const char* suite, int index, int32_t* error) {
    return ShouldFail(FaultName(suite, index).c_str(), error);
}

int32_t HostDialogManager::AcquireSuite(const char* name, int32_t version, ADMSuite* suite) {
    if (!name || !suite) {
        throw HostError(kHostErrorBadArgument, "a suite is acquired by name into a place");
    }
    *suite = nullptr;
    for (int id = 0; id < kADMSuiteCount; ++id) {
        const ADMSuiteName& known = kADMSuiteNames[id];
        const ADMSuiteId suiteId = static_cast<ADMSuiteId>(id);
        // A request at the known version or older matches, e.g. known version 5 accepts 3 and 5
        // but not 6. A removed suite is not found at any version.
        if (std::strcmp(known.name, name) == 0 && version <= known.version &&
            m_removed.count(suiteId) == 0) {
            *suite = m_suites[id].data();
            // Counted per acquisition, so two acquisitions need two releases before Leaks stops
            // naming the suite.
            ++m_acquired[suiteId];
            return 0;
        }
    }
    return kSuiteNotFound;
}

int32_t HostDialogManager::ReleaseSuite(const char* name, int32_t version) {
    for (int id = 0; id < kADMSuiteCount; ++id) {
        const ADMSuiteId suiteId = static_cast<ADMSuiteId>(id);
        // Release ignores m_removed, so a suite removed while held can still be given back.
        if (name && std::strcmp(kADMSuiteNames[id].name, name) == 0 &&
            version <= kADMSuiteNames[id].version && Acquired(suiteId) > 0) {
            --m_acquired[suiteId];
            return 0;
        }
    }
    // An unmatched release is noted but not raised; the caller gets kSuiteNotFound.
    Host::Current().NoteProtocolFault(std::string("release of a suite not acquired: ") +
                                      (name ? name : "(no name)"));
    return kSuiteNotFound;
}

void HostDialogManager::CheckAcquired(ADMSuiteId suite, int index) const {
    if (Acquired(suite) == 0) {
        const std::string fault = std::string("call of ") + kADMSuiteNames[suite].name +
                                  " function " + std::to_string(index) +
                                  " through a suite not acquired";
        Host::Current().NoteProtocolFault(fault);
        throw HostError(kHostErrorBadArgument, fault);
    }
}

void HostDialogManager::CheckPluginRef(const void* plugin) const {
    // Only the address of m_pluginRef, as PluginRef hands it out, is accepted.
    if (plugin != &m_pluginRef) {
        Host::Current().NoteProtocolFault("not the plug-in's reference");
        throw HostError(kHostErrorBadArgument, "not the plug-in's reference");
    }
}

void* HostDialogManager::DocumentWindow(AVDoc* document) {
    Host::Current().PageViews().Docs().Checked(document);
    // One int is made per document on its first request; its address serves as the window and is
    // the same for each later request.
    std::unique_ptr<int>& window = m_documentWindows[document];
    if (!window) {
        window = std::make_unique<int>(0);
    }
    return window.get();
}

ASText HostDialogManager::NewText() {
    auto text = std::make_unique<ASTextRec>();
    // The handle is the record's address, and m_texts owns the record until DestroyText.
    ASText handle = text.get();
    m_texts[handle] = std::move(text);
    return handle;
}

ASTextRec& HostDialogManager::Live(ASText text) {
    const auto found = m_texts.find(text);
    if (found == m_texts.end()) {
        Host::Current().NoteProtocolFault("not a live text object");
        throw HostError(kHostErrorBadArgument, "not a live text object");
    }
    return *found->second;
}

void HostDialogManager::DestroyText(ASText text) {
    // Checked first so an unknown handle is noted and raised rather than erased silently as a
    // no-op.
    Live(text);
    m_texts.erase(text);
}

template <typename List, typename Entry>
Entry* HostDialogManager::Insert(List& list, int32_t index,
                                 std::vector<std::unique_ptr<Entry>>& entries) {
    // Example with 3 entries: index 0 to 3 inserts before that position, -1 appends, and -2 or 4
    // raises.
    const auto count = static_cast<int32_t>(list.entries.size());
    if (index < -1 || index > count) {
        throw HostError(kHostErrorBadArgument, "entry index out of range");
    }
    entries.push_back(std::make_unique<Entry>());
    Entry* entry = entries.back().get();
    entry->list = &list;
    MakeLive(entry, std::is_same_v<Entry, ADMEntry> ? kEntry : kListEntry);
    list.entries.insert(list.entries.begin() + (index < 0 ? count : index), entry);
    return entry;
}

template <typename Object>
void HostDialogManager::MakeLive(Object* object, const char* what) {
    m_live[object] = what;
}

template <typename Object>
Object& HostDialogManager::Checked(Object* object, const char* what) const {
    // A null handle never reaches the map and is reported as not live.
    const auto found = object ? m_live.find(object) : m_live.end();
    if (found == m_live.end() || found->second != what) {
        // A handle of another kind is named by both kinds, e.g. "entry passed as hierarchy-list
        // entry".
        const std::string fault = found == m_live.end() ? std::string("not a live ") + what
                                                        : found->second + " passed as " + what;
        Host::Current().NoteProtocolFault(fault);
        throw HostError(kHostErrorBadArgument, fault);
    }
    return *object;
}

ADMDialog& HostDialogManager::Live(ADMDialog* dialog) {
    return Checked(dialog, kDialog);
}

ADMItem& HostDialogManager::Live(ADMItem* item) {
    return Checked(item, kItem);
}

ADMList& HostDialogManager::Live(ADMList* list) {
    return Checked(list, kList);
}

ADMEntry& HostDialogManager::Live(ADMEntry* entry) {
    return Checked(entry, kEntry);
}

ADMHierarchyList& HostDialogManager::Live(ADMHierarchyList* list) {
    return Checked(list, kHierarchyList);
}

ADMListEntry& HostDialogManager::Live(ADMListEntry* entry) {
    return Checked(entry, kListEntry);
}

ADMDrawer& HostDialogManager::Live(ADMDrawer* drawer) {
    return Checked(drawer, kDrawer);
}

ADMTextMeasure& HostDialogManager::Live(ADMTextMeasure* measure) {
    return Checked(measure, kMeasure);
}

ADMEntry* HostDialogManager::InsertEntry(ADMList& list, int32_t index) {
    return Insert(list, index, m_entries);
}

void HostDialogManager::RemoveEntry(ADMList& list, int32_t index) {
    // Unlike insertion, -1 is not accepted here: the index must name an existing entry.
    if (index < 0 || index >= static_cast<int32_t>(list.entries.size())) {
        throw HostError(kHostErrorBadArgument, "entry index out of range");
    }
    ADMEntry* entry = list.entries[static_cast<size_t>(index)];
    list.entries.erase(list.entries.begin() + index);
    // If the removed entry is the active one, the active entry is cleared, so the list never
    // points at a dead entry.
    if (list.active == entry) {
        list.active = nullptr;
    }
    m_live.erase(entry);
}

ADMListEntry* HostDialogManager::InsertEntry(ADMHierarchyList& list, int32_t index) {
    return Insert(list, index, m_listEntries);
}

ADMDrawer* HostDialogManager::NewDrawer(void* window) {
    // The window handle must be the address of the window field of a live dialog; any other
    // pointer is a protocol fault.
    const bool dialogWindow = std::any_of(m_dialogs.begin(), m_dialogs.end(), [&](const auto& d) {
        return static_cast<void*>(&d->window) == window && m_live.count(d.get()) != 0;
    });
    if (!dialogWindow) {
        Host::Current().NoteProtocolFault("a drawer for a window that is no dialog's");
        throw HostError(kHostErrorBadArgument, "no dialog has that window");
    }
    m_drawers.push_back(std::make_unique<ADMDrawer>(ADMDrawer{window}));
    MakeLive(m_drawers.back().get(), kDrawer);
    return m_drawers.back().get();
}

void HostDialogManager::EndDrawer(ADMDrawer* drawer) {
    Live(drawer);
    // A measure still live on this drawer blocks the end. Ended measures stay in m_measures but
    // fail the m_live test.
    for (const auto& measure : m_measures) {
        if (measure->drawer == drawer && m_live.count(measure.get()) != 0) {
            const std::string fault = "a drawer ended while its text measure is held";
            Host::Current().NoteProtocolFault(fault);
            throw HostError(kHostErrorBadArgument, fault);
        }
    }
    m_live.erase(drawer);
}

ADMTextMeasure* HostDialogManager::NewMeasure(ADMDrawer* drawer, int32_t font) {
    Live(drawer);
    m_measures.push_back(std::make_unique<ADMTextMeasure>(ADMTextMeasure{drawer, font}));
    MakeLive(m_measures.back().get(), kMeasure);
    return m_measures.back().get();
}

void HostDialogManager::EndMeasure(ADMTextMeasure* measure) {
    Live(measure);
    m_live.erase(measure);
}

std::vector<std::string> HostDialogManager::Leaks() const {
    std::vector<std::string> leaks;
    // Only counts above 0 are leaks, because releases leave zero entries behind in the map.
    for (const auto& [suite, count] : m_acquired) {
        if (count > 0) {
            leaks.push_back(std::string("suite still acquired ") + std::to_string(count) +
                            " time(s): " + kADMSuiteNames[suite].name);
        }
    }
    for (const auto& [handle, kind] : m_live) {
        // Drawers and measures still registered were not ended; dialogs, items, lists and entries
        // never count as leaks.
        if (kind == kDrawer || kind == kMeasure) {
            leaks.push_back(kind + " not ended");
        }
    }
    if (!m_texts.empty()) {
        leaks.push_back(std::to_string(m_texts.size()) + " text object(s) not destroyed");
    }
    // The plug-in may change resource access and modal parent but must restore the viewer's
    // values.
    if (m_resourceAccess != m_viewerResourceAccess) {
        leaks.emplace_back("resource access left changed");
    }
    if (m_modalParent != m_viewerModalParent) {
        leaks.emplace_back("modal parent left changed");
    }
    return leaks;
}

void HostDialogManager::ReportLeaks() const {
    for (const std::string& leak : Leaks()) {
        Host::Current().NoteProtocolFault(leak);
    }
}

int32_t HostDialogManager::TextHeight(int32_t width, const std::u16string& text) {
    // Example: width 20 fits 3 characters a line, so 7 units need 3 lines and the height is 36. A
    // width under 6, zero or negative still fits one character a line.
    const int64_t perLine = std::max<int64_t>(1, width / kCharWidth);
    const int64_t units = static_cast<int64_t>(text.size());
    const int64_t lines = std::max<int64_t>(1, (units + perLine - 1) / perLine);
    // Computed in 64 bits and capped at INT32_MAX so a long text cannot overflow.
    return static_cast<int32_t>(std::min<int64_t>(lines * kLineHeight, INT32_MAX));
}

std::string ADMNarrowText(const std::u16string& text) {
    std::string narrow;
    for (char16_t unit : text) {
        // A unit in 0x80..0x9F whose table slot is 0 passes through as its own byte, which matches
        // ADMWideText.
        const bool undefined = unit >= 0x80 && unit < 0xA0 && kWindowsLatin1High[unit - 0x80] == 0;
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF) || undefined) {
            narrow += static_cast<char>(unit);
            continue;
        }
        // Other units are looked up among the table's characters. A unit found at slot 5 becomes
        // byte 0x85, and one not found becomes '?', e.g. any unit above 0xFF that is not in the
        // table.
        const char16_t* const high =
            std::find(std::begin(kWindowsLatin1High), std::end(kWindowsLatin1High), unit);
        narrow += unit != 0 && high != std::end(kWindowsLatin1High)
                      ? static_cast<char>(0x80 + (high - std::begin(kWindowsLatin1High)))
                      : '?';
    }
    return narrow;
}

std::u16string ADMWideText(const std::string& text) {
    std::u16string wide;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes 0x80..0x9F consult the table; every other byte widens to the same value, e.g.
        // 0xE9 to U+00E9.
        const char16_t high = byte >= 0x80 && byte < 0xA0 ? kWindowsLatin1High[byte - 0x80] : 0;
        // A byte the code page leaves undefined and its control character map to each other.
        wide += high != 0 ? high : static_cast<char16_t>(byte);
    }
    return wide;
}

// Every byte starts a one-byte character, so no extra bytes follow.
int32_t ADMNarrowExtraBytes(unsigned char /*byte*/) {
    return 0;
}

} // namespace standin
