#include "XCHG_ADMSuites.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMHostFrame.h"
#include "XCHG_StADMResourceContext.h"

#include "GLIB_DerivedException.h"

#include <new>

ADMSuite gADMBasicSuite = nullptr;
ADMSuite gADMDialogSuite = nullptr;
ADMSuite gADMItemSuite = nullptr;
ADMSuite gADMListSuite = nullptr;
ADMSuite gADMEntrySuite = nullptr;
ADMSuite gADMImageSuite = nullptr;
ADMSuite gADMDrawerSuite = nullptr;
ADMSuite gADMNotifierSuite = nullptr;
ADMSuite gADMTrackerSuite = nullptr;
ADMSuite gADMHierarchyListSuite = nullptr;
ADMSuite gADMListEntrySuite = nullptr;
ADMSuite gADMWinHostSuite = nullptr;

namespace {

// Kept at acquisition; nothing reads it.
void* g_pluginRef = nullptr;
// Owned; not a static object, so that nothing calls the host while the module unloads.
StADMResourceContext* g_resourceContext = nullptr;

void DeleteResourceContext() {
    StADMResourceContext* context = g_resourceContext;
    g_resourceContext = nullptr;
    delete context;
}

[[noreturn]] void ThrowNotAvailable(const char* what) {
    throw GLIB_DerivedException<Tag_XCHG_Exception>(
        kXCHG_NotAvailableCode, (GLIB_String(what) + " is not available").c_str(), __FILE__,
        __LINE__);
}

ADMSuite BasicSuiteOfHost() {
    const ADMSuite basic = iXCHG_SweetPeaCall<kSelSweetPeaBasicSuite>();
    if (!basic) {
        ThrowNotAvailable("the host's basic suite");
    }
    return basic;
}

} // namespace

ADMSuite& iXCHG_ADMSuiteGlobal(int suite) {
    switch (suite) {
    case kADMBasicSuite:
        return gADMBasicSuite;
    case kADMDialogSuite:
        return gADMDialogSuite;
    case kADMItemSuite:
        return gADMItemSuite;
    case kADMListSuite:
        return gADMListSuite;
    case kADMEntrySuite:
        return gADMEntrySuite;
    case kADMImageSuite:
        return gADMImageSuite;
    case kADMDrawerSuite:
        return gADMDrawerSuite;
    case kADMNotifierSuite:
        return gADMNotifierSuite;
    case kADMTrackerSuite:
        return gADMTrackerSuite;
    case kADMHierarchyListSuite:
        return gADMHierarchyListSuite;
    case kADMListEntrySuite:
        return gADMListEntrySuite;
    default:
        return gADMWinHostSuite;
    }
}

ADMSuite iXCHG_ADMRequireSuite(int suite) {
    const ADMSuite acquired = iXCHG_ADMSuiteGlobal(suite);
    if (!acquired) {
        ThrowNotAvailable(kADMSuiteNames[suite].name);
    }
    return acquired;
}

HFT iXCHG_RequireTable(HFT table, const char* name) {
    if (!table) {
        ThrowNotAvailable(name);
    }
    return table;
}

void iXCHG_ThrowDoesNotFit(const char* what) {
    throw GLIB_DerivedException<Tag_XCHG_Exception>(
        kXCHG_DoesNotFitCode, (GLIB_String(what) + " does not fit").c_str(), __FILE__, __LINE__);
}

namespace {

struct NewContext {
    void* memory;
    StADMResourceContext* made;
};

void ConstructInFrame(NewContext& context) {
    context.made = new (context.memory) StADMResourceContext(nullptr, nullptr);
}

// A context with no document and no module, null when memory runs out. Its memory is taken
// first and given back whatever ends the construction, a host error that jumps past the
// constructor too.
StADMResourceContext* NewResourceContext() {
    NewContext context{::operator new(sizeof(StADMResourceContext), std::nothrow), nullptr};
    if (!context.memory) {
        return nullptr;
    }
    const bool made = iXCHG_RunOrUndo(&ConstructInFrame, context,
                                      [&context] { ::operator delete(context.memory); });
    return made ? context.made : nullptr;
}

// Gives the suite back when it is held; the global is null once the host has taken it back, so
// that a release that failed is made again by the next.
void ReleaseSuite(int suite) {
    ADMSuite& global = iXCHG_ADMSuiteGlobal(suite);
    if (global) {
        const auto release =
            reinterpret_cast<SPReleaseSuiteProc>(BasicSuiteOfHost()[kSPBasicReleaseSuite]);
        release(kADMSuiteNames[suite].name, kADMSuiteNames[suite].version);
        global = nullptr;
    }
}

} // namespace

StADMResourceContext* XCHG_ADMAcquireSuites() {
    g_pluginRef = iXCHG_SweetPeaCall<kSelSweetPeaPluginRef>();
    for (int suite = 0; suite < kADMSuiteCount; ++suite) {
        // The host keeps one reference per acquisition: one held from before is given back.
        ReleaseSuite(suite);
        const auto acquire =
            reinterpret_cast<SPAcquireSuiteProc>(BasicSuiteOfHost()[kSPBasicAcquireSuite]);
        // A suite the host does not have stays null.
        acquire(kADMSuiteNames[suite].name, kADMSuiteNames[suite].version,
                &iXCHG_ADMSuiteGlobal(suite));
    }
    DeleteResourceContext();
    g_resourceContext = NewResourceContext();
    return g_resourceContext;
}

void XCHG_ADMReleaseSuites() {
    DeleteResourceContext();
    for (int suite = 0; suite < kADMSuiteCount; ++suite) {
        ReleaseSuite(suite);
    }
}

uint16_t XCHG_SweetPeaSelector5() {
    if (!gAcroViewSweetPeaHFT) {
        return 0;
    }
    return iXCHG_SweetPeaCall<kSelSweetPeaSelector5>();
}

#endif
