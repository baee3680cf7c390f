// The stand-in viewer's dialog manager: the suites that the basic suite hands out by name and
// version, dialogs with items, lists and hierarchy lists whose entries hold a text, a value and a
// selection, text items with bounds and a font, a drawer that measures text with a fixed width
// and line height per character, the Win Host suite's modal parent, the plug-in's resource access
// and host text objects. Tests build dialogs here; the plug-in reaches them through the suites.
// Every suite function records its call (the suite's name as the table, the function's index as
// the selector) and can be made to raise a host error (FailNextCall). A handle that is not one
// of a live object of the kind the function takes (an entry passed as a hierarchy-list entry)
// raises kHostErrorBadArgument and is noted as a protocol fault, and so is a call through a suite
// the plug-in does not hold and the end of a drawer whose text measure is still held. Suites,
// drawers, text measures and text objects still held, and a resource access or modal parent that
// the plug-in changed and did not put back, are leaks (Leaks, ReportLeaks).
#pragma once

#include "ADMFunctions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct ASTextRec {
    std::u16string text;
};

struct ADMEntry {
    ADMList* list;
    std::u16string text;
    int32_t value = 0;
    bool selected = false;
};

struct ADMList {
    ADMItem* item;
    std::vector<ADMEntry*> entries;
    ADMEntry* active = nullptr;
};

struct ADMListEntry {
    ADMHierarchyList* list;
    std::u16string text;
    int32_t value = 0;
    bool selected = false;
};

struct ADMHierarchyList {
    ADMItem* item;
    std::vector<ADMListEntry*> entries;
};

struct ADMItem {
    ADMDialog* dialog;
    int32_t id;
    std::string type;
    ADMRect bounds;
    int32_t font = 0;
    int32_t style = 0;
    std::u16string text;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
    ADMList* list = nullptr;
    ADMHierarchyList* hierarchyList = nullptr;
};

struct ADMDialog {
    ADMRect bounds;
    std::u16string text;
    std::vector<ADMItem*> items;
    bool updating = true;
    int window = 0; // its window is this field's address
};

struct ADMDrawer {
    void* window;
};

struct ADMTextMeasure {
    ADMDrawer* drawer;
    int32_t font;
};

namespace standin {

class HostDialogManager {
public:
    // Width and height of every character the drawer measures.
    static constexpr int32_t kCharWidth = 6;
    static constexpr int32_t kLineHeight = 12;
    // Answer of the basic suite for a suite it does not have at that version.
    static constexpr int32_t kSuiteNotFound = 0x53214664; // 'S!Fd'

    HostDialogManager();
    ~HostDialogManager();
    HostDialogManager(const HostDialogManager&) = delete;
    HostDialogManager& operator=(const HostDialogManager&) = delete;

    // Building by tests.
    ADMDialog* NewDialog(const ADMRect& bounds);
    ADMItem* AddItem(ADMDialog* dialog, int32_t id, const std::string& type, const ADMRect& bounds);
    // Items of the list types get a list when they are made; this gives one to any item.
    ADMHierarchyList* GiveHierarchyList(ADMItem* item);
    // The suite no longer exists in this host (it stays acquired where it was).
    void RemoveSuite(ADMSuiteId suite) { m_removed.insert(suite); }

    // The viewer's own resource access or modal parent, current from now on; what the plug-in
    // changes it has to put back.
    void ViewerSetsResourceAccess(void* access) {
        m_viewerResourceAccess = m_resourceAccess = access;
    }
    void ViewerSetsModalParent(void* window) { m_viewerModalParent = m_modalParent = window; }

    // What the plug-in did.
    int Acquired(ADMSuiteId suite) const;
    void* ModalParent() const { return m_modalParent; }
    void* ResourceAccess() const { return m_resourceAccess; }
    int LiveTexts() const { return static_cast<int>(m_texts.size()); }
    // Suites still acquired, drawers and text measures not ended, text objects not destroyed and
    // the resource access or modal parent left changed, one line each.
    std::vector<std::string> Leaks() const;
    // Notes each leak as a protocol fault of the plug-in.
    void ReportLeaks() const;
    // The next call of the function of the suite of that name raises the host error.
    void FailNextCall(const std::string& suite, int index, int32_t error);
    bool TakeFault(const char* suite, int index, int32_t* error);

    // The tables' and suites' functions.
    ADMSuite BasicSuite() { return m_basicSuite.data(); }
    // Raises kHostErrorBadArgument, noted as a protocol fault, unless the plug-in holds the suite.
    void CheckAcquired(ADMSuiteId suite, int index) const;
    int32_t AcquireSuite(const char* name, int32_t version, ADMSuite* suite);
    int32_t ReleaseSuite(const char* name, int32_t version);
    void* PluginRef() { return &m_pluginRef; }
    void CheckPluginRef(const void* plugin) const;
    void SetResourceAccess(void* access) { m_resourceAccess = access; }
    void SetModalParent(void* window) { m_modalParent = window; }
    void* DocumentWindow(AVDoc* document);

    ASText NewText();
    ASTextRec& Live(ASText text);
    bool HasText(ASText text) const { return m_texts.count(text) != 0; }
    void DestroyText(ASText text);

    ADMDialog& Live(ADMDialog* dialog);
    ADMItem& Live(ADMItem* item);
    ADMList& Live(ADMList* list);
    ADMEntry& Live(ADMEntry* entry);
    ADMHierarchyList& Live(ADMHierarchyList* list);
    ADMListEntry& Live(ADMListEntry* entry);
    ADMDrawer& Live(ADMDrawer* drawer);
    ADMTextMeasure& Live(ADMTextMeasure* measure);

    ADMEntry* InsertEntry(ADMList& list, int32_t index);
    void RemoveEntry(ADMList& list, int32_t index);
    ADMListEntry* InsertEntry(ADMHierarchyList& list, int32_t index);
    ADMDrawer* NewDrawer(void* window);
    void EndDrawer(ADMDrawer* drawer);
    ADMTextMeasure* NewMeasure(ADMDrawer* drawer, int32_t font);
    void EndMeasure(ADMTextMeasure* measure);
    // Height of the text broken into lines of the width, at least one line.
    static int32_t TextHeight(int32_t width, const std::u16string& text);

private:
    template <typename Object>
    Object& Checked(Object* object, const char* what) const;
    template <typename Object>
    void MakeLive(Object* object, const char* what);
    // A new entry of the list at the index (-1: at the end).
    template <typename List, typename Entry>
    Entry* Insert(List& list, int32_t index, std::vector<std::unique_ptr<Entry>>& entries);

    std::vector<HostEntry> m_basicSuite;
    std::vector<std::vector<HostEntry>> m_suites;
    std::map<ADMSuiteId, int> m_acquired;
    std::set<ADMSuiteId> m_removed;
    std::set<std::string> m_armedFaults;
    int m_pluginRef = 0;
    void* m_viewerResourceAccess = nullptr;
    void* m_viewerModalParent = nullptr;
    void* m_resourceAccess = nullptr;
    void* m_modalParent = nullptr;
    std::map<const void*, std::string> m_live; // each live handle with its kind
    std::vector<std::unique_ptr<ADMDialog>> m_dialogs;
    std::vector<std::unique_ptr<ADMItem>> m_items;
    std::vector<std::unique_ptr<ADMList>> m_lists;
    std::vector<std::unique_ptr<ADMEntry>> m_entries;
    std::vector<std::unique_ptr<ADMHierarchyList>> m_hierarchyLists;
    std::vector<std::unique_ptr<ADMListEntry>> m_listEntries;
    std::vector<std::unique_ptr<ADMDrawer>> m_drawers;
    std::vector<std::unique_ptr<ADMTextMeasure>> m_measures;
    std::map<ASText, std::unique_ptr<ASTextRec>> m_texts;
    std::map<AVDoc*, std::unique_ptr<int>> m_documentWindows;
};

// The host's narrow text, code page 1252 (Windows Latin 1): one byte a character; a unit the code
// page lacks becomes '?'.
std::string ADMNarrowText(const std::u16string& text);
std::u16string ADMWideText(const std::string& text);
// Extra bytes of the narrow character that starts at the byte: none in a single-byte code page.
int32_t ADMNarrowExtraBytes(unsigned char byte);

// Name under which the basic suite's calls are recorded.
constexpr const char kSPBasicSuiteName[] = "SP Basic Suite";

// The functions of the basic suite and of the twelve suites (HostDialogManagerSuites.cpp).
std::vector<HostEntry> DialogManagerBasicSuite();
std::vector<std::vector<HostEntry>> DialogManagerSuites();

} // namespace standin
