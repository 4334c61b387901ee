// Finds by tag and by component type: creation order, activity, and agreement with a plain scan
// through any mix of changes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/support/alloc/AllocationCounter.hpp"

using namespace platform;
using testing_support::MakeObject;
using testing_support::TestWorld;
using Objects = std::vector<GameObject*>;

namespace {

// Checks that lookups by tag and by component type return active objects in the order the objects
// were created, whatever order their tags and components were added in. Two tests walk through
// chosen cases by hand, a third runs 3000 random steps and compares the finds with a plain scan,
// and the last counts heap allocations while components search during their updates. Destroys take
// effect when a frame runs, so the tests run one before they expect an object to be gone.
// LoudMarker derives from Marker so that finds by base type can be checked too.
class Marker : public Component {};
class LoudMarker : public Marker {};
class Other : public Component {};

TEST(ObjectIndexTest, TagFindsKeepCreationOrderThroughChangesAndRemovals) {
    TestWorld tw;
    Objects o;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) o.push_back(&MakeObject(name));
    // Tagged late and out of order, moved away and back.
    for (int i : {4, 1, 5, 0, 3, 2}) o[static_cast<size_t>(i)]->SetTag("Enemy");
    o[0]->SetTag("Ally");
    o[2]->SetTag("Ally");
    // o[0] is now the last object to have become an Enemy, yet it must come first, because the
    // place in the result follows creation and not the moment of tagging.
    o[0]->SetTag("Enemy");
    EXPECT_EQ(tw->FindGameObjectsWithTag("Enemy"), (Objects{o[0], o[1], o[3], o[4], o[5]}));
    EXPECT_EQ(tw->FindGameObjectsWithTag("Ally"), (Objects{o[2]}));
    // Destroy leaves the objects in place until the frame runs; after that o[0] and o[4] dangle
    // and must not be dereferenced.
    tw->Destroy(*o[0]);
    tw->Destroy(*o[4]);
    tw.Frame();
    EXPECT_EQ(tw->FindWithTag("Enemy"), o[1]);
    EXPECT_EQ(tw->FindGameObjectsWithTag("Enemy"), (Objects{o[1], o[3], o[5]}));
    o[1]->SetTag("");  // back to untagged
    o[3]->SetActive(false);
    EXPECT_EQ(tw->FindWithTag("Enemy"), o[5]);
    // o[1] is active and untagged here, so the empty result shows that the default tag is not
    // something a find can match.
    EXPECT_EQ(tw->FindGameObjectsWithTag("Untagged"), Objects{});
    GameObject& g = MakeObject("g");
    g.SetTag("Enemy");
    // Switching o[3] back on returns it to its old place ahead of o[5], not to the end after g.
    o[3]->SetActive(true);
    EXPECT_EQ(tw->FindGameObjectsWithTag("Enemy"), (Objects{o[3], o[5], &g}));
}

TEST(ObjectIndexTest, FindObjectOfTypeTakesTheFirstObjectMadeThatIsActiveAndHasOne) {
    TestWorld tw;
    GameObject& a = MakeObject("a");
    GameObject& gone = MakeObject("gone");
    GameObject& b = MakeObject("b");
    tw->Destroy(gone);
    tw.Frame();
    GameObject& late = MakeObject("late");  // may reuse the freed object's place
    // late gets its Marker before b does, but b was created earlier and wins, even if late sits in
    // the place that gone left.
    late.AddComponent<Marker>();
    b.AddComponent<Marker>();
    EXPECT_EQ(tw->FindObjectOfType<Marker>(), b.GetComponent<Marker>());
    // A component added later to an older object still puts that object first; derived types
    // count, and the object's own first match is the one returned.
    a.AddComponent<Other>();
    auto& loud = a.AddComponent<LoudMarker>();
    a.AddComponent<Marker>();
    EXPECT_EQ(tw->FindObjectOfType<Marker>(), &loud);
    EXPECT_EQ(tw->FindObjectOfType<LoudMarker>(), &loud);
    EXPECT_EQ(tw->FindObjectOfType<Other>(), a.GetComponent<Other>());
    // With a off, b's plain Marker is next in line for the base type, while LoudMarker has no
    // match, since a base object does not count as a derived one.
    a.SetActive(false);
    EXPECT_EQ(tw->FindObjectOfType<Marker>(), b.GetComponent<Marker>());
    EXPECT_EQ(tw->FindObjectOfType<LoudMarker>(), nullptr);
    // Inactive through its parent.
    b.transform().SetParent(&a.transform(), false);
    EXPECT_EQ(tw->FindObjectOfType<Marker>(), late.GetComponent<Marker>());
    tw->Destroy(*late.GetComponent<Marker>());
    tw.Frame();
    EXPECT_EQ(tw->FindObjectOfType<Marker>(), nullptr);
    a.SetActive(true);
    EXPECT_EQ(tw->FindObjectOfType<Marker>(), &loud);
    tw->Destroy(a);
    tw.Frame();
    EXPECT_EQ(tw->FindObjectOfType<Marker>(), nullptr);  // b went with its parent
    // late is the one object left after gone, a and b were destroyed; it lost its Marker but still
    // has its Transform.
    EXPECT_EQ(tw->FindObjectOfType<Transform>(), &late.transform());
}

// Random creates, reparents, tag changes, activations, component adds and destroys, checked
// after every step against a scan of the objects in creation order.
TEST(ObjectIndexTest, FindsAgreeWithACreationOrderScanThroughRandomChurn) {
    TestWorld tw;
    // The fixed seed repeats the same steps with the same standard library, so the step number
    // printed by a failing assertion can be reached again.
    std::mt19937 rng(7);
    // Gives an index from 0 to n - 1. n must not be 0, because the unsigned n - 1 would wrap
    // around.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const std::vector<std::string> tags{"Untagged", "A", "B", "C"};
    std::vector<Ref<GameObject>> made;  // in creation order
    auto live = [&] {
        std::vector<GameObject*> out;
        // Refs to destroyed objects test false, so skipping them leaves the living ones in
        // creation order. Objects still waiting to be destroyed count as living.
        for (auto& r : made)
            if (r) out.push_back(r.Get());
        return out;
    };
    for (int step = 0; step < 3000; ++step) {
        auto objects = live();
        // An empty world forces a create, the one operation that copes with a null some; the other
        // cases that use it dereference it unchecked.
        const size_t op = objects.empty() ? 0 : pick(9);
        GameObject* some = objects.empty() ? nullptr : objects[pick(objects.size())];
        switch (op) {
            case 0:
            case 1: {
                Transform* parent = some && pick(3) == 0 ? &some->transform() : nullptr;
                made.emplace_back(tw->CreateObject("o", parent));
                if (pick(2)) made.back()->SetTag(tags[pick(tags.size())]);
                break;
            }
            case 2:
            case 3:
                some->SetTag(tags[pick(tags.size())]);
                break;
            case 4:
                some->SetActive(!some->activeSelf());
                break;
            case 5:
                if (pick(2))
                    some->AddComponent<Marker>();
                else
                    some->AddComponent<LoudMarker>();
                break;
            case 6:
                if (auto* m = some->GetComponent<Marker>()) tw->Destroy(*m);
                break;
            case 7:
                // About half of the destroys carry a delay of 0.05 s, so finds are also checked
                // while a timed destroy is pending.
                tw->Destroy(*some, pick(2) ? 0.f : 0.05f);
                break;
            default:
                tw.Frame();
                break;
        }
        // The step may have created or freed objects, so the list taken before it is out of date.
        objects = live();
        for (const auto& tag : tags) {
            // For Untagged this list stays empty, so both finds must come back with nothing for
            // that tag.
            Objects expected;
            for (GameObject* o : objects)
                if (o->activeInHierarchy() && o->tag() == tag && tag != "Untagged")
                    expected.push_back(o);
            ASSERT_EQ(tw->FindGameObjectsWithTag(tag), expected) << "step " << step;
            ASSERT_EQ(tw->FindWithTag(tag), expected.empty() ? nullptr : expected[0]);
        }
        Marker* first = nullptr;
        // The assignment inside the condition leaves first null when the scan ends without a
        // match, which is what the find must then return.
        for (GameObject* o : objects)
            if (o->activeInHierarchy() && (first = o->GetComponent<Marker>())) break;
        ASSERT_EQ(tw->FindObjectOfType<Marker>(), first) << "step " << step;
    }
}

// Finds by tag and type on every frame, tag flips and delayed destroys waiting.
class Seeker : public Component {
  public:
    bool flip = false;
    int found = 0;
    void OnUpdate() override {
        World& w = gameObject().world();
        // The first update sets Coin, the second Gem and so on, so each Seeker changes its tag on
        // every update.
        flip = !flip;
        gameObject().SetTag(flip ? "Coin" : "Gem");
        found += w.FindWithTag("Coin") != nullptr;
        found += w.FindObjectOfType<Marker>() != nullptr;
    }
};

TEST(ObjectIndexTest, FindsTagChangesAndWaitingDestroysAllocateNothingInSteadyState) {
    TestWorld tw;
    for (int i = 0; i < 50; ++i) {
        GameObject& o = MakeObject("o");
        o.AddComponent<Seeker>();
        o.AddComponent<Marker>();
        // The delay of 1000 s keeps all 50 destroys waiting while the frames below run.
        tw->Destroy(o, 1000.f);
    }
    tw.Frames(10);
    // The counter has to start after the warm-up frames, or storage that grows on first use would
    // be counted.
    testing_support::AllocationCounter counter;
    tw.Frames(100);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
