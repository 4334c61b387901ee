// Queries and moves against colliders far larger than the query: a ground box 3000 m wide, a long
// capsule, a huge sphere. Probes are short (0.05..2 m) and start anywhere on top.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsTestScene.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using namespace physics_test;

namespace {

constexpr float kStep = 0.02f;

struct GroundCase {
    std::string name;
    std::function<Collider&()> make;
    // A point of the sampled top area from u, v in [-1, 1], and the exact height of the surface
    // above it.
    std::function<glm::dvec2(double u, double v)> sample;
    std::function<double(double x, double z)> height;
    std::function<glm::dvec3(double x, double z)> normal;  // of the surface there
};

glm::dvec3 Up(double, double) {
    return {0, 1, 0};
}

glm::dvec2 Square(double half, double u, double v) {
    return {u * half, v * half};
}

// Boxes 4 m thick with their top at y = 0, round shapes with their top at y = 0, sampled over most
// of their top.
std::vector<GroundCase> Grounds() {
    std::vector<GroundCase> cases;
    for (float size : {1.f, 100.f, 3000.f}) {
        cases.push_back({"box " + std::to_string(int(size)),
                         [size]() -> Collider& {
                             return Box("g", {0, -2, 0}, {size, 4, size});
                         },
                         [size](double u, double v) { return Square(0.49 * size, u, v); },
                         [](double, double) { return 0.0; }, Up});
    }
    // Turned about y: its corners sit far from the axes.
    cases.push_back({"turned box 3000",
                     []() -> Collider& {
                         return Box("g", {0, -2, 0}, {3000, 4, 3000},
                                    glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)));
                     },
                     [](double u, double v) {
                         const double c = std::cos(glm::radians(30.0)),
                                      s = std::sin(glm::radians(30.0));
                         const glm::dvec2 p = Square(1470.0, u, v);
                         return glm::dvec2(c * p.x + s * p.y, -s * p.x + c * p.y);
                     },
                     [](double, double) { return 0.0; }, Up});
    // Part of a rigid body: the body's compound holds the box.
    cases.push_back({"kinematic body box 3000",
                     []() -> Collider& {
                         auto& b = Box("g", {0, -2, 0}, {3000, 4, 3000});
                         b.gameObject().AddComponent<Rigidbody>().isKinematic = true;
                         return b;
                     },
                     [](double u, double v) { return Square(1470.0, u, v); },
                     [](double, double) { return 0.0; }, Up});
    for (float r : {0.5f, 50.f, 1500.f}) {
        cases.push_back(
            {"sphere " + std::to_string(r),
             [r]() -> Collider& {
                 return Spawn<SphereCollider>("s", {0, -r, 0},
                                              [r](SphereCollider& s) { s.radius = r; });
             },
             [r](double u, double v) { return Square(0.5 * r, u, v); },
             [r](double x, double z) { return std::sqrt(double(r) * r - x * x - z * z) - r; },
             [r](double x, double z) {
                 return glm::dvec3(x, std::sqrt(double(r) * r - x * x - z * z), z) / double(r);
             }});
    }
    // Lying along x, 3000 m long.
    for (float r : {0.5f, 20.f}) {
        cases.push_back(
            {"long capsule " + std::to_string(r),
             [r]() -> Collider& {
                 return Spawn<CapsuleCollider>("c", {0, -r, 0}, [r](CapsuleCollider& c) {
                     c.radius = r;
                     c.height = 3000;
                     c.direction = 0;
                 });
             },
             [r](double u, double v) { return glm::dvec2(u * (1490.0 - r), v * 0.6 * r); },
             [r](double, double z) { return std::sqrt(double(r) * r - z * z) - r; },
             [r](double, double z) {
                 return glm::dvec3(0, std::sqrt(double(r) * r - z * z), z) / double(r);
             }});
    }
    return cases;
}

// Down from just above the surface, for every start, height and length: a ray or a line that
// reaches the surface hits it where it is, with its normal; one that stops short finds nothing.
TEST(LargeColliders, ShortProbesFindTheSurfaceFromAnyStart) {
    const float heights[] = {0.001f, 0.01f, 0.05f, 0.1f, 0.3f, 0.9f};
    const float lengths[] = {0.05f, 0.1f, 0.2f, 0.5f, 1.f, 2.f};
    constexpr int kGrid = 13;
    for (const GroundCase& g : Grounds()) {
        SCOPED_TRACE(g.name);
        testing_support::TestWorld tw(kStep);
        Collider& ground = g.make();
        int probes = 0, faults = 0;
        std::ostringstream first;
        auto fault = [&](const std::string& what, const glm::vec3& from, float len) {
            if (faults++ < 3)
                first << what << " from " << from.x << ", " << from.y << ", " << from.z
                      << " length " << len << "\n";
        };
        for (int i = 0; i < kGrid; ++i) {
            for (int k = 0; k < kGrid; ++k) {
                const glm::dvec2 at =
                    g.sample(2.0 * i / (kGrid - 1) - 1.0, 2.0 * k / (kGrid - 1) - 1.0);
                // The start as the game would hold it (floats), and the gap it really has.
                const float x = float(at.x), z = float(at.y);
                const double top = g.height(x, z);
                for (float h : heights) {
                    const glm::vec3 from(x, float(top + h), z);
                    const double gap = double(from.y) - top;
                    for (float len : lengths) {
                        ++probes;
                        const glm::vec3 end = from - glm::vec3(0, len, 0);
                        RaycastHit ray, line;
                        const bool rayHit = Physics::Raycast(from, {0, -1, 0}, ray, len);
                        const bool lineHit = Physics::Linecast(from, end, line);
                        // A probe ending within a micron of the surface may go either way.
                        const double lineLength = double(from.y) - double(end.y);
                        if (std::abs(gap - len) > 1e-6 && rayHit != (gap <= len))
                            fault(rayHit ? "ray hit" : "ray missed", from, len);
                        if (std::abs(gap - lineLength) > 1e-6 && lineHit != (gap <= lineLength))
                            fault(lineHit ? "line hit" : "line missed", from, len);
                        if (rayHit) {
                            if (ray.collider != &ground || std::abs(ray.distance - gap) > 1e-4 ||
                                std::abs(ray.point.y - top) > 1e-4)
                                fault("ray hit at " + std::to_string(ray.point.y), from, len);
                            if (glm::distance(glm::dvec3(ray.normal), g.normal(x, z)) > 1e-4)
                                fault("ray normal off", from, len);
                        }
                        if (lineHit &&
                            (line.collider != &ground || std::abs(line.point.y - top) > 1e-4 ||
                             glm::distance(glm::dvec3(line.normal), g.normal(x, z)) > 1e-4))
                            fault("line hit at " + std::to_string(line.point.y), from, len);
                    }
                }
            }
        }
        EXPECT_EQ(faults, 0) << "of " << probes << " probes; first:\n" << first.str();
    }
}

struct Walk {
    float x, z;     // start, feet on the top
    float heading;  // radians from +x towards +z
    float radius;
};

// Standing and walking on a box far wider than the capsule: every move ends on the top, a skin
// above it, never sunk into it. Dinosaurs of three sizes from starts across the box, and starts
// where Bullet's own sweep once turned the ground's normal round (the capsule then fell into the
// box by a whole move).
TEST(LargeColliders, AControllerWalksOnAHugeBoxWithoutSinking) {
    for (float size : {100.f, 3000.f}) {
        std::vector<Walk> walks;
        for (int i = 0; i < 9; ++i)
            for (int k = 0; k < 3; ++k)
                for (float r : {0.3f, 0.5f, 1.3f})
                    walks.push_back(
                        {(i / 8.f - 0.5f) * (size - 12), (k / 2.f - 0.5f) * (size - 12), 0.46f, r});
        if (size == 3000.f) {
            walks.insert(walks.end(), {{-1253.625f, -1417.625f, 0.3125f, 0.3f},
                                       {-1422.875f, -1251.25f, 4.4375f, 0.3f},
                                       {-1319.75f, -1432.75f, 5.125f, 0.3f},
                                       {-1310.f, -1359.875f, 0.8125f, 0.3f},
                                       {-1139.625f, -1366.625f, 0.0625f, 0.3f}});
        }
        testing_support::TestWorld tw(kStep);
        Box("g", {0, -2, 0}, {size, 4, size});
        int moves = 0, faults = 0;
        std::ostringstream first;
        for (const Walk& w : walks) {
            auto& cc =
                Spawn<CharacterController>("Dino", {w.x, 0.08f, w.z}, [&](CharacterController& c) {
                    c.radius = w.radius;
                    c.height = 4 * w.radius;
                    c.center = glm::vec3(0, 2 * w.radius, 0);
                });
            cc.Move({0, -0.3f, 0});
            // There and back at 5 m/s, with gravity's pull in every move.
            const glm::vec3 step(0.1f * std::cos(w.heading), 0, 0.1f * std::sin(w.heading));
            for (int f = 0; f < 60; ++f) {
                cc.Move((f < 30 ? step : -step) + glm::vec3(0, -0.3f, 0));
                ++moves;
                const glm::vec3 p = cc.transform().position();
                if (cc.isGrounded() && std::abs(p.y - cc.skinWidth) < 1e-3f) continue;
                if (faults++ < 3)
                    first << "radius " << w.radius << " from " << w.x << ", " << w.z << " at "
                          << p.x << ", " << p.z << ": feet at " << p.y
                          << (cc.isGrounded() ? "" : ", not grounded") << "\n";
            }
            cc.gameObject().SetActive(false);
        }
        EXPECT_EQ(faults, 0) << "box " << size << ", of " << moves << " moves; first:\n"
                             << first.str();
    }
}

}  // namespace
