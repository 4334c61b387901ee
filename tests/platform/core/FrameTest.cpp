#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Time.hpp"
#include "platform/core/World.hpp"
#include "tests/platform/core/Recorder.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using core_tests::Journal;
using core_tests::Recorder;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

class Probe : public EngineModule {
  public:
    explicit Probe(World&) {}
    void BeginFrame() override { Journal().push_back("input"); }
    void PhysicsStep(float) override { Journal().push_back("physics"); }
    void UiEvents() override { Journal().push_back("ui"); }
    void AnimationUpdate(float) override { Journal().push_back("anim"); }
    void EndFrame() override { Journal().push_back("end"); }
};

class Timed : public Recorder {
  public:
    void Ping() { Note("ping"); }
    void Pong() { Note("pong"); }
    static void Messages(MessageTable& t) {
        t.Add("Ping", &Timed::Ping);
        t.Add("Pong", &Timed::Pong);
    }
    Routine Waits() {
        Note("routine begins");
        co_await NextFrame{};
        Note("routine");
        co_await EndOfFrame{};
        Note("end of frame routine");
    }
};

TEST(FrameTest, StepsRunInTheEngineOrder) {
    Journal().clear();
    TestWorld tw(0.045f);  // two fixed steps
    tw->Module<Probe>();
    auto& o = testing_support::MakeObject();
    auto& t = o.AddComponent<Timed>();
    tw.Frame();  // start happens here
    t.logFrames = true;
    t.StartRoutine(t.Waits());
    t.Invoke("Ping", 0.f);
    tw->Post([] { Journal().push_back("posted"); });
    Journal().clear();
    tw.Frame();
    EXPECT_EQ(Journal(),
              (Lines{"input", "posted", "fixed", "physics", "fixed", "physics", "ui", "update",
                     "ping", "routine", "anim", "late", "end of frame routine", "end"}));
}

TEST(FrameTest, FixedStepCountFollowsScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void OnFixedUpdate() override {
            ++steps;
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        }
    };
    TestWorld tw(0.02f);
    auto& c = testing_support::MakeObject().AddComponent<Counter>();
    tw.Frame();
    c.steps = 0;
    tw.Frames(50);
    EXPECT_EQ(c.steps, 50);    // a float frame of 0.02 still makes exactly one step
    tw->SetTimeScale(0.001f);  // pause
    c.steps = 0;
    tw.Frames(1000);
    EXPECT_EQ(c.steps, 1);  // 1000 * 0.02 * 0.001 = 0.02 s
    EXPECT_FLOAT_EQ(tw->deltaTime(), 0.02f * 0.001f);
    EXPECT_FLOAT_EQ(tw->unscaledDeltaTime(), 0.02f);
}

TEST(FrameTest, TimersFireInDueOrderNoEarlierThanTheNextFrameAndCancel) {
    Journal().clear();
    TestWorld tw(0.1f);
    auto& t = testing_support::MakeObject().AddComponent<Timed>();
    tw.Frame();
    t.Invoke("Ping", 0.f);
    t.Invoke("Pong", 0.15f);
    t.Invoke("Ping", 0.25f);  // several pending under one name
    EXPECT_TRUE(t.IsInvoking("Ping"));
    Journal().clear();
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"ping"}));
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"ping", "pong"}));
    t.CancelInvoke("Ping");
    tw.Frames(3);
    EXPECT_EQ(Journal(), (Lines{"ping", "pong"}));
    EXPECT_FALSE(t.IsInvoking("Ping"));
}

class InvokesThenDies : public Timed {
  public:
    void OnUpdate() override {
        Invoke("Ping", 0.f);
        gameObject().world().Destroy(gameObject());
    }
};

TEST(FrameTest, ZeroDelayTimerOnAnObjectDestroyedInTheSameFrameNeverFires) {
    Journal().clear();
    TestWorld tw;
    testing_support::MakeObject().AddComponent<InvokesThenDies>();
    tw.Frames(3);
    EXPECT_EQ(Journal(), (Lines{"create", "enable", "start", "disable", "destroy"}));
}

TEST(FrameTest, UnknownOperationWarnsOnce) {
    TestWorld tw;
    auto& t = testing_support::MakeObject().AddComponent<Timed>();
    LogCapture log;
    t.Invoke("Nope", 0.f);
    t.Invoke("Nope", 1.f);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Trying to invoke Timed.Nope which is not a known operation."),
        1u);
}

class Thrower : public Component {
  public:
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST(FrameTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Journal().clear();
    TestWorld tw;
    auto& bad = testing_support::MakeObject().AddComponent<Thrower>();
    auto& good = testing_support::MakeObject().AddComponent<Timed>();
    good.logFrames = true;
    LogCapture log;
    tw.Frames(2);
    EXPECT_EQ(bad.updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Thrower.OnUpdate: boom"), 2u);
    EXPECT_GE(std::count(Journal().begin(), Journal().end(), "late"), 2);
}

TEST(FrameTest, PostedCallbacksFromAnotherThreadRunOnTheLoop) {
    TestWorld tw;
    std::thread::id ranOn;
    const auto main = std::this_thread::get_id();
    std::thread([&] { tw->Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_NE(ranOn, main);  // nothing ran yet
    tw.Frame();
    EXPECT_EQ(ranOn, main);
}

class Args : public Component {
  public:
    std::vector<std::string> got;
    void None() { got.push_back("none"); }
    void Flag(bool b) { got.push_back(b ? "true" : "false"); }
    void Count(int i) { got.push_back(std::to_string(i)); }
    void Amount(float f) { got.push_back(std::to_string(f)); }
    void Say(std::string s) { got.push_back(s); }
    static void Messages(MessageTable& t) {
        t.Add("None", &Args::None);
        t.Add("Flag", &Args::Flag);
        t.Add("Count", &Args::Count);
        t.Add("Amount", &Args::Amount);
        t.Add("Say", &Args::Say);
    }
};

TEST(FrameTest, MessagesReachEveryComponentListingTheOperation) {
    TestWorld tw;
    auto& o = testing_support::MakeObject();
    auto& a = o.AddComponent<Args>();
    auto& b = o.AddComponent<Args>();
    b.SetEnabled(false);
    EXPECT_TRUE(tw->SendMessage(o, "Count", 3));
    EXPECT_TRUE(tw->SendMessage(o, "Flag", true));
    EXPECT_TRUE(tw->SendMessage(o, "Say", std::string("hi")));
    EXPECT_TRUE(tw->SendMessage(o, "Amount", 0.5f));
    EXPECT_TRUE(tw->SendMessage(o, "None"));
    EXPECT_FALSE(tw->SendMessage(o, "Missing"));
    const std::vector<std::string> expected{"3", "true", "hi", "0.500000", "none"};
    EXPECT_EQ(a.got, expected);
    EXPECT_EQ(b.got, expected);
}

}  // namespace
