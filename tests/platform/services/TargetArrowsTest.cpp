/*
 * Checks arrows that mark tagged objects on the screen, at three levels: the placing of a single
 * point, the list kept from frame to frame, and the images drawn into a canvas. Place turns a
 * world point into a screen position, an angle and flags; the component keeps such a result for
 * each tracked object, and with a canvas above it and sprites set it shows them as images. The
 * expected numbers assume y growing upwards, with 0 degrees pointing right and 90 pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/TargetArrows.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "tests/support/TestWorld.hpp"

using platform::Camera;
using platform::TargetArrows;

namespace {

// The default 1280x720 screen, a camera at the origin looking along +z.
struct ArrowScene {
    testing_support::TestWorld tw;
    // Both components are declared after tw, because members are initialised in order and their
    // objects need a world to live in.
    Camera& cam = testing_support::MakeObject("camera").AddComponent<Camera>();
    TargetArrows& arrows = testing_support::MakeObject("arrows").AddComponent<TargetArrows>();

    ArrowScene() {
        arrows.camera = cam;
        // The order matters: a target's tagIndex is the place of its tag in this list, and the
        // arrows are sorted by it.
        arrows.tags = {"Enemy", "Ally"};
    }
    platform::GameObject& Target(const char* tag, const glm::vec3& at) {
        platform::GameObject& o = testing_support::MakeObject(tag);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        return o;
    }
};

TEST(TargetArrows, PlacesOffScreenArrowsOnTheEdgePointingAtTheTargetsTrueSide) {
    ArrowScene s;
    struct Case {
        glm::vec3 world;
        bool offScreen;
        glm::vec2 position;
        float angle;
        const char* what;
    };
    // With a margin of 30 the edge runs from 30 to 1250 across and from 30 to 690 up, around the
    // centre at 640, 360. A visible target gets 270, an arrow pointing down at it. A point behind
    // the camera projects mirrored, so x = 5 at z = -10 would land on the left unless that is
    // undone.
    const Case cases[] = {
        {{0, 0, 10}, false, {640, 360}, 270, "ahead: its screen point"},
        {{100, 0, 10}, true, {1250, 360}, 0, "far right: right edge"},
        {{-100, 0, 10}, true, {30, 360}, 180, "far left: left edge"},
        {{0, 100, 10}, true, {640, 690}, 90, "far above: top edge"},
        {{0, -100, 10}, true, {640, 30}, 270, "far below: bottom edge"},
        {{5, 0, -10}, true, {1250, 360}, 0, "behind on the right: still the right edge"},
        {{-5, 0, -10}, true, {30, 360}, 180, "behind on the left: still the left edge"},
        {{0, 0, -10}, true, {640, 30}, 270, "straight behind: the bottom edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TargetArrows::Arrow a = TargetArrows::Place(s.cam, c.world, 1280, 720, 30.f);
        EXPECT_EQ(a.offScreen, c.offScreen);
        EXPECT_NEAR(a.position.x, c.position.x, 0.01f);
        EXPECT_NEAR(a.position.y, c.position.y, 0.01f);
        EXPECT_NEAR(a.angle, c.angle, 0.01f);
    }
    // A diagonal meets the top edge first on a wide screen, at the angle of its screen direction.
    const TargetArrows::Arrow d = TargetArrows::Place(s.cam, {100, 100, 10}, 1280, 720, 30.f);
    EXPECT_TRUE(d.offScreen);
    // From the centre there are 330 up to the edge but 610 to the side, so a direction that rises
    // as fast as it goes sideways runs out of height first.
    EXPECT_NEAR(d.position.y, 690.f, 0.01f);
    EXPECT_GT(d.position.x, 640.f);
    EXPECT_LT(d.position.x, 1250.f);
    // The factor turns radians into degrees.
    EXPECT_NEAR(d.angle, std::atan2(d.position.y - 360.f, d.position.x - 640.f) * 57.29578f, 0.01f);
}

TEST(TargetArrows, TracksEveryActiveTaggedObjectInTagOrderOnceEnabledWithACamera) {
    ArrowScene s;
    auto& ally = s.Target("Ally", {0, 0, 10});
    auto& enemy = s.Target("Enemy", {100, 0, 10});
    s.Target("Ally", {0, 0, 20}).SetActive(false);
    s.Target("Rock", {0, 0, 5});
    s.tw.Frame();
    // Four targets exist, but the inactive Ally and the Rock, whose tag is not listed, are left
    // out. The Ally was made before the Enemy and still comes second, because tag order decides.
    ASSERT_EQ(s.arrows.arrows().size(), 2u);
    EXPECT_EQ(s.arrows.arrows()[0].target.Get(), &enemy);
    EXPECT_EQ(s.arrows.arrows()[0].tagIndex, 0);
    EXPECT_TRUE(s.arrows.arrows()[0].offScreen);
    EXPECT_EQ(s.arrows.arrows()[1].target.Get(), &ally);
    EXPECT_EQ(s.arrows.arrows()[1].tagIndex, 1);
    EXPECT_FALSE(s.arrows.arrows()[1].offScreen);

    // A target that moves out of view is followed on the next frame.
    ally.transform().SetPosition({0, 0, -10});
    s.tw.Frame();
    EXPECT_TRUE(s.arrows.arrows()[1].offScreen);

    // Disabling empties the list at once, and the frame after it must not fill it again.
    s.arrows.SetEnabled(false);
    EXPECT_TRUE(s.arrows.arrows().empty());
    s.tw.Frame();
    EXPECT_TRUE(s.arrows.arrows().empty());
}

TEST(TargetArrows, WithoutACameraItSaysSoOnceAndShowsNothing) {
    ArrowScene s;
    platform::LogCapture log;
    // The scene has already set a camera, so it is taken away before the first frame runs.
    s.arrows.camera.Reset();
    s.Target("Enemy", {0, 0, 10});
    s.tw.Frames(5);
    EXPECT_TRUE(s.arrows.arrows().empty());
    EXPECT_EQ(
        log.Count(platform::LogLevel::Warning, "TargetArrows on arrows: no camera; no arrows."),
        1u);
}

TEST(TargetArrows, APointThatIsNotFiniteHidesItsArrow) {
    ArrowScene s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last point has finite coordinates, but dividing 3e38 by a depth of 1e-30 overflows a
    // float, so the check has to cover the projected result as well as the input.
    for (const glm::vec3& at : {glm::vec3(nan, 0, 10), glm::vec3(0, inf, 10), glm::vec3(0, 0, -inf),
                                glm::vec3(3e38f, 3e38f, 1e-30f)}) {
        const TargetArrows::Arrow a = TargetArrows::Place(s.cam, at, 1280, 720, 30.f);
        EXPECT_FALSE(a.visible);
    }
    // The same call with an ordinary point is visible, which shows that the points above were
    // hidden for their values and not by the set-up.
    EXPECT_TRUE(TargetArrows::Place(s.cam, {0, 0, 10}, 1280, 720, 30.f).visible);
}

// Under a canvas, with a sprite per tag, every arrow is drawn as an image where it was placed.
TEST(TargetArrows, DrawsItsArrowsIntoTheCanvasAboveIt) {
    ArrowScene s;
    platform::GameObject& radar = testing_support::MakeObject("radar");
    auto& canvas = radar.AddComponent<platform::Canvas>();
    s.arrows.transform().SetParent(&radar.transform());
    // Sprites are matched to tags by index: Enemy gets red and Ally gets green.
    s.arrows.sprites = {platform::Sprite{"red"}, platform::Sprite{"green"}};
    s.arrows.arrowSize = 40.f;
    auto& enemy = s.Target("Enemy", {100, 0, 10});
    s.Target("Ally", {0, 0, 10});
    s.tw.Frame();
    auto drawn = canvas.Collect();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].sprite.name, "red");
    EXPECT_NEAR(drawn[0].position.x, 1250.f, 0.01f);  // right edge, pointing right
    EXPECT_NEAR(drawn[0].position.y, 360.f, 0.01f);
    // Folds a full turn to 0, so that 0 and 360 both count as pointing right.
    EXPECT_NEAR(std::fmod(drawn[0].rotation + 360.f, 360.f), 0.f, 0.01f);
    EXPECT_EQ(drawn[0].size, glm::vec2(40, 40));
    EXPECT_EQ(drawn[1].sprite.name, "green");
    EXPECT_NEAR(drawn[1].position.x, 640.f, 0.01f);
    EXPECT_NEAR(drawn[1].rotation, 270.f, 0.01f);

    // The enemy walks round to the left: its arrow crosses to the left edge.
    enemy.transform().SetPosition({-100, 0, 10});
    s.tw.Frame();
    drawn = canvas.Collect();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].position.x, 30.f, 0.01f);
    EXPECT_NEAR(drawn[0].rotation, 180.f, 0.01f);

    // Gone targets take their images with them; the images are reused, not remade.
    const size_t children = s.arrows.transform().childCount();
    platform::Destroy(enemy);
    s.tw.Frames(2);
    drawn = canvas.Collect();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].sprite.name, "green");
    EXPECT_EQ(static_cast<size_t>(s.arrows.transform().childCount()), children);
    // The images have to go at once, with no frame run in between.
    s.arrows.SetEnabled(false);
    EXPECT_TRUE(canvas.Collect().empty());
}

}  // namespace
