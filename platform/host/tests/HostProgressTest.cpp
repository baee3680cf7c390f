#include "HostProgress.h"

#include "HostTestSupport.h"

#include "AcroViewFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace standin {
namespace {

using ::testing::ElementsAre;

class HostProgressTest : public ::testing::Test {
protected:
    // The monitor as the plug-in gets it, through the AcroView table.
    AVProgressMonitorRecord* Monitor(void** clientData) {
        // The client data the host writes through clientData must be passed back to every callback
        // of the record. A null place for it is refused (see the last test).
        return static_cast<AVProgressMonitorRecord*>(
            standin_test::CallHost<kHostTableAcroView, kSelAVAppGetDocProgressMonitor>(clientData));
    }

    Host host;
};

TEST_F(HostProgressTest, RecordsEachOperationThroughTheRecordTheTableHandsOut) {
    void* data = nullptr;
    AVProgressMonitorRecord* monitor = Monitor(&data);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->size, sizeof(AVProgressMonitorRecord));
    // Duration 3 runs setCurrentValue with 1, 2 and 3. Duration 0 runs none, so the second
    // operation is expected to keep an empty value list.
    for (int32_t duration : {3, 0}) {
        monitor->beginOperation(data);
        monitor->setDuration(duration, data);
        for (int32_t value = 1; value <= duration; ++value) {
            monitor->setCurrentValue(value, data);
        }
        monitor->endOperation(data);
    }
    const auto& operations = host.Progress().Operations();
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0].duration, 3);
    EXPECT_THAT(operations[0].values, ElementsAre(1, 2, 3));
    EXPECT_TRUE(operations[0].ended);
    EXPECT_EQ(operations[1].duration, 0);
    EXPECT_TRUE(operations[1].values.empty());
    EXPECT_EQ(host.Progress().Faults(), 0);
}

TEST_F(HostProgressTest, CountsCallsOutsideAnOperationAndABeginWithoutEnd) {
    void* data = nullptr;
    AVProgressMonitorRecord* monitor = Monitor(&data);
    // Each of these three calls breaks the pairing once: a value set before any begin, a begin
    // while one is still open, and the second end when none is open.
    monitor->setCurrentValue(1, data);
    monitor->beginOperation(data);
    monitor->beginOperation(data);
    monitor->endOperation(data);
    monitor->endOperation(data);
    EXPECT_EQ(host.Progress().Faults(), 3);
    // The value set before the first begin is not stored in any operation.
    EXPECT_TRUE(host.Progress().Operations().back().values.empty());
}

TEST_F(HostProgressTest, RefusesANullPlaceForTheClientData) {
    EXPECT_NE(standin_test::RaisedBy([&] { Monitor(nullptr); }), 0);
}

} // namespace
} // namespace standin
