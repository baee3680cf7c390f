// A stand-in viewer with the framework bound as the set-up binds it and the locale initialised,
// for the tests of tools, tool buttons and tool bars, and a tool that logs what it is asked.
#pragma once

#include "XCHG_LocaleTestHost.h"

#include "XCHG_AVToolObj.h"

#include "PDFL_CorCalls.h"

#include "AcroViewFunctions.h"
#include "HostTools.h"

#include <cstdint>
#include <string>
#include <vector>

// A page view for tools that only pass it on.
inline AVPageViewObj* const kPageView = reinterpret_cast<AVPageViewObj*>(uintptr_t{0x5000});

class XCHG_ToolsTest : public XCHG_LocaleTest {
protected:
    XCHG_ToolsTest() { InitializeLocale(); }

    standin::HostTools& Tools() { return host.Tools(); }
    standin::HostToolBars& Bars() { return host.Tools().Bars(); }

    // The names of the buttons on the named tool bar, or on the host's main tool bar.
    std::vector<std::string> Layout(const std::string& toolBarName = "") {
        AVToolBarObj* bar =
            toolBarName.empty() ? Bars().MainToolBar() : Bars().FindToolBar(toolBarName);
        return bar ? Bars().Layout(bar) : std::vector<std::string>{"(no tool bar)"};
    }

    // How often the AcroView function of that selector was called.
    int CallsOf(HostSelector selector) const {
        int count = 0;
        for (const standin::HostCall& call : host.Calls()) {
            count += call.table == "AcroView" && call.selector == selector;
        }
        return count;
    }
};

// A tool that logs each step with its arguments and answers as set.
class XCHG_LoggingTool : public XCHG_AVToolObj {
public:
    explicit XCHG_LoggingTool(std::string name) : name(std::move(name)) {}

    void Activate(uint16_t persistent) override { Note("Activate " + std::to_string(persistent)); }
    ASBool AdjustCursor(AVPageViewObj*, int32_t x, int32_t y) override {
        Note("AdjustCursor " + std::to_string(x) + " " + std::to_string(y));
        return answer;
    }
    ASBool ComputeEnabled() const override { return answer; }
    void Deactivate() override { Note("Deactivate"); }
    void Destroy() override { Note("Destroy"); }
    ASBool DoClick(AVPageViewObj*, int32_t x, int32_t y, int16_t flags,
                   int16_t clickCount) override {
        Note("DoClick " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(flags) + " " + std::to_string(clickCount));
        return answer;
    }
    ASBool DoKeyDown(uint16_t key, int16_t flags) override {
        Note("DoKeyDown " + std::to_string(key) + " " + std::to_string(flags));
        return answer;
    }
    ASAtom GetType() const override { return PDFL_ASAtomFromString(name.c_str()); }
    void Initialize() override { Note("Initialize"); }
    ASBool IsPersistent() const override { return persistent; }

    std::string name;
    ASBool answer = true;
    ASBool persistent = false;
    // Each entry "<name>: <step> <arguments>"; shared by the tools of one test when set.
    std::vector<std::string>* sharedLog = nullptr;
    std::vector<std::string> log;

private:
    void Note(const std::string& step) {
        (sharedLog ? *sharedLog : log).push_back(sharedLog ? name + ": " + step : step);
    }
};
