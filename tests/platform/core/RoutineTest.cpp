/*
 * Checks the life of coroutine routines owned by components: how they start, wait, fail and are
 * stopped. StartRoutine runs the body up to its first wait, and later frames resume it once that
 * wait is over. Small components note their progress in a log or a counter, which the tests
 * compare after a set number of frames. The later tests deal with WaitUntil conditions that end
 * their own routine or throw while being checked, where the coroutine frame has to stay valid
 * until the condition returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using testing_support::TestWorld;

namespace {

class Waiter : public Component {
  public:
    std::vector<std::string> log;
    bool gate = false;

    Routine Seconds(float s) {
        log.push_back("begin");
        co_await WaitForSeconds{s};
        log.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    Routine Gate() {
        co_await WaitUntil{[this] { return gate; }};
        log.push_back("gate");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Routine Throws(bool atOnce) {
        if (atOnce) throw std::runtime_error("early");
        co_await NextFrame{};
        throw std::runtime_error("late");
    }
    // Counts outside the component, so the count can be read after it is gone.
    Routine Counts(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
};

TEST(RoutineTest, StartingRunsToTheFirstWait) {
    TestWorld tw;
    auto& w = testing_support::MakeObject().AddComponent<Waiter>();
    // No frame runs in this test, so the "begin" line has to come from within StartRoutine itself.
    w.StartRoutine(w.Seconds(1));
    EXPECT_EQ(w.log, std::vector<std::string>{"begin"});
}

TEST(RoutineTest, ScaledAndUnscaledWaits) {
    TestWorld tw(0.1f);
    auto& w = testing_support::MakeObject().AddComponent<Waiter>();
    // A frame now adds 0.1 s of real time but 0.05 s of scaled time, so the two waits of 0.5 s end
    // after 5 and 10 frames.
    tw->SetTimeScale(0.5f);
    w.StartRoutine(w.Seconds(0.5f));
    w.StartRoutine(w.Realtime(0.5f));
    tw.Frames(5);
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real"}));
    tw.Frames(5);
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real", "scaled"}));
}

TEST(RoutineTest, ANaNWaitIsLoggedAndEndsAtTheNextFrame) {
    TestWorld tw;
    LogCapture log;
    auto& w = testing_support::MakeObject().AddComponent<Waiter>();
    // Ordered comparisons with NaN are false, so a plain check for elapsed time might never let
    // such a wait end; it has to be caught separately.
    w.StartRoutine(w.Seconds(std::nanf("")));
    w.StartRoutine(w.Realtime(std::nanf("")));
    tw.Frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "scaled", "real"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "A routine waited NaN seconds; it goes on next frame."),
              2u);
}

TEST(RoutineTest, WaitUntilChecksEachFrame) {
    TestWorld tw;
    auto& w = testing_support::MakeObject().AddComponent<Waiter>();
    w.StartRoutine(w.Gate());
    tw.Frames(3);
    EXPECT_TRUE(w.log.empty());
    w.gate = true;
    tw.Frame();
    EXPECT_EQ(w.log, std::vector<std::string>{"gate"});
}

TEST(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsRoutines) {
    TestWorld tw;
    auto& o = testing_support::MakeObject();
    auto& w = o.AddComponent<Waiter>();
    w.StartRoutine(w.Forever());
    tw.Frames(2);
    EXPECT_EQ(w.log.size(), 2u);
    // Switching off and on again with no frame in between still ends the routine, so the log stays
    // at two ticks.
    o.SetActive(false);
    o.SetActive(true);
    tw.Frames(2);
    EXPECT_EQ(w.log.size(), 2u);  // not resumed by reactivation
    w.StartRoutine(w.Forever());
    tw.Frame();
    EXPECT_EQ(w.log.size(), 3u);
    tw->Destroy(o);
    tw.Frames(3);  // freed with its object, no use after free under the sanitizer
}

TEST(RoutineTest, StopRoutineAndDisablingTheComponentAlone) {
    TestWorld tw;
    auto& w = testing_support::MakeObject().AddComponent<Waiter>();
    auto h = w.StartRoutine(w.Forever());
    w.SetEnabled(false);  // a disabled component's routines go on
    tw.Frame();
    EXPECT_EQ(w.log.size(), 1u);
    w.StopRoutine(h);
    tw.Frames(2);
    EXPECT_EQ(w.log.size(), 1u);
}

TEST(RoutineTest, ARoutineThatThrowsIsLoggedAndEndsWhileItsOwnerGoesOn) {
    TestWorld tw;
    LogCapture log;
    auto& w = testing_support::MakeObject().AddComponent<Waiter>();
    // Throws before its first wait, hence inside StartRoutine; the exception is logged and must
    // not reach the test.
    w.StartRoutine(w.Throws(true));
    w.StartRoutine(w.Throws(false));
    w.StartRoutine(w.Forever());
    tw.Frames(3);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Exception in Waiter.routine: early",
                                        "Exception in Waiter.routine: late"}));
    // One tick for each of the three frames: the two failures before it did not hold this routine
    // up.
    EXPECT_EQ(w.log.size(), 3u);
}

TEST(RoutineTest, ADestroyedObjectsRoutinesRunUntilTheEndOfThatFrameAndNoMore) {
    TestWorld tw;
    int ticks = 0;
    auto& o = testing_support::MakeObject();
    auto& w = o.AddComponent<Waiter>();
    w.StartRoutine(w.Counts(&ticks));
    tw.Frame();
    tw->Destroy(o);
    tw.Frame();
    // One tick at the start, one in the first frame and one in the frame that removes the object,
    // whose routines still get their turn before it goes.
    EXPECT_EQ(ticks, 3);
    tw.Frames(2);
    EXPECT_EQ(ticks, 3);
}

class SelfStopper : public Component {
  public:
    int after = 0;
    Routine Run() {
        co_await NextFrame{};
        gameObject().SetActive(false);  // stops this very routine while it runs
        ++after;
        co_await NextFrame{};
        ++after;
    }
};

TEST(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    TestWorld tw;
    auto& s = testing_support::MakeObject().AddComponent<SelfStopper>();
    s.StartRoutine(s.Run());
    tw.Frames(3);
    // The line after SetActive(false) still runs, since a coroutine gives up control only where it
    // waits; the second wait is then not resumed.
    EXPECT_EQ(s.after, 1);
}

}  // namespace

namespace {

// A condition with side effects on its own routine, as a quest step that finishes itself does.
class ConditionActs : public Component {
  public:
    enum class Act { StopsItsRoutine, StopsAllRoutines, DeactivatesItsObject, Throws };
    Act act = Act::StopsItsRoutine;
    // Assigned only after StartRoutine has returned, so StopRoutine can work from the condition
    // only if the first check comes in a later frame.
    RoutineHandle handle;
    int checks = 0;
    int after = 0;
    Routine Run() {
        co_await WaitUntil{[this] {
            ++checks;
            switch (act) {
                case Act::StopsItsRoutine:
                    StopRoutine(handle);
                    break;
                case Act::StopsAllRoutines:
                    StopAllRoutines();
                    break;
                case Act::DeactivatesItsObject:
                    gameObject().SetActive(false);
                    break;
                case Act::Throws:
                    throw std::runtime_error("bad condition");
            }
            // Reports the wait as over, so when after stays 0 it is because the routine was ended
            // and not because it is still waiting.
            return true;
        }};
        ++after;
    }
};

TEST(RoutineTest, AConditionThatEndsItsOwnRoutineIsNotResumed) {
    using Act = ConditionActs::Act;
    for (Act act : {Act::StopsItsRoutine, Act::StopsAllRoutines, Act::DeactivatesItsObject}) {
        SCOPED_TRACE(static_cast<int>(act));
        TestWorld tw;
        auto& c = testing_support::MakeObject().AddComponent<ConditionActs>();
        c.act = act;
        c.handle = c.StartRoutine(c.Run());
        tw.Frames(3);
        EXPECT_EQ(c.checks, 1);
        EXPECT_EQ(c.after, 0);
    }
}

TEST(RoutineTest, AConditionThatThrowsEndsItsRoutineWithOneLine) {
    TestWorld tw;
    LogCapture log;
    auto& c = testing_support::MakeObject().AddComponent<ConditionActs>();
    c.act = ConditionActs::Act::Throws;
    c.StartRoutine(c.Run());
    // Five frames leave room for a second check, which would raise checks and log another line.
    tw.Frames(5);
    EXPECT_EQ(c.checks, 1);
    EXPECT_EQ(c.after, 0);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"Exception in ConditionActs.routine condition: bad condition"});
}

}  // namespace

namespace {

// A condition that reads the routine's own locals after switching its object off.
class LocalCondition : public Component {
  public:
    struct FrameWatch {
        // Points into the component and not into the coroutine frame, so the flag can still be
        // read after the frame is gone.
        bool* freed;
        ~FrameWatch() { *freed = true; }
    };
    bool frameFreed = false;
    bool freedWhileChecking = false;
    int after = 0;
    Routine Run() {
        // As a local of the coroutine it is destroyed together with the frame, and its destructor
        // records that moment.
        FrameWatch watch{&frameFreed};
        int checks = 0;
        co_await WaitUntil{[&] {
            gameObject().SetActive(false);
            // Had SetActive already freed the frame, this copy would be true and the next line
            // would touch freed memory.
            freedWhileChecking = frameFreed;
            return ++checks > 0;  // a local of the routine's frame
        }};
        ++after;
    }
};

}  // namespace

TEST(RoutineTest, AConditionThatEndsItsRoutineKeepsTheFrameUntilItReturns) {
    TestWorld tw;
    auto& c = testing_support::MakeObject().AddComponent<LocalCondition>();
    c.StartRoutine(c.Run());
    tw.Frames(3);
    EXPECT_FALSE(c.freedWhileChecking);
    // The frame is kept during the check but not leaked: it is gone by the end of the three
    // frames.
    EXPECT_TRUE(c.frameFreed);
    EXPECT_EQ(c.after, 0);
}
