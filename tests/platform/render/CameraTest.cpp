#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "tests/support/TestWorld.hpp"

using platform::Camera;
using platform::Screen;

namespace {

constexpr float kEps = 1e-4f;

// Compares component by component, so a failure shows which axis is off and, through the label,
// which case it belongs to.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float eps, const char* what) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

class CameraTest : public ::testing::Test {
  protected:
    // With the default arguments the camera sits at the origin and looks along +z, which the
    // hand-computed cases rely on.
    Camera& MakeCamera(const glm::vec3& position = {0, 0, 0},
                       const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        auto& go = testing_support::MakeObject("cam");
        go.transform().SetPositionAndRotation(position, rotation);
        return go.AddComponent<Camera>();
    }
    testing_support::TestWorld tw_;
};

TEST_F(CameraTest, ProjectsOntoTheViewportAndScreenOfTheDefaultSize) {
    Camera& cam = MakeCamera();
    EXPECT_EQ(cam.pixelWidth(), 1280);
    EXPECT_EQ(cam.pixelHeight(), 720);
    // Half of a 60 degree vertical field of view. At depth 10 the visible half height is 10 *
    // 0.577 = 5.77, and the half width is that times the aspect.
    const float tanHalf = std::tan(glm::radians(30.f));
    const float aspect = 1280.f / 720.f;
    struct Case {
        glm::vec3 world, viewport;
        const char* what;
    };
    // Viewport x and y run from 0 to 1 starting at the bottom left, and z is the depth. For the
    // point behind the camera, dividing by the depth of -10 flips both signs: x = 0.5 - 1 / 10.26
    // = 0.403 and y = 0.5 - 0.5 / 5.77 = 0.413.
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}, "straight ahead: the centre"},
        {{0, 10 * tanHalf, 10}, {0.5f, 1, 10}, "top edge of the field of view"},
        {{10 * tanHalf * aspect, 0, 10}, {1, 0.5f, 10}, "right edge (+x is right)"},
        {{-10 * tanHalf * aspect, -10 * tanHalf, 10}, {0, 0, 10}, "bottom-left corner"},
        {{2, 1, -10},
         {0.5f - 1 / (tanHalf * aspect * 10), 0.5f - 0.5f / (tanHalf * 10), -10},
         "behind: mirrored through the centre, negative depth"},
        {{3, 2, 0}, {0.5f, 0.5f, 0}, "in the camera's plane: the centre with depth 0"},
    };
    for (const Case& c : cases) {
        ExpectNear(cam.WorldToViewportPoint(c.world), c.viewport, kEps, c.what);
        // Screen points are viewport points scaled by the size in pixels, with the depth
        // unchanged.
        ExpectNear(cam.WorldToScreenPoint(c.world),
                   {c.viewport.x * 1280, c.viewport.y * 720, c.viewport.z}, 0.05f, c.what);
    }
}

TEST_F(CameraTest, ScreenPointsAndRaysInvertTheProjectionOfAMovedCamera) {
    Camera& cam = MakeCamera({4, 3, -2}, platform::Euler(20, 135, 0));
    cam.fieldOfView = 45;
    cam.nearClipPlane = 0.5f;
    const glm::vec3 eye = cam.transform().position();
    for (glm::vec3 p : {glm::vec3(0, 0, -8), glm::vec3(-3, 1, -10), glm::vec3(2, -1, -6)}) {
        const glm::vec3 s = cam.WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0.f);
        // Depth is measured along the forward axis; it is not the straight-line distance to the
        // eye.
        EXPECT_NEAR(s.z, glm::dot(p - eye, cam.transform().forward()), kEps) << "depth";
        ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f, "screen point back to the world");

        const platform::Ray ray = cam.ScreenPointToRay(s);
        EXPECT_NEAR(glm::length(ray.direction), 1.f, kEps);
        EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, 0.5f, kEps) << "starts on the near plane";
        const glm::vec3 toP = p - ray.origin;
        // Splits the offset into a part along the unit direction and a remainder; the length of
        // the remainder is the point's distance from the ray.
        const float along = glm::dot(toP, ray.direction);
        EXPECT_GT(along, 0.f) << "points away from the camera";
        EXPECT_LT(glm::length(toP - ray.direction * along), 1e-3f) << "passes through the point";
    }
    // The screen's centre looks straight along the camera's forward axis.
    const platform::Ray centre = cam.ScreenPointToRay({640, 360, 0});
    ExpectNear(centre.direction, cam.transform().forward(), kEps, "centre ray");
}

TEST_F(CameraTest, AspectFollowsTheScreenSizeTheFrontEndSets) {
    Camera& cam = MakeCamera();
    Screen::SetResolution(800, 800);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.f);
    // On a square screen the half width equals the half height, so this point lands on the right
    // edge, x = 800, at mid-height.
    const float edge = 10 * std::tan(glm::radians(30.f));
    ExpectNear(cam.WorldToScreenPoint({edge, 0, 10}), {800, 400, 10}, 0.05f, "square screen");

    platform::LogCapture log;
    // One bad dimension is enough to refuse the whole size: each call logs one error and 800x800
    // remains.
    for (auto [w, h] : {std::pair{0, 600}, std::pair{1024, -1}}) Screen::SetResolution(w, h);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Screen: refused the size 0x600; keeping 800x800."));
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 800);
}

// Does not use the fixture, whose own world would be alive throughout. The inner block ends the
// first world before the second one starts.
TEST(CameraScreen, EachWorldStartsAtTheDefaultSize) {
    {
        testing_support::TestWorld tw;
        Screen::SetResolution(1920, 1080);
        EXPECT_EQ(Screen::width(), 1920);
    }
    testing_support::TestWorld fresh;
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
}

TEST_F(CameraTest, BadLensSettingsWarnOnceAndStillProject) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float fov, nearZ, farZ;
    };
    // Covers a zero, NaN and too wide field of view, a negative near plane, a near plane beyond
    // the far one, and several bad values at once.
    for (Case c : {Case{0, 0.3f, 1000}, Case{kNaN, 0.3f, 1000}, Case{60, -1, 1000}, Case{60, 5, 2},
                   Case{200, 0, kNaN}}) {
        Camera& cam = MakeCamera();
        cam.fieldOfView = c.fov;
        cam.nearClipPlane = c.nearZ;
        cam.farClipPlane = c.farZ;
        // Starts after the settings are assigned, so the warning counted below comes from the
        // projection calls.
        platform::LogCapture log;
        // Three rounds of two conversions use the bad lens six times, yet a single warning is
        // allowed per camera.
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 v = cam.WorldToViewportPoint({1, 1, 10});
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.fov << " " << c.nearZ;
            const platform::Ray r = cam.ScreenPointToRay({100, 100, 0});
            EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.direction.z));
        }
        EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u) << c.fov << " " << c.nearZ;
    }
}

// The camera keeps its matrices between calls: every change to what they are made of shows at
// the next call, as a camera made fresh in the new state would give it.
TEST_F(CameraTest, KeptMatricesFollowEveryChangeOfPoseLensAndScreen) {
    auto& rig = testing_support::MakeObject("rig");
    auto& go = testing_support::MakeObject("cam", &rig.transform());
    Camera& cam = go.AddComponent<Camera>();
    const glm::vec3 probe(1.5f, -0.5f, 12.f);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"its own move",
         [&] {
             go.transform().SetPosition({2, 1, -3});
         }},
        {"its own turn",
         [&] { go.transform().SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
        {"its parent's move",
         [&] {
             rig.transform().SetPosition({-4, 0, 1});
         }},
        {"its parent's turn",
         [&] { rig.transform().SetRotation(glm::angleAxis(-0.2f, glm::vec3(1, 0, 0))); }},
        {"a reparenting", [&] { go.transform().SetParent(nullptr, false); }},
        {"the field of view", [&] { cam.fieldOfView = 35.f; }},
        {"the near plane", [&] { cam.nearClipPlane = 2.f; }},
        {"the far plane", [&] { cam.farClipPlane = 40.f; }},
        {"the screen size", [&] { Screen::SetResolution(800, 800); }},
    };
    for (const Change& c : changes) {
        const glm::vec3 before = cam.WorldToViewportPoint(probe);
        const glm::mat4 projectionBefore = cam.projectionMatrix();
        c.apply();
        Camera& fresh = MakeCamera(go.transform().position(), go.transform().rotation());
        fresh.fieldOfView = cam.fieldOfView;
        fresh.nearClipPlane = cam.nearClipPlane;
        fresh.farClipPlane = cam.farClipPlane;
        const glm::vec3 after = cam.WorldToViewportPoint(probe);
        ExpectNear(after, fresh.WorldToViewportPoint(probe), 1e-5f, c.what);
        ExpectNear(cam.ScreenToWorldPoint({10, 20, 5}), fresh.ScreenToWorldPoint({10, 20, 5}),
                   1e-4f, c.what);
        const bool lensChanged = cam.projectionMatrix() != projectionBefore;
        EXPECT_TRUE(glm::distance(before, after) > 1e-3f || lensChanged) << c.what;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                EXPECT_NEAR(cam.worldToCameraMatrix()[col][row],
                            fresh.worldToCameraMatrix()[col][row], 1e-5f)
                    << c.what;
                EXPECT_EQ(cam.projectionMatrix()[col][row], fresh.projectionMatrix()[col][row])
                    << c.what;
            }
    }
}

}  // namespace
