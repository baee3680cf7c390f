// A stand-in viewer whose Core and AcroSupport tables are bound for one test, as the plug-in's
// entry binds them at load.
#pragma once

#include "HostTableGlobals.h"
#include "StandinHost.h"

#include <gtest/gtest.h>

class QUIV_HostFixture : public ::testing::Test {
protected:
    QUIV_HostFixture() {
        m_host.RecordCalls();
        gCoreHFT = m_host.Table(kHostTableCore, 0x50000);
        gAcroSupportHFT = m_host.Table(kHostTableAcroSupport, 0x70000);
    }

    ~QUIV_HostFixture() override { gCoreHFT = gAcroSupportHFT = nullptr; }

    standin::Host m_host;
};
