// The stand-in dialog manager's strictness: handles of another kind, text measures of ended
// drawers, what is still held when the plug-in goes, host memory that runs out, and its
// narrow texts.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    template <int Suite, int Index, typename... Args>
    auto Call(Args... args) {
        ADMSuite suite = nullptr;
        reinterpret_cast<SPAcquireSuiteProc>(dm.BasicSuite()[kSPBasicAcquireSuite])(
            kADMSuiteNames[Suite].name, kADMSuiteNames[Suite].version, &suite);
        reinterpret_cast<SPReleaseSuiteProc>(dm.BasicSuite()[kSPBasicReleaseSuite])(
            kADMSuiteNames[Suite].name, kADMSuiteNames[Suite].version);
        using Proc = typename ADMFunction<Suite, Index>::Proc;
        return reinterpret_cast<Proc>(suite[Index])(args...);
    }

    Host host;
    HostDialogManager& dm = host.DialogManager();
    ADMDialog* dialog;
    ADMItem* list;
};

TEST_F(HostDialogManagerTest, AHandleOfAnotherKindOrAMeasureOfAnEndedDrawerIsRefused) {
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
        {"a measure after its drawer ended",
         [](Self& test) {
             ADMDrawer* drawer = test.Call<kADMDrawerSuite, 63>(&test.dialog->window);
             ADMRect bounds{0, 0, 60, 12};
             ADMTextMeasure* measure = test.Call<kADMDrawerSuite, 59>(drawer, &bounds, 0);
             test.Call<kADMDrawerSuite, 64>(drawer);
             const ADMUnicode text[] = {'a', 0};
             test.Call<kADMDrawerSuite, 70>(measure, int32_t{60}, text);
         },
         "a text measure used after its drawer ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t faultsBefore = host.ProtocolFaults().size();
        const PluginCallOutcome outcome = host.CallPlugin([&] { c.call(*this); });
        EXPECT_EQ(outcome.kind, PluginCallOutcome::kHostError);
        EXPECT_EQ(outcome.error, kHostErrorBadArgument);
        ASSERT_EQ(host.ProtocolFaults().size(), faultsBefore + 1);
        EXPECT_EQ(host.ProtocolFaults().back(), c.fault);
    }
}

TEST_F(HostDialogManagerTest, WhatThePlugInStillHoldsIsReportedAsProtocolFaults) {
    ADMSuite drawerSuite = nullptr;
    reinterpret_cast<SPAcquireSuiteProc>(dm.BasicSuite()[kSPBasicAcquireSuite])("ADM Drawer Suite",
                                                                                4, &drawerSuite);
    ADMDrawer* drawer = Call<kADMDrawerSuite, 63>(&dialog->window);
    ADMRect bounds{0, 0, 60, 12};
    Call<kADMDrawerSuite, 59>(drawer, &bounds, 0);
    dm.NewText();
    dm.NewText();
    const std::vector<std::string> leaks{
        "suite still acquired 1 time(s): ADM Drawer Suite",
        "drawer not ended",
        "text measure not ended",
        "2 text object(s) not destroyed",
    };
    std::vector<std::string> found = dm.Leaks();
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = leaks;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    dm.ReportLeaks();
    EXPECT_EQ(host.ProtocolFaults().size(), leaks.size());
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
