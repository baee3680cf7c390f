// A stand-in viewer for the entry and plug-in-base tests, with every global the entry writes
// reset around each test.
#pragma once

#include "XCHG_Globals.h"

#include "PDFL_Exception.h"

#include "HostGenerations.h"
#include "PluginEntry.h"
#include "StandinHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

void ResetEntryGlobals();

class XCHG_EntryTest : public ::testing::Test {
protected:
    XCHG_EntryTest() {
        host.RecordCalls();
        ResetEntryGlobals();
    }
    ~XCHG_EntryTest() override {
        ResetEntryGlobals();
        PDFL_SetExceptionReportLevel(0);
    }

    // Binds the tables a full host of the build's flavour grants, as the set-up would.
    void BindAsSetUp();

    // The table look-ups the plug-in asked the host for, as name and version, in order.
    std::vector<std::pair<std::string, HostTableVersion>> LookUps();

    // The alerts the host showed, by text.
    std::vector<std::string> AlertTexts();

    standin::Host host;
};
