// What casts on a height field skip: segments passing clear of it find what a full test finds,
// and the normal signs it promises are the ones the casts report.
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

bool SameBits(const RaycastHit& a, const RaycastHit& b) {
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    auto same = [&](const glm::vec3& x, const glm::vec3& y) {
        return bits(x.x) == bits(y.x) && bits(x.y) == bits(y.y) && bits(x.z) == bits(y.z);
    };
    return a.collider == b.collider && same(a.point, b.point) && same(a.normal, b.normal) &&
           bits(a.distance) == bits(b.distance);
}

struct FieldCase {
    const char* name;
    int samples;
    float cellX, cellZ;
    glm::vec3 scale;
    std::function<float(int x, int z, std::mt19937& rng)> height;
    glm::vec3 corner{-7.3f, 1.25f, -5.1f};
    // A scale change after the build too small for Bullet's shape to be rebuilt.
    bool nudged = false;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

std::uniform_real_distribution<float> Unit(0.f, 1.f);

const FieldCase kFields[] = {
    {"Flat", 17, 2.f, 2.f, {1, 1, 1}, [](int, int, std::mt19937&) { return 0.5f; }},
    {"RisingAlongZ",
     17,
     2.f,
     2.f,
     {1, 1, 1},
     [](int, int z, std::mt19937&) { return 0.3f * float(z); }},
    {"RisingAlongX",
     17,
     1.f,
     1.f,
     {1, 1, 1},
     [](int x, int, std::mt19937&) { return -0.7f * float(x); }},
    {"RidgeAcrossZ",
     17,
     1.5f,
     1.f,
     {1, 1, 1},
     [](int, int z, std::mt19937&) { return 3.f - 0.4f * float(std::abs(z - 8)); }},
    {"Bumpy",
     21,
     1.f,
     1.5f,
     {1, 1, 1},
     [](int, int, std::mt19937& rng) { return 2.f * Unit(rng); }},
    {"Terraced",
     21,
     1.f,
     1.f,
     {1, 1, 1},
     [](int x, int z, std::mt19937&) { return float((x / 4 + z / 3) % 3); }},
    {"ScaledSteep",
     13,
     0.5f,
     0.8f,
     {2, 6, 1.5f},
     [](int x, int z, std::mt19937& rng) {
         return float((x * 7 + z * 3) % 5) + 0.01f * Unit(rng);
     }},
    {"Tiny",
     9,
     0.1f,
     0.1f,
     {1, 1, 1},
     [](int x, int z, std::mt19937&) { return 0.01f * float(x * z % 4); }},
    {"FarAndNudged",
     17,
     4.f,
     4.f,
     {1, 1, 1},
     [](int x, int z, std::mt19937& rng) { return float((x + z) % 3) + 0.5f * Unit(rng); },
     {900.f, -40.f, 700.f},
     true},
};

class TerrainShortcuts : public ::testing::TestWithParam<FieldCase> {
  protected:
    TerrainShortcuts() : tw_(0.02f) {
        const FieldCase& c = GetParam();
        field_ = &Spawn<TerrainCollider>("field", c.corner, [&](TerrainCollider& t) {
            t.resolutionX = t.resolutionZ = c.samples;
            t.cellSizeX = c.cellX;
            t.cellSizeZ = c.cellZ;
            for (int z = 0; z < c.samples; ++z)
                for (int x = 0; x < c.samples; ++x) t.heights.push_back(c.height(x, z, rng_));
        });
        field_->transform().SetLocalScale(c.scale);
        tw_.Frames(2);
        if (c.nudged) {
            field_->transform().SetLocalScale(c.scale * (1.f + 4e-6f));
            tw_.Frames(2);
        }
    }

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }

    // A point over the field, `above` over its surface there.
    glm::vec3 Over(float above) {
        const Bounds b = field_->bounds();
        const glm::vec3 e = b.extents * 1.1f;
        glm::vec3 p(Uniform(b.center.x - e.x, b.center.x + e.x), 0.f,
                    Uniform(b.center.z - e.z, b.center.z + e.z));
        p.y = field_->SampleHeight(p) + above;
        return p;
    }

    glm::vec3 Direction() {
        switch (rng_() % 4) {
            case 0:
                return {0, -1, 0};
            case 1:
                return glm::normalize(
                    glm::vec3(Uniform(-0.05f, 0.05f), -1, Uniform(-0.05f, 0.05f)));
            case 2:
                return glm::normalize(
                    glm::vec3(Uniform(-1, 1), Uniform(-0.2f, 0.2f), Uniform(-1, 1)));
            default:
                return glm::normalize(glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
        }
    }

    testing_support::TestWorld tw_;
    std::mt19937 rng_{7};
    TerrainCollider* field_ = nullptr;
};

TEST_P(TerrainShortcuts, CastsPassingNearTheSurfaceFindWhatAFullTestFinds) {
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        // Mostly just over the surface, where a skip would be wrong if it were too bold.
        const float above = i % 3 == 0 ? Uniform(-0.5f, 3.f) : std::pow(10.f, Uniform(-4.f, 0.f));
        const glm::vec3 from = Over(above);
        const glm::vec3 dir = Direction();
        const float length = std::pow(10.f, Uniform(-2.f, 1.f));
        const RaycastHit sentinel{{1, 2, 3}, {4, 5, 6}, 7.f, nullptr};
        RaycastHit full = sentinel, quick = sentinel;
        Physics3d().SetQueryShortcuts(false);
        const bool a = i % 2 ? Physics::Raycast(from, dir, full, length)
                             : Physics::Linecast(from, from + dir * length, full);
        Physics3d().SetQueryShortcuts(true);
        const bool b = i % 2 ? Physics::Raycast(from, dir, quick, length)
                             : Physics::Linecast(from, from + dir * length, quick);
        ASSERT_EQ(a, b) << "cast " << i;
        ASSERT_TRUE(SameBits(full, quick)) << "cast " << i;
        hits += a ? 1 : 0;
    }
    EXPECT_GT(hits, 300);
}

TEST_P(TerrainShortcuts, PromisedNormalSignsHoldForEveryHit) {
    int told = 0;
    for (int batch = 0; batch < 300; ++batch) {
        // A cluster of short probes about one spot, as the slope test makes.
        const glm::vec3 centre = Over(Uniform(0.05f, 0.6f));
        const glm::vec3 dir = batch % 4 == 0 ? Direction() : glm::vec3(0, -1, 0);
        std::vector<LineSegment> segments;
        for (int k = 0; k < 34; ++k) {
            const glm::vec3 from = centre + glm::vec3(Uniform(-0.4f, 0.4f), Uniform(-0.1f, 0.3f),
                                                      Uniform(-0.4f, 0.4f));
            segments.push_back({from, from + dir * Uniform(0.1f, 1.f)});
        }
        // Both axes at once tell what each alone tells.
        unsigned both[2] = {0, 0}, alone[2] = {0, 0};
        const bool bothTold =
            Physics::HitNormalSigns(segments.data(), segments.size(), kAllLayers, both[0], both[1]);
        const bool xTold =
            Physics::HitNormalSigns(segments.data(), segments.size(), 0, kAllLayers, alone[0]);
        const bool zTold =
            Physics::HitNormalSigns(segments.data(), segments.size(), 2, kAllLayers, alone[1]);
        ASSERT_EQ(bothTold, xTold && zTold);
        if (bothTold) {
            EXPECT_EQ(both[0], alone[0]);
            EXPECT_EQ(both[1], alone[1]);
        }
        for (int axis : {0, 2}) {
            unsigned signs = 0;
            if (!Physics::HitNormalSigns(segments.data(), segments.size(), axis, kAllLayers, signs))
                continue;
            ++told;
            for (const LineSegment& s : segments) {
                RaycastHit hit;
                Physics3d().SetQueryShortcuts(false);
                const bool found = Physics::Linecast(s.start, s.end, hit);
                Physics3d().SetQueryShortcuts(true);
                if (!found) continue;
                const float n = hit.normal[axis];
                const unsigned sign = n < 0.f   ? Physics::kSignNegative
                                      : n > 0.f ? Physics::kSignPositive
                                                : Physics::kSignZero;
                ASSERT_NE(signs & sign, 0u)
                    << "batch " << batch << " axis " << axis << " normal " << hit.normal.x << " "
                    << hit.normal.y << " " << hit.normal.z;
            }
        }
    }
    EXPECT_GT(told, 300);
}

INSTANTIATE_TEST_SUITE_P(Fields, TerrainShortcuts, ::testing::ValuesIn(kFields),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HitNormalSigns, AreTold) {
    testing_support::TestWorld tw(0.02f);
    auto& field = Spawn<TerrainCollider>("field", {-10, 0, -10}, [](TerrainCollider& t) {
        t.resolutionX = t.resolutionZ = 11;
        t.cellSizeX = t.cellSizeZ = 2;
        // Flat for x < 10 (world x < 0), rising towards +z beyond.
        for (int z = 0; z < 11; ++z)
            for (int x = 0; x < 11; ++x) t.heights.push_back(x < 5 ? 1.f : 1.f + 0.5f * float(z));
    });
    (void)field;
    const LineSegment flat[] = {{{-5, 2, 3}, {-5, 0, 3}}, {{-4, 2, 2}, {-4, 0, 2}}};
    unsigned signs = 0;
    ASSERT_TRUE(Physics::HitNormalSigns(flat, 2, 2, kAllLayers, signs));
    EXPECT_EQ(signs, Physics::kSignZero);
    // Rising towards +z: its normals lean towards -z, for casts from above; from below, +z.
    const LineSegment downSlope[] = {{{5, 9, 3}, {5, 0, 3}}};
    ASSERT_TRUE(Physics::HitNormalSigns(downSlope, 1, 2, kAllLayers, signs));
    EXPECT_EQ(signs & (Physics::kSignNegative | Physics::kSignPositive), Physics::kSignNegative);
    const LineSegment upSlope[] = {{{5, -2, 3}, {5, 9, 3}}};
    ASSERT_TRUE(Physics::HitNormalSigns(upSlope, 1, 2, kAllLayers, signs));
    EXPECT_EQ(signs & (Physics::kSignNegative | Physics::kSignPositive), Physics::kSignPositive);
    // Nothing in the way, off the field: nothing to report.
    const LineSegment away[] = {{{50, 2, 50}, {50, 0, 50}}};
    ASSERT_TRUE(Physics::HitNormalSigns(away, 1, 2, kAllLayers, signs));
    EXPECT_EQ(signs, 0u);
    // Only x and z are told.
    EXPECT_FALSE(Physics::HitNormalSigns(flat, 2, 1, kAllLayers, signs));
}

TEST(HitNormalSigns, AreNotToldPastAShapeInTheWay) {
    testing_support::TestWorld tw(0.02f);
    Spawn<TerrainCollider>("field", {-10, 0, -10}, [](TerrainCollider& t) {
        t.resolutionX = t.resolutionZ = 11;
        t.heights.assign(121, 0.f);
    });
    auto& ball =
        Spawn<SphereCollider>("ball", {0, 0.5f, 0}, [](SphereCollider& s) { s.radius = 0.4f; });
    const LineSegment over[] = {{{0, 2, 0}, {0, -1, 0}}};
    const LineSegment inside[] = {{{0, 0.5f, 0}, {0, -1, 0}}};
    unsigned signs = 0;
    EXPECT_FALSE(Physics::HitNormalSigns(over, 1, 2, kAllLayers, signs));
    // A shape holding the cast's start, a trigger, one on a layer left out, or one disabled is
    // never hit.
    EXPECT_TRUE(Physics::HitNormalSigns(inside, 1, 2, kAllLayers, signs));
    ball.gameObject().SetLayer(4);
    EXPECT_TRUE(Physics::HitNormalSigns(over, 1, 2, ~(1 << 4), signs));
    EXPECT_FALSE(Physics::HitNormalSigns(over, 1, 2, kAllLayers, signs));
    ball.isTrigger = true;
    EXPECT_TRUE(Physics::HitNormalSigns(over, 1, 2, kAllLayers, signs));
    ball.isTrigger = false;
    ball.SetEnabled(false);
    EXPECT_TRUE(Physics::HitNormalSigns(over, 1, 2, kAllLayers, signs));
    // A turned field is not told, nor anything with the shortcuts off.
    ball.SetEnabled(true);
    ball.gameObject().SetActive(false);
    EXPECT_TRUE(Physics::HitNormalSigns(over, 1, 2, kAllLayers, signs));
    Physics3d().SetQueryShortcuts(false);
    EXPECT_FALSE(Physics::HitNormalSigns(over, 1, 2, kAllLayers, signs));
    Physics3d().SetQueryShortcuts(true);
    World::Current().FindObjectOfType<TerrainCollider>()->transform().SetRotation(
        glm::angleAxis(0.1f, glm::vec3(0, 1, 0)));
    EXPECT_FALSE(Physics::HitNormalSigns(over, 1, 2, kAllLayers, signs));
}

}  // namespace
