// The twelve dinosaurs' values, one table per kind, indexed by dinosaur (garage order).
#pragma once

#include <array>
#include <cstdint>

namespace game::data {

inline constexpr int kDinosaurCount = 12;

template <class T>
using PerDinosaur = std::array<T, kDinosaurCount>;

// Locomotion speeds, units per second.
inline constexpr PerDinosaur<float> kForwardSpeed{6.0f, 6.2f, 6.4f, 6.6f, 6.8f, 7.0f,
                                                  7.2f, 7.4f, 7.6f, 7.8f, 8.0f, 8.4f};
inline constexpr PerDinosaur<float> kSideSpeed{4.0f, 4.1f, 4.2f, 4.3f, 4.4f, 4.5f,
                                               4.6f, 4.7f, 4.8f, 4.9f, 5.0f, 5.2f};
inline constexpr PerDinosaur<float> kBackSpeed{5.0f, 5.0f, 5.1f, 5.2f, 5.3f, 5.4f,
                                               5.5f, 5.6f, 5.7f, 5.8f, 5.9f, 6.0f};
// Turning rate on the ground: the big ones turn slower.
inline constexpr PerDinosaur<float> kRotationSpeed{8.0f, 8.0f, 7.5f, 7.5f, 7.0f, 7.0f,
                                                   6.5f, 6.5f, 6.0f, 6.0f, 5.5f, 5.0f};

// The rising jump sequence: launch speeds (units/s), `count` of them used.
struct JumpSequence {
    std::array<float, 3> speeds;
    int count;
};
inline constexpr PerDinosaur<JumpSequence> kJumps{{
    {{6.0f, 8.0f, 12.0f}, 3},
    {{6.0f, 8.0f, 12.0f}, 3},
    {{6.5f, 8.5f, 12.0f}, 3},
    {{6.5f, 8.5f, 12.5f}, 3},
    {{7.0f, 9.0f, 0.0f}, 2},
    {{7.0f, 9.0f, 0.0f}, 2},
    {{7.0f, 9.5f, 0.0f}, 2},
    {{7.5f, 9.5f, 0.0f}, 2},
    {{7.5f, 10.0f, 0.0f}, 2},
    {{8.0f, 0.0f, 0.0f}, 1},
    {{8.0f, 0.0f, 0.0f}, 1},
    {{8.5f, 0.0f, 0.0f}, 1},
}};
// Added to the fall speed by a double jump; 0: none.
inline constexpr PerDinosaur<float> kDoubleJumpHeight{6.0f, 6.0f, 6.0f, 6.0f, 5.5f, 5.5f,
                                                      5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// Wall clinging and wall jumps: the small ones climb, the heavy ones do not.
struct WallSettings {
    bool allowWallJumping;
    float minimumWallAngle;  // degrees of steepness that count as a wall
    float wallJumpDistance;  // units of horizontal launch
    float wallJumpHeight;    // units of vertical launch
};
inline constexpr PerDinosaur<WallSettings> kWalls{{
    {true, 80.0f, 6.0f, 10.0f},
    {true, 80.0f, 6.0f, 10.0f},
    {true, 80.0f, 6.5f, 10.5f},
    {true, 80.0f, 6.5f, 10.5f},
    {true, 82.0f, 7.0f, 11.0f},
    {true, 82.0f, 7.0f, 11.0f},
    {true, 84.0f, 7.0f, 11.0f},
    {true, 84.0f, 7.5f, 11.5f},
    {false, 85.0f, 7.5f, 11.5f},
    {false, 85.0f, 8.0f, 12.0f},
    {false, 85.0f, 8.0f, 12.0f},
    {false, 85.0f, 8.0f, 12.0f},
}};

// The character controller's capsule, units.
struct ColliderSize {
    float radius;
    float height;  // total, caps included
};
inline constexpr PerDinosaur<ColliderSize> kColliders{{
    {0.45f, 1.8f},
    {0.5f, 2.0f},
    {0.55f, 2.1f},
    {0.6f, 2.2f},
    {0.65f, 2.4f},
    {0.7f, 2.5f},
    {0.75f, 2.6f},
    {0.8f, 2.8f},
    {0.85f, 3.0f},
    {0.9f, 3.2f},
    {0.95f, 3.4f},
    {1.0f, 3.6f},
}};

// Separation every controller keeps from surfaces. The ground probes reach 0.1 less than their
// distance below the collider, so the skin must stay inside that or the dinosaur never lands.
inline constexpr float kSkinWidth = 0.05f;
inline constexpr float kGroundProbeDistance = 0.2f;
static_assert(kSkinWidth < kGroundProbeDistance - 0.1f);

// Bite class (RexController's RexLevel): 15, 20 or 30 damage a bite.
inline constexpr PerDinosaur<int32_t> kBiteClass{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};

// The hunger-and-health meter a run starts with.
inline constexpr PerDinosaur<float> kMeterStart{100.0f, 100.0f, 105.0f, 110.0f, 115.0f, 120.0f,
                                                125.0f, 130.0f, 135.0f, 140.0f, 145.0f, 150.0f};

// Dinosaurs whose roar shows an ability area, and the tag that area carries.
inline constexpr PerDinosaur<bool> kWithAbility{false, false, false, false, false, false,
                                                true,  true,  true,  true,  true,  true};
inline constexpr PerDinosaur<const char*> kAbilityTag{"",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "ElectroRexAbility",
                                                      "VortexjawAbility",
                                                      "VortexjawAbility",
                                                      "AbilityRange",
                                                      "AbilityRange",
                                                      "VortexjawAbility"};

// The vortex dinosaurs' rock burst: its place in the level's ability effect list.
inline constexpr int32_t kVortexRockEffect = 1;

// The follow camera: metres behind the pivot, and the pivot above the dinosaur's origin.
inline constexpr PerDinosaur<float> kCameraDistance{5.5f, 6.0f, 6.0f, 6.5f, 7.0f, 7.0f,
                                                    7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f};
inline constexpr PerDinosaur<float> kCameraPivot{1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f,
                                                 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f};
// Seconds, the player camera's vertical follow (its other follow keeps the platform's 0.15 s).
inline constexpr float kCameraVerticalLag = 0.5f;

// How each dinosaur looks: its skin's colour and its build against the plain body (head size,
// tail length, leg thickness, arm length, body length, spikes along the back).
struct Look {
    float r, g, b;
    float head, tail, legs, arms, length;
    int spikes;
};
inline constexpr PerDinosaur<Look> kLooks{{
    {0.45f, 0.72f, 0.32f, 1.25f, 0.9f, 1.0f, 1.0f, 0.95f, 0},  // Baby: green, big-headed
    {0.86f, 0.3f, 0.14f, 1.0f, 1.1f, 1.0f, 1.0f, 1.0f, 4},     // Inferno: fire red
    {0.62f, 0.82f, 0.96f, 0.95f, 1.0f, 1.1f, 0.9f, 1.05f, 3},  // Frost: ice blue
    {0.55f, 0.57f, 0.62f, 0.9f, 1.2f, 0.9f, 1.8f, 1.1f, 0},    // Razor: steel, long claws
    {0.98f, 0.58f, 0.12f, 1.0f, 1.4f, 1.0f, 1.0f, 1.15f, 2},   // Blaze: orange, long tail
    {0.5f, 0.42f, 0.34f, 1.15f, 0.8f, 1.45f, 0.8f, 0.95f, 5},  // Rock: brown, heavy legs
    {0.3f, 0.22f, 0.44f, 1.0f, 1.2f, 1.0f, 1.2f, 1.1f, 3},     // Shadow: dark violet
    {0.95f, 0.88f, 0.22f, 1.05f, 1.0f, 1.0f, 1.0f, 1.0f, 6},   // Electro: yellow
    {0.12f, 0.6f, 0.6f, 1.2f, 1.1f, 1.1f, 0.9f, 1.05f, 0},     // Vortex: teal, big jaws
    {0.62f, 0.9f, 0.15f, 0.9f, 1.3f, 0.9f, 1.1f, 1.2f, 4},     // Toxic: acid green, long
    {1.0f, 0.8f, 0.55f, 1.0f, 1.0f, 1.2f, 1.0f, 1.0f, 5},      // Solar: pale gold
    {0.5f, 0.08f, 0.12f, 1.35f, 1.2f, 1.3f, 1.1f, 1.1f, 7},    // Alpha: crimson, the biggest
}};

// One walk cycle (two steps), seconds: longer legs step slower.
inline constexpr PerDinosaur<float> kWalkCycle{0.9f,  0.9f, 0.95f, 0.95f, 1.0f,  1.0f,
                                               1.05f, 1.1f, 1.15f, 1.2f,  1.25f, 1.3f};

}  // namespace game::data
