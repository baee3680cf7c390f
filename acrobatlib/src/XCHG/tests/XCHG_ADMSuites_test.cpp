// Acquiring and releasing the dialog-manager suites, the resource context, and what a routine
// does when a suite or the host's table is missing.
#include "XCHG_ADMTestHost.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_ADMCalls.h"
#include "XCHG_ADMLists.h"
#include "XCHG_StADMResourceContext.h"

#include "GLIB_Exception.h"
#include "HostErrors.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Only calls on the SP Basic table are collected, so other host calls made while acquiring do not
// disturb the order check; the release pass below is compared against the same `expected` list, so
// release must follow acquisition order rather than reverse it.
TEST_F(XCHG_ADMTest, SuitesAreAcquiredAndReleasedInTheirOrder) {
    XCHG_ADMAcquireSuites();
    std::vector<std::string> acquired;
    // Each SP Basic call recorded here must be the acquire selector, and its text is the name of
    // the suite asked for.
    for (const standin::HostCall& call : host.Calls()) {
        if (call.table == standin::kSPBasicSuiteName) {
            EXPECT_EQ(call.selector, kSPBasicAcquireSuite);
            acquired.push_back(call.text);
        }
    }
    std::vector<std::string> expected;
    for (const ADMSuiteName& suite : kADMSuiteNames) {
        expected.push_back(suite.name);
    }
    EXPECT_EQ(acquired, expected);
    // After acquiring, every global slot holds a suite and the host counts exactly one reference
    // to each.
    for (int suite = 0; suite < kADMSuiteCount; ++suite) {
        EXPECT_NE(iXCHG_ADMSuiteGlobal(suite), nullptr) << kADMSuiteNames[suite].name;
        EXPECT_EQ(DM().Acquired(static_cast<ADMSuiteId>(suite)), 1);
    }

    // Forgetting the acquire calls lets the loop below read only the calls that releasing makes.
    host.ClearCalls();
    XCHG_ADMReleaseSuites();
    std::vector<std::string> released;
    for (const standin::HostCall& call : host.Calls()) {
        if (call.table == standin::kSPBasicSuiteName) {
            EXPECT_EQ(call.selector, kSPBasicReleaseSuite);
            released.push_back(call.text);
        }
    }
    EXPECT_EQ(released, expected);
    // Releasing empties every global slot and brings each host reference count back to zero.
    for (int suite = 0; suite < kADMSuiteCount; ++suite) {
        EXPECT_EQ(iXCHG_ADMSuiteGlobal(suite), nullptr);
        EXPECT_EQ(DM().Acquired(static_cast<ADMSuiteId>(suite)), 0);
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Calls the host's SP Basic acquire function directly, without the framework's wrappers; the cases
// show the item suite granted at versions 5 and 6, refused at 7, and an unknown name refused.
TEST_F(XCHG_ADMTest, TheHostRefusesAnUnknownSuiteAndANewerVersion) {
    const struct {
        const char* name;
        int32_t version;
        bool given;
    } cases[] = {
        {"ADM Item Suite", 6, true},
        {"ADM Item Suite", 5, true},
        {"ADM Item Suite", 7, false},
        {"ADM Colour Suite", 1, false},
    };
    // The acquire function is taken from the basic suite's function table by its selector and cast
    // to its procedure type.
    const auto acquire =
        reinterpret_cast<SPAcquireSuiteProc>(DM().BasicSuite()[kSPBasicAcquireSuite]);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version));
        // The out-parameter starts non-null, so the check below proves that a refusal writes null
        // rather than leaving the old value in place.
        ADMSuite suite = DM().BasicSuite();
        const int32_t error = acquire(c.name, c.version, &suite);
        EXPECT_EQ(error == 0, c.given);
        EXPECT_EQ(suite != nullptr, c.given);
        // Only a granted suite is released, which keeps the host's reference counts balanced for
        // the next case.
        if (c.given) {
            reinterpret_cast<SPReleaseSuiteProc>(DM().BasicSuite()[kSPBasicReleaseSuite])(
                c.name, c.version);
        }
    }
}

// A second acquire must not take another reference; one release then has to leave the host with no
// leaks.
TEST_F(XCHG_ADMTest, AcquiringAgainKeepsOneReferencePerSuite) {
    XCHG_ADMAcquireSuites();
    XCHG_ADMAcquireSuites();
    for (int suite = 0; suite < kADMSuiteCount; ++suite) {
        EXPECT_EQ(DM().Acquired(static_cast<ADMSuiteId>(suite)), 1) << kADMSuiteNames[suite].name;
    }
    XCHG_ADMReleaseSuites();
    EXPECT_TRUE(DM().Leaks().empty());
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// With the list suite removed, acquisition still fills the other suites; a routine that needs the
// missing one throws the not-available code and makes no call on the list suite.
TEST_F(XCHG_ADMTest, ASuiteTheHostLacksStaysNullAndItsRoutinesFailWithTheFrameworksError) {
    DM().RemoveSuite(kADMListSuite);
    Acquire();
    EXPECT_EQ(gADMListSuite, nullptr);
    EXPECT_NE(gADMItemSuite, nullptr);

    ADMDialog* dialog = DM().NewDialog({0, 0, 100, 100});
    ADMItem* item = DM().AddItem(dialog, 1, kADMListBoxType, {0, 0, 50, 50});
    try {
        XCHG_ADMRemoveAllEntries(item);
        // Reached only when the routine returned without throwing.
        FAIL() << "no error";
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), kXCHG_NotAvailableCode);
    }
    EXPECT_EQ(Sequence("ADM List"), "");

    // Only what was acquired is released.
    host.ClearCalls();
    XCHG_ADMReleaseSuites();
    // Position 0 pins only the start of the sequence: the first basic-suite call made while
    // releasing has selector 1, and a suite that was never acquired is not released.
    EXPECT_EQ(Sequence(standin::kSPBasicSuiteName).find("SP Basic Suite:1"), 0u);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// XCHG_SweetPeaSelector5 reports 1 while the table is bound and 0 once the global is null;
// acquiring then throws the not-available code. A null table also makes the fixture's teardown
// skip releasing.
TEST_F(XCHG_ADMTest, WithoutTheSweetPeaTableNothingCallsThroughNull) {
    EXPECT_EQ(XCHG_SweetPeaSelector5(), 1);
    gAcroViewSweetPeaHFT = nullptr;
    EXPECT_EQ(XCHG_SweetPeaSelector5(), 0);
    try {
        XCHG_ADMAcquireSuites();
        FAIL() << "no error";
    } catch (const GLIB_Exception& e) {
        EXPECT_EQ(e.code(), kXCHG_NotAvailableCode);
    }
}

// The plug-in module is the address of a local int, so the resource access can be compared by
// address. Each check opens a context in its own block and confirms both that the context sets the
// state and that its end puts the earlier state back.
TEST_F(XCHG_ADMTest, TheResourceContextMakesTheModuleAndTheDocumentsWindowCurrentForItsLife) {
    int pluginModule = 0;
    int otherModule = 0;
    gPluginModule = reinterpret_cast<HINSTANCE>(&pluginModule);
    Acquire();
    // The context over the document (or the active one) with the module (or the plug-in's).
    auto check = [&](AVDoc* document, HMODULE module, void* access, AVDoc* parentOf) {
        host.ClearCalls();
        void* const accessBefore = DM().ResourceAccess();
        void* const parentBefore = DM().ModalParent();
        {
            // Inside the block, the access equals the given module, or the plug-in module when
            // none is given. The modal parent becomes the document's window through a single Win:4
            // call, and only when a document is given or one is active.
            StADMResourceContext context(document, module);
            EXPECT_EQ(DM().ResourceAccess(), access);
            EXPECT_EQ(DM().ModalParent(), parentOf ? DM().DocumentWindow(parentOf) : parentBefore);
            EXPECT_EQ(Sequence("Win"), parentOf ? "Win:4" : "");
        }
        EXPECT_EQ(DM().ResourceAccess(), accessBefore);
        EXPECT_EQ(DM().ModalParent(), parentBefore);
    };
    {
        SCOPED_TRACE("no document is shown");
        // With no document shown, no Win call is made and the modal parent stays as it was.
        check(nullptr, nullptr, &pluginModule, nullptr);
    }
    standin::TemporaryFolder folder;
    const std::string path = folder.File("shown.pdf");
    standin::SamplePdf().Write(path);
    // Opening the file makes it the active document, so a null document argument resolves to it.
    AVDoc* shown = host.PageViews().OpenFile(path);
    {
        SCOPED_TRACE("the active document");
        check(nullptr, nullptr, &pluginModule, shown);
    }
    {
        SCOPED_TRACE("a given document and module");
        // A given module takes the place of the plug-in module as the resource access.
        check(shown, reinterpret_cast<HMODULE>(&otherModule), &otherModule, shown);
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Adds to the base fixture: the plug-in module points at a member, the suites are acquired, and a
// sample document is shown, with its window kept for comparisons.
class XCHG_ADMResourceContextTest : public XCHG_ADMTest {
protected:
    XCHG_ADMResourceContextTest() {
        gPluginModule = reinterpret_cast<HINSTANCE>(&m_pluginModule);
        Acquire();
        shown = host.PageViews().OpenFile(m_pdf);
        window = DM().DocumentWindow(shown);
    }

    // Makes only the next SweetPea set-resource-access call raise an internal host error.
    void ArmSetResourceAccess() {
        host.FailNextCall(kHostTableAcroViewSweetPea, kSelSweetPeaSetResourceAccess,
                          standin::kHostErrorInternal);
    }

    AVDoc* shown;
    void* window;

private:
    int m_pluginModule = 0;
    standin::TemporaryFolder m_folder;
    // The folder is declared before m_pdf, so it is constructed before this initializer writes the
    // file into it; m_pdf is therefore ready before the constructor body opens it.
    std::string m_pdf = [this] {
        const std::string path = m_folder.File("shown.pdf");
        standin::SamplePdf().Write(path);
        return path;
    }();
};

// In each case the viewer's modal parent is set to &owner before the context starts. Afterwards
// the plug-in call must have returned normally, the modal parent must be back at &owner, and no
// host frame may be left open.
TEST_F(XCHG_ADMResourceContextTest, ItsEndNeverThrowsAndPutsBackWhatItCan) {
    using Self = std::remove_reference_t<decltype(*this)>;
    // Each case makes a context over the shown document while the modal parent is parent, and
    // ends it.
    const struct {
        const char* what;
        void (*run)(Self& test, void* parent);
    } cases[] = {
        {"the resource access cannot be set back",
         [](Self& test, void* parent) {
             test.DM().ViewerSetsModalParent(parent);
             // The context is allocated with new so that its destructor runs at the delete, after
             // the fault is armed.
             auto* context = new StADMResourceContext(test.shown, nullptr);
             EXPECT_EQ(test.DM().ModalParent(), test.window);
             // Arming after construction means only the destructor's set-back call fails.
             test.ArmSetResourceAccess();
             delete context;
         }},
        {"the table is gone",
         [](Self& test, void* parent) {
             test.DM().ViewerSetsModalParent(parent);
             auto* context = new StADMResourceContext(test.shown, nullptr);
             // The table is nulled only around the destructor and then put back, so later cases
             // and the teardown can still use it.
             const HFT table = gAcroViewSweetPeaHFT;
             gAcroViewSweetPeaHFT = nullptr;
             delete context;
             gAcroViewSweetPeaHFT = table;
         }},
        {"while the suites are released",
         [](Self& test, void* parent) {
             // Releasing first lets the acquire below build the framework's own context over the
             // active document, with the parent the viewer has just set.
             XCHG_ADMReleaseSuites();
             test.DM().ViewerSetsModalParent(parent);
             // The framework's context, over the active document.
             XCHG_ADMAcquireSuites();
             EXPECT_EQ(test.DM().ModalParent(), test.window);
             test.ArmSetResourceAccess();
             // Releasing with the set-back armed ends the framework's context while the set-back
             // call fails.
             XCHG_ADMReleaseSuites();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int owner = 0;
        const standin::PluginCallOutcome outcome = host.CallPlugin([&] { c.run(*this, &owner); });
        EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kReturned);
        EXPECT_EQ(DM().ModalParent(), &owner);
        EXPECT_EQ(host.Frames().Depth(), 0);
    }
    // The host refused to take the resource access back.
    host.ExpectOutstandingAtEnd({"resource access left changed"});
}

// The context's constructor fails on setting the resource access. The call must not return
// normally, and the modal parent and access must both be unchanged, so nothing the constructor set
// before the failure is left in place.
TEST_F(XCHG_ADMResourceContextTest, AFailedConstructionLeavesTheModalParentAsItWas) {
    void* const accessBefore = DM().ResourceAccess();
    void* const parentBefore = DM().ModalParent();
    ArmSetResourceAccess();
    const standin::PluginCallOutcome outcome =
        host.CallPlugin([&] { StADMResourceContext context(shown, nullptr); });
    EXPECT_NE(outcome.kind, standin::PluginCallOutcome::kReturned);
    EXPECT_EQ(DM().ModalParent(), parentBefore);
    EXPECT_EQ(DM().ResourceAccess(), accessBefore);
    EXPECT_EQ(host.Frames().Depth(), 0);
}

// A clean run first records which host functions the work calls, leaving out Core. Each of those
// functions is then made to fail once, called directly and once inside a plug-in frame. After
// every run the suites are released and the host is checked for leaks and restored state.
TEST_F(XCHG_ADMResourceContextTest, AHostErrorInAnyCallLeavesTheHostAsItWasOnceReleased) {
    const struct {
        const char* what;
        bool acquired; // the suites are acquired before the work
        // The work's first setting of the resource access or modal parent puts back an earlier
        // one: when the host refuses it, the host keeps what it has.
        bool setsBackFirst;
        void (*run)(AVDoc* shown);
    } works[] = {
        {"a context over the shown document", true, false,
         [](AVDoc* shown) { StADMResourceContext context(shown, nullptr); }},
        {"the suites acquired and released", false, false,
         [](AVDoc*) {
             XCHG_ADMAcquireSuites();
             XCHG_ADMReleaseSuites();
         }},
        {"the suites acquired again and released", true, true,
         [](AVDoc*) {
             XCHG_ADMAcquireSuites();
             XCHG_ADMReleaseSuites();
         }},
        {"the suites released", true, true, [](AVDoc*) { XCHG_ADMReleaseSuites(); }},
    };
    int owner = 0;
    void* const accessBefore = DM().ResourceAccess();
    // Releases any suites in a separate plug-in call, resets the viewer's modal parent and
    // resource access to known values, and acquires the suites when the work needs them.
    auto start = [&](bool acquired) {
        host.CallPlugin([] { XCHG_ADMReleaseSuites(); });
        DM().ViewerSetsModalParent(&owner);
        DM().ViewerSetsResourceAccess(accessBefore);
        if (acquired) {
            Acquire();
        }
    };
    // These two functions set earlier state back: SweetPea set-resource-access and selector 4 of
    // the Win host suite.
    auto setsBack = [](const std::pair<std::string, int>& function) {
        return function == std::pair<std::string, int>{HostTableName(kHostTableAcroViewSweetPea),
                                                       kSelSweetPeaSetResourceAccess} ||
               function == std::pair<std::string, int>{kADMSuiteNames[kADMWinHostSuite].name, 4};
    };
    for (const auto& work : works) {
        start(work.acquired);
        const auto functions = FunctionsCalledBy([&] { work.run(shown); });
        for (const auto& [function, framed] : Runs(functions)) {
            SCOPED_TRACE(std::string(work.what) + ", " + function.first + ":" +
                         std::to_string(function.second) + (framed ? ", framed" : ""));
            // Starting again gives each faulted run the same state as the recording run.
            start(work.acquired);
            FailNext(function, standin::kHostErrorInternal);
            // How the run ended is not checked; only what it leaves behind is.
            RunAsPlugin(framed, [&] { work.run(shown); });
            // Releasing in its own call drops whatever the failed work left acquired, so the leaks
            // read next are only what stays.
            host.CallPlugin([] { XCHG_ADMReleaseSuites(); });
            std::vector<std::string> leaks = DM().Leaks();
            // When a work whose first setting is a put-back has that put-back refused, the host
            // keeps its changed state. Only the "left changed" leaks are then allowed, and the
            // modal parent and access are not compared.
            if (work.setsBackFirst && setsBack(function)) {
                // What the host refused to take back stays changed.
                leaks.erase(std::remove_if(leaks.begin(), leaks.end(),
                                           [](const std::string& leak) {
                                               return leak.find("left changed") !=
                                                      std::string::npos;
                                           }),
                            leaks.end());
            } else {
                EXPECT_EQ(DM().ModalParent(), &owner);
                EXPECT_EQ(DM().ResourceAccess(), accessBefore);
            }
            // Any other leak fails the run, whichever branch was taken.
            EXPECT_EQ(leaks, std::vector<std::string>{});
            EXPECT_EQ(host.Frames().Depth(), 0);
        }
    }
    EXPECT_TRUE(host.ProtocolFaults().empty());
    // The last run may end with something the host refused to take back: the viewer starts over.
    start(false);
}

} // namespace

#endif
