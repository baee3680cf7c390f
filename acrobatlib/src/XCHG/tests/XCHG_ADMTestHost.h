// A stand-in viewer with the framework's tables bound as the set-up binds them, for the tests of
// the dialog-manager helpers; the suites are released after each test.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_EntryTestHost.h"

#include "XCHG_ADMSuites.h"

#include "HostDialogManager.h"

#include <string>
#include <vector>

class XCHG_ADMTest : public XCHG_EntryTest {
protected:
    XCHG_ADMTest() { BindAsSetUp(); }
    // Whatever a test did, the helpers leave no suite, drawer, text measure or text object held.
    ~XCHG_ADMTest() override {
        if (gAcroViewSweetPeaHFT) {
            XCHG_ADMReleaseSuites();
        }
        for (ASText made : m_texts) {
            if (DM().HasText(made)) {
                DM().DestroyText(made);
            }
        }
        EXPECT_EQ(DM().Leaks(), std::vector<std::string>{});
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

private:
    std::vector<ASText> m_texts;
};

#endif
