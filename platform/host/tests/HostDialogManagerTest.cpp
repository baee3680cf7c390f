// The stand-in dialog manager's strictness: handles of another kind, calls through suites not
// held, drawers ended before their text measures, what is still held when the plug-in goes, host
// memory that runs out, and its narrow texts.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

using namespace standin;

namespace {

class HostDialogManagerTest : public ::testing::Test {
protected:
    HostDialogManagerTest() {
        dialog = dm.NewDialog({0, 0, 200, 100});
        list = dm.AddItem(dialog, 1, kADMListBoxType, {0, 0, 100, 50});
    }

    ~HostDialogManagerTest() override {
        for (const auto& [suite, table] : m_suites) {
            Release(suite);
        }
    }

    // Calls the function through the suite, acquired on first use and held until the test ends.
    template <int Suite, int Index, typename... Args>
    auto Call(Args... args) {
        ADMSuite& suite = m_suites[static_cast<ADMSuiteId>(Suite)];
        if (!suite) {
            reinterpret_cast<SPAcquireSuiteProc>(dm.BasicSuite()[kSPBasicAcquireSuite])(
                kADMSuiteNames[Suite].name, kADMSuiteNames[Suite].version, &suite);
        }
        using Proc = typename ADMFunction<Suite, Index>::Proc;
        return reinterpret_cast<Proc>(suite[Index])(args...);
    }

    void Release(ADMSuiteId suite) {
        reinterpret_cast<SPReleaseSuiteProc>(dm.BasicSuite()[kSPBasicReleaseSuite])(
            kADMSuiteNames[suite].name, kADMSuiteNames[suite].version);
    }

    Host host;
    HostDialogManager& dm = host.DialogManager();
    ADMDialog* dialog;
    ADMItem* list;
    ADMDrawer* drawer = nullptr;
    ADMTextMeasure* measure = nullptr;

private:
    std::map<ADMSuiteId, ADMSuite> m_suites;
};

TEST_F(HostDialogManagerTest, AHandleOfAnotherKindASuiteNotHeldOrADrawerWithItsMeasureIsRefused) {
    using Self = std::remove_reference_t<decltype(*this)>;
    const struct {
        const char* what;
        void (*call)(Self& test);
        const char* fault;
    } cases[] = {
        {"an entry as a hierarchy-list entry",
         [](Self& test) {
             ADMEntry* entry = test.dm.InsertEntry(*test.list->list, -1);
             test.Call<kADMListEntrySuite, 24>(reinterpret_cast<ADMListEntry*>(entry), ASBool{1});
         },
         "entry passed as hierarchy-list entry"},
        {"an item as a dialog",
         [](Self& test) {
             test.Call<kADMDialogSuite, 93>(reinterpret_cast<ADMDialog*>(test.list), ASBool{0});
         },
         "item passed as dialog"},
        {"a drawer ended while its measure is held",
         [](Self& test) {
             ADMDrawer* drawer = test.Call<kADMDrawerSuite, 63>(&test.dialog->window);
             ADMRect bounds{0, 0, 60, 12};
             test.measure = test.Call<kADMDrawerSuite, 59>(drawer, &bounds, 0);
             test.drawer = drawer;
             test.Call<kADMDrawerSuite, 64>(drawer);
         },
         "a drawer ended while its text measure is held"},
        {"a call through a suite released",
         [](Self& test) {
             test.Call<kADMItemSuite, 22>(test.list);
             test.Release(kADMItemSuite);
             test.Call<kADMItemSuite, 22>(test.list);
         },
         "call of ADM Item Suite function 22 through a suite not acquired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t faultsBefore = host.ProtocolFaults().size();
        const PluginCallOutcome outcome = host.CallPlugin([&] { c.call(*this); });
        EXPECT_EQ(outcome.kind, PluginCallOutcome::kHostError);
        EXPECT_EQ(outcome.error, kHostErrorBadArgument);
        ASSERT_EQ(host.ProtocolFaults().size(), faultsBefore + 1);
        EXPECT_EQ(host.ProtocolFaults().back(), c.fault);
        host.ExpectProtocolFaults({c.fault});
    }
    // The refused end left the drawer as it was: ended after its measure, it is gone.
    Call<kADMDrawerSuite, 60>(measure);
    Call<kADMDrawerSuite, 64>(drawer);
    // Acquired once more, the released suite is held again as the test's end expects.
    ADMSuite item = nullptr;
    reinterpret_cast<SPAcquireSuiteProc>(dm.BasicSuite()[kSPBasicAcquireSuite])(
        kADMSuiteNames[kADMItemSuite].name, kADMSuiteNames[kADMItemSuite].version, &item);
}

TEST_F(HostDialogManagerTest, WhatThePlugInStillHoldsIsReportedAsProtocolFaults) {
    ADMDrawer* drawer = Call<kADMDrawerSuite, 63>(&dialog->window);
    ADMRect bounds{0, 0, 60, 12};
    Call<kADMDrawerSuite, 59>(drawer, &bounds, 0);
    dm.NewText();
    dm.NewText();
    Call<kADMWinHostSuite, 4>(static_cast<void*>(&bounds));
    dm.SetResourceAccess(&bounds);
    const std::vector<std::string> held{
        "drawer not ended",
        "text measure not ended",
        "2 text object(s) not destroyed",
        "resource access left changed",
        "modal parent left changed",
    };
    const std::vector<std::string> suites{"suite still acquired 1 time(s): ADM Drawer Suite",
                                          "suite still acquired 1 time(s): ADM Win Host Suite"};
    std::vector<std::string> leaks = held;
    leaks.insert(leaks.end(), suites.begin(), suites.end());
    std::vector<std::string> found = dm.Leaks();
    std::sort(found.begin(), found.end());
    std::sort(leaks.begin(), leaks.end());
    EXPECT_EQ(found, leaks);
    dm.ReportLeaks();
    EXPECT_EQ(host.ProtocolFaults().size(), leaks.size());
    // The suites go back when the test ends, their faults stay; the rest stays held, as this
    // test means it to.
    host.ExpectProtocolFaults(suites);
    host.ExpectOutstandingAtEnd(held);
}

TEST_F(HostDialogManagerTest, HostMemoryRunsOutWhenTold) {
    host.Resources().FailAllocations(1);
    EXPECT_EQ(host.Resources().AllocateHostMemory(8), nullptr);
    void* block = host.Resources().AllocateHostMemory(8);
    EXPECT_NE(block, nullptr);
    host.Resources().FreeHostMemory(block);
}

TEST(HostDialogManagerText, NarrowTextsAreCodePage1252) {
    const struct {
        std::u16string wide;
        std::string narrow;
        std::u16string back;
    } cases[] = {
        {u"Trim", "Trim", u"Trim"},
        {u"\u00e9\u00ff\u00a0", "\xe9\xff\xa0", u"\u00e9\u00ff\u00a0"},
        {u"\u20ac\u2122\u0178", "\x80\x99\x9f", u"\u20ac\u2122\u0178"},
        // Characters the code page lacks.
        {u"\u3042\u0100", "??", u"??"},
        // The bytes it leaves undefined and their control characters.
        {u"\u0081\u008d", "\x81\x8d", u"\u0081\u008d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ADMNarrowText(c.wide), c.narrow);
        EXPECT_EQ(ADMWideText(c.narrow), c.back);
        EXPECT_EQ(c.narrow.find('\0'), std::string::npos);
    }
}

} // namespace
