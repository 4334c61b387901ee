/*
 * Checks the frame loop of World: the order of its steps, how frame time turns into fixed steps,
 * timers, named operations, failing callbacks and callbacks posted from other threads. Many
 * components and modules here write a line to a shared journal when they are called, and the tests
 * compare the sequence after running frames. A component's start belongs to a frame, so several
 * tests run one frame first, then clear the journal and measure. Others use counters, or read the
 * log through a LogCapture, which has to exist before the messages it should see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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

// Marks where the engine's own steps fall between the component callbacks, since both write to the
// same journal.
class Probe : public EngineModule {
  public:
    // Module<Probe>() takes no arguments and the world passes itself in, so the constructor needs
    // this form although nothing is kept.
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
    // The first note is written by the time StartRoutine returns. The loop brings the others: one
    // after the updates of the next frame, the last after its late updates.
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
    // A step is 0.02 s, so 0.005 s is left over from the first frame. The second then has 0.05 s
    // to spend, which is still two steps.
    TestWorld tw(0.045f);  // two fixed steps
    tw->Module<Probe>();
    auto& o = testing_support::MakeObject();
    auto& t = o.AddComponent<Timed>();
    tw.Frame();  // start happens here
    t.logFrames = true;
    t.StartRoutine(t.Waits());
    t.Invoke("Ping", 0.f);
    tw->Post([] { Journal().push_back("posted"); });
    // Cleared once everything is set up, so the routine's opening note, written above, is not part
    // of the sequence.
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
            // A step lasts 0.02 s whatever the time scale is. Scaling changes how often steps
            // come, not how long they are.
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
    // With frames of 0.1 s, the delay of 0 is due on the next frame, 0.15 on the second (0.2) and
    // 0.25 on the third (0.3).
    t.Invoke("Pong", 0.15f);
    t.Invoke("Ping", 0.25f);  // several pending under one name
    EXPECT_TRUE(t.IsInvoking("Ping"));
    Journal().clear();
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"ping"}));
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"ping", "pong"}));
    // Comes before the third frame and goes by name, so the Ping still waiting for 0.25 s is
    // dropped.
    t.CancelInvoke("Ping");
    tw.Frames(3);
    EXPECT_EQ(Journal(), (Lines{"ping", "pong"}));
    EXPECT_FALSE(t.IsInvoking("Ping"));
}

class InvokesThenDies : public Timed {
  public:
    // Destroy leaves the object in place until later in the frame, so for a while the timer and
    // its doomed object exist together. The timer has to go with the object.
    void OnUpdate() override {
        Invoke("Ping", 0.f);
        gameObject().world().Destroy(gameObject());
    }
};

class LongNamed : public Component {
  public:
    int fired = 0;
    // The name has 24 characters, more than the common std::string types can hold without the
    // heap.
    void SpawnTheNextObstacleWave() { ++fired; }
    static void Messages(MessageTable& t) {
        t.Add("SpawnTheNextObstacleWave", &LongNamed::SpawnTheNextObstacleWave);
    }
};

// A name past the small-string buffer must survive the pass that keeps waiting timers in place.
TEST(FrameTest, AWaitingTimerKeepsALongOperationName) {
    TestWorld tw(0.1f);
    auto& c = testing_support::MakeObject().AddComponent<LongNamed>();
    // Due on the fourth frame (0.4 s), so the timer is passed over three times before its name is
    // looked up.
    c.Invoke("SpawnTheNextObstacleWave", 0.35f);
    tw.Frames(2);
    EXPECT_TRUE(c.IsInvoking("SpawnTheNextObstacleWave"));
    tw.Frames(3);
    EXPECT_EQ(c.fired, 1);
}

TEST(FrameTest, ZeroDelayTimerOnAnObjectDestroyedInTheSameFrameNeverFires) {
    Journal().clear();
    TestWorld tw;
    testing_support::MakeObject().AddComponent<InvokesThenDies>();
    tw.Frames(3);
    EXPECT_EQ(Journal(), (Lines{"create", "enable", "start", "disable", "destroy"}));
}

// Its components are made nowhere in this suite; its operation is still known from start-up.
class MadeElsewhere : public Component {
  public:
    void Elsewhere() {}
    static void Messages(MessageTable& t) { t.Add("Elsewhere", &MadeElsewhere::Elsewhere); }
};
// Called from nowhere. Compiling AddComponent for the type is enough to make its operation names
// known, and the next test depends on that.
[[maybe_unused]] void AddsMadeElsewhere(GameObject& o) {
    o.AddComponent<MadeElsewhere>();
}

TEST(FrameTest, AnUnlistedNameWarnsOncePerTypeAndNameAListedOneWithoutReceiverIsSilent) {
    TestWorld tw;
    auto& o = testing_support::MakeObject("dino");
    auto& t = o.AddComponent<Timed>();
    auto& bare = testing_support::MakeObject("bare");
    LogCapture log;
    // Listed by some type, no receiver on the target: silent on every path.
    EXPECT_FALSE(tw->SendMessage(bare, "Ping"));
    EXPECT_FALSE(tw->SendMessage(o, "Elsewhere"));
    EXPECT_FALSE(tw->CallOperation(t, "Elsewhere"));
    // The name is known, but Timed has no such operation. No timer is made, so IsInvoking is false
    // straight away.
    t.Invoke("Elsewhere", 0.f);
    EXPECT_FALSE(t.IsInvoking("Elsewhere"));
    EXPECT_TRUE(log.Lines().empty());
    // Listed by no type: one warning per type and name, whichever path asks.
    for (int i = 0; i < 2; ++i) {
        // A message to an object names no component type, so dino and bare share one warning.
        // CallOperation and Invoke both ask for Timed and share the second; the transform brings
        // the third.
        EXPECT_FALSE(tw->SendMessage(o, "Nope"));
        EXPECT_FALSE(tw->SendMessage(bare, "Nope"));
        EXPECT_FALSE(tw->CallOperation(t, "Nope"));
        t.Invoke("Nope", 1.f);
        EXPECT_FALSE(tw->CallOperation(*o.components()[0], "Nope"));  // its transform
    }
    EXPECT_FALSE(t.IsInvoking("Nope"));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Lines{"Nope (sent to object 'dino') is not an operation of any component type.",
                     "Timed.Nope is not an operation of any component type.",
                     "Transform.Nope is not an operation of any component type."}));
}

TEST(FrameTest, BadFrameTimesAreSafe) {
    struct Counter : Component {
        int steps = 0;
        void OnFixedUpdate() override { ++steps; }
    };
    struct Case {
        float dt;
        double advance;
    };
    // NaN, negative and infinite times count as 0. The huge one is a valid number and moves the
    // clock in full; 1e9 is exact as a float, so the narrow tolerance can hold.
    for (Case k : {Case{std::nanf(""), 0}, Case{-1.f, 0}, Case{INFINITY, 0}, Case{1e9f, 1e9}}) {
        SCOPED_TRACE(k.dt);
        TestWorld tw;
        auto& c = testing_support::MakeObject().AddComponent<Counter>();
        // Lets the component start before the measured frame without moving the clock.
        tw->Frame(0.f);
        const double before = tw->timeAsDouble();
        tw->Frame(k.dt);
        EXPECT_NEAR(tw->timeAsDouble() - before, k.advance, 1e-6);
        EXPECT_LE(c.steps, 17);  // the capped frame makes a bounded number of steps
        tw->Frame(0.02f);        // and the loop goes on normally
        EXPECT_TRUE(std::isfinite(tw->time()));
    }
}

TEST(FrameTest, ALongFrameAdvancesTheClocksByItsWholeTimeAndCapsOnlyTheSteps) {
    struct Watch : Component {
        int steps = 0;
        float frameDelta = 0, frameUnscaled = 0;
        void OnFixedUpdate() override { ++steps; }
        void OnUpdate() override {
            frameDelta = Time::deltaTime();
            frameUnscaled = Time::unscaledDeltaTime();
        }
    };
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        TestWorld tw;
        auto& w = testing_support::MakeObject().AddComponent<Watch>();
        tw->Frame(0.f);
        tw->SetTimeScale(scale);
        tw->Frame(1.f);
        EXPECT_DOUBLE_EQ(tw->unscaledTimeAsDouble(), 1.0);
        EXPECT_FLOAT_EQ(tw->unscaledTime(), 1.f);
        EXPECT_FLOAT_EQ(tw->time(), scale);
        EXPECT_FLOAT_EQ(w.frameUnscaled, 1.f);
        EXPECT_FLOAT_EQ(w.frameDelta, scale);
        // Steps for at most a third of a second of frame time, scaled.
        EXPECT_EQ(w.steps, static_cast<int>(World::kMaximumDeltaTime * scale / 0.02f + 1e-4f));
        w.steps = 0;
        // The time cut off by the cap is not made up later: at scale 1 the missing two thirds of a
        // second would bring about 33 more steps here. What may carry over is less than one step,
        // hence one or two.
        tw->Frame(0.02f / scale);  // and the next frame steps normally
        EXPECT_GE(w.steps, 1);
        EXPECT_LE(w.steps, 2);
    }
}

TEST(FrameTest, TimeScaleRejectsNonFiniteValues) {
    TestWorld tw;
    tw->SetTimeScale(0.5f);
    LogCapture log;
    tw->SetTimeScale(std::nanf(""));
    tw->SetTimeScale(INFINITY);
    EXPECT_EQ(tw->timeScale(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Ignoring a time scale that is not a finite number."),
              2u);
    // A negative number is finite, so it is not ignored like the two before: it sets the scale to
    // 0.
    tw->SetTimeScale(-2.f);
    EXPECT_EQ(tw->timeScale(), 0.f);
}

// Spawns a component from its first fixed step; that start comes right after the step.
class SpawnsInFixedStep : public Component {
  public:
    bool armed = false;
    void OnFixedUpdate() override {
        if (!armed) return;
        // Disarmed before it spawns, so the second step of the same frame makes nothing and writes
        // no line.
        armed = false;
        Journal().push_back("fixed");
        testing_support::MakeObject().AddComponent<Recorder>("new");
    }
};

TEST(FrameTest, StartsOfObjectsMadeInAFixedStepRunAfterThatStep) {
    Journal().clear();
    TestWorld tw(0.045f);
    auto& s = testing_support::MakeObject().AddComponent<SpawnsInFixedStep>();
    tw.Frame();  // its own start
    s.armed = true;
    tw->Module<Probe>();
    Journal().clear();
    // The new component is created and enabled inside the first step, ahead of its physics. Its
    // start waits until that step is complete, but still comes before the physics of the second.
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"input", "fixed", "new:create", "new:enable", "physics",
                                "new:start", "physics", "ui", "anim", "end"}));
}

// Throws from the callback named by its mode; records what ran.
class Faulty : public Component {
  public:
    explicit Faulty(std::string mode) : mode_(std::move(mode)) {}
    void OnCreate() override { Run("OnCreate"); }
    void OnEnable() override { Run("OnEnable"); }
    void OnStart() override { Run("OnStart"); }
    void OnUpdate() override { Run("OnUpdate"); }
    void OnFixedUpdate() override { Run("OnFixedUpdate"); }
    void OnLateUpdate() override { Run("OnLateUpdate"); }
    void OnDisable() override { Run("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy"); }
    void Op() { Run("Op"); }
    static void Messages(MessageTable& t) { t.Add("Op", &Faulty::Op); }
    std::vector<std::string> ran;

  private:
    void Run(const char* what) {
        // Noted before the throw, and once per name, so the list keeps the order of first calls
        // however often a callback repeats.
        if (std::find(ran.begin(), ran.end(), what) == ran.end()) ran.push_back(what);
        if (mode_ == what) throw std::runtime_error("boom");
    }
    std::string mode_;
};

TEST(FrameTest, EveryCallbackRunsInAGuard) {
    for (const char* mode : {"OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnFixedUpdate",
                             "OnLateUpdate", "OnDisable", "OnDestroy", "Op"}) {
        SCOPED_TRACE(mode);
        TestWorld tw(0.02f);
        LogCapture log;
        auto& o = testing_support::MakeObject();
        auto& f = o.AddComponent<Faulty>(mode);
        auto& next = testing_support::MakeObject().AddComponent<Timed>();
        next.logFrames = true;
        tw.Frames(2);
        // Asked for after two whole frames, which puts Op last in the expected order.
        f.Invoke("Op", 0.f);
        tw.Frame();
        // Taken as a copy, because f may not be read after the destroy below. OnDisable and
        // OnDestroy are therefore missing from the expected list even though they run.
        const auto ran = f.ran;  // the lifecycle went on past the fault
        EXPECT_EQ(ran, (std::vector<std::string>{"OnCreate", "OnEnable", "OnStart", "OnFixedUpdate",
                                                 "OnUpdate", "OnLateUpdate", "Op"}));
        tw->Destroy(o);
        tw.Frame();
        // Once each: the per-step ones repeat within a second and are counted, not logged.
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("Exception in Faulty.") + mode + ": boom"),
                  1u);
        // The world has run four frames by now, two to begin with, one for Op and one for the
        // destroy, and the neighbour had a late update in each.
        EXPECT_GE(std::count(Journal().begin(), Journal().end(), "late"), 4);  // others went on
        Journal().clear();
    }
}

// Resets itself by switching off and on, as a restart does.
class Toggles : public Component {
  public:
    bool object = false;
    int updates = 0;
    void OnUpdate() override { Toggle(); }
    void OnFixedUpdate() override { Toggle(); }
    void OnLateUpdate() override { Toggle(); }

  private:
    void Toggle() {
        if (++updates > 10) return;  // keeps a broken loop finite
        if (object) {
            gameObject().SetActive(false);
            gameObject().SetActive(true);
        } else {
            SetEnabled(false);
            SetEnabled(true);
        }
    }
};

TEST(FrameTest, SwitchingOffAndOnInsideAPassCallsOncePerPass) {
    for (bool object : {false, true}) {
        SCOPED_TRACE(object);
        TestWorld tw(0.02f);
        auto& t = testing_support::MakeObject().AddComponent<Toggles>();
        t.object = object;
        // Switching on makes the component eligible for calls again. If the pass under way picked
        // it up a second time, the count would go beyond three per frame.
        tw.Frames(2);
        EXPECT_EQ(t.updates, 6);  // fixed, per-frame and late, in each of two frames
    }
}

class Thrower : public Component {
  public:
    int updates = 0;
    void OnUpdate() override {
        // Counted before the throw, so a total of 2 shows that the component is still called after
        // its first failure.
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
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Thrower.OnUpdate: boom"), 1u);
    EXPECT_GE(std::count(Journal().begin(), Journal().end(), "late"), 2);
}

TEST(FrameTest, PostedCallbacksFromAnotherThreadRunOnTheLoop) {
    TestWorld tw;
    std::thread::id ranOn;
    const auto main = std::this_thread::get_id();
    // The thread has ended when join() returns, so just the queue links it to the loop: the
    // callback runs on the thread that calls Frame.
    std::thread([&] { tw->Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_NE(ranOn, main);  // nothing ran yet
    tw.Frame();
    EXPECT_EQ(ranOn, main);
}

// Has one operation for each kind of argument tested here and stores what arrives as text, so that
// one list can be compared for all of them.
class Args : public Component {
  public:
    std::vector<std::string> got;
    void None() { got.push_back("none"); }
    void Flag(bool b) { got.push_back(b ? "true" : "false"); }
    void Count(int i) { got.push_back(std::to_string(i)); }
    // std::to_string writes a float with six decimals, so 0.5 arrives in the list as 0.500000.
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
    // Delivery depends on the component being on the object, not on its being enabled, so b must
    // end up with the same list as a.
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

TEST(FrameTest, AMessageWithoutItsArgumentGetsZeroAndAWrongTypeWarns) {
    TestWorld tw;
    auto& o = testing_support::MakeObject();
    auto& a = o.AddComponent<Args>();
    LogCapture log;
    EXPECT_TRUE(tw->SendMessage(o, "Count"));
    EXPECT_TRUE(tw->SendMessage(o, "Flag"));
    EXPECT_TRUE(tw->SendMessage(o, "Say"));
    EXPECT_TRUE(tw->SendMessage(o, "None", 5));  // an operation without one ignores it
    // True although the method is not run: a component listing the operation was found. The
    // refused call leaves no entry in the list, which stops at four.
    EXPECT_TRUE(tw->SendMessage(o, "Count", std::string("x")));
    EXPECT_EQ(a.got, (std::vector<std::string>{"0", "false", "", "none"}));
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{"Args.Count was called with an argument of the wrong type."});
}

}  // namespace

namespace {

// Notes each pass it gets; the switcher also turns its target off and on in one of them.
class InOrder : public Component {
  public:
    explicit InOrder(std::string name) : name_(std::move(name)) {}
    std::string pass;  // "fixed", "update" or "late": where the target is switched
    InOrder* target = nullptr;
    bool wholeObject = false;
    void OnFixedUpdate() override { Run("fixed"); }
    void OnUpdate() override { Run("update"); }
    void OnLateUpdate() override { Run("late"); }

  private:
    void Run(const std::string& now) {
        // Written before the switch, so the journal shows this component ahead of the target it is
        // about to turn off and on.
        Journal().push_back(now + ":" + name_);
        if (!target || now != pass) return;
        if (wholeObject) {
            target->gameObject().SetActive(false);
            target->gameObject().SetActive(true);
        } else {
            target->SetEnabled(false);
            target->SetEnabled(true);
        }
    }
    std::string name_;
};

TEST(FrameTest, AComponentSwitchedOffAndOnByAnEarlierOneKeepsItsPlaceInThatPass) {
    for (const char* pass : {"fixed", "update", "late"}) {
        for (bool wholeObject : {false, true}) {
            SCOPED_TRACE(std::string(pass) + (wholeObject ? " object" : " component"));
            TestWorld tw(0.02f);
            // The three are called in the order they are made. When a switches b, b's turn in that
            // pass is still to come, so b could be skipped, called twice or moved behind c, and
            // the full sequence rules out each of these.
            auto& a = testing_support::MakeObject("a").AddComponent<InOrder>("a");
            auto& b = testing_support::MakeObject("b").AddComponent<InOrder>("b");
            testing_support::MakeObject("c").AddComponent<InOrder>("c");
            tw.Frame();
            a.pass = pass;
            a.target = &b;
            a.wholeObject = wholeObject;
            Journal().clear();
            // a switches b in both frames. The second shows that b's place also holds in later
            // frames and not just in the pass where it was first switched.
            tw.Frames(2);
            const Lines once{"fixed:a",  "fixed:b", "fixed:c", "update:a", "update:b",
                             "update:c", "late:a",  "late:b",  "late:c"};
            Lines twice = once;
            twice.insert(twice.end(), once.begin(), once.end());
            EXPECT_EQ(Journal(), twice);
        }
    }
}

}  // namespace

namespace {

// Throws from the hook named by its mode.
class BrokenModule : public EngineModule {
  public:
    explicit BrokenModule(World&) {}
    // Chosen after the module has been through one normal frame, so the failure strikes a loop
    // that is already running.
    std::string mode;
    void BeginFrame() override { Run("BeginFrame"); }
    void PhysicsStep(float) override { Run("PhysicsStep"); }
    void UiEvents() override { Run("UiEvents"); }
    void AnimationUpdate(float) override { Run("AnimationUpdate"); }
    void EndFrame() override { Run("EndFrame"); }
    void SceneUnloaded() override { Run("SceneUnloaded"); }

  private:
    void Run(const char* hook) {
        if (mode == hook) throw std::runtime_error("boom");
    }
};

TEST(FrameTest, AModuleHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    for (const char* hook : {"BeginFrame", "PhysicsStep", "UiEvents", "AnimationUpdate", "EndFrame",
                             "SceneUnloaded"}) {
        SCOPED_TRACE(hook);
        Journal().clear();
        TestWorld tw(0.02f);
        tw->RegisterScene(0, "A", [](World&) {});
        tw->LoadSceneNow(0);
        auto& broken = tw->Module<BrokenModule>();
        tw->Module<Probe>();  // the module after it still runs every hook
        auto& t = testing_support::MakeObject().AddComponent<Timed>();
        // Keeps t through the reload of scene 0 requested below; otherwise its lines would be
        // missing from the sequence. The reload is there for the SceneUnloaded round, and takes
        // place in the other rounds too.
        tw->DontDestroyOnLoad(t.gameObject());
        tw.Frame();
        broken.mode = hook;
        t.logFrames = true;
        t.StartRoutine(t.Waits());
        tw->LoadScene(0);
        LogCapture log;
        Journal().clear();
        EXPECT_NO_THROW(tw.Frame());
        EXPECT_EQ(Journal(), (Lines{"input", "fixed", "physics", "ui", "update", "routine", "anim",
                                    "late", "end of frame routine", "end"}));
        EXPECT_EQ(
            log.Count(LogLevel::Error, std::string("Exception in BrokenModule.") + hook + ": boom"),
            1u);
    }
}

}  // namespace

namespace {

// Dereferences an empty handle every step while armed, as a missing target in game code does.
class Stepper : public Component {
  public:
    bool armed = true;
    // Left unset on purpose. Using it throws an exception, which the guard around the callback
    // turns into a log line.
    Ref<Transform> target;
    void OnFixedUpdate() override {
        if (armed) target->SetPosition({});
    }
};

TEST(FrameTest, AFaultEveryStepIsLoggedOnceThenCountedOnceASecondPerObject) {
    LogCapture log;
    const std::string line = "Exception in Stepper.OnFixedUpdate: the handle was never set";
    {
        TestWorld tw(0.02f);
        auto& first = testing_support::MakeObject().AddComponent<Stepper>();
        auto& second = testing_support::MakeObject().AddComponent<Stepper>();
        second.armed = false;
        // The first failure is logged in full and counts follow one and two seconds later. A count
        // at three seconds is not yet written when these 150 steps end.
        tw.Seconds(3.f);  // 150 steps
        std::vector<std::string> lines = log.Texts(LogLevel::Error);
        ASSERT_EQ(lines.size(), 3u);  // the first line, then a count at 1 s and at 2 s
        EXPECT_EQ(lines[0], line);
        // rfind with a start of 0 tests for a prefix, so the number of repeats after it is left
        // open.
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(line + " (repeated ", 0), 0u) << lines[i];
        second.armed = true;  // another object: a line of its own
        tw.Frame();
        // Compares whole lines, so those ending in a repeat count are left out: there is one plain
        // line for each of the two objects.
        EXPECT_EQ(log.Count(LogLevel::Error, line), 2u);
        first.armed = false;  // stops: its count is closed a second later
        // Three lines came from the first object and one from the second. The closing count of the
        // first and the running count of the second bring the total to six.
        tw.Seconds(1.1f);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 6u);  // and the other's count at 1 s
        log.Clear();
    }  // the other still repeats at shutdown: its count is logged then
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind(line + " (repeated ", 0), 0u);
}

}  // namespace

namespace {

// Posts from its destroy callback, as a service finishing a request at teardown would.
struct PostsWhenDestroyed : Component {
    // Must point outside the block that holds the world, because it is written while that world is
    // being torn down.
    bool* accepted = nullptr;
    void OnDestroy() override {
        *accepted = gameObject().world().Post([] { FAIL(); });
    }
};

TEST(PostQueueTest, PendingPostsAreDroppedAtShutdownAndLaterOnesRefused) {
    LogCapture log;
    auto held = std::make_shared<int>(0);
    std::shared_ptr<PostQueue> queue;
    // Starts as true, so a false at the end proves that the destroy callback ran and that its post
    // was turned away.
    bool acceptedInTeardown = true;
    {
        TestWorld tw;
        // This share keeps the queue alive beyond the world, so it can still be asked to take a
        // post afterwards.
        queue = tw->postQueue();
        testing_support::MakeObject().AddComponent<PostsWhenDestroyed>().accepted =
            &acceptedInTeardown;
        // Each waiting callback holds its own copy of held, which makes three copies and the
        // original: the 4 checked next. Should one of them run, FAIL() marks the test.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(tw->Post([held] { FAIL(); }));
        EXPECT_EQ(held.use_count(), 4);
    }
    EXPECT_EQ(held.use_count(), 1);  // dropped unrun, and freed
    EXPECT_EQ(log.Count(LogLevel::Info, "Dropped 3 posted callbacks that had not run at shutdown."),
              1u);
    EXPECT_FALSE(acceptedInTeardown);
    EXPECT_FALSE(queue->Post([held] { FAIL(); }));  // the world is gone; the queue is not
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_TRUE(queue->closed());
    // Counts the post made from OnDestroy and the one made just above. The three dropped callbacks
    // had been accepted and are not included.
    EXPECT_EQ(queue->refused(), 2u);
}

TEST(PostQueueTest, AThreadPostingWhileTheWorldIsDestroyedNeverTouchesIt) {
    // Repeated because the point at which the teardown meets the posting thread differs from round
    // to round.
    for (int round = 0; round < 20; ++round) {
        auto world = std::make_unique<TestWorld>();
        std::shared_ptr<PostQueue> queue = (*world)->postQueue();
        // Posted callbacks hold a reference to this, so it is declared outside the world and stays
        // until the thread has been joined.
        std::atomic<int> ran{0};
        std::atomic<bool> started{false};
        // A plain int is enough: the posting thread alone writes it, and it is read after join().
        int accepted = 0;
        std::thread poster([&, queue] {
            // Posts until refused; a post may land before, during or after the teardown.
            while (queue->Post([&ran] { ++ran; })) {
                ++accepted;
                started = true;
            }
        });
        while (!started) std::this_thread::yield();
        world->Frame();
        world.reset();
        poster.join();
        EXPECT_TRUE(queue->closed());
        // The thread stops at its first refusal, so there is exactly one. Callbacks accepted after
        // the frame took its share are dropped with the world, so fewer may have run than were
        // accepted.
        EXPECT_EQ(queue->refused(), 1u);
        EXPECT_LE(ran.load(), accepted);
    }
}

}  // namespace
