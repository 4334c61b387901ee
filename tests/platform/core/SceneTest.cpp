/*
 * Checks scene loading and several smaller parts of the platform: tag finds, random numbers, the
 * log and transforms. A scene is a function, registered under an index and a name, that fills the
 * world when it is loaded. LoadScene leaves a request that is carried out after the frame, while
 * LoadSceneNow loads at once and is refused inside a frame or another load. Recorder components
 * write their callbacks to the shared Journal, which the tests clear before use, and LogCapture
 * collects logged lines for comparison.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "tests/platform/core/Recorder.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using core_tests::Journal;
using core_tests::Recorder;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

// Kept across loads; a later copy removes itself.
class Keeper : public Component {
  public:
    static inline Ref<Keeper> instance;
    void OnCreate() override {
        // The static Ref outlasts the world of a single test, but it tests false once its object
        // is destroyed, so a Keeper in a new world can take the place.
        if (instance) {
            gameObject().world().Destroy(gameObject());
            return;
        }
        instance = Ref<Keeper>(*this);
        gameObject().world().DontDestroyOnLoad(gameObject());
    }
};

// Both scenes build a Keeper, so going from one to the other makes a second copy that has to give
// way to the kept one.
void Scenes(World& w) {
    w.RegisterScene(0, "Loader", [](World& world) {
        world.CreateObject("keeper").AddComponent<Keeper>();
        world.CreateObject("a").AddComponent<Recorder>("loader");
    });
    w.RegisterScene(1, "Main", [](World& world) {
        world.CreateObject("keeper").AddComponent<Keeper>();
        world.CreateObject("b").AddComponent<Recorder>("main");
    });
}

TEST(SceneTest, LoadTakesEffectAfterTheFrameAndTheOldSceneIsGoneFirst) {
    Journal().clear();
    TestWorld tw;
    Scenes(tw.world());
    tw->LoadSceneNow(0);
    tw.Frame();
    EXPECT_EQ(tw->activeSceneIndex(), 0);
    Ref<Keeper> kept = Keeper::instance;
    // Drops the lines of the first load and frame, so that what follows holds just the switch to
    // Main.
    Journal().clear();
    tw->LoadScene("Main");
    EXPECT_EQ(tw->activeSceneIndex(), 0);
    tw.Frame();
    EXPECT_EQ(tw->activeSceneIndex(), 1);
    EXPECT_EQ(tw->activeSceneName(), "Main");
    EXPECT_EQ(Journal(), (Lines{"loader:disable", "loader:destroy", "main:create", "main:enable"}));
    // The copy asked for its own destruction in OnCreate, during the load; this extra frame lets
    // that take effect before the objects are counted.
    tw.Frame();
    EXPECT_TRUE(kept);
    EXPECT_EQ(Keeper::instance, kept);
    EXPECT_EQ(tw->objectCount(), 2u);  // the kept one and "b"; the copy removed itself
    tw->LoadScene(0);
    tw.Frame();
    EXPECT_EQ(tw->activeSceneName(), "Loader");
}

TEST(SceneTest, OfTwoRequestsInAFrameOnlyTheLastLoadsOnceAndTimeScaleSurvives) {
    TestWorld tw;
    std::vector<int> built;
    for (int i = 0; i < 3; ++i)
        tw->RegisterScene(i, "S" + std::to_string(i), [&built, i](World&) { built.push_back(i); });
    tw->LoadSceneNow(0);
    // The load must go through even when scaled time almost stands still, and it must leave this
    // value alone.
    tw->SetTimeScale(0.001f);
    tw->LoadScene(1);
    tw->LoadScene("S2");
    tw.Frame();
    // A second frame would reveal a leftover first request or a repeated load as an extra entry in
    // built.
    tw.Frame();
    EXPECT_EQ(built, (std::vector<int>{0, 2}));
    EXPECT_EQ(tw->activeSceneIndex(), 2);
    EXPECT_EQ(tw->timeScale(), 0.001f);
}

TEST(SceneTest, KeepingAChildAcrossLoadsKeepsItsWholeHierarchy) {
    TestWorld tw;
    Ref<GameObject> root, child, sibling, other;
    tw->RegisterScene(0, "A", [&](World& w) {
        root = Ref<GameObject>(w.CreateObject("root"));
        child = Ref<GameObject>(w.CreateObject("child", &root->transform()));
        sibling = Ref<GameObject>(w.CreateObject("sibling", &root->transform()));
        other = Ref<GameObject>(w.CreateObject("other"));
    });
    tw->RegisterScene(1, "B", [](World&) {});
    tw->LoadSceneNow(0);
    LogCapture log;
    // The call names the child, yet root and sibling survive with it; other is a root of its own
    // and goes with the old scene.
    tw->DontDestroyOnLoad(*child);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Keeping a child across loads keeps its whole hierarchy."));
    tw->LoadScene(1);
    tw.Frame();
    EXPECT_TRUE(root && child && sibling);
    EXPECT_FALSE(other);
}

// Leaves an object behind from its destroy callback.
struct LeavesDebris : Component {
    // Runs while the load is clearing scene A, so the new object appears after the removal has
    // begun.
    void OnDestroy() override { gameObject().world().CreateObject("debris"); }
};

TEST(SceneTest, ObjectsSpawnedWhileTheOldSceneIsDestroyedGoWithIt) {
    TestWorld tw;
    tw->RegisterScene(0, "A", [](World& w) { w.CreateObject("a").AddComponent<LeavesDebris>(); });
    tw->RegisterScene(1, "B", [](World& w) { w.CreateObject("b"); });
    tw->LoadSceneNow(0);
    tw->LoadScene(1);
    tw.Frame();
    // Just b is left: an object spawned during the clearing must not slip through into scene B.
    EXPECT_EQ(tw->objectCount(), 1u);
    EXPECT_EQ(tw->FindObjectOfType<Transform>()->gameObject().name(), "b");
}

TEST(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    TestWorld tw;
    Scenes(tw.world());
    LogCapture log;
    tw->LoadScene(7);
    tw->LoadScene("Nowhere");
    tw.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene with build index 7 is not registered."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' is not registered."));
}

TEST(SceneTest, TagsFindActiveObjectsInCreationOrder) {
    TestWorld tw;
    auto& a = testing_support::MakeObject("a");
    auto& b = testing_support::MakeObject("b");
    auto& c = testing_support::MakeObject("c");
    c.SetTag("Enemy");
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    // c was tagged first, but a was created first, and creation decides.
    EXPECT_EQ(tw->FindWithTag("Enemy"), &a);
    EXPECT_EQ(tw->FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&a, &b, &c}));
    a.SetActive(false);
    b.SetTag("Ally");
    EXPECT_EQ(tw->FindWithTag("Enemy"), &c);
    EXPECT_EQ(tw->FindGameObjectsWithTag("Ally"), (std::vector<GameObject*>{&b}));
    tw->Destroy(c);
    tw.Frame();
    EXPECT_EQ(tw->FindWithTag("Enemy"), nullptr);
}

TEST(RandomTest, RangeExcludesMaxAndIsRepeatable) {
    struct Case {
        int min, max;
    };
    // The pair 10, 11 leaves 10 as the single legal result, and -5, 5 covers a range across zero.
    for (Case c : {Case{0, 3}, Case{-5, 5}, Case{10, 11}}) {
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    // An empty or reversed range gives back min.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 2), 4);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LT(f, 2.f);
    }
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
    // Setting the same seed again must replay the ten numbers stored in first.
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
    // Every value of a small range shows up.
    std::set<int> seen;
    // With 200 draws from three values a missing one is next to impossible, and the seed set above
    // fixes the sequence anyway.
    for (int i = 0; i < 200; ++i) seen.insert(Random::Range(0, 3));
    EXPECT_EQ(seen.size(), 3u);
}

TEST(LogTest, LinesGoToStderrWithTheirLevelAndTheInnermostCaptureRecords) {
    LogCapture outer;
    testing::internal::CaptureStderr();
    Log::Info("one");
    {
        // While inner exists it takes the lines and outer gets none of them, so outer ends with
        // just "one"; stderr receives all three lines regardless.
        LogCapture inner;
        Log::Warning("two");
        Log::Error("three");
        EXPECT_EQ(inner.Lines(),
                  (std::vector<LogLine>{{LogLevel::Warning, "two"}, {LogLevel::Error, "three"}}));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[info] one\n[warning] two\n[error] three\n");
    EXPECT_EQ(outer.Lines(), (std::vector<LogLine>{{LogLevel::Info, "one"}}));
}

TEST(TransformTest, HierarchyPosesAndEulerReadBack) {
    TestWorld tw;
    auto& parent = testing_support::MakeObject("p");
    auto& child = testing_support::MakeObject("c", &parent.transform());
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    // The parent's turn of 90 degrees makes the local offset (0, 0, 2) into (2, 0, 0), and its
    // position of (1, 0, 0) brings the child to x = 3.
    child.transform().SetLocalPosition({0, 0, 2});
    const glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 3.f, 1e-5f);  // local forward of a parent turned right is world +x
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    // Detaching this way keeps the world pose, so the position and the yaw inherited from the
    // parent read the same as before.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 3.f, 1e-5f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.f, 1e-3f);
    child.transform().SetEulerAngles({-10, 0, 0});
    // Angles set below zero read back as the equal positive turn: -10 + 360 = 350.
    EXPECT_NEAR(child.transform().eulerAngles().x, 350.f, 1e-3f);
}

}  // namespace

namespace {

// Loads a scene at once from the callback named by its mode, as a trigger handler might.
class LoadsNow : public Component {
  public:
    std::string mode;
    void OnUpdate() override { Run("update"); }
    void OnLateUpdate() override { Run("late"); }
    void OnDestroy() override { Run("destroy"); }
    Routine Waits() {
        // The wait moves Run out of StartRoutine, which the test calls between frames, and into
        // the next frame.
        co_await NextFrame{};
        Run("routine");
    }
    void Run(const std::string& when) {
        if (when != mode) return;
        // Both calls are tried in turn, so one matching callback gives two error lines,
        // LoadSceneNow first and Frame second.
        gameObject().world().LoadSceneNow(1);
        gameObject().world().Frame(0.1f);
    }
};

TEST(SceneTest, LoadSceneNowAndFrameAreRefusedInsideAFrameOrALoad) {
    for (const char* mode : {"update", "late", "routine", "posted", "destroy", "build"}) {
        SCOPED_TRACE(mode);
        Journal().clear();
        TestWorld tw;
        const std::string m = mode;
        tw->RegisterScene(0, "A", [m](World& w) {
            auto& c = w.CreateObject("a").AddComponent<LoadsNow>();
            c.mode = m;
            // LoadSceneNow(0) is still building the scene here, which covers a running load with
            // no frame around it.
            if (m == "build") c.Run("build");
        });
        tw->RegisterScene(1, "B",
                          [](World& w) { w.CreateObject("b").AddComponent<Recorder>("b"); });
        LogCapture log;
        tw->LoadSceneNow(0);
        auto* c = tw->FindObjectOfType<LoadsNow>();
        ASSERT_NE(c, nullptr);
        c->StartRoutine(c->Waits());
        if (m == "posted") tw->Post([c] { c->Run("posted"); });
        // The removal happens in the frame below, so OnDestroy makes its calls from inside that
        // frame.
        if (m == "destroy") tw->Destroy(c->gameObject());
        const uint64_t frames = tw->frameCount();
        tw.Frame();
        EXPECT_EQ(tw->activeSceneIndex(), 0);
        EXPECT_EQ(tw->frameCount(), frames + 1);  // the nested frame did not run
        // Had scene B been built, its Recorder would have written "b:create" here.
        EXPECT_TRUE(Journal().empty());
        const std::string refused =
            " was refused: a frame or a scene load is running (LoadScene loads after the frame).";
        EXPECT_EQ(log.Texts(LogLevel::Error), (Lines{"LoadSceneNow" + refused, "Frame" + refused}));
        tw->LoadSceneNow(1);  // outside a frame it works
        EXPECT_EQ(tw->activeSceneIndex(), 1);
    }
}

}  // namespace
