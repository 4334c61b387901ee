// The dinosaur walking, jumping and sliding over height fields plays out the same to the bit
// with the physics layer's query shortcuts as without them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/physics/PhysicsWorld.hpp"
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace {

using platform::GameObject;

struct FieldCase {
    const char* name;
    float cell;
    std::function<float(int x, int z)> height;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kSamples = 41;

// What a frame left, as bits.
std::vector<uint32_t> Snapshot(game::PlayerController& pc) {
    game::PlayerControllerTestAccess s(pc);
    std::vector<uint32_t> out;
    auto put = [&](float f) { out.push_back(std::bit_cast<uint32_t>(f)); };
    auto put3 = [&](const glm::vec3& v) {
        put(v.x);
        put(v.y);
        put(v.z);
    };
    const platform::Transform& t = pc.transform();
    put3(t.position());
    const glm::quat q = t.rotation();
    put(q.w);
    put3({q.x, q.y, q.z});
    put3(s.moveDirection());
    put(s.raycastSlopeAngle());
    put(s.collisionSlopeAngle());
    put(s.slideSpeed());
    put3(s.slideMovement());
    put3(s.hit().point);
    put3(s.hit().normal);
    put(s.hit().distance);
    out.push_back(s.hit().collider ? 1u : 0u);
    out.push_back((s.inBetweenSlidableSurfaces() ? 1u : 0u) | (s.sliding() ? 2u : 0u) |
                  (s.uphill() ? 4u : 0u) | (s.angHit() ? 8u : 0u) | (s.slidePossible() ? 16u : 0u) |
                  (pc.grounded.currentlyGrounded ? 32u : 0u) | (s.currentlyOnWall() ? 64u : 0u) |
                  (s.jumpPerformed() ? 128u : 0u));
    return out;
}

// One walk over the field: the stick sweeps round, with a jump now and then.
std::vector<std::vector<uint32_t>> Walk(const FieldCase& field, bool shortcuts, uint64_t& casts) {
    testing_support::TestWorld tw(platform::World::kFixedDeltaTime);
    platform::World& world = tw.world();
    world.Module<platform::PhysicsWorld>().SetQueryShortcuts(shortcuts);
    platform::ScriptedInput input;
    auto& in = world.Module<platform::InputModule>();
    in.SetSource(&input);
    in.SetAxisRate(1e6f);
    input.Release("Jump");
    platform::Template ground{"Ground", [&field](GameObject& root) {
                                  auto& t = root.AddComponent<platform::TerrainCollider>();
                                  t.resolutionX = t.resolutionZ = kSamples;
                                  t.cellSizeX = t.cellSizeZ = field.cell;
                                  for (int z = 0; z < kSamples; ++z)
                                      for (int x = 0; x < kSamples; ++x)
                                          t.heights.push_back(field.height(x, z));
                              }};
    const float half = field.cell * (kSamples - 1) * 0.5f;
    world.Instantiate(ground, {-half, 0.0f, -half}, glm::quat(1, 0, 0, 0));
    platform::Transform& camera = world.CreateObject("Camera").transform();
    platform::Template dino{"Dino", [](GameObject& root) {
                                auto& cc = root.AddComponent<platform::CharacterController>();
                                cc.radius = 0.3f;
                                cc.height = 1.5f;
                                cc.center = {0.0f, 0.75f, 0.0f};
                                root.AddComponent<game::PlayerController>();
                            }};
    const float top = field.height(kSamples / 2, kSamples / 2) + 2.0f;
    auto& pc = *world.Instantiate(dino, {0.3f, top, -0.2f}, glm::quat(1, 0, 0, 0))
                    ->GetComponent<game::PlayerController>();
    pc.playerCamera = &camera;
    const uint64_t castsBefore = game::PlayerController::castsMade();
    std::vector<std::vector<uint32_t>> trace;
    for (int frame = 0; frame < 900; ++frame) {
        const float a = float(frame) * 0.013f;
        input.SetAxis("Horizontal", std::sin(a) * 0.8f);
        input.SetAxis("Vertical", frame % 300 < 250 ? std::cos(a * 0.7f) : 0.0f);
        if (frame % 97 == 40)
            input.Press("Jump");
        else
            input.Release("Jump");
        camera.SetEulerAngles({15.0f, float(frame) * 0.2f, 0.0f});
        tw.Frame();
        trace.push_back(Snapshot(pc));
    }
    casts = game::PlayerController::castsMade() - castsBefore;
    // It stayed on the field.
    EXPECT_LT(std::abs(pc.transform().position().x), half);
    EXPECT_LT(std::abs(pc.transform().position().z), half);
    EXPECT_GT(pc.transform().position().y, -1.0f);
    in.SetSource(nullptr);
    return trace;
}

class TerrainWalk : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TerrainWalk, PlaysTheSameWithTheQueryShortcuts) {
    uint64_t quickCasts = 0, fullCasts = 0;
    const auto quick = Walk(GetParam(), true, quickCasts);
    const auto full = Walk(GetParam(), false, fullCasts);
    ASSERT_EQ(quick.size(), full.size());
    for (size_t i = 0; i < quick.size(); ++i) ASSERT_EQ(quick[i], full[i]) << "frame " << i;
    // The same outcome, and on these fields mostly without the slope test's pairs.
    EXPECT_LT(quickCasts, fullCasts);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TerrainWalk,
    ::testing::Values(
        FieldCase{"Flat", 1.0f, [](int, int) { return 0.0f; }},
        // Too steep to stand on: slides down to the bottom and stays there.
        FieldCase{"SteepTroughAlongZ", 1.0f,
                  [](int, int z) { return 0.6f * float(std::abs(z - kSamples / 2 - 3)); }},
        FieldCase{"SteepTroughAlongX", 2.0f,
                  [](int x, int) { return 1.1f * float(std::abs(x - kSamples / 2 + 2)); }},
        FieldCase{
            "GentleAlongZ", 1.0f,
            [](int, int z) { return 0.15f * float(z) + (z > 30 ? 4.f * float(z - 30) : 0.f); }},
        // Ridges and ditches along x: faces that oppose along z, where the slope test matches.
        FieldCase{"DitchesAcrossZ", 1.0f,
                  [](int, int z) { return 0.8f * float(std::abs((z % 6) - 3)); }},
        FieldCase{"Rolling", 1.5f,
                  [](int x, int z) {
                      return 0.8f * std::sin(float(x) * 0.45f) * std::cos(float(z) * 0.35f);
                  }},
        // The level's kind of field: cells of 4, hills among flat ground.
        FieldCase{"LargeCells", 4.0f,
                  [](int x, int z) {
                      const float d = std::hypot(float(x - 24), float(z - 18));
                      return d < 6.0f ? 3.0f * (1.0f + std::cos(3.14159f * d / 6.0f)) : 0.0f;
                  }},
        FieldCase{"Rough", 1.0f,
                  [](int x, int z) {
                      std::mt19937 rng(uint32_t(x * 131 + z));
                      return std::uniform_real_distribution<float>(0.0f, 0.4f)(rng);
                  }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// Level ground under the dinosaur, a 30 degree ramp of the same field starting 0.05 ahead: the
// slope probe's ray a tenth ahead finds it, whichever way the casts are made.
class TerrainRamp : public loco_test::LocomotionTest {};

TEST_F(TerrainRamp, SteeperCellsJustAheadSetTheSlopeAngle) {
    const float rise = std::tan(glm::radians(30.0f));
    platform::Template ramp{"Ramp", [rise](GameObject& root) {
                                auto& t = root.AddComponent<platform::TerrainCollider>();
                                t.resolutionX = t.resolutionZ = 9;
                                for (int z = 0; z < 9; ++z)
                                    for (int x = 0; x < 9; ++x)
                                        t.heights.push_back(z <= 4 ? 0.0f : float(z - 4) * rise);
                            }};
    world().Instantiate(ramp, {-4.0f, 0.0f, 0.05f - 4.0f}, glm::quat(1, 0, 0, 0));
    Dino({0, 0, 0}, {.backend = loco_test::Backend::None});
    for (bool shortcuts : {true, false}) {
        world().Module<platform::PhysicsWorld>().SetQueryShortcuts(shortcuts);
        Steps(3);
        EXPECT_NEAR(State().raycastSlopeAngle(), 30.0f, 1e-3f) << shortcuts;
    }
}

}  // namespace
