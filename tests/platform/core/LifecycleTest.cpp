/*
 * Drives objects and components through creation, enabling, start, disabling and destruction, and
 * checks the exact order of the callbacks. Recording components append text to the shared journal,
 * a frame on the test world runs the deferred work (starts and destructions), and the journal is
 * then compared with the expected lines. The journal outlives a test and its world, so it has to
 * be emptied before anything is measured: the fixture does that before its tests, and tests
 * outside the fixture that read the journal clear it themselves. Many tests also clear it after a
 * warm-up frame, so that only the step under test is compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/World.hpp"
#include "tests/platform/core/Recorder.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using core_tests::Journal;
using core_tests::Recorder;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { Journal().clear(); }
    TestWorld tw;
};

// Reads a field that the template sets, at creation.
class Configured : public Component {
  public:
    int value = 0;
    // Starts at -1 so that a failure tells its cause: -1 means creation never ran, 0 means it ran
    // before the template set value.
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
};

TEST_F(LifecycleTest, InstantiateCreatesEveryObjectOfTheBatchBeforeEnablesAndStartsLater) {
    Template t{"Parent", [](GameObject& root) {
                   root.AddComponent<Recorder>("a");
                   auto& child = root.world().CreateObject("Child", &root.transform());
                   child.AddComponent<Recorder>("b");
                   // The value is assigned after AddComponent returns, so creation sees 7 only
                   // because a template's callbacks are held back until its build function has
                   // finished.
                   root.AddComponent<Configured>().value = 7;
               }};
    Ref<GameObject> made = tw->Instantiate(t);
    // Creation covers the whole batch before the first enable, so an enable callback can rely on
    // its siblings in the batch being created. No start appears until a frame runs.
    EXPECT_EQ(Journal(), (Lines{"a:create", "b:create", "a:enable", "b:enable"}));
    EXPECT_EQ(made->GetComponent<Configured>()->seenAtCreate, 7);
    tw.Frame();
    EXPECT_EQ(Journal(),
              (Lines{"a:create", "b:create", "a:enable", "b:enable", "a:start", "b:start"}));
}

TEST_F(LifecycleTest, ObjectsUnderAnInactiveParentAreCreatedWhenTheyBecomeActive) {
    auto& parent = testing_support::MakeObject("parent");
    parent.SetActive(false);
    auto& child = testing_support::MakeObject("child", &parent.transform());
    child.AddComponent<Recorder>("c");
    testing_support::MakeObject("second", &parent.transform()).AddComponent<Recorder>("d");
    // Even a full frame neither creates nor starts components below an inactive parent; the
    // journal stays empty until the parent is switched on.
    tw.Frame();
    EXPECT_TRUE(Journal().empty());
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"c:create", "d:create", "c:enable", "d:enable"}));
    // This frame lets the pending starts run and the clear drops their lines. The toggle below
    // then shows that creation is not repeated: a second activation brings only enables.
    tw.Frame();
    Journal().clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"c:disable", "d:disable", "c:enable", "d:enable"}));
}

// Spawns the next template from its own start, as the camera hand-off does.
class Spawner : public Component {
  public:
    // Not owned: the template must still exist when this component's start runs, which is a later
    // frame than the one that set the pointer.
    const Template* next = nullptr;
    void OnStart() override {
        Journal().push_back(gameObject().name() + ":start");
        if (next) gameObject().world().Instantiate(*next);
    }
};

TEST_F(LifecycleTest, StartsRunFirstInFirstOutIncludingOnesQueuedByAStart) {
    // Static storage lets the camera's captureless lambda name dino, and keeps dino alive for the
    // pointer stored in the spawner.
    static Template dino{"dino", [](GameObject& r) { r.AddComponent<Spawner>(); }};
    static Template camera{"camera", [](GameObject& r) { r.AddComponent<Spawner>().next = &dino; }};
    Template hud{"hud", [](GameObject& r) { r.AddComponent<Spawner>(); }};
    tw->Instantiate(hud);
    tw->Instantiate(camera);
    EXPECT_TRUE(Journal().empty());
    tw.Frame();
    // The camera's start instantiates dino while starts are being worked off. Dino's start joins
    // the end of the queue and still runs within the same single frame.
    EXPECT_EQ(Journal(), (Lines{"hud:start", "camera:start", "dino:start"}));
}

TEST_F(LifecycleTest, SwitchedOffBeforeStartGetsItsStartAtTheNextActivation) {
    auto& o = testing_support::MakeObject();
    o.AddComponent<Recorder>("r");
    // The start is still owed at this point. The two frames while inactive must not run it and
    // must not drop it either.
    o.SetActive(false);
    tw.Frames(2);
    o.SetActive(true);
    tw.Frame();
    // A further frame shows that the start, once delivered, does not come again.
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"r:create", "r:enable", "r:disable", "r:enable", "r:start"}));
}

class DisablesInStart : public Recorder {
  public:
    void OnStart() override {
        Note("start");
        // The disable callback runs inside this call, which is why "disable" lands between "start"
        // and "after" in the expected journal.
        SetEnabled(false);
        Note("after");
    }
};

TEST_F(LifecycleTest, SelfDisableInsideStartDisablesAtOnceAndStartNeverRunsAgain) {
    auto& o = testing_support::MakeObject();
    auto& c = o.AddComponent<DisablesInStart>();
    tw.Frame();
    // Enabling again brings just an enable; the start counts as done although the component
    // switched itself off in the middle of it.
    c.SetEnabled(true);
    tw.Frames(2);
    EXPECT_EQ(Journal(), (Lines{"create", "enable", "start", "disable", "after", "enable"}));
}

TEST_F(LifecycleTest, EnableFollowsEveryReactivationThroughAParent) {
    auto& root = testing_support::MakeObject();
    auto& mid = testing_support::MakeObject("mid", &root.transform());
    mid.AddComponent<Recorder>("m");
    tw.Frame();
    Journal().clear();
    root.SetActive(false);
    mid.SetActive(false);  // already out of the hierarchy: nothing more
    root.SetActive(true);  // mid still off
    // Callbacks follow the combined state of the parent chain, not single flags. Only here are
    // both root and mid on again, so four flag changes give one disable and one enable.
    mid.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"m:disable", "m:enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    auto& o = testing_support::MakeObject();
    auto& r = o.AddComponent<Recorder>("r");
    Ref<Recorder> handle(r);
    Ref<GameObject> obj(o);
    tw.Frame();
    Journal().clear();
    tw->Destroy(o);
    tw->Destroy(o);       // twice is harmless
    EXPECT_TRUE(handle);  // code after a destroy goes on with a live object
    EXPECT_TRUE(Journal().empty());
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"r:disable", "r:destroy"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle == nullptr);
    // Going through an emptied handle throws instead of reaching the freed component, so the test
    // can safely try it.
    EXPECT_THROW(handle->Note("x"), MissingReferenceError);
    EXPECT_THROW((void)obj->name(), MissingReferenceError);
    EXPECT_EQ(tw->objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAChildAfterItsParentIsHarmless) {
    auto& parent = testing_support::MakeObject("p");
    auto& child = testing_support::MakeObject("c", &parent.transform());
    child.AddComponent<Recorder>("c");
    tw.Frame();
    Journal().clear();
    tw->Destroy(parent);
    // The parent's destruction already takes the child with it. The second request must not repeat
    // the callbacks, so one disable and one destroy are expected.
    tw->Destroy(child);
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"c:disable", "c:destroy"}));
    EXPECT_EQ(tw->objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsScaledTime) {
    auto& o = testing_support::MakeObject();
    Ref<GameObject> h(o);
    tw->Destroy(o, 0.5f);
    // 0.45 seconds is short of the 0.5 delay, so the object lives; the next 0.1 brings the total
    // to 0.55 and it goes.
    tw.Seconds(0.45f);
    EXPECT_TRUE(h);
    tw.Seconds(0.1f);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, AnObjectBuiltUnderALiveParentIsCreatedWithItsBatch) {
    auto& holder = testing_support::MakeObject("holder");
    Template t{"Hud", [&holder](GameObject& root) {
                   root.AddComponent<Recorder>("root");
                   // The panel hangs under the live holder, not under the template's root. It
                   // still waits for the batch, because being made during a build decides this,
                   // not the parent; otherwise its create and enable would come before the root's.
                   auto& panel = root.world().CreateObject("panel", &holder.transform());
                   panel.AddComponent<Recorder>("panel");
               }};
    tw->Instantiate(t);
    EXPECT_EQ(Journal(), (Lines{"root:create", "panel:create", "root:enable", "panel:enable"}));
    tw.Frame();
    EXPECT_EQ(Journal().back(), "panel:start");
}

TEST_F(LifecycleTest, ATemplateThatThrowsAnythingLeavesTheWorldWorking) {
    // Must exist before the template is instantiated in order to catch the error logged during the
    // build.
    LogCapture log;
    // An int is not a std::exception, so there is no message text to report and the log says
    // "unknown exception".
    Template bad{"Bad", [](GameObject&) { throw 42; }};
    Ref<GameObject> made = tw->Instantiate(bad);
    // The failed build still hands back a usable handle to the root object.
    EXPECT_TRUE(made);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Bad failed to build: unknown exception"));
    testing_support::MakeObject().AddComponent<Recorder>("after");  // live at once, not built
    EXPECT_EQ(Journal(), (Lines{"after:create", "after:enable"}));
}

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsStartIsDueNeverStarts) {
    auto& o = testing_support::MakeObject("o");
    // With frame logging on, an update of this component would show in the journal, so the exact
    // comparison below also proves that it did not update before it was destroyed.
    o.AddComponent<Recorder>("o").logFrames = true;
    auto& child = testing_support::MakeObject("c", &o.transform());
    child.AddComponent<Recorder>("c");
    auto& p = testing_support::MakeObject("p");
    auto& part = p.AddComponent<Recorder>("part");
    tw->Destroy(o);
    tw->Destroy(part);
    tw.Frame();
    // Requests are handled in the order they were made. The tree of o goes first, with its
    // disables before its destroys, then the single component; no start line appears for any of
    // them.
    EXPECT_EQ(Journal(), (Lines{"o:create", "o:enable", "c:create", "c:enable", "part:create",
                                "part:enable", "o:disable", "c:disable", "o:destroy", "c:destroy",
                                "part:disable", "part:destroy"}));
}

// Destroys itself, its object and another object from its destroy callback.
class DestroysInOnDestroy : public Recorder {
  public:
    using Recorder::Recorder;
    Ref<GameObject> other;
    void OnDestroy() override {
        Recorder::OnDestroy();
        World& w = gameObject().world();
        // This component and its object are already being destroyed, so the first two requests
        // must change nothing. The third is new work, added while destructions are being carried
        // out.
        w.Destroy(*this);
        w.Destroy(gameObject());
        w.Destroy(other);
    }
};

TEST_F(LifecycleTest, DestroyingFromADestroyCallbackIsHarmlessAndTakesEffectTheSameFrame) {
    auto& a = testing_support::MakeObject("a");
    auto& b = testing_support::MakeObject("b");
    b.AddComponent<Recorder>("b");
    a.AddComponent<DestroysInOnDestroy>("a").other = Ref<GameObject>(b);
    tw.Frame();
    Journal().clear();
    tw->Destroy(a);
    tw.Frame();
    // One frame is enough for both: b's request was made during a's destroy callback and is
    // carried out before that frame ends.
    EXPECT_EQ(Journal(), (Lines{"a:disable", "a:destroy", "b:disable", "b:destroy"}));
    EXPECT_EQ(tw->objectCount(), 0u);
}

// Spawns an object with a counted component from its destroy callback, as a death effect does.
struct Counted : Component {
    static inline int live = 0;
    Counted() { ++live; }
    ~Counted() override { --live; }
};
struct SpawnsOnDestroy : Component {
    void OnDestroy() override {
        gameObject().world().CreateObject("effect").AddComponent<Counted>();
    }
};

TEST(WorldTeardownTest, ObjectsSpawnedByDestroyCallbacksAreFreedToo) {
    {
        // The inner block ends the world before the count is read. The object is still alive then,
        // so its destroy callback spawns the effect while the world is being torn down, and the
        // effect has to be freed as well.
        TestWorld tw;
        testing_support::MakeObject().AddComponent<SpawnsOnDestroy>();
    }
    EXPECT_EQ(Counted::live, 0);
}

struct Singleton : Component {
    static inline Ref<Singleton> instance;
    void OnCreate() override { instance = Ref<Singleton>(*this); }
};

TEST_F(LifecycleTest, StaticInstanceHandlesReadAsUnsetOnceTheirObjectIsGone) {
    auto& o = testing_support::MakeObject();
    o.AddComponent<Singleton>();
    EXPECT_TRUE(Singleton::instance);
    // Nothing resets the static handle; it reads as unset only because the handle itself notices
    // that its component is gone.
    tw->Destroy(o);
    tw.Frame();
    EXPECT_FALSE(Singleton::instance);
}

TEST_F(LifecycleTest, ComponentAddedToLiveObjectRunsCreationAtOnce) {
    auto& o = testing_support::MakeObject();
    tw.Frame();
    o.AddComponent<Recorder>("late");
    // The object is already live, so there is no batch to wait for: create and enable run inside
    // AddComponent, and just the start is left to the next frame.
    EXPECT_EQ(Journal(), (Lines{"late:create", "late:enable"}));
    tw.Frame();
    EXPECT_EQ(Journal().back(), "late:start");
}

}  // namespace

namespace {

// Adds a component and a child object to its own dying object.
class AddsWhileDying : public Recorder {
  public:
    using Recorder::Recorder;
    void OnDestroy() override {
        // Journals the own destroy line first, so the lines of the additions below come after it.
        Recorder::OnDestroy();
        gameObject().AddComponent<Recorder>("added");
        testing_support::MakeObject("late child", &transform()).AddComponent<Recorder>("child");
    }
};

TEST(LifecycleEdges, ComponentsMadeByADyingObjectStillGetTheirLastCallbacks) {
    Journal().clear();
    TestWorld tw;
    auto& o = testing_support::MakeObject();
    o.AddComponent<AddsWhileDying>("dying");
    tw.Frame();
    Journal().clear();
    tw->Destroy(o);
    tw.Frame();
    // The late additions get create and enable at once, as on a live object, and are then taken
    // down as a group: both disables, then both destroys. They never start, and the object count
    // returns to zero.
    EXPECT_EQ(Journal(), (Lines{"dying:disable", "dying:destroy", "added:create", "added:enable",
                                "child:create", "child:enable", "added:disable", "child:disable",
                                "added:destroy", "child:destroy"}));
    EXPECT_EQ(tw->objectCount(), 0u);
}

}  // namespace

namespace {

TEST(LifecycleEdges, ReparentingFollowsTheNewParentsActiveState) {
    Journal().clear();
    TestWorld tw;
    auto& hidden = testing_support::MakeObject("hidden");
    hidden.SetActive(false);
    auto& shown = testing_support::MakeObject("shown");
    auto& live = testing_support::MakeObject("live");
    live.AddComponent<Recorder>("live");
    auto& waiting = testing_support::MakeObject("waiting", &hidden.transform());
    waiting.AddComponent<Recorder>("waiting");  // never created while under the hidden parent
    tw.Frame();
    Journal().clear();
    // Moving under the hidden parent disables, and moving on to the shown one enables again
    // without a second create. The waiting component was never active, so its move brings its
    // first create.
    live.transform().SetParent(&hidden.transform());
    live.transform().SetParent(&shown.transform());
    waiting.transform().SetParent(&shown.transform());
    EXPECT_EQ(Journal(),
              (Lines{"live:disable", "live:enable", "waiting:create", "waiting:enable"}));
}

}  // namespace

namespace {

// Switches its own object back on from OnDisable, or off from OnEnable, once when armed.
class Flips : public Recorder {
  public:
    using Recorder::Recorder;
    // One-shot: Flip clears it before acting, so a test must arm it right before the switch it
    // wants reversed.
    bool armed = false;
    void OnEnable() override {
        Recorder::OnEnable();
        Flip(false);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        Flip(true);
    }

  private:
    void Flip(bool active) {
        if (!armed || gameObject().activeSelf() == active) return;
        // Has to be cleared before SetActive, which runs the opposite callback and so re-enters
        // Flip. Deactivating while armed, for example, goes OnDisable, SetActive(true), OnEnable,
        // and there Flip(false) returns at once; otherwise the two would call each other without
        // end.
        armed = false;
        gameObject().SetActive(active);
    }
};

// Every component's enabled state agrees with its flags, and exactly the live ones update.
void ExpectConsistent(TestWorld& tw, GameObject& root) {
    std::vector<Recorder*> all = root.GetComponentsInChildren<Recorder>(true);
    for (Recorder* r : all) {
        SCOPED_TRACE(r->Label());
        EXPECT_EQ(r->isActiveAndEnabled(), r->enabled() && r->gameObject().activeInHierarchy());
        r->logFrames = true;
    }
    // Drops the lines of the switches made so far, so that an update found below can only come
    // from the next frame.
    Journal().clear();
    tw.Frame();
    for (Recorder* r : all) {
        const bool updated =
            std::find(Journal().begin(), Journal().end(), r->Label() + "update") != Journal().end();
        // Checks both directions: a live component missing from the frame fails, and so does an
        // inactive one that still updates.
        EXPECT_EQ(updated, r->isActiveAndEnabled()) << r->Label();
        r->logFrames = false;
    }
}

// An object whose flipping component sits before or after another, with a child below.
Flips& FlipperObject(TestWorld& tw, bool flipperFirst, GameObject*& object) {
    auto& o = testing_support::MakeObject("o");
    Flips* flips = nullptr;
    // Components are added in a different order per case, so that the nested switch is tried with
    // "other" both after and before the flipping component. One of the two branches sets the
    // pointer, so it is never null on return.
    if (flipperFirst) flips = &o.AddComponent<Flips>("flips");
    o.AddComponent<Recorder>("other");
    if (!flipperFirst) flips = &o.AddComponent<Flips>("flips");
    testing_support::MakeObject("child", &o.transform()).AddComponent<Recorder>("child");
    // Lets the starts run, so that the caller begins with settled components.
    tw.Frame();
    object = &o;
    return *flips;
}

TEST(ActivationReentry, SwitchedBackOnFromOnDisableEveryComponentStaysLive) {
    for (bool flipperFirst : {true, false}) {
        SCOPED_TRACE(flipperFirst);
        TestWorld tw;
        GameObject* object = nullptr;
        Flips* flips = &FlipperObject(tw, flipperFirst, object);
        GameObject& o = *object;
        // Armed only after the setup, so that the first enable does not use up the flip.
        flips->armed = true;
        // The nested switch back on happens while this deactivation is still under way. It must
        // win, and no component may be left disabled by the outer call continuing with its
        // remaining work.
        o.SetActive(false);
        EXPECT_TRUE(o.activeSelf());
        ExpectConsistent(tw, o);
    }
}

TEST(ActivationReentry, SwitchedBackOffFromOnEnableNoComponentStaysLive) {
    for (bool flipperFirst : {true, false}) {
        SCOPED_TRACE(flipperFirst);
        TestWorld tw;
        GameObject* object = nullptr;
        Flips* flips = &FlipperObject(tw, flipperFirst, object);
        GameObject& o = *object;
        // Done while unarmed, so this is a plain deactivation; arming earlier would make OnDisable
        // spend the flip here and undo it.
        o.SetActive(false);
        flips->armed = true;
        o.SetActive(true);
        EXPECT_FALSE(o.activeSelf());
        ExpectConsistent(tw, o);
        // The single flip is spent, so OnEnable leaves this activation alone.
        o.SetActive(true);  // and a plain activation afterwards brings everything back
        EXPECT_TRUE(o.activeSelf());
        ExpectConsistent(tw, o);
    }
}

}  // namespace
