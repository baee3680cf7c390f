// A stand-in viewer bound to the core API call layer for one test, and the layer's state reset
// around it.
#pragma once

#include "PDFL_Exception.h"

#include "HostFunctions.h"
#include "HostTableGlobals.h"
#include "StandinHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PdflTest : public ::testing::Test {
protected:
    PdflTest() {
        host.RecordCalls();
        gCoreHFT = host.Table(kHostTableCore, 0x50000);
        gAcroSupportHFT = host.Table(kHostTableAcroSupport, 0x70000);
        gCosHFT = host.Table(kHostTableCos, 0x70000);
        gPDModelHFT = host.Table(kHostTablePDModel, 0x70000);
        gExtensionID = host.Resources().Extension();
        ResetExceptionModule();
    }

    ~PdflTest() override {
        ResetExceptionModule();
        gCoreHFT = gAcroSupportHFT = gCosHFT = gPDModelHFT = nullptr;
        gExtensionID = nullptr;
    }

    static void ResetExceptionModule() {
        PDFL_InstallExceptionHandler(nullptr);
        PDFL_SetExceptionReportLevel(0);
        PDFL_SetGlibExceptionHandler(nullptr);
        PDFL_SetBadAllocExceptionHandler(nullptr);
        PDFL_SetGlibExceptionReport(nullptr);
        PDFL_SetBadAllocExceptionReport(nullptr);
        PDFL_SetExceptionReport(nullptr);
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
};

// Raises the host error through the Core table, as a host function does.
inline void RaiseInHost(int32_t code) {
    reinterpret_cast<HostFunction<kHostTableCore, kCoreRaiseSelector>::Proc>(
        gCoreHFT[kCoreRaiseSelector])(code);
}

// A report handler that a test installs where it must not be called.
inline void NeverCalledHandler(int32_t, const char*, int) {
    ADD_FAILURE() << "handler called";
}
