// The host's dialog manager as the plug-in reaches it (Windows viewers from version 5): the
// AcroViewSweetPea table hands out the basic suite, through which the dialog-manager suites are
// acquired by name and version; a suite is a table of functions addressed by index. Also the
// ASExtra functions of host text objects and the few other host functions that the framework's
// dialog-manager and Windows utilities call. Only the functions the framework calls are declared.
#pragma once

#include "AcroViewTypes.h"
#include "HostFunctions.h"
#include "HostTables.h"
#include "HostTypes.h"

#include <cstdint>

// A suite: its functions by index, like a host table.
using ADMSuite = HostEntry*;

// Dialog-manager objects, held by the plug-in only by pointer.
struct ADMDialog;
struct ADMItem;
struct ADMList;
struct ADMEntry;
struct ADMHierarchyList;
struct ADMListEntry;
struct ADMDrawer;
struct ADMTextMeasure;

using ASText = ASTextRec*;
// A text in the dialog manager's wide form: UTF-16 code units, NUL-terminated.
using ADMUnicode = uint16_t;

struct ADMRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Identifies a suite for the signatures below.
enum ADMSuiteId : int {
    kADMBasicSuite,
    kADMDialogSuite,
    kADMItemSuite,
    kADMListSuite,
    kADMEntrySuite,
    kADMImageSuite,
    kADMDrawerSuite,
    kADMNotifierSuite,
    kADMTrackerSuite,
    kADMHierarchyListSuite,
    kADMListEntrySuite,
    kADMWinHostSuite,
    kADMSuiteCount
};

struct ADMSuiteName {
    const char* name;
    int32_t version;
};

// Name and version of each suite, in the order of ADMSuiteId.
constexpr ADMSuiteName kADMSuiteNames[kADMSuiteCount] = {
    {"ADM Basic Suite", 7},          {"ADM Dialog Suite", 7},     {"ADM Item Suite", 6},
    {"ADM List Suite", 3},           {"ADM Entry Suite", 5},      {"ADM Image Suite", 2},
    {"ADM Drawer Suite", 4},         {"ADM Notifier Suite", 2},   {"ADM Tracker Suite", 1},
    {"ADM Hierarchy List Suite", 3}, {"ADM List Entry Suite", 4}, {"ADM Win Host Suite", 4},
};

// Type names of items.
constexpr const char kADMPopupListType[] = "ADM Popup List Type";
constexpr const char kADMScrollingPopupListType[] = "ADM Scrolling Popup List Type";
constexpr const char kADMListBoxType[] = "ADM List Box Type";
constexpr const char kADMTextEditPopupType[] = "ADM Text Edit Popup Type";
constexpr const char kADMTextEditScrollingPopupType[] = "ADM Text Edit Scrolling Popup Type";
constexpr const char kADMItemGroupType[] = "ADM Item Group Type";
constexpr const char kADMTextStaticType[] = "ADM Text Static Type";

// Item style bit: the list allows several selected entries.
constexpr int32_t kADMMultiSelectStyle = 1;

// The basic suite handed out by the AcroViewSweetPea table (not one of the twelve).
constexpr int kSPBasicAcquireSuite = 0;
constexpr int kSPBasicReleaseSuite = 1;
using SPAcquireSuiteProc = int32_t (*)(const char* name, int32_t version, ADMSuite* suite);
using SPReleaseSuiteProc = int32_t (*)(const char* name, int32_t version);

template <int Suite, int Index>
struct ADMFunction;

// clang-format off
template <> struct ADMFunction<kADMDialogSuite, 28> : HostFunctionOf<void*(ADMDialog*)> {};
template <> struct ADMFunction<kADMDialogSuite, 39> : HostFunctionOf<void(ADMDialog*, const ADMRect*)> {};
template <> struct ADMFunction<kADMDialogSuite, 40> : HostFunctionOf<void(ADMDialog*, ADMRect*)> {};
template <> struct ADMFunction<kADMDialogSuite, 54> : HostFunctionOf<void(ADMDialog*, const char*)> {};
template <> struct ADMFunction<kADMDialogSuite, 55> : HostFunctionOf<void(ADMDialog*, const ADMUnicode*)> {};
template <> struct ADMFunction<kADMDialogSuite, 72> : HostFunctionOf<ADMItem*(ADMDialog*, int32_t)> {};
template <> struct ADMFunction<kADMDialogSuite, 75> : HostFunctionOf<ADMItem*(ADMDialog*, ADMItem*)> {};
template <> struct ADMFunction<kADMDialogSuite, 93> : HostFunctionOf<void(ADMDialog*, ASBool)> {};

template <> struct ADMFunction<kADMItemSuite, 22> : HostFunctionOf<int32_t(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 23> : HostFunctionOf<ADMDialog*(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 25> : HostFunctionOf<ADMList*(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 30> : HostFunctionOf<const char*(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 32> : HostFunctionOf<int32_t(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 33> : HostFunctionOf<void(ADMItem*, ASBool)> {};
template <> struct ADMFunction<kADMItemSuite, 43> : HostFunctionOf<void(ADMItem*, const ADMRect*)> {};
template <> struct ADMFunction<kADMItemSuite, 44> : HostFunctionOf<void(ADMItem*, ADMRect*)> {};
template <> struct ADMFunction<kADMItemSuite, 74> : HostFunctionOf<int32_t(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 75> : HostFunctionOf<void(ADMItem*, const char*)> {};
template <> struct ADMFunction<kADMItemSuite, 76> : HostFunctionOf<void(ADMItem*, const ADMUnicode*)> {};
template <> struct ADMFunction<kADMItemSuite, 77> : HostFunctionOf<void(ADMItem*, char*, int32_t)> {};
template <> struct ADMFunction<kADMItemSuite, 78> : HostFunctionOf<void(ADMItem*, ADMUnicode*, int32_t)> {};
template <> struct ADMFunction<kADMItemSuite, 79> : HostFunctionOf<int32_t(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 80> : HostFunctionOf<int32_t(ADMItem*)> {};
template <> struct ADMFunction<kADMItemSuite, 84> : HostFunctionOf<void(ADMItem*, int32_t, int32_t)> {};

template <> struct ADMFunction<kADMListSuite, 2> : HostFunctionOf<ADMItem*(ADMList*)> {};
template <> struct ADMFunction<kADMListSuite, 21> : HostFunctionOf<ADMEntry*(ADMList*, int32_t)> {};
template <> struct ADMFunction<kADMListSuite, 22> : HostFunctionOf<void(ADMList*, int32_t)> {};
template <> struct ADMFunction<kADMListSuite, 24> : HostFunctionOf<ADMEntry*(ADMList*, int32_t)> {};
template <> struct ADMFunction<kADMListSuite, 27> : HostFunctionOf<ADMEntry*(ADMList*)> {};
template <> struct ADMFunction<kADMListSuite, 28> : HostFunctionOf<ADMEntry*(ADMList*, int32_t)> {};
template <> struct ADMFunction<kADMListSuite, 29> : HostFunctionOf<int32_t(ADMList*)> {};
template <> struct ADMFunction<kADMListSuite, 30> : HostFunctionOf<int32_t(ADMList*)> {};

template <> struct ADMFunction<kADMEntrySuite, 6> : HostFunctionOf<int32_t(ADMEntry*)> {};
template <> struct ADMFunction<kADMEntrySuite, 7> : HostFunctionOf<ADMList*(ADMEntry*)> {};
template <> struct ADMFunction<kADMEntrySuite, 12> : HostFunctionOf<void(ADMEntry*, ASBool)> {};
template <> struct ADMFunction<kADMEntrySuite, 16> : HostFunctionOf<void(ADMEntry*, int32_t)> {};
template <> struct ADMFunction<kADMEntrySuite, 18> : HostFunctionOf<void(ADMEntry*, ASBool)> {};
template <> struct ADMFunction<kADMEntrySuite, 22> : HostFunctionOf<ADMEntry*(ADMEntry*, ASBool)> {};
template <> struct ADMFunction<kADMEntrySuite, 45> : HostFunctionOf<void(ADMEntry*, const char*)> {};
template <> struct ADMFunction<kADMEntrySuite, 46> : HostFunctionOf<void(ADMEntry*, const ADMUnicode*)> {};
template <> struct ADMFunction<kADMEntrySuite, 47> : HostFunctionOf<void(ADMEntry*, char*, int32_t)> {};
template <> struct ADMFunction<kADMEntrySuite, 48> : HostFunctionOf<void(ADMEntry*, ADMUnicode*, int32_t)> {};
template <> struct ADMFunction<kADMEntrySuite, 50> : HostFunctionOf<int32_t(ADMEntry*)> {};

template <> struct ADMFunction<kADMDrawerSuite, 59> : HostFunctionOf<ADMTextMeasure*(ADMDrawer*, const ADMRect*, int32_t)> {};
template <> struct ADMFunction<kADMDrawerSuite, 60> : HostFunctionOf<void(ADMTextMeasure*)> {};
template <> struct ADMFunction<kADMDrawerSuite, 63> : HostFunctionOf<ADMDrawer*(void*)> {};
template <> struct ADMFunction<kADMDrawerSuite, 64> : HostFunctionOf<void(ADMDrawer*)> {};
template <> struct ADMFunction<kADMDrawerSuite, 70> : HostFunctionOf<int32_t(ADMTextMeasure*, int32_t, const ADMUnicode*)> {};

template <> struct ADMFunction<kADMHierarchyListSuite, 2> : HostFunctionOf<ADMItem*(ADMHierarchyList*)> {};
template <> struct ADMFunction<kADMHierarchyListSuite, 38> : HostFunctionOf<ADMListEntry*(ADMHierarchyList*, int32_t)> {};
template <> struct ADMFunction<kADMHierarchyListSuite, 48> : HostFunctionOf<ADMListEntry*(ADMHierarchyList*, int32_t)> {};
template <> struct ADMFunction<kADMHierarchyListSuite, 52> : HostFunctionOf<int32_t(ADMHierarchyList*)> {};
template <> struct ADMFunction<kADMHierarchyListSuite, 54> : HostFunctionOf<ADMHierarchyList*(ADMHierarchyList*)> {};

template <> struct ADMFunction<kADMListEntrySuite, 4> : HostFunctionOf<ADMHierarchyList*(ADMListEntry*)> {};
template <> struct ADMFunction<kADMListEntrySuite, 24> : HostFunctionOf<void(ADMListEntry*, ASBool)> {};
template <> struct ADMFunction<kADMListEntrySuite, 27> : HostFunctionOf<void(ADMListEntry*, int32_t)> {};
template <> struct ADMFunction<kADMListEntrySuite, 50> : HostFunctionOf<void(ADMListEntry*, const char*)> {};
template <> struct ADMFunction<kADMListEntrySuite, 51> : HostFunctionOf<void(ADMListEntry*, const ADMUnicode*)> {};
template <> struct ADMFunction<kADMListEntrySuite, 53> : HostFunctionOf<void(ADMListEntry*, ADMUnicode*, int32_t)> {};
template <> struct ADMFunction<kADMListEntrySuite, 55> : HostFunctionOf<int32_t(ADMListEntry*)> {};

template <> struct ADMFunction<kADMWinHostSuite, 3> : HostFunctionOf<void*()> {};
template <> struct ADMFunction<kADMWinHostSuite, 4> : HostFunctionOf<void(void*)> {};
// clang-format on

// AcroViewSweetPea: 1 the basic suite, 2 the plug-in's reference, 3 and 4 get and set the
// plug-in's resource access (the module its dialogs take their resources from), 5 a 16-bit
// answer.
constexpr HostSelector kSelSweetPeaBasicSuite = 1;
constexpr HostSelector kSelSweetPeaPluginRef = 2;
constexpr HostSelector kSelSweetPeaGetResourceAccess = 3;
constexpr HostSelector kSelSweetPeaSetResourceAccess = 4;
constexpr HostSelector kSelSweetPeaSelector5 = 5;

// ASExtra: host text objects.
constexpr HostSelector kSelASTextNew = 3;
constexpr HostSelector kSelASTextDestroy = 12;
constexpr HostSelector kSelASTextSetUnicode = 13;
constexpr HostSelector kSelASTextSetHostText = 19;
constexpr HostSelector kSelASTextGetUnicode = 21;
constexpr HostSelector kSelASTextMakeEmpty = 94;
// The form of kSelASTextSetUnicode's text: UTF-16 in the machine's byte order.
constexpr int32_t kASTextUnicodeForm = 1;

// Other tables: host memory (AcroSupport 1), the extra bytes of the host-encoded character at a
// text position (PDModel 305).
constexpr HostSelector kSelASmalloc = 1;
constexpr HostSelector kSelPDHostCharExtraBytes = 305;

// clang-format off
template <> struct HostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaBasicSuite> : HostFunctionOf<ADMSuite()> {};
template <> struct HostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaPluginRef> : HostFunctionOf<void*()> {};
template <> struct HostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaGetResourceAccess> : HostFunctionOf<void(void*, void**)> {};
template <> struct HostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaSetResourceAccess> : HostFunctionOf<void(void*, void*)> {};
template <> struct HostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaSelector5> : HostFunctionOf<uint16_t()> {};

template <> struct HostFunction<kHostTableASExtra, kSelASTextNew> : HostFunctionOf<ASText()> {};
template <> struct HostFunction<kHostTableASExtra, kSelASTextDestroy> : HostFunctionOf<void(ASText)> {};
template <> struct HostFunction<kHostTableASExtra, kSelASTextSetUnicode> : HostFunctionOf<void(ASText, const ADMUnicode*, int32_t)> {};
template <> struct HostFunction<kHostTableASExtra, kSelASTextSetHostText> : HostFunctionOf<void(ASText, const char*)> {};
template <> struct HostFunction<kHostTableASExtra, kSelASTextGetUnicode> : HostFunctionOf<const ADMUnicode*(ASText)> {};
template <> struct HostFunction<kHostTableASExtra, kSelASTextMakeEmpty> : HostFunctionOf<void(ASText)> {};

template <> struct HostFunction<kHostTableAcroSupport, kSelASmalloc> : HostFunctionOf<void*(uint32_t)> {};
template <> struct HostFunction<kHostTablePDModel, kSelPDHostCharExtraBytes> : HostFunctionOf<int32_t(const char*)> {};
// clang-format on
