// Which calls of an armed function fail, however its failures were armed.
#include "StandInFaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(StandInFaultsTest, EachArmedCallFailsWithItsErrorAndTheOthersSucceed) {
    const char* const name = "Function";
    const struct {
        const char* what;
        std::function<void()> arm;
        std::string outcomes; // of the next calls: '.' succeeds, a digit fails with that error
    } cases[] = {
        {"the next call", [=] { standin::FailNextCall(name, 1); }, "1...."},
        {"the next three", [=] { standin::FailCalls(name, 2, 3); }, "222.."},
        {"after two", [=] { standin::FailCallAfter(name, 3, 2); }, "..3.."},
        {"the next call and after three",
         [=] {
             // FailCallAfter counts from the counter still at 0, so call 3 fails, not call 4.
             standin::FailNextCall(name, 1);
             standin::FailCallAfter(name, 3, 3);
         },
         "1..3."},
        {"a range, then after two and after three",
         [=] {
             standin::FailCalls(name, 2, 2);
             // Both FailCallAfter runs count from 0, not from the end of the range: passing 2
             // gives call 2, passing 3 gives call 3.
             standin::FailCallAfter(name, 3, 2);
             standin::FailCallAfter(name, 4, 3);
         },
         "2234."},
        {"replaced by a range",
         [=] {
             standin::FailCallAfter(name, 3, 1);
             // FailCalls replaces the whole arming, so the run after one is dropped.
             standin::FailCalls(name, 2, 1);
         },
         "2...."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arm();
        std::string outcomes;
        for (size_t call = 0; call < c.outcomes.size(); ++call) {
            int32_t error = 0;
            // The error becomes one digit character, so the cases keep their errors to single
            // digits.
            outcomes += standin::ShouldFail(name, &error) ? static_cast<char>('0' + error) : '.';
        }
        EXPECT_EQ(outcomes, c.outcomes);
        // Each case's outcomes run past its last failure, so its arming is used up and erased
        // before the next case is armed.
        EXPECT_FALSE(standin::AnyFaultArmed());
        // An unarmed name succeeds, and a null error pointer is accepted.
        EXPECT_FALSE(standin::ShouldFail("Other", nullptr));
    }
}

} // namespace
