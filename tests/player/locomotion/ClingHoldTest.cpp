// A clinging dinosaur holds still against the wall. The hold point lies inside its capsule, so
// each step pushes it back out of the wall; that push is the contact which keeps the hold point
// following the dinosaur instead of pulling it into the wall again.
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

TEST_F(LocomotionTest, AClingingDinosaurHoldsStillAndTheHoldPointFollowsIt) {
    FlatGround();
    Wall(1.0f);
    Dino({0, 12, 0});
    Stick(0, 1);
    for (int i = 0; i < 100 && !State().currentlyOnWall(); ++i) Frame();
    ASSERT_TRUE(State().currentlyOnWall());
    Stick(0, 0);
    Frames(40);  // turned away from the wall by now
    auto s = State();
    float nearest = 1e9f, farthest = -1e9f;
    for (int i = 0; i < 50; ++i) {
        Frame();
        ASSERT_TRUE(s.currentlyOnWall()) << i;
        const glm::vec3 p = DinoTransform().position();
        nearest = std::min(nearest, p.z);
        farthest = std::max(farthest, p.z);
        // The hold point stays with the dinosaur, not at the first touch inside the capsule.
        const glm::vec3 hold = s.wallHitPoint();
        EXPECT_LT(glm::length(glm::vec2(hold.x - p.x, hold.z - p.z)), 0.01f) << i;
    }
    // No shaking against the wall: the distance to it holds to a few millimetres.
    EXPECT_LT(farthest - nearest, 0.005f);
    EXPECT_LT(farthest, 1.0f - 0.3f);  // never inside the wall
    EXPECT_GT(nearest, 1.0f - 0.3f - 0.1f);
}

}  // namespace
}  // namespace loco_test
