// What the frame's passes and lookups remember between calls (which components are live, what
// class answers a lookup by type, where a module sits) follows every change to it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using testing_support::MakeObject;
using testing_support::TestWorld;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records its updates; the first one may act on a later one in the same pass.
class Ticking : public Component {
  public:
    explicit Ticking(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> action;
    void OnUpdate() override {
        Calls().push_back(name);
        if (action) std::exchange(action, nullptr)();
    }
};

struct MidPassCase {
    const char* name;
    // What the first component does to the second during its update; the calls of that frame
    // and of the next.
    std::function<void(World&, Ticking& later, GameObject& laterObject)> act;
    std::vector<std::string> thisFrame, nextFrame;
};

void PrintTo(const MidPassCase& c, std::ostream* os) {
    *os << c.name;
}

class MidPass : public testing::TestWithParam<MidPassCase> {};

TEST_P(MidPass, ALaterComponentIsCalledOrSkippedAsItsStateSays) {
    TestWorld tw(0.02f);
    auto& first = MakeObject("first").AddComponent<Ticking>("first");
    GameObject& laterObject = MakeObject("later");
    auto& later = laterObject.AddComponent<Ticking>("later");
    tw.Frame();
    Calls().clear();
    first.action = [&] { GetParam().act(tw.world(), later, laterObject); };
    tw.Frame();
    EXPECT_EQ(Calls(), GetParam().thisFrame);
    Calls().clear();
    tw.Frame();
    EXPECT_EQ(Calls(), GetParam().nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    DispatchTest, MidPass,
    testing::Values(MidPassCase{"Disabled",
                                [](World&, Ticking& t, GameObject&) { t.SetEnabled(false); },
                                {"first"},
                                {"first"}},
                    MidPassCase{"ObjectDeactivated",
                                [](World&, Ticking&, GameObject& o) { o.SetActive(false); },
                                {"first"},
                                {"first"}},
                    MidPassCase{"DisabledThenEnabled",
                                [](World&, Ticking& t, GameObject&) {
                                    t.SetEnabled(false);
                                    t.SetEnabled(true);
                                },
                                {"first", "later"},
                                {"first", "later"}},
                    // A destroy waits for the end of the frame: this pass still calls it.
                    MidPassCase{"Destroyed",
                                [](World& w, Ticking& t, GameObject&) { w.Destroy(t); },
                                {"first", "later"},
                                {"first"}},
                    MidPassCase{"ObjectDestroyed",
                                [](World& w, Ticking&, GameObject& o) { w.Destroy(o); },
                                {"first", "later"},
                                {"first"}},
                    // A component made during the pass waits for its start, before the next pass.
                    MidPassCase{
                        "SiblingAdded",
                        [](World&, Ticking&, GameObject& o) { o.AddComponent<Ticking>("added"); },
                        {"first", "later"},
                        {"first", "later", "added"}}),
    [](const testing::TestParamInfo<MidPassCase>& info) { return std::string(info.param.name); });

class Marker : public Component {};
class LoudMarker : public Marker {};
class Other : public Component {};
// A trait that is not a component: found through a cast, as before.
struct Hittable {
    virtual ~Hittable() = default;
};
class Target : public Component, public Hittable {};

TEST(DispatchTest, LookupsByTypeAnswerPerClassAndFollowAddsAndRemovals) {
    TestWorld tw;
    GameObject& plain = MakeObject("plain");
    GameObject& loud = MakeObject("loud");
    auto& marker = plain.AddComponent<Marker>();
    // Asked first of a class that is only a base: the derived class answers for itself.
    EXPECT_EQ(plain.GetComponent<LoudMarker>(), nullptr);
    auto& loudMarker = loud.AddComponent<LoudMarker>();
    EXPECT_EQ(loud.GetComponent<LoudMarker>(), &loudMarker);
    EXPECT_EQ(loud.GetComponent<Marker>(), &loudMarker);
    EXPECT_EQ(plain.GetComponent<Marker>(), &marker);
    EXPECT_EQ(plain.GetComponent<LoudMarker>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Other>(), nullptr);

    auto& other = plain.AddComponent<Other>();
    EXPECT_EQ(plain.GetComponent<Other>(), &other);
    auto& second = plain.AddComponent<LoudMarker>();
    EXPECT_EQ(plain.GetComponents<Marker>(), (std::vector<Marker*>{&marker, &second}));
    EXPECT_EQ(plain.GetComponent<LoudMarker>(), &second);
    tw->Destroy(other);
    tw->Destroy(marker);
    tw.Frame();
    EXPECT_EQ(plain.GetComponent<Other>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Marker>(), &second);

    GameObject& child = MakeObject("child", &loud.transform());
    auto& target = child.AddComponent<Target>();
    EXPECT_EQ(loud.GetComponentInChildren<Hittable>(), &target);
    EXPECT_EQ(loud.GetComponent<Hittable>(), nullptr);
    EXPECT_EQ(loud.GetComponentInChildren<Target>(), &target);
    EXPECT_EQ(child.GetComponentInParent<Marker>(), &loudMarker);
    EXPECT_EQ(child.GetComponent<Transform>(), &child.transform());
}

class CounterModule : public EngineModule {
  public:
    explicit CounterModule(World&) {}
    int value = 0;
};
class OtherModule : public EngineModule {
  public:
    explicit OtherModule(World&) {}
};

TEST(DispatchTest, EachWorldHasItsOwnModulesInTheirOwnSlots) {
    auto first = std::make_unique<TestWorld>();
    World& a = first->world();
    EXPECT_EQ(a.FindModule<CounterModule>(), nullptr);
    a.Module<CounterModule>().value = 7;
    EXPECT_EQ(&a.Module<CounterModule>(), a.FindModule<CounterModule>());
    EXPECT_EQ(a.FindModule<OtherModule>(), nullptr);
    EXPECT_NE(static_cast<EngineModule*>(&a.Module<OtherModule>()),
              static_cast<EngineModule*>(a.FindModule<CounterModule>()));
    EXPECT_EQ(a.Module<CounterModule>().value, 7);
    // Survives a scene load, as the window's services do.
    a.RegisterScene(0, "empty", [](World&) {});
    a.LoadSceneNow(0);
    EXPECT_EQ(a.Module<CounterModule>().value, 7);
    first.reset();
    TestWorld second;
    EXPECT_EQ(second->FindModule<CounterModule>(), nullptr);
    EXPECT_EQ(second->Module<CounterModule>().value, 0);
}

}  // namespace
