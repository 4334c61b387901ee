// The ground probes reach 0.1 below the collider, and the controller stands its skin width above
// the ground: a skin that reaches the probes' end can never be grounded, and says so when built.
#include <cstdio>

#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

struct SkinCase {
    float skin;
    bool grounded;
};

void PrintTo(const SkinCase& c, std::ostream* os) {
    *os << "skin=" << c.skin;
}

class SkinWidth : public LocomotionTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SkinWidth, BeyondTheProbesReachIsNeverGroundedAndWarnsOnce) {
    const SkinCase c = GetParam();
    platform::LogCapture log;
    FlatGround();
    platform::Template dino{"Dino", [&](platform::GameObject& root) {
                                auto& cc = root.AddComponent<platform::CharacterController>();
                                cc.radius = 0.3f;
                                cc.height = 1.5f;
                                cc.center = {0.0f, 0.75f, 0.0f};
                                cc.skinWidth = c.skin;
                                root.AddComponent<game::PlayerController>();
                            }};
    dino_ = world()
                .Instantiate(dino, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0))
                ->GetComponent<game::PlayerController>();
    dino_->playerCamera = camera_;
    bool everGrounded = false;
    for (int i = 0; i < 100; ++i) {
        Frame();
        everGrounded = everGrounded || dino_->grounded.currentlyGrounded;
    }
    EXPECT_EQ(everGrounded, c.grounded);
    const auto warnings = log.Texts(platform::LogLevel::Warning);
    if (c.grounded) {
        EXPECT_TRUE(warnings.empty());
        return;
    }
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "PlayerController on Dino: the character controller's skin width %g reaches "
                  "the ground probes' 0.1 below the collider; the dinosaur can never be grounded.",
                  double(c.skin));
    ASSERT_EQ(warnings.size(), 1u);  // once, not every frame
    EXPECT_EQ(warnings[0], expected);
    // A jump press does nothing while it cannot be grounded.
    const float y = DinoTransform().position().y;
    PressJump();
    Frames(10);
    EXPECT_LE(DinoTransform().position().y, y + 1e-3f);
    // Set back within reach, it stands on the ground again.
    Controller()->skinWidth = 0.08f;
    Frames(20);
    EXPECT_TRUE(dino_->grounded.currentlyGrounded);
}

INSTANTIATE_TEST_SUITE_P(Locomotion, SkinWidth,
                         ::testing::Values(SkinCase{0.08f, true}, SkinCase{0.09f, true},
                                           SkinCase{0.105f, false}, SkinCase{0.2f, false}));

}  // namespace
}  // namespace loco_test
