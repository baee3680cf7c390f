// A stand-in viewer with the framework's tables bound as the set-up binds them, for the tests of
// the dialog-manager helpers; the suites are released after each test.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_EntryTestHost.h"

#include "XCHG_ADMHostFrame.h"
#include "XCHG_ADMSuites.h"

#include "HostDialogManager.h"
#include "StandInFaults.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class XCHG_ADMTest : public XCHG_EntryTest {
protected:
    XCHG_ADMTest() { BindAsSetUp(); }
    // The suites and the test's own text objects go back; whatever else the helpers left held
    // the host reports as it ends.
    ~XCHG_ADMTest() override {
        for (const std::string& name : m_laterFaults) {
            standin::FailCalls(name, 0, 0);
        }
        if (gAcroViewSweetPeaHFT) {
            XCHG_ADMReleaseSuites();
        }
        for (ASText made : m_texts) {
            if (DM().HasText(made)) {
                DM().DestroyText(made);
            }
        }
    }

    standin::HostDialogManager& DM() { return host.DialogManager(); }

    // Acquires the suites and forgets the calls that took.
    void Acquire() {
        XCHG_ADMAcquireSuites();
        host.ClearCalls();
    }

    // A host text object holding the text; the test owns it.
    ASText Text(const std::u16string& text) {
        ASText made = DM().NewText();
        DM().Live(made).text = text;
        m_texts.push_back(made);
        return made;
    }

    // The recorded calls of the tables or suites whose name starts with the prefix, as
    // "Name:selector", in order.
    std::string Sequence(const std::string& prefix = "") const {
        std::string sequence;
        for (const standin::HostCall& call : host.Calls()) {
            if (call.table.rfind(prefix, 0) == 0) {
                sequence += (sequence.empty() ? "" : " ") + call.table + ":" +
                            std::to_string(call.selector);
            }
        }
        return sequence;
    }

    // Each host function (table or suite, and selector) that the work calls, once, in the order
    // of their first calls; the frame functions of the Core table are left out.
    template <typename Work>
    std::vector<std::pair<std::string, int>> FunctionsCalledBy(Work&& work) {
        host.ClearCalls();
        work();
        std::vector<std::pair<std::string, int>> functions;
        std::set<std::pair<std::string, int>> seen;
        for (const standin::HostCall& call : host.Calls()) {
            const std::pair<std::string, int> function{call.table, static_cast<int>(call.selector)};
            if (call.table != HostTableName(kHostTableCore) && seen.insert(function).second) {
                functions.push_back(function);
            }
        }
        return functions;
    }

    // Each function run once directly and once inside a frame of the plug-in's own.
    static std::vector<std::pair<std::pair<std::string, int>, bool>>
    Runs(const std::vector<std::pair<std::string, int>>& functions) {
        std::vector<std::pair<std::pair<std::string, int>, bool>> runs;
        for (bool framed : {false, true}) {
            for (const auto& function : functions) {
                runs.emplace_back(function, framed);
            }
        }
        return runs;
    }

    // Runs the work as the host's call into the plug-in, directly or, when framed, inside a
    // host exception frame of the plug-in's own (where a host error jumps to that frame). How
    // the work ended: a host error that reached either frame counts as the work's.
    template <typename Work>
    standin::PluginCallOutcome RunAsPlugin(bool framed, Work&& work) {
        int32_t framedError = 0;
        standin::PluginCallOutcome outcome = host.CallPlugin([&] {
            if (!framed) {
                work();
                return;
            }
            iXCHG_RunInHostFrame(
                +[](Work& inside) { inside(); }, work, &framedError);
        });
        if (framedError != 0 && outcome.kind == standin::PluginCallOutcome::kReturned) {
            outcome.kind = standin::PluginCallOutcome::kHostError;
            outcome.error = framedError;
        }
        return outcome;
    }

    // The next call of the function raises the host error.
    void FailNext(const std::pair<std::string, int>& function, int32_t error) {
        for (int table = 0; table <= kHostTablePDMetadata; ++table) {
            const char* name = HostTableName(table);
            if (name && function.first == name) {
                host.FailNextCall(table, static_cast<HostSelector>(function.second), error);
                return;
            }
        }
        DM().FailNextCall(function.first, function.second, error);
    }

    // The call of the function after the next `passing` calls of it raises the host error; the
    // failures armed before for the function stay armed.
    void FailAfter(const std::pair<std::string, int>& function, int passing, int32_t error) {
        // The stand-in names the fault of a table's or suite's function as it records the call.
        const std::string name = function.first + ":" + std::to_string(function.second);
        m_laterFaults.insert(name);
        standin::FailCallAfter(name, error, passing);
    }

private:
    std::vector<ASText> m_texts;
    std::set<std::string> m_laterFaults;
};

#endif
