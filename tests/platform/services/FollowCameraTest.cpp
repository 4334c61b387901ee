#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/services/FollowCamera.hpp"
#include "tests/support/TestWorld.hpp"

using platform::FollowCamera;
using platform::Transform;

namespace {

// A followed transform that the test moves by hand, and the camera following it.
class FollowRig {
  public:
    // The world member is built before this body runs, so it exists by the time the two objects
    // are made. The camera is not placed behind the target until the first frame.
    explicit FollowRig(float frameTime) : tw_(frameTime) {
        target_ = &testing_support::MakeObject("target").transform();
        camera_ = &testing_support::MakeObject("camera").AddComponent<FollowCamera>();
        camera_->target = target_;
    }
    testing_support::TestWorld& tw() { return tw_; }
    Transform& target() { return *target_; }
    FollowCamera& camera() { return *camera_; }
    Transform& cameraTransform() { return camera_->transform(); }

    // Sets the whole rotation from the yaw in degrees, which drops any pitch or roll.
    void Face(float yaw) { target_->SetRotation(platform::Euler(0, yaw, 0)); }
    // Walks the target along its heading for `seconds` at `speed`, moving it once per frame.
    void Walk(float seconds, float speed) {
        // Rounded so that float error cannot lose a frame: 3 s at 1/60 s is 180 frames, and a walk
        // of 1/60 s is exactly one.
        const int frames = static_cast<int>(std::lround(seconds / tw_.frameTime()));
        for (int i = 0; i < frames; ++i) {
            target_->Translate(target_->forward() * speed * tw_.frameTime());
            tw_.Frame();
        }
    }
    // Angle the camera looks away from the target's heading, degrees.
    float Off() const {
        // Taken as an angle difference and not by plain subtraction, so a yaw and a heading on
        // either side of the 360 wrap count as close.
        return std::abs(platform::DeltaAngle(camera_->yaw(), target_->eulerAngles().y));
    }

  private:
    testing_support::TestWorld tw_;
    Transform* target_;
    FollowCamera* camera_;
};

TEST(FollowCamera, ANewTargetIsSnappedToBehindItsHeading) {
    FollowRig rig(1 / 60.f);
    rig.target().SetPosition({3, 0, 4});
    rig.Face(130);
    rig.tw().Frame();
    FollowCamera& cam = rig.camera();
    EXPECT_NEAR(cam.yaw(), 130.f, 1e-3f);
    // The steering reads the camera's Euler yaw.
    EXPECT_NEAR(rig.cameraTransform().eulerAngles().y, 130.f, 1e-3f);
    const glm::vec3 pivot = glm::vec3(3, 0, 4) + platform::Vec::up * cam.pivotHeight;
    const glm::vec3 toPivot = pivot - rig.cameraTransform().position();
    EXPECT_NEAR(glm::length(toPivot), cam.distance, 1e-3f);
    EXPECT_NEAR(platform::VectorAngle(rig.cameraTransform().forward(), toPivot), 0.f, 0.01f)
        << "looks at the pivot";
    // An angle of 90 - pitch from straight down is the same as looking pitch degrees below the
    // horizon.
    EXPECT_NEAR(platform::VectorAngle(toPivot, platform::Vec::down), 90 - cam.pitch, 0.01f)
        << "from above, pitched down";

    // A second target takes over at once; a destroyed one leaves the camera where it is.
    auto& other = testing_support::MakeObject("other");
    other.transform().SetPosition({-20, 0, 0});
    cam.target = &other.transform();
    rig.tw().Frame();
    // The second object was not turned, so snapping behind it gives yaw 0 in place of the 130
    // before.
    EXPECT_NEAR(cam.yaw(), 0.f, 1e-3f);
    EXPECT_NEAR(rig.cameraTransform().position().x, -20.f, 1e-3f);
    // A jump across the map (a respawn) is snapped to, not chased; so is a target found again
    // by an enable.
    other.transform().SetPosition({80, 0, 0});
    rig.tw().Frame();
    EXPECT_NEAR(rig.cameraTransform().position().x, 80.f, 1e-3f);
    cam.SetEnabled(false);
    // Moves 5 m while the camera is disabled, against 100 m for the jump above. A camera that
    // eased after the enable would still be short of 85 after one frame.
    other.transform().SetPosition({85, 0, 0});
    rig.tw().Frame();
    cam.SetEnabled(true);
    rig.tw().Frame();
    EXPECT_NEAR(rig.cameraTransform().position().x, 85.f, 1e-3f);
    rig.tw()->Destroy(other);
    rig.tw().Frame();
    const glm::vec3 held = rig.cameraTransform().position();
    rig.tw().Frames(10);
    EXPECT_EQ(rig.cameraTransform().position(), held);
}

TEST(FollowCamera, TheLagIsTheSameAtEveryFrameRate) {
    glm::vec3 at60{0.f}, atOther[2];
    const float rates[] = {1 / 60.f, 1 / 30.f, 1 / 144.f};
    for (int r = 0; r < 3; ++r) {
        FollowRig rig(rates[r]);
        rig.tw().Frame();
        // 18 m of walking, in 180, 90 or 432 frames depending on the rate, which gives the lag
        // time to settle at its steady value.
        rig.Walk(3.f, 6.f);
        // Height is left out: without lag the camera would stand distance * cos(pitch) behind the
        // target, so the horizontal distance beyond that is the lag.
        const glm::vec3 behind = rig.target().position() - rig.cameraTransform().position();
        // Steady lag of an exponential follow: speed times the time constant.
        const float lag = glm::length(glm::vec3(behind.x, 0, behind.z)) -
                          rig.camera().distance * std::cos(glm::radians(rig.camera().pitch));
        EXPECT_NEAR(lag, 6.f * rig.camera().positionLag, 0.01f) << rates[r];
        if (r == 0)
            at60 = rig.cameraTransform().position();
        else
            atOther[r - 1] = rig.cameraTransform().position();
    }
    for (const glm::vec3& p : atOther) EXPECT_LT(glm::distance(p, at60), 0.01f);
}

// The vertical follow has its own time constant: a target rising at a steady speed leaves the
// view behind by its speed times verticalLag, at every frame rate; below 0 it is positionLag.
TEST(FollowCamera, TheVerticalFollowLagsByItsOwnTimeConstant) {
    struct Case {
        float frameTime, verticalLag, expected;
    };
    for (const Case c :
         {Case{1 / 60.f, 0.5f, 0.5f}, Case{1 / 30.f, 0.5f, 0.5f}, Case{1 / 144.f, 0.5f, 0.5f},
          Case{1 / 60.f, -1.f, 0.15f}, Case{1 / 60.f, 0.f, 0.f}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.frameTime << " s frames, verticalLag " << c.verticalLag);
        FollowRig rig(c.frameTime);
        rig.camera().verticalLag = c.verticalLag;
        rig.tw().Frame();
        const float start = rig.cameraTransform().position().y - rig.target().position().y;
        const int frames = static_cast<int>(std::lround(4.f / c.frameTime));
        for (int i = 0; i < frames; ++i) {
            rig.target().Translate(glm::vec3(0.f, 2.f * c.frameTime, 0.f));
            rig.tw().Frame();
        }
        const float behind =
            start - (rig.cameraTransform().position().y - rig.target().position().y);
        EXPECT_NEAR(behind, 2.f * c.expected, 0.01f);
        EXPECT_NEAR(rig.camera().positionLag, 0.15f, 1e-6f) << "the level follow keeps its own";
    }
}

// However slow the vertical follow, the pivot trails a falling target by no more than
// maxVerticalGap, so a long fall stays on screen; at every frame rate, and back at rest after.
TEST(FollowCamera, AFallIsTrailedByNoMoreThanTheVerticalGap) {
    struct Case {
        float frameTime, verticalLag, gap;
    };
    for (const Case c :
         {Case{1 / 30.f, 0.5f, 2.f}, Case{1 / 60.f, 0.5f, 2.f}, Case{1 / 144.f, 0.5f, 2.f},
          Case{1 / 60.f, -1.f, 1.f}, Case{1 / 60.f, 2.f, 0.5f}}) {
        SCOPED_TRACE(::testing::Message() << c.frameTime << " s frames, verticalLag "
                                          << c.verticalLag << ", gap " << c.gap);
        FollowRig rig(c.frameTime);
        FollowCamera& cam = rig.camera();
        cam.verticalLag = c.verticalLag;
        cam.maxVerticalGap = c.gap;
        rig.target().SetPosition({0.f, 40.f, 0.f});
        rig.tw().Frame();
        // The pivot's height over the target's, from the camera's (nothing pulls it in).
        const float above = cam.distance * std::sin(glm::radians(cam.pitch));
        auto gap = [&] {
            return rig.cameraTransform().position().y - above -
                   (rig.target().position().y + cam.pivotHeight);
        };
        // 40 m down under 20 m/s², then on the ground.
        float worst = 0.f, speed = 0.f;
        for (float t = 0.f; t < 3.f; t += c.frameTime) {
            speed += 20.f * c.frameTime;
            const float y = std::max(rig.target().position().y - speed * c.frameTime, 0.f);
            rig.target().SetPosition({0.f, y, 0.f});
            rig.tw().Frame();
            worst = std::max(worst, gap());
        }
        EXPECT_LE(worst, c.gap + 1e-3f);
        EXPECT_GT(worst, c.gap - 0.05f) << "the follow's own lag up to the limit";
        rig.tw().Seconds(6.f * std::max(c.verticalLag, cam.positionLag));
        EXPECT_NEAR(gap(), 0.f, 1e-2f) << "settled on the ground";
    }
}

TEST(FollowCamera, YawFollowsAForwardTurnAtABoundedRateButNotASidewaysRun) {
    FollowRig rig(1 / 60.f);
    FollowCamera& cam = rig.camera();
    rig.tw().Frame();
    struct Case {
        float turn;
        bool followed;
        const char* what;
    };
    for (Case c : {Case{25, true, "a gentle turn is followed"},
                   Case{-60, true, "a sharp turn inside the cone is followed"},
                   Case{90, false, "a run across the view is not"},
                   Case{180, false, "nor a run towards the camera"}}) {
        // A case that is not followed leaves the camera well off the heading, so each case first
        // snaps it back behind the target and measures its turn from there.
        cam.Snap();
        const float start = cam.yaw();
        rig.Face(start + c.turn);
        float last = cam.yaw();
        float fastest = 0;
        // 4 s of walking in steps of one frame, so that the yaw can be sampled after each of them.
        for (int i = 0; i < 240; ++i) {
            rig.Walk(1 / 60.f, 6.f);
            // The yaw change of one frame times 60 is degrees per second. Keeping the peak means
            // that a single frame over the limit fails the case.
            fastest = std::max(fastest, std::abs(platform::DeltaAngle(last, cam.yaw())) * 60.f);
            last = cam.yaw();
        }
        EXPECT_LE(fastest, cam.maxYawSpeed + 1e-2f) << c.what;
        if (c.followed)
            EXPECT_LT(rig.Off(), 1.f) << c.what;
        else
            EXPECT_NEAR(platform::DeltaAngle(start, cam.yaw()), 0.f, 1e-3f) << c.what;
    }
}

TEST(FollowCamera, AStandingTargetIsRecentredAfterTheDelayEvenFacingTheCamera) {
    FollowRig rig(1 / 60.f);
    FollowCamera& cam = rig.camera();
    rig.tw().Frame();
    rig.Face(150);
    // The target has turned but stands still, and time stops 0.1 s short of the delay, so the yaw
    // must still be the 0 it was snapped to.
    rig.tw().Seconds(cam.recenterDelay - 0.1f);
    EXPECT_NEAR(cam.yaw(), 0.f, 1e-3f) << "not before the delay";
    // About 0.1 s of this finishes the delay, which leaves some 5.9 s for the turn of 150 degrees.
    rig.tw().Seconds(6.f);
    EXPECT_LT(rig.Off(), 0.1f);
    const glm::vec3 settled = rig.cameraTransform().position();
    rig.tw().Seconds(1.f);
    EXPECT_LT(glm::distance(settled, rig.cameraTransform().position()), 0.01f) << "at rest";
}

TEST(FollowCamera, PausedTimeMovesNothing) {
    FollowRig rig(1 / 60.f);
    rig.tw().Frame();
    const glm::vec3 before = rig.cameraTransform().position();
    rig.tw()->SetTimeScale(0);
    // The target is both turned and moved, so a response in either yaw or position would shift the
    // camera and break the exact comparison below.
    rig.Face(120);
    rig.target().SetPosition({5, 0, 5});
    rig.tw().Frames(30);
    EXPECT_EQ(rig.cameraTransform().position(), before);
    rig.tw()->SetTimeScale(1);
}

class FollowCameraObstacles : public ::testing::Test {
  protected:
    FollowCameraObstacles() : rig_(1 / 60.f) {}
    // Stands a wall 20 by 20 and 1 thick with its near face at z. The centre goes half a thickness
    // further back: z = -2 puts it at -2.5. With body set, the wall also gets a kinematic
    // rigidbody, which makes it a moving body that the camera looks through.
    platform::Ref<platform::GameObject> Wall(float z, bool body = false) {
        platform::Template t{"Wall", [body](platform::GameObject& root) {
                                 root.AddComponent<platform::BoxCollider>().size = {20, 20, 1};
                                 if (body)
                                     root.AddComponent<platform::Rigidbody>().isKinematic = true;
                             }};
        return rig_.tw()->Instantiate(t, {0, 0, z - 0.5f}, glm::quat(1, 0, 0, 0));
    }
    // Distance from the camera back to the pivot.
    float Distance() {
        // The 1.5 has to agree with the camera's pivotHeight, which these tests leave at its
        // default.
        const glm::vec3 pivot = rig_.target().position() + platform::Vec::up * 1.5f;
        return glm::distance(pivot, rig_.cameraTransform().position());
    }
    FollowRig rig_;
};

TEST_F(FollowCameraObstacles, PulledInFrontOfAWallAtOnceAndEasedBackWhenItGoes) {
    // The target looks along +z; the wall's face is 2 m behind it.
    auto wall = Wall(-2.f);
    rig_.tw().Frame();
    const FollowCamera& cam = rig_.camera();
    // The camera keeps its collision radius clear of the wall and does not merely stop at the
    // face; the small allowance is for rounding.
    EXPECT_GE(rig_.cameraTransform().position().z, -2.f + cam.collisionRadius - 1e-3f);
    EXPECT_LT(Distance(), 2.5f);
    EXPECT_FALSE(platform::Physics::Linecast(rig_.target().position() + glm::vec3(0, 1.5f, 0),
                                             rig_.cameraTransform().position()));
    rig_.tw()->Destroy(wall);
    rig_.tw().Frame();
    const float justAfter = Distance();
    EXPECT_LT(justAfter, 3.f) << "eases out, no jump";
    rig_.tw().Seconds(2.f);
    EXPECT_NEAR(Distance(), cam.distance, 1e-2f);
}

TEST_F(FollowCameraObstacles, LooksThroughMovingBodiesAndTheTargetsOwnColliders) {
    Wall(-2.f, /*body=*/true);
    // The capsule is tall enough to reach past the pivot, and the sphere below sits on the
    // camera's line. If either counted as an obstacle, the distance would come out short.
    rig_.target().gameObject().AddComponent<platform::CapsuleCollider>().height = 20;
    auto& child = rig_.tw()->CreateObject("tail", &rig_.target());
    // 3 m back along the line from the pivot to the camera.
    const float p = glm::radians(rig_.camera().pitch);
    // The target is not turned, so local offsets match world ones: for each metre back along the
    // line the point rises sin(p) and recedes cos(p), starting from the pivot at 1.5.
    child.transform().SetLocalPosition({0, 1.5f + 3 * std::sin(p), -3 * std::cos(p)});
    child.AddComponent<platform::SphereCollider>().radius = 1;
    rig_.tw().Frame();
    EXPECT_NEAR(Distance(), rig_.camera().distance, 1e-3f);
}

}  // namespace
