// Casts answered from the nearby list against the same casts walking the broadphase: the same
// hits to the bit, and a list that never outlives a change of what it holds.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

PhysicsWorld& Physics3d() {
    return World::Current().Module<PhysicsWorld>();
}

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

::testing::AssertionResult SameHit(bool foundA, const RaycastHit& a, bool foundB,
                                   const RaycastHit& b) {
    if (foundA != foundB)
        return ::testing::AssertionFailure() << "one found a hit, the other did not";
    if (a.collider != b.collider) return ::testing::AssertionFailure() << "different colliders";
    if (!SameBits(a.point, b.point) || !SameBits(a.normal, b.normal) ||
        !SameBits(a.distance, b.distance))
        return ::testing::AssertionFailure() << "different point, normal or distance";
    return ::testing::AssertionSuccess();
}

enum class Kind { Ray, Line };

struct Probe {
    Kind kind;
    glm::vec3 origin, direction;  // Line: origin to origin + direction
    float length;
    int mask;
};

bool Cast(const Probe& p, RaycastHit& hit) {
    if (p.kind == Kind::Line)
        return Physics::Linecast(p.origin, p.origin + p.direction, hit, p.mask);
    return Physics::Raycast(p.origin, p.direction, hit, p.length, p.mask);
}

// The same probe walking the broadphase, then from the nearby list; the hit records start equal
// so that a miss (which leaves them alone) compares too.
::testing::AssertionResult BothWays(const Probe& p) {
    const RaycastHit sentinel{{1, 2, 3}, {4, 5, 6}, 7.f, nullptr};
    RaycastHit walked = sentinel, listed = sentinel;
    Physics3d().SetQueryShortcuts(false);
    const bool a = Cast(p, walked);
    Physics3d().SetQueryShortcuts(true);
    const bool b = Cast(p, listed);
    return SameHit(a, walked, b, listed);
}

// A cluttered level: bumpy ground with flat patches, boxes (turned, stacked, some with top faces
// at exactly the same height so that rays meet two of them at once), round shapes, a mesh, a
// trigger, bodies of several parts and a character controller, on several layers.
class Clutter {
  public:
    explicit Clutter(uint32_t seed) : rng_(seed) {
        Spawn<TerrainCollider>("ground", {-20, 0, -20}, [this](TerrainCollider& t) {
            t.resolutionX = t.resolutionZ = 21;
            t.cellSizeX = t.cellSizeZ = 2;
            t.heights.resize(21 * 21);
            for (size_t i = 0; i < t.heights.size(); ++i)
                t.heights[i] = Chance(0.3f) ? 0.5f : Uniform(-1.f, 2.f);
        });
        for (int i = 0; i < 40; ++i) {
            const glm::vec3 at(Uniform(-18, 18), Uniform(0, 4), Uniform(-18, 18));
            const glm::quat turn =
                Chance(0.5f)
                    ? glm::quat(1, 0, 0, 0)
                    : glm::angleAxis(Uniform(0, 6.3f),
                                     glm::normalize(glm::vec3(Uniform(-1, 1), 1, Uniform(-1, 1))));
            auto& box = Box("box", at, {Uniform(0.2f, 3), Uniform(0.2f, 2), Uniform(0.2f, 3)}, turn,
                            Chance(0.1f));
            box.gameObject().SetLayer(int(rng_() % 4));
            // A twin whose top face is level with this one's, overlapping it.
            if (turn == glm::quat(1, 0, 0, 0)) {
                upright_.push_back({at, box.size});
                if (Chance(0.3f)) Twin(upright_.back());
            }
        }
        for (int i = 0; i < 12; ++i) {
            const glm::vec3 at(Uniform(-18, 18), Uniform(0, 3), Uniform(-18, 18));
            if (Chance(0.5f))
                Spawn<SphereCollider>(
                    "ball", at, [this](SphereCollider& s) { s.radius = Uniform(0.2f, 1.5f); });
            else
                Spawn<CapsuleCollider>("pill", at, [this](CapsuleCollider& c) {
                    c.radius = Uniform(0.2f, 0.8f);
                    c.height = Uniform(1.f, 3.f);
                });
        }
        Spawn<MeshCollider>("ramp", {5, 1, 5}, [](MeshCollider& m) {
            m.vertices = {{-3, 0, -3}, {3, 1, -3}, {3, 1, 3}, {-3, 0, 3}};
            m.indices = {0, 2, 1, 0, 3, 2};
        });
        for (int i = 0; i < 6; ++i) {
            const glm::vec3 at(Uniform(-15, 15), Uniform(3, 6), Uniform(-15, 15));
            Template t{"body", [this, i](GameObject& root) {
                           auto& rb = root.AddComponent<Rigidbody>();
                           rb.isKinematic = i % 2 == 0;
                           root.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
                           root.AddComponent<SphereCollider>().radius = Uniform(0.3f, 0.6f);
                       }};
            World::Current().Instantiate(t, at, glm::quat(1, 0, 0, 0));
        }
        Spawn<CharacterController>("dino", {0, 3, 0}, [](CharacterController& c) {
            c.radius = 0.4f;
            c.height = 2;
            c.center = {0, 1, 0};
        });
    }

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    // A short probe about `centre`, of the kinds the game makes and a few odd ones.
    Probe Near(const glm::vec3& centre) {
        Probe p;
        p.kind = Chance(0.5f) ? Kind::Ray : Kind::Line;
        p.origin = centre + glm::vec3(Uniform(-1.5f, 1.5f), Uniform(-1, 2), Uniform(-1.5f, 1.5f));
        switch (rng_() % 5) {
            case 0:
            case 1:
                p.direction = {0, -1, 0};
                break;
            case 2:  // off by a hair, as a turned dinosaur's probes are
                p.direction = glm::normalize(glm::vec3(Uniform(-1e-3f, 1e-3f), -1, 1e-7f));
                break;
            case 3:
                p.direction = glm::vec3(1, 0, 0) * (Chance(0.5f) ? 1.f : -1.f);
                break;
            default:
                p.direction = glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
                break;
        }
        p.length = Uniform(0.05f, 6.f);
        if (p.kind == Kind::Line) p.direction = glm::normalize(p.direction) * p.length;
        p.mask = Chance(0.7f) ? kAllLayers : int(rng_());
        return p;
    }

    // Something changes between bursts, the way a level changes between steps.
    void Stir(testing_support::TestWorld& tw) {
        switch (rng_() % 4) {
            case 0:
                tw.Frame();
                break;
            case 1: {
                auto* box = World::Current().FindObjectOfType<BoxCollider>();
                if (box)
                    box->transform().SetPosition(box->transform().position() +
                                                 glm::vec3(0.3f, 0, 0));
                break;
            }
            case 2:  // joins Bullet's moving tree while the one it twins sits in the fixed one
                Twin(upright_[rng_() % upright_.size()]);
                break;
            default:
                break;
        }
    }

  private:
    struct Placed {
        glm::vec3 at, size;
    };
    void Twin(const Placed& p) {
        Box("twin",
            p.at + glm::vec3(p.size.x * Uniform(-0.4f, 0.4f), 0, p.size.z * Uniform(-0.4f, 0.4f)),
            p.size);
    }

    std::mt19937 rng_;
    std::vector<Placed> upright_;
};

TEST(NearbyQueries, AnswerManyProbesInALevelAsTheBroadphaseWalkDoes) {
    testing_support::TestWorld tw(0.02f);
    Clutter level(20270104);
    tw.Frames(30);  // bodies fall and settle; boxes move between Bullet's two trees
    const auto before = Physics3d().queryCounts();
    int hits = 0, probes = 0;
    for (int burst = 0; burst < 120; ++burst) {
        const glm::vec3 centre(level.Uniform(-17, 17), level.Uniform(0, 3), level.Uniform(-17, 17));
        for (int i = 0; i < 60; ++i, ++probes) {
            const Probe p = level.Near(centre);
            ASSERT_TRUE(BothWays(p)) << "burst " << burst << " probe " << i;
            RaycastHit h;
            hits += Cast(p, h) ? 1 : 0;
        }
        level.Stir(tw);
    }
    const auto after = Physics3d().queryCounts();
    // The probes hit things, and the bursts were answered from lists, few of them taken.
    EXPECT_GT(hits, probes / 4);
    EXPECT_GE(after.local - before.local, uint64_t(probes));
    EXPECT_LT(after.gathers - before.gathers, uint64_t(probes / 2));
}

// The list was taken; then something changes within the same step, before the next cast.
struct ChangeCase {
    const char* name;
    std::function<void(BoxCollider& box)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class NearbyListChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(NearbyListChange, IsSeenByTheNextCast) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    auto& box = Box("box", {0.5f, 1, 0.5f}, {1, 1, 1});
    auto& away = Box("away", {8, 1, 8}, {1, 1, 1});
    (void)away;
    tw.Frames(3);
    const Probe down{Kind::Ray, {0.5f, 4, 0.5f}, {0, -1, 0}, 10.f, kAllLayers};
    const Probe beside{Kind::Ray, {1.8f, 4, 1.8f}, {0, -1, 0}, 10.f, kAllLayers};
    RaycastHit hit;
    ASSERT_TRUE(Cast(down, hit));  // takes the list
    ASSERT_TRUE(Cast(beside, hit));
    GetParam().change(box);
    const auto before = Physics3d().queryCounts();
    EXPECT_TRUE(BothWays(down));
    EXPECT_TRUE(BothWays(beside));
    EXPECT_EQ(Physics3d().queryCounts().local - before.local, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    WithinAStep, NearbyListChange,
    ::testing::Values(
        ChangeCase{"Moved",
                   [](BoxCollider& b) {
                       b.transform().SetPosition({1.8f, 1, 1.8f});
                   }},
        ChangeCase{"MovedFarAway",
                   [](BoxCollider& b) {
                       b.transform().SetPosition({30, 1, 30});
                   }},
        ChangeCase{"Turned",
                   [](BoxCollider& b) {
                       b.transform().SetRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
                   }},
        ChangeCase{"Scaled",
                   [](BoxCollider& b) {
                       b.transform().SetLocalScale({3, 1, 3});
                   }},
        ChangeCase{"Disabled", [](BoxCollider& b) { b.SetEnabled(false); }},
        ChangeCase{"Deactivated", [](BoxCollider& b) { b.gameObject().SetActive(false); }},
        ChangeCase{"Resized",
                   [](BoxCollider& b) {
                       b.size = {4, 1, 4};
                       b.Refresh();
                   }},
        ChangeCase{"LayerChanged",
                   [](BoxCollider& b) { b.gameObject().SetLayer(kIgnoreRaycastLayer); }},
        ChangeCase{"MadeATrigger", [](BoxCollider& b) { b.isTrigger = true; }},
        ChangeCase{"AnotherAdded",
                   [](BoxCollider&) {
                       Box("new", {1.8f, 2, 1.8f}, {1, 1, 1});
                   }},
        ChangeCase{"GivenABody",
                   [](BoxCollider& b) {
                       b.gameObject().AddComponent<Rigidbody>().isKinematic = true;
                       b.transform().SetPosition({1.8f, 1.5f, 1.8f});
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(NearbyQueries, ADisabledAndReenabledColliderIsHitAgain) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    auto& box = Box("box", {0, 1, 0}, {1, 1, 1});
    const Probe down{Kind::Ray, {0, 4, 0}, {0, -1, 0}, 10.f, kAllLayers};
    RaycastHit hit;
    box.SetEnabled(false);
    ASSERT_TRUE(Cast(down, hit));
    EXPECT_NE(hit.collider, &box);
    box.SetEnabled(true);
    ASSERT_TRUE(Cast(down, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_TRUE(BothWays(down));
}

TEST(NearbyQueries, ABodyMovedByItsStepIsSeenWhereItLanded) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    Template t{"crate", [](GameObject& root) {
                   root.AddComponent<Rigidbody>();
                   root.AddComponent<BoxCollider>().size = {1, 1, 1};
               }};
    World::Current().Instantiate(t, {0, 3, 0}, glm::quat(1, 0, 0, 0));
    const Probe down{Kind::Ray, {0.2f, 6, 0.2f}, {0, -1, 0}, 10.f, kAllLayers};
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(BothWays(down)) << "frame " << i;
        tw.Frame();
    }
}

// Records what a controller's moves report.
class HitLog : public Component {
  public:
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        for (float f :
             {h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z, h.moveLength})
            log.push_back(std::bit_cast<uint32_t>(f));
    }
    void OnTriggerEnter(Collider&) override { log.push_back(1); }
    void OnTriggerExit(Collider&) override { log.push_back(2); }
    std::vector<uint32_t> log;
};

// A controller pushed about the cluttered level: where it ends up each frame and what it met.
std::vector<uint32_t> Wander(bool shortcuts) {
    testing_support::TestWorld tw(0.02f);
    Clutter level(4242);
    Physics3d().SetQueryShortcuts(shortcuts);
    auto& cc = Spawn<CharacterController>("walker", {1, 4, 1}, [](CharacterController& c) {
        c.radius = 0.5f;
        c.height = 1.8f;
        c.center = {0, 0.9f, 0};
    });
    auto& log = cc.gameObject().AddComponent<HitLog>();
    std::vector<uint32_t> trace;
    for (int frame = 0; frame < 600; ++frame) {
        const float a = float(frame) * 0.021f;
        cc.Move(glm::vec3(std::cos(a) * 0.15f, -0.2f, std::sin(a * 1.3f) * 0.15f));
        tw.Frame();
        const glm::vec3 p = cc.transform().position();
        for (float f : {p.x, p.y, p.z}) trace.push_back(std::bit_cast<uint32_t>(f));
    }
    trace.insert(trace.end(), log.log.begin(), log.log.end());
    return trace;
}

TEST(NearbyQueries, AControllerMovesThroughALevelAsWithoutThem) {
    const auto quick = Wander(true);
    const auto full = Wander(false);
    ASSERT_EQ(quick.size(), full.size());
    EXPECT_TRUE(quick == full);
    EXPECT_GT(quick.size(), 600u * 3 + 100);  // it met things on the way
}

// Controllers dropped into the cluttered level wherever they land, most of them inside
// something, each pushed out by its first move.
std::vector<uint32_t> PushOut(bool shortcuts) {
    testing_support::TestWorld tw(0.02f);
    Clutter level(99);
    tw.Frames(5);
    Physics3d().SetQueryShortcuts(shortcuts);
    std::vector<uint32_t> trace;
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 at(level.Uniform(-15, 15), level.Uniform(-0.5f, 2), level.Uniform(-15, 15));
        auto& cc = Spawn<CharacterController>("dropped", at, [](CharacterController& c) {
            c.radius = 0.6f;
            c.height = 2.f;
        });
        auto& log = cc.gameObject().AddComponent<HitLog>();
        cc.Move({0.01f, -0.02f, 0.0f});
        const glm::vec3 p = cc.transform().position();
        for (float f : {p.x, p.y, p.z}) trace.push_back(std::bit_cast<uint32_t>(f));
        trace.insert(trace.end(), log.log.begin(), log.log.end());
        cc.gameObject().SetActive(false);
    }
    return trace;
}

TEST(NearbyQueries, AControllerIsPushedOutOfWhatItOverlapsAsWithoutThem) {
    const auto quick = PushOut(true);
    const auto full = PushOut(false);
    EXPECT_TRUE(quick == full);
    EXPECT_GT(quick.size(), 60u * 3 + 60);  // pushed out of things and met things
}

// A box that casts somewhere far off whenever a cast asks whether it holds its start: a cast
// made from inside another's walk of the nearby list.
class CastingBox : public BoxCollider {
  public:
    bool ContainsPoint(const glm::vec3& world) const override {
        RaycastHit far;
        Physics::Raycast({45, 20, 45}, {0, -1, 0}, far, 30.f);
        ++asked;
        return BoxCollider::ContainsPoint(world);
    }
    mutable int asked = 0;
};

TEST(NearbyQueries, ACastFromInsideAWalkOfTheListLeavesItWhole) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    std::vector<CastingBox*> odd;
    for (int i = 0; i < 6; ++i)
        odd.push_back(
            &Spawn<CastingBox>("odd", {0.4f * float(i), 0.3f * float(i), 0.5f}, [](CastingBox& b) {
                b.size = {1, 0.2f, 3};
            }));
    // A crowd far off, for the cast from inside to take a list of its own there.
    for (int i = 0; i < 30; ++i)
        Box("crowd", {40.f + float(i % 6) * 2.f, 0.5f, 40.f + float(i / 6) * 2.f}, {1, 1, 1});
    tw.Frames(2);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-0.5f, 2.5f);
    for (int i = 0; i < 300; ++i) {
        const Probe p{i % 2 ? Kind::Ray : Kind::Line,
                      {u(rng), 4, u(rng) * 0.5f},
                      i % 2 ? glm::vec3(0, -1, 0) : glm::vec3(0, -6, 0),
                      6.f,
                      kAllLayers};
        ASSERT_TRUE(BothWays(p)) << "probe " << i;
    }
    EXPECT_GT(odd[0]->asked + odd[5]->asked, 100);
}

TEST(NearbyQueries, LongCastsWalkTheBroadphase) {
    testing_support::TestWorld tw(0.02f);
    Ground();
    const auto before = Physics3d().queryCounts();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit, 100.f));
    EXPECT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(Physics3d().queryCounts().walks - before.walks, 2u);
    EXPECT_EQ(Physics3d().queryCounts().local, before.local);
}

}  // namespace
