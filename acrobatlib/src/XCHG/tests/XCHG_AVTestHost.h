// A stand-in viewer whose Core and AcroView tables are bound for one test of the AcroView
// wrappers, with no host-error handler installed around it.
#pragma once

#include "PDFL_Exception.h"

#include "HostTableGlobals.h"
#include "StandinHost.h"

#include <gtest/gtest.h>

#include <string>

class XCHG_AVTest : public ::testing::Test {
protected:
    XCHG_AVTest()
        : m_savedCore(gCoreHFT), m_savedAcroView(gAcroViewHFT), m_savedExtension(gExtensionID) {
        host.RecordCalls();
        gCoreHFT = host.Table(kHostTableCore, 0x50000);
        gAcroViewHFT = host.Table(kHostTableAcroView, 0x70000);
        gExtensionID = host.Resources().Extension();
        PDFL_InstallExceptionHandler(nullptr);
    }

    ~XCHG_AVTest() override {
        PDFL_InstallExceptionHandler(nullptr);
        gCoreHFT = m_savedCore;
        gAcroViewHFT = m_savedAcroView;
        gExtensionID = m_savedExtension;
    }

    // The recorded calls as "Table:selector" words, in order.
    std::string Sequence() const {
        std::string sequence;
        for (const standin::HostCall& call : host.Calls()) {
            sequence +=
                (sequence.empty() ? "" : " ") + call.table + ":" + std::to_string(call.selector);
        }
        return sequence;
    }

    standin::Host host;

private:
    HFT m_savedCore;
    HFT m_savedAcroView;
    ASExtension* m_savedExtension;
};
