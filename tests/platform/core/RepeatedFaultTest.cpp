/*
 * Checks how repeated faults are thinned out in the log: the first report is written at once,
 * later ones with the same object number and callback are counted, and Sweep or Flush writes the
 * count as a summary. The tests pass the time in, so no real waiting is involved.
 */
#include "platform/core/RepeatedFault.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(RepeatedFaultTest, LogsFirstThenOneSummaryASecondAndOneWhenItStops) {
    LogCapture log;
    RepeatedFault faults;
    double t = 0;
    for (int step = 0; step < 150; ++step, t += 0.02) {  // 3 s of a fault every step
        faults.Report(7, "Dino.OnFixedUpdate", LogLevel::Error, "bad move", t);
        faults.Sweep(t);
    }
    ASSERT_EQ(log.Lines().size(), 3u);  // first line, then a summary at 1 s and at 2 s
    EXPECT_EQ(log.Lines()[0].text, "bad move");
    EXPECT_EQ(log.Lines()[1].text, "bad move (repeated 50 times in 1.0 s)");
    // The reports of steps 101 to 149 have no summary yet; the sweep at 3 s writes those 49, and
    // later sweeps with nothing new drop the entry.
    for (int i = 0; i < 60; ++i, t += 0.02) faults.Sweep(t);  // the fault stops
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[3].text, "bad move (repeated 49 times in 1.0 s)");
    EXPECT_EQ(faults.pending(), 0u);
    faults.Report(7, "Dino.OnFixedUpdate", LogLevel::Error, "bad move", t);  // a new repeat
    EXPECT_EQ(log.Lines().size(), 5u);
}

TEST(RepeatedFaultTest, KeysAreObjectAndCallback) {
    LogCapture log;
    RepeatedFault faults;
    faults.Report(1, "A.OnUpdate", LogLevel::Error, "a", 0);
    faults.Report(2, "A.OnUpdate", LogLevel::Error, "a", 0);
    faults.Report(1, "A.OnLateUpdate", LogLevel::Error, "b", 0);
    // Repeats the key of the first report, so it is held back until Flush.
    faults.Report(1, "A.OnUpdate", LogLevel::Error, "a", 0.01);
    EXPECT_EQ(log.Lines().size(), 3u);
    faults.Flush();
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[3].text, "a (repeated 1 times in 0.0 s)");
}

}  // namespace
}  // namespace platform
