/*
 * Drives an Animator through a TestWorld in frames of known length and checks which state each
 * layer plays, how far its clip has run and which components its events reach. Helper functions
 * build controllers in code; the tests then set parameters, call Play or CrossFade, and run
 * frames. Receivers of events write to one journal that lives across tests, so a test that reads
 * it clears it first. The expected times follow one rule: an update tests transitions before it
 * moves time, and a state entered in that update gets the same frame's time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationModule.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/support/alloc/AllocationCounter.hpp"

using namespace platform;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;
using Mode = AnimatorConditionMode;

namespace {

// Built on first use and not tied to a world, so lines written in one frame can still be read
// after the object that wrote them is gone.
Lines& Journal() {
    static Lines j;
    return j;
}

// Two receivers of the same events, and a bystander with other operations.
class Ears : public Component {
  public:
    void Step() { Journal().push_back("ears:Step"); }
    void Half(int n) { Journal().push_back("ears:Half " + std::to_string(n)); }
    void Hit() { Journal().push_back("ears:Hit"); }
    // An event carries just the operation's name as text, and this table leads from the name to
    // the method. A method left out of the table cannot be reached by an event.
    static void Messages(MessageTable& t) {
        t.Add("Step", &Ears::Step);
        t.Add("Half", &Ears::Half);
        t.Add("Hit", &Ears::Hit);
    }
};
class Nose : public Component {
  public:
    void Step() { Journal().push_back("nose:Step"); }
    static void Messages(MessageTable& t) { t.Add("Step", &Nose::Step); }
};
class Bystander : public Component {
  public:
    void Other() { Journal().push_back("bystander"); }
    static void Messages(MessageTable& t) { t.Add("Other", &Bystander::Other); }
};

AnimatorState State(std::string name, float length, bool loop,
                    std::vector<AnimatorTransition> transitions = {},
                    std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    // Copied here, before the next line moves the argument away: the state and its clip carry the
    // same name.
    s.name = name;
    s.clip = {std::move(name), length, loop, std::move(events)};
    s.transitions = std::move(transitions);
    return s;
}

AnimatorTransition To(std::string destination, std::vector<AnimatorCondition> conditions = {}) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.conditions = std::move(conditions);
    return t;
}

// exitTime counts in clip lengths, not in seconds. 1.0 on the 0.5 s Attack state means that it is
// left after half a second.
AnimatorTransition AfterExit(std::string destination, float exitTime) {
    AnimatorTransition t = To(std::move(destination));
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

// The dinosaur-like graph most tests use. Frames of 0.1 s.
std::shared_ptr<AnimatorController> Graph() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Test";
    // With these defaults no way out of Movement is open: speed 0 is not above 0.5, grounded is
    // true, wall is not 3 and no trigger is set. SkipIntro relies on this to find the animator
    // still in Movement after its frame.
    c->parameters = {AnimatorParameter::Float("speed"), AnimatorParameter::Trigger("Attack"),
                     AnimatorParameter::Trigger("Death"), AnimatorParameter::Bool("grounded", true),
                     AnimatorParameter::Int("wall", 0)};
    AnimatorLayer base;
    base.name = "Base";
    base.defaultState = "Intro";
    // Run is entered above 0.5 and left below 0.5, so at exactly 0.5 the animator stays in
    // whichever of the two it is in. No transition leads to Jump and none leaves it: the tests
    // reach it through CrossFade.
    base.states = {
        State("Intro", 1.f, false, {AfterExit("Movement", 1.f)}),
        State("Movement", 1.f, true,
              {To("Attack", {{Mode::If, "Attack"}}), To("Run", {{Mode::Greater, "speed", 0.5f}}),
               To("Wall", {{Mode::Equals, "wall", 3}}), To("Air", {{Mode::IfNot, "grounded"}})}),
        State("Run", 1.f, true, {To("Movement", {{Mode::Less, "speed", 0.5f}})}),
        State("Attack", 0.5f, false, {AfterExit("Movement", 1.f)}),
        State("Wall", 1.f, true, {To("Movement", {{Mode::NotEqual, "wall", 3}})}),
        State("Air", 1.f, true, {To("Movement", {{Mode::If, "grounded"}})}),
        State("Dead", 2.f, false),
        State("Jump", 1.f, false),
    };
    // Tested from whatever state the layer is in, which is why no single state lists the Death
    // trigger.
    base.anyStateTransitions = {To("Dead", {{Mode::If, "Death"}})};
    AnimatorLayer upper;
    upper.name = "Upper";
    upper.states = {State("Rest", 1.f, true), State("Wave", 1.f, true)};
    c->layers = {base, upper};
    return c;
}

// Members are built in declaration order, and tw has to come before object: MakeObject is given no
// world and depends on the one tw has just made. The object and the animator are borrowed from
// that world, not owned by the fixture.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() : tw(0.1f), object(testing_support::MakeObject("Rex")) {
        Journal().clear();
        animator = &object.AddComponent<Animator>(Graph());
    }
    // Straight to Movement, past the intro.
    void SkipIntro() {
        // The frame after Play leaves Movement at 0.1, the starting point that the time checks in
        // the tests build on. A failed assertion here ends just this helper; the calling test goes
        // on.
        animator->Play("Movement");
        tw.Frame();
        ASSERT_EQ(animator->currentStateName(), "Movement");
    }
    TestWorld tw;
    GameObject& object;
    Animator* animator;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLeavesItByExitTime) {
    EXPECT_TRUE(animator->hasController());
    EXPECT_EQ(animator->currentStateName(), "Intro");
    EXPECT_EQ(animator->currentStateName(1), "Rest");  // no default named: the first state
    // Checked before time advances: at the 11th update the intro's time is 1.0.
    tw.Frames(10);
    EXPECT_EQ(animator->currentStateName(), "Intro");
    EXPECT_NEAR(animator->normalizedTime(), 1.f, 1e-4f);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Movement");
    // The frame that leaves the intro also plays Movement: its 0.1 s goes to the state entered,
    // not to the one left.
    EXPECT_NEAR(animator->normalizedTime(), 0.1f, 1e-4f);
}

// An update takes at most one transition. Frame 11 leaves the intro by exit time, so the trigger
// set at the very start has to wait for frame 12, although Movement could already have used it.
TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionConsumesIt) {
    animator->SetTrigger("Attack");  // nothing in the intro uses it
    tw.Frames(10);
    EXPECT_EQ(animator->currentStateName(), "Intro");
    tw.Frame();  // to Movement
    EXPECT_EQ(animator->currentStateName(), "Movement");
    tw.Frame();  // the waiting trigger is taken now
    EXPECT_EQ(animator->currentStateName(), "Attack");
    // Attack stands at 0.1 s after the frame that entered it and at 0.5 s after four more. The
    // fifth goes back to Movement and the sixth is one to spare.
    tw.Frames(6);  // the attack (0.5 s) ends and returns
    EXPECT_EQ(animator->currentStateName(), "Movement");
    tw.Frames(3);
    EXPECT_EQ(animator->currentStateName(), "Movement");  // consumed: no second attack

    // Set and reset with no frame in between, so no update ever sees the trigger.
    animator->SetTrigger("Attack");
    animator->ResetTrigger("Attack");
    tw.Frames(3);
    EXPECT_EQ(animator->currentStateName(), "Movement");
}

struct ConditionCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table must stay free of captures.
    void (*set)(Animator&);
    const char* expected;
};

TEST_F(AnimatorTest, ConditionsOfEachKindDecideTheTransition) {
    const ConditionCase cases[] = {
        {"float above", [](Animator& a) { a.SetFloat("speed", 0.6f); }, "Run"},
        {"float at threshold", [](Animator& a) { a.SetFloat("speed", 0.5f); }, "Movement"},
        {"int equal", [](Animator& a) { a.SetInteger("wall", 3); }, "Wall"},
        {"int other", [](Animator& a) { a.SetInteger("wall", 4); }, "Movement"},
        {"bool false", [](Animator& a) { a.SetBool("grounded", false); }, "Air"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebind has to bring back the default parameters as well as the first state. If speed
        // were still 0.6 from the first case, the frame inside SkipIntro would already go on to
        // Run and its assertion would fail.
        animator->Rebind();
        SkipIntro();
        c.set(*animator);
        tw.Frame();
        EXPECT_EQ(animator->currentStateName(), c.expected);
    }
    // And back again when the condition no longer holds.
    animator->Rebind();
    SkipIntro();
    // 2 is above 0.5 and leads to Run; 0.1 is below it and leads back. The reads at the end also
    // show that Rebind undid the last case, which had set grounded to false.
    animator->SetFloat("speed", 2.f);
    tw.Frame();
    animator->SetFloat("speed", 0.1f);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Movement");
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.1f);
    EXPECT_EQ(animator->GetInteger("wall"), 0);
    EXPECT_TRUE(animator->GetBool("grounded"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButNotItself) {
    SkipIntro();
    animator->SetFloat("speed", 1.f);
    tw.Frame();
    ASSERT_EQ(animator->currentStateName(), "Run");
    animator->SetTrigger("Death");
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Dead");
    // Dead lasts 2 s, so a frame of 0.1 s adds 0.05: it stands at 0.25 after these four and at
    // 0.30 after the next. A restart would drop it to about 0.05 and fail the last check.
    tw.Frames(4);
    const float before = animator->normalizedTime();
    animator->SetTrigger("Death");  // no restart of the state it is in
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Dead");
    EXPECT_GT(animator->normalizedTime(), before);
}

TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilTheFadeEnds) {
    SkipIntro();
    // The fade takes 0.25 s, so it is still under way after two frames (0.2 s) and over on the
    // third (0.3 s).
    animator->CrossFade("Jump", 0.25f);  // a quarter of Movement's 1 s
    EXPECT_EQ(animator->currentStateName(), "Movement");
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->nextStateName(), "Jump");
    tw.Frames(2);
    // If this call began the fade again, it would be only 0.1 s old after the next frame and
    // Movement would still be current.
    animator->CrossFade("Jump", 0.25f);  // heading there already: the fade goes on
    EXPECT_TRUE(animator->IsInState(0, "Movement"));
    tw.Frame();
    EXPECT_TRUE(animator->IsInState(0, "Jump"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-4f);  // the destination ran during the fade
}

TEST_F(AnimatorTest, CrossFadeOfLengthZeroSwitchesAtOnceAndRestarts) {
    SkipIntro();
    // The third argument is the layer and the fourth the point of the clip to start from, as a
    // fraction of its length. Without a fade the switch shows at once, before a frame has run.
    animator->CrossFade("Jump", 0.f, -1, 0.f);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.f);
    // Takes Jump to 0.3, so that an ignored call could not be mistaken for a restart.
    tw.Frames(3);
    animator->CrossFade("Jump", 0.f, -1, 0.f);  // a second jump starts the clip over
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.f);
    animator->CrossFade("Jump", 0.f, -1, 0.5f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, LayerMinusOneFindsTheFirstLayerHoldingTheState) {
    LogCapture log;
    // No layer is named, so the layers are searched in order: Wave is found in layer 1, and layer
    // 0 stays in its intro.
    animator->CrossFade("Wave", 0.f);
    EXPECT_EQ(animator->currentStateName(1), "Wave");
    EXPECT_EQ(animator->currentStateName(0), "Intro");
    animator->CrossFade("Jump", 0.f, 1);  // not in that layer
    animator->CrossFade("Jump", 0.f, 7);
    // The same request as two lines up. Its warning is not written a second time, so two lines are
    // expected for three calls.
    animator->CrossFade("Jump", 0.f, 1);
    EXPECT_EQ(animator->currentStateName(0), "Intro");
    EXPECT_EQ(animator->currentStateName(1), "Wave");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Lines{"Animator of 'Rex': state 'Jump' does not exist in layer 1.",
                     "Animator of 'Rex': layer 7 does not exist."}));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOncePerName) {
    LogCapture log;
    animator->SetFloat("sped", 1.f);
    animator->SetFloat("sped", 2.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("sped"), 0.f);
    // speed exists, but as a float. The call warns and writes nothing, which the last check of
    // this test confirms; a read of the wrong type gives false in the same way.
    animator->SetTrigger("speed");
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Lines{"Animator of 'Rex': parameter 'sped' does not exist.",
                     "Animator of 'Rex': parameter 'speed' is not a trigger.",
                     "Animator of 'Rex': parameter 'Attack' is not a bool."}));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.f);
}

TEST_F(AnimatorTest, ReEnablingStartsOverUnlessAskedToKeepTheState) {
    SkipIntro();
    animator->SetFloat("speed", 1.f);
    tw.Frame();
    // Coming back resets the state and the parameters together, and does so inside
    // SetActive(true): the checks run without a frame in between.
    object.SetActive(false);
    tw.Frames(2);
    object.SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Intro");
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.f);

    // The second half switches the component and not the object. speed is back at 0 by now, so
    // SkipIntro again ends in Movement and does not run on into Run.
    animator->keepStateOnDisable = true;
    SkipIntro();
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentStateName(), "Movement");
}

TEST_F(AnimatorTest, SpeedAndTimeScaleSlowPlayback) {
    SkipIntro();
    animator->speed = 0.5f;
    // Four frames of 0.1 s at half speed add 0.2 to the 0.1 that SkipIntro left.
    tw.Frames(4);
    EXPECT_NEAR(animator->normalizedTime(), 0.1f + 0.2f, 1e-4f);
    animator->speed = 1.f;
    tw->SetTimeScale(0.001f);  // pause
    // Ten frames add 10 * 0.1 * 0.001 = 0.001 s. Paused time here is very slow, not stopped, and
    // the wider tolerance allows for it.
    tw.Frames(10);
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-2f);
}

TEST(AnimatorWithoutControllerTest, CallsAreHarmlessAndWarnOnce) {
    TestWorld tw;
    auto& o = testing_support::MakeObject("Model");
    LogCapture log;
    // The calls below all lack a controller, yet they share one warning. Reads answer with zero,
    // false or an empty name.
    auto& a = o.AddComponent<Animator>();
    EXPECT_FALSE(a.hasController());
    a.SetTrigger("Attack");
    a.SetFloat("speed", 1.f);
    a.CrossFade("Jump", 0.f);
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.f);
    EXPECT_FALSE(a.IsInState(0, "Jump"));
    EXPECT_TRUE(a.currentStateName().empty());
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.f);
    tw.Frames(3);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{"Animator of 'Model' has no controller."}));

    // A controller given later is ready at once, with its default state current before a frame
    // runs. Passing null takes it away again, and the frame after that must get by with nothing to
    // play.
    a.SetController(Graph());
    EXPECT_TRUE(a.hasController());
    EXPECT_EQ(a.currentStateName(), "Intro");
    a.SetController(nullptr);
    EXPECT_FALSE(a.hasController());
    tw.Frame();
}

TEST(AnimatorControllerTest, BrokenTransitionsAreReportedAndNeverTaken) {
    TestWorld tw(0.1f);
    auto c = std::make_shared<AnimatorController>();
    c->name = "Broken";
    c->parameters = {AnimatorParameter::Float("speed")};
    AnimatorLayer layer;
    // A broken condition must disable its whole transition. If just the condition were dropped,
    // the transition to B would have nothing left to wait for, and A would be left within the five
    // frames below.
    layer.states = {State("A", 1.f, true,
                          {To("Nowhere"), To("B", {{Mode::If, "speed"}}),
                           To("B", {{Mode::Greater, "missing", 0.f}})}),
                    State("B", 1.f, true)};
    c->layers = {layer};
    // Listening starts before the animator is added, because the controller is checked at that
    // point and not in the first frame.
    LogCapture log;
    auto& a = testing_support::MakeObject().AddComponent<Animator>(c);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (Lines{"Animator controller 'Broken': transition from 'A' to 'Nowhere' leads to no "
                     "state of its layer; it is never taken.",
                     "Animator controller 'Broken': transition from 'A' to 'B' tests float "
                     "parameter 'speed' in a way that type does not allow; it is never taken.",
                     "Animator controller 'Broken': transition from 'A' to 'B' tests unknown "
                     "parameter 'missing'; it is never taken."}));
    tw.Frames(5);
    EXPECT_EQ(a.currentStateName(), "A");
}

TEST_F(AnimatorTest, ATriggerSetDuringACrossFadeWaitsForATransitionThatTestsIt) {
    SkipIntro();
    animator->CrossFade("Jump", 0.25f);
    tw.Frame();
    animator->SetTrigger("Attack");  // Movement's transition does not run during the fade
    // Makes 0.3 s since the fade began, more than its 0.25 s, so Jump is now current.
    tw.Frames(2);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    tw.Frames(3);  // Jump tests no trigger: still set
    EXPECT_EQ(animator->currentStateName(), "Jump");
    // Play leaves triggers as they are. Movement tests Attack on its first update and takes the
    // trigger that was set five frames earlier.
    animator->Play("Movement");
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Attack");
}

TEST_F(AnimatorTest, CrossFadeToTheCurrentStateRestartsItThroughAFade) {
    SkipIntro();
    animator->SetBool("grounded", true);
    tw.Frames(3);  // Movement at 0.4
    // A fade from a state to itself keeps two positions. The old one runs from 0.4 to 0.6 while
    // the new one starts at 0; after two frames the 0.2 s fade is over and the new one is left, at
    // 0.2.
    animator->CrossFade("Movement", 0.2f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "Movement");
    EXPECT_EQ(animator->nextStateName(), "Movement");
    tw.Frames(2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "Movement");
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4f);  // the restarted copy's time
}

// ---------------------------------------------------------------- events

std::shared_ptr<AnimatorController> EventGraph() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Events";
    AnimatorLayer layer;
    // Walk comes first and so is the state to start in. There are no transitions, so the state
    // changes only through Play, CrossFade or a new controller.
    layer.states = {
        State(
            "Walk", 1.f, true, {},
            {AnimationEvent::AtSeconds(0.f, "Step"), AnimationEvent::AtNormalized(0.5f, "Half", 7),
             AnimationEvent::AtSeconds(0.7f, "Nobody")}),
        State("Bite", 1.f, false, {}, {AnimationEvent::AtSeconds(0.f, "Hit")}),
    };
    c->layers = {layer};
    return c;
}

class AnimatorEventTest : public ::testing::Test {
  protected:
    // Ears is added before Nose, and this fixes the order of their lines for one event. Bystander
    // sits between them to show that a component without the operation is passed over and does not
    // end the delivery.
    AnimatorEventTest() : tw(0.3f), object(testing_support::MakeObject("Rex")) {
        Journal().clear();
        object.AddComponent<Ears>();
        object.AddComponent<Bystander>();
        object.AddComponent<Nose>();
        animator = &object.AddComponent<Animator>(EventGraph());
    }
    TestWorld tw;
    GameObject& object;
    Animator* animator;
};

TEST_F(AnimatorEventTest, EventsFireOncePerCrossingAndReachEveryComponentWithTheOperation) {
    LogCapture log;
    // An update covers the time after the old position up to and including the new one, so an
    // event on the border fires once. The first update also includes its starting point; otherwise
    // the event at 0 would be missed on entry.
    tw.Frame();  // [0, 0.3]: the start event on entry
    EXPECT_EQ(Journal(), (Lines{"ears:Step", "nose:Step"}));
    Journal().clear();
    tw.Frame();  // (0.3, 0.6]
    EXPECT_EQ(Journal(), (Lines{"ears:Half 7"}));
    Journal().clear();
    tw.Frame();  // (0.6, 0.9]: only the event nobody listens to
    EXPECT_TRUE(Journal().empty());
    tw.Frame();  // (0.9, 1.2]: wraps to the next lap
    EXPECT_EQ(Journal(), (Lines{"ears:Step", "nose:Step"}));
    Journal().clear();
    // Nobody is crossed again at 1.7 and 2.7 on this stretch, without a further warning.
    tw.Frames(6);  // to 3.0: laps at 2.0 and 3.0, halves at 1.5 and 2.5
    EXPECT_EQ(Journal(), (Lines{"ears:Half 7", "ears:Step", "nose:Step", "ears:Half 7", "ears:Step",
                                "nose:Step"}));
    // No component type lists "Nobody": one warning for the whole run, not one per crossing.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Lines{"Nobody (sent to object 'Rex') is not an operation of any component type."}));
}

TEST_F(AnimatorEventTest, TheDestinationOfACrossFadeFiresItsEventsDuringTheFade) {
    tw.Frame();
    Journal().clear();
    // Walk moves from 0.3 to 0.6 and crosses Half at 0.5, while Bite moves from 0 to 0.3 and fires
    // Hit; the source's events come first. The fade lasts 1 s, so Walk is still the current state.
    animator->CrossFade("Bite", 1.f);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_EQ(Journal(), (Lines{"ears:Half 7", "ears:Hit"}));
}

TEST(AnimatorLoopEndTest, AnEventAtTheEndOfALoopingClipFiresOncePerLap) {
    Journal().clear();
    // A quarter is exact in binary, so four frames add up to exactly 1.0 and no rounding can push
    // the position to one side of the lap.
    TestWorld tw(0.25f);
    auto c = std::make_shared<AnimatorController>();
    c->name = "Loop";
    AnimatorLayer layer;
    layer.states = {
        State("Walk", 1.f, true, {},
              {AnimationEvent::AtSeconds(0.f, "Step"), AnimationEvent::AtNormalized(1.f, "Hit")})};
    c->layers = {layer};
    auto& o = testing_support::MakeObject("Rex");
    o.AddComponent<Ears>();
    o.AddComponent<Animator>(c);
    tw.Frames(4);  // lands exactly on the lap: the end and the next start both fire
    EXPECT_EQ(Journal(), (Lines{"ears:Step", "ears:Hit", "ears:Step"}));
    Journal().clear();
    // The next lap ends exactly on 2.0. The end and the start fire once more, and neither is
    // repeated from the landing on 1.0.
    tw.Frames(4);
    EXPECT_EQ(Journal(), (Lines{"ears:Hit", "ears:Step"}));
}

// Takes its own object out of play from inside an animation event.
class Remover : public Component {
  public:
    bool destroy = true;
    static inline int calls = 0;  // outlives the component
    // The two ways differ in timing. Destroy only queues the object, while SetActive(false) takes
    // effect at once, in the middle of the event's delivery.
    void Step() {
        ++calls;
        if (destroy)
            World::Current().Destroy(gameObject());
        else
            gameObject().SetActive(false);
    }
    static void Messages(MessageTable& t) { t.Add("Step", &Remover::Step); }
};

TEST(AnimatorEventChangeTest, AnEventHandlerMayDestroyOrDeactivateTheObject) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Remove";
    AnimatorLayer layer;
    layer.states = {
        State("Walk", 1.f, true, {},
              {AnimationEvent::AtSeconds(0.f, "Step"), AnimationEvent::AtSeconds(0.1f, "Hit")})};
    c->layers = {layer};
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Journal().clear();
        Remover::calls = 0;
        TestWorld tw(0.2f);
        // A handle turns false when its object is destroyed, so it can still be asked after the
        // frame. The plain remover reference may not be used by then.
        Ref<GameObject> o(testing_support::MakeObject("Rex"));
        auto& remover = o->AddComponent<Remover>();
        remover.destroy = destroy;
        o->AddComponent<Ears>();
        o->AddComponent<Animator>(c);
        // One frame of 0.2 s covers both events, at 0 and at 0.1, so the second is still to come
        // when the first removes the object.
        tw.Frame();
        // The event under way reaches every component. A destroy waits for the end of the
        // frame, so the update's later events still go out; a deactivated animator stops.
        EXPECT_EQ(Journal(), destroy ? (Lines{"ears:Step", "ears:Hit"}) : (Lines{"ears:Step"}));
        EXPECT_EQ(tw->Module<AnimationModule>().animatorCount(), 0u);
        EXPECT_EQ(static_cast<bool>(o), !destroy);
        // Two more seconds would bring further laps, and more Step events, if the animator were
        // still running.
        tw.Frames(10);
        EXPECT_EQ(Remover::calls, 1);
    }
}

// Switches the animator from inside one of its own events.
class Switcher : public Component {
  public:
    Animator* animator = nullptr;
    bool replaceController = false;
    // Changes the animator while it is still handing out this very event. The test keeps no share
    // of the first controller, so replacing it may release the graph whose event is under way.
    void Step() {
        Journal().push_back("switch");
        if (replaceController)
            animator->SetController(EventGraph());
        else
            animator->Play("Bite");
    }
    static void Messages(MessageTable& t) { t.Add("Step", &Switcher::Step); }
};

TEST(AnimatorEventChangeTest, AnEventThatChangesTheAnimatorEndsThatUpdatesEvents) {
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "controller replaced" : "state changed");
        Journal().clear();
        TestWorld tw(2.2f / 3.f);  // capped to 1/3 s
        auto& o = testing_support::MakeObject("Rex");
        auto& s = o.AddComponent<Switcher>();
        o.AddComponent<Ears>();
        s.animator = &o.AddComponent<Animator>(EventGraph());
        s.replaceController = replace;
        tw.Frame();
        // The switcher runs first; the rest of the update's events are dropped.
        EXPECT_EQ(Journal(), (Lines{"switch", "ears:Step"}));
        Journal().clear();
        // Bite begins at 0, so this update fires its Hit. A new controller begins in Walk at 0
        // instead, so Step fires again and the switcher replaces the controller once more.
        tw.Frame();
        EXPECT_EQ(Journal(), replace ? (Lines{"switch", "ears:Step"}) : (Lines{"ears:Hit"}));
    }
}

// Counts its events without touching the heap.
class Tally : public Component {
  public:
    // Plain counters stand in for the journal here, because its strings and its growth would show
    // up in the allocation count.
    int steps = 0, halves = 0;
    void Step() { ++steps; }
    void Half(int) { ++halves; }
    static void Messages(MessageTable& t) {
        t.Add("Step", &Tally::Step);
        t.Add("Half", &Tally::Half);
    }
};

TEST(AnimatorSteadyStateTest, PlaybackWithEventsAndTransitionsAllocatesNothing) {
    TestWorld tw(0.3f);
    auto& o = testing_support::MakeObject("Rex");
    auto& tally = o.AddComponent<Tally>();
    auto& a = o.AddComponent<Animator>(EventGraph());
    auto& b = testing_support::MakeObject("Raptor").AddComponent<Animator>(Graph());
    // Warm-up before counting starts. Rex passes 0.7 in these frames, so the one warning about
    // Nobody is already written, and Raptor's intro is over by the fifth.
    tw.Frames(5);
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) {  // laps, events, trigger and float transitions, cross-fades
        // speed swings between 0 and 1 from frame to frame and moves Raptor between Movement and
        // Run. Triggers fall on frames 0, 5, 10 and 15, fades on 0, 7 and 14.
        b.SetFloat("speed", i % 2 ? 1.f : 0.f);
        if (i % 5 == 0) b.SetTrigger("Attack");
        if (i % 7 == 0) a.CrossFade("Walk", 0.5f);
        tw.Frame();
    }
    EXPECT_EQ(counter.count(), 0u);
    // Lower bounds, because the fades restart Walk and shift its laps. Without these checks the
    // test would also pass if nothing had played.
    EXPECT_GE(tally.steps, 5);
    EXPECT_GE(tally.halves, 5);
}

}  // namespace
