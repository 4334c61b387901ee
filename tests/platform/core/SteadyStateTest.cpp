/*
 * Checks that frames make no heap allocations once things have settled: twenty components receive
 * per-frame callbacks, hold a waiting timer and run four routines, three of them waiting and one
 * that keeps ticking, while allocations are counted over 100 frames.
 */
#include <gtest/gtest.h>

#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/support/alloc/AllocationCounter.hpp"

using namespace platform;
using testing_support::TestWorld;

namespace {

class Busy : public Component {
  public:
    int calls = 0;
    bool gate = false;
    void OnUpdate() override { ++calls; }
    void OnFixedUpdate() override { ++calls; }
    void OnLateUpdate() override { ++calls; }
    void OnPlatformLateUpdate() override { ++calls; }
    // The name has 24 characters, more than common std::string implementations store in place, so
    // a string copy of it made during a counted frame would show up as an allocation.
    void SpawnTheNextObstacleWave() {}
    static void Messages(MessageTable& t) {
        t.Add("SpawnTheNextObstacleWave", &Busy::SpawnTheNextObstacleWave);
    }
    // The 110 frames of 0.03 s add up to 3.3 s, so the waits of 1000 s stay pending throughout.
    Routine Sleeps() { co_await WaitForSeconds{1000}; }
    Routine SleepsReal() { co_await WaitForSecondsRealtime{1000}; }
    Routine Gated() {
        co_await WaitUntil{[this] { return gate; }};
    }
    Routine Ticks() {
        for (;;) {
            co_await NextFrame{};
            ++calls;
            co_await EndOfFrame{};
        }
    }
};

class Hooks : public EngineModule {
  public:
    explicit Hooks(World&) {}
};

TEST(SteadyStateTest, AFrameAllocatesNothingWhileCallbacksTimersAndRoutinesIdle) {
    TestWorld tw(0.03f);  // one or two fixed steps a frame
    tw->Module<Hooks>();
    for (int i = 0; i < 20; ++i) {
        auto& b = testing_support::MakeObject().AddComponent<Busy>();
        b.Invoke("SpawnTheNextObstacleWave", 1000.f);
        b.StartRoutine(b.Sleeps());
        b.StartRoutine(b.SleepsReal());
        b.StartRoutine(b.Gated());
        b.StartRoutine(b.Ticks());
    }
    tw.Frames(10);  // starts, first compactions, capacities settle
    testing_support::AllocationCounter counter;
    tw.Frames(100);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
