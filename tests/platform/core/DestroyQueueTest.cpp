// Deferred and delayed destroys: due order, and destroy callbacks that never stop spawning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "tests/platform/core/Recorder.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using core_tests::Journal;
using testing_support::MakeObject;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

class Noted : public Component {
  public:
    explicit Noted(std::string name) : name_(std::move(name)) {}
    // Written when the destroy is carried out, not when it is asked for, so the journal gives the
    // real order.
    void OnDestroy() override { Journal().push_back(name_); }

  private:
    std::string name_;
};

TEST(DestroyQueueTest, DelayedDestroysComeDueInDueOrderThenInOrderOfAsking) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> asks;  // name, delay
        float frame;
        int frames;
        Lines expected;
    };
    // In the first case b and d tie at 0.10 and a and e at 0.30. A tie keeps the order of asking
    // even when one frame takes all five.
    const std::vector<Case> cases{
        {"all due in one frame",
         {{"a", 0.30f}, {"b", 0.10f}, {"c", 0.20f}, {"d", 0.10f}, {"e", 0.30f}},
         1.f / 3.f,
         1,
         {"b", "d", "c", "a", "e"}},
        {"equal delays", {{"x", 0.5f}, {"y", 0.5f}, {"z", 0.5f}}, 0.1f, 5, {"x", "y", "z"}},
        {"one frame apart", {{"late", 0.25f}, {"soon", 0.05f}}, 0.1f, 3, {"soon", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw(c.frame);
        Journal().clear();
        for (auto& [name, delay] : c.asks) {
            GameObject& o = MakeObject(name);
            o.AddComponent<Noted>(name);
            tw->Destroy(o, delay);
        }
        // A case of one frame runs none here and finds the journal empty. In the last case "soon"
        // is already gone, so the check asks for fewer lines, not for none.
        tw.Frames(c.frames - 1);
        EXPECT_LT(Journal().size(), c.expected.size());  // not all before the last frame
        tw.Frame();
        EXPECT_EQ(Journal(), c.expected);
    }
}

TEST(DestroyQueueTest, DelayedDestroyWaitsItsTimeAndSkipsWhatIsAlreadyGone) {
    TestWorld tw(0.1f);
    GameObject& keep = MakeObject("keep");
    auto& part = keep.AddComponent<Noted>("part");
    GameObject& early = MakeObject("early");
    early.AddComponent<Noted>("early");
    Journal().clear();
    // Due in the fourth frame (0.4 s), after the check at 0.3 s. It names a component and not an
    // object, so keep itself must remain.
    tw->Destroy(part, 0.35f);
    tw->Destroy(early, 0.2f);
    tw->Destroy(early);  // gone at the end of this frame; the delayed one finds nothing
    tw.Frame();
    EXPECT_EQ(Journal(), Lines{"early"});
    tw.Frames(2);
    EXPECT_EQ(Journal(), Lines{"early"});
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"early", "part"}));
    EXPECT_EQ(keep.GetComponent<Noted>(), nullptr);
    EXPECT_EQ(tw->objectCount(), 1u);
}

// Every one of these alive, and every one enabled, is counted; a destroy callback that spawns
// another one never lets the destroy passes settle.
struct Spawner : Component {
    // alive back at 0 shows that the components were freed, enabled back at 0 that each OnEnable
    // was matched by an OnDisable. They are static because they are read after the components are
    // gone.
    static inline int alive = 0;
    static inline int enabled = 0;
    Spawner() { ++alive; }
    ~Spawner() override { --alive; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { --enabled; }
    // One goes and one comes, so the number alive stays the same from pass to pass. That is why
    // the tests expect as many left over as they made at first.
    void OnDestroy() override {
        gameObject().world().CreateObject("spawn").AddComponent<Spawner>();
    }
};

// Adds another of itself to its own object as it goes.
struct Regrower : Component {
    static inline int alive = 0;
    static inline int enabled = 0;
    Regrower() { ++alive; }
    ~Regrower() override { --alive; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { --enabled; }
    // Adds to the object that is itself being destroyed, so the repetition stays within that
    // object's rounds and creates no new objects.
    void OnDestroy() override { gameObject().AddComponent<Regrower>(); }
};

// Spawns another of itself and destroys it at once, every time it is destroyed.
struct Relay : Component {
    static inline int destroyed = 0;
    void OnDestroy() override {
        ++destroyed;
        World& w = gameObject().world();
        // The new object joins the destroy queue at once, so the next pass again finds one to
        // destroy.
        w.Destroy(w.CreateObject("relay").AddComponent<Relay>().gameObject());
    }
};

TEST(DestroyQueueTest, AChainOfDestroysThatNeverEndsDoesNotHoldTheFrame) {
    Relay::destroyed = 0;
    LogCapture log;
    TestWorld tw;
    tw->Destroy(MakeObject("relay").AddComponent<Relay>().gameObject());
    tw.Frame();  // returns: the chain goes on next frame
    const int first = Relay::destroyed;
    // A destroy point gives up after 64 passes and leaves the rest queued, so one frame makes at
    // least one full run and at most two.
    EXPECT_GE(first, 64);
    EXPECT_LE(first, 2 * 64);  // the frame's two destroy points
    tw.Frame();
    EXPECT_GT(Relay::destroyed, first);
    // The chain runs into the limit repeatedly, but the message is logged once.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Destroy callbacks kept destroying new objects for 64 "
                        "passes; the rest waits for the next frame"),
              1u);
}

TEST(DestroyQueueTest, EndlessSpawnsAtShutdownAreLoggedAndFreedWithTheirDisables) {
    Spawner::alive = Spawner::enabled = 0;
    // Declared outside the inner block, so it is still listening while the world is torn down.
    LogCapture log;
    {
        TestWorld tw;
        MakeObject("spawner").AddComponent<Spawner>();
        MakeObject("bystander");
    }
    EXPECT_EQ(Spawner::alive, 0);
    EXPECT_EQ(Spawner::enabled, 0);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Destroy callbacks were still spawning objects after 8 passes; "
                        "freeing the 1 left: spawn"),
              1u);
}

TEST(DestroyQueueTest, EndlessSpawnsWhileASceneUnloadsGoWithTheOldScene) {
    // Statics keep their values from one test to the next, so both counts start again from zero.
    Spawner::alive = Spawner::enabled = 0;
    TestWorld tw;
    tw->RegisterScene(0, "A", [](World& w) {
        w.CreateObject("spawner").AddComponent<Spawner>();
        w.CreateObject("spawner").AddComponent<Spawner>();
    });
    tw->RegisterScene(1, "B", [](World& w) { w.CreateObject("b"); });
    tw->LoadSceneNow(0);
    LogCapture log;
    // The change of scene waits for the next frame. Two chains leave one object each, and both
    // must go with scene A; otherwise they would stand beside b and raise the object count.
    tw->LoadScene(1);
    tw.Frame();
    EXPECT_EQ(tw->objectCount(), 1u);
    EXPECT_EQ(Spawner::alive, 0);
    EXPECT_EQ(Spawner::enabled, 0);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Destroy callbacks were still spawning objects after 8 passes; "
                        "freeing the 2 left: spawn, spawn"),
              1u);
}

TEST(DestroyQueueTest, EndlessComponentRegrowthIsLoggedAndFreed) {
    Regrower::alive = Regrower::enabled = 0;
    TestWorld tw;
    GameObject& o = MakeObject("weed");
    o.AddComponent<Regrower>();
    LogCapture log;
    // Asked for without a delay, so the object and its last Regrower must be gone within this one
    // frame.
    tw->Destroy(o);
    tw.Frame();
    EXPECT_EQ(tw->objectCount(), 0u);
    EXPECT_EQ(Regrower::alive, 0);
    EXPECT_EQ(Regrower::enabled, 0);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Destroy callbacks of weed were still adding components after 8 rounds; "
                        "freeing the 1 left: Regrower"),
              1u);
}

}  // namespace
