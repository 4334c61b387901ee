#include <gtest/gtest.h>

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
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
};

TEST_F(LifecycleTest, InstantiateCreatesEveryObjectOfTheBatchBeforeEnablesAndStartsLater) {
    Template t{"Parent", [](GameObject& root) {
                   root.AddComponent<Recorder>("a");
                   auto& child = root.world().CreateObject("Child", &root.transform());
                   child.AddComponent<Recorder>("b");
                   root.AddComponent<Configured>().value = 7;
               }};
    Ref<GameObject> made = tw->Instantiate(t);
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
    tw.Frame();
    EXPECT_TRUE(Journal().empty());
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"c:create", "c:enable"}));
    tw.Frame();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"c:create", "c:enable", "c:start", "c:disable", "c:enable"}));
}

// Spawns the next template from its own start, as the camera hand-off does.
class Spawner : public Component {
  public:
    const Template* next = nullptr;
    void OnStart() override {
        Journal().push_back(gameObject().name() + ":start");
        if (next) gameObject().world().Instantiate(*next);
    }
};

TEST_F(LifecycleTest, StartsRunFirstInFirstOutIncludingOnesQueuedByAStart) {
    static Template dino{"dino", [](GameObject& r) { r.AddComponent<Spawner>(); }};
    static Template camera{"camera", [](GameObject& r) { r.AddComponent<Spawner>().next = &dino; }};
    Template hud{"hud", [](GameObject& r) { r.AddComponent<Spawner>(); }};
    tw->Instantiate(hud);
    tw->Instantiate(camera);
    EXPECT_TRUE(Journal().empty());
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"hud:start", "camera:start", "dino:start"}));
}

TEST_F(LifecycleTest, SwitchedOffBeforeStartGetsItsStartAtTheNextActivation) {
    auto& o = testing_support::MakeObject();
    o.AddComponent<Recorder>("r");
    o.SetActive(false);
    tw.Frames(2);
    o.SetActive(true);
    tw.Frame();
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"r:create", "r:enable", "r:disable", "r:enable", "r:start"}));
}

class DisablesInStart : public Recorder {
  public:
    void OnStart() override {
        Note("start");
        SetEnabled(false);
        Note("after");
    }
};

TEST_F(LifecycleTest, SelfDisableInsideStartDisablesAtOnceAndStartNeverRunsAgain) {
    auto& o = testing_support::MakeObject();
    auto& c = o.AddComponent<DisablesInStart>();
    tw.Frame();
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
    tw->Destroy(child);
    tw.Frame();
    EXPECT_EQ(Journal(), (Lines{"c:disable", "c:destroy"}));
    EXPECT_EQ(tw->objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsScaledTime) {
    auto& o = testing_support::MakeObject();
    Ref<GameObject> h(o);
    tw->Destroy(o, 0.5f);
    tw.Seconds(0.45f);
    EXPECT_TRUE(h);
    tw.Seconds(0.1f);
    EXPECT_FALSE(h);
}

struct Singleton : Component {
    static inline Ref<Singleton> instance;
    void OnCreate() override { instance = Ref<Singleton>(*this); }
};

TEST_F(LifecycleTest, StaticInstanceHandlesReadAsUnsetOnceTheirObjectIsGone) {
    auto& o = testing_support::MakeObject();
    o.AddComponent<Singleton>();
    EXPECT_TRUE(Singleton::instance);
    tw->Destroy(o);
    tw.Frame();
    EXPECT_FALSE(Singleton::instance);
}

TEST_F(LifecycleTest, ComponentAddedToLiveObjectRunsCreationAtOnce) {
    auto& o = testing_support::MakeObject();
    tw.Frame();
    o.AddComponent<Recorder>("late");
    EXPECT_EQ(Journal(), (Lines{"late:create", "late:enable"}));
    tw.Frame();
    EXPECT_EQ(Journal().back(), "late:start");
}

}  // namespace
