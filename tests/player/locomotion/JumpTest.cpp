// Jumps: the rising sequence and its time-out, the press buffer, double jumps, head hits, landing.
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

using game::PlayerController;

class Jumps : public LocomotionTest {
  protected:
    // Presses "Jump" for the next frame and runs it; returns the launch speed it set.
    float JumpNow() {
        PressJump();
        Frame();
        return State().moveDirection().y;
    }
};

TEST_F(Jumps, SequenceRisesSixEightTwelveThenStartsAgain) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    for (float height : {6.0f, 8.0f, 12.0f, 6.0f, 8.0f}) {
        EXPECT_EQ(JumpNow(), height);
        EXPECT_TRUE(State().jumpPerformed());
        ASSERT_GT(UntilLanded(), 0);
    }
}

TEST_F(Jumps, EveryJumpIsTheFirstWithoutATimeLimit) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    pc.jumping.timeLimitBetweenJumps = 0.0f;
    ASSERT_TRUE(Settle());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(JumpNow(), 6.0f);
        ASSERT_GT(UntilLanded(), 0);
    }
}

// Frames counted from the landing frame (1). 51 additions of 0.02 first exceed 1 in float32, at
// the end of frame 51; its jump decision came before that.
struct TimeoutCase {
    int jumpFrame;
    float height;
};

class JumpTimeout : public Jumps, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(JumpTimeout, SequenceRestartsAfterTheLimit) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(JumpNow(), 6.0f);
    ASSERT_GT(UntilLanded(), 0);  // the landing frame is frame 1
    EXPECT_NEAR(State().jumpTimer(), 0.02f, 1e-7f);
    Frames(GetParam().jumpFrame - 2);
    EXPECT_EQ(JumpNow(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpTimeout,
                         ::testing::Values(TimeoutCase{3, 8.0f}, TimeoutCase{51, 8.0f},
                                           TimeoutCase{52, 6.0f}, TimeoutCase{80, 6.0f}));

TEST_F(Jumps, TimersCountFramesNotTimeWhilePaused) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(JumpNow(), 6.0f);
    ASSERT_GT(UntilLanded(), 0);
    world().SetTimeScale(0.001f);
    Frames(51);  // about a thousandth of a second of game time
    EXPECT_NEAR(State().jumpTimer(), 52 * 0.02f, 1e-4f);  // with the landing frame's
    world().SetTimeScale(1.0f);
    EXPECT_EQ(JumpNow(), 6.0f);
}

// A press shortly before landing is kept for ten frames and makes the jump on landing.
struct BufferCase {
    int framesBeforeLanding;
    bool jumps;
};

class JumpBuffer : public Jumps, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(JumpBuffer, PressBeforeLandingJumpsOnTheLandingFrame) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    pc.jumping.numberAndHeightOfJumps = {6.0f};  // every jump the same
    pc.jumping.allowDoubleJump = false;          // so the early press is only buffered
    ASSERT_TRUE(Settle());
    // A first jump measures the flight.
    JumpNow();
    const int flight = UntilLanded();
    ASSERT_GT(flight, 20);
    Frames(5);

    JumpNow();
    const int d = GetParam().framesBeforeLanding;
    Frames(flight - d - 1);
    PressJump();
    Frames(d);  // the press frame and the frames up to the one before landing
    auto s = State();
    ASSERT_TRUE(s.inMidAirFromJump());
    Frame();  // the landing frame
    EXPECT_EQ(s.jumpPerformed(), GetParam().jumps);
    EXPECT_EQ(s.inMidAirFromJump(), GetParam().jumps);
    if (GetParam().jumps) {
        EXPECT_EQ(s.moveDirection().y, 6.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpBuffer,
                         ::testing::Values(BufferCase{0, true}, BufferCase{3, true},
                                           BufferCase{10, true}, BufferCase{11, false}));

TEST_F(Jumps, JumpOnTheLandingFrameContinuesTheSequenceWithoutALandingEffect) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0}, {.animator = true});
    const platform::Template dust = CountedEffect("Dust");
    pc.jumping.jumpLandingEffect = &dust;
    pc.jumping.allowDoubleJump = false;
    pc.jumping.numberAndHeightOfJumps = {6.0f, 6.0f, 6.0f};  // equal flights, counted places
    ASSERT_TRUE(Settle());
    JumpNow();
    const int flight = UntilLanded();
    ASSERT_EQ(Count("Dust"), 1u);
    EXPECT_EQ(Anim()->nextStateName(0), "Movement");  // cross-fading back
    Frames(20);

    JumpNow();
    Frames(flight - 3);
    PressJump();
    Frames(2);
    ASSERT_TRUE(State().inMidAirFromJump());
    Frame();  // landing with the buffered press
    EXPECT_EQ(State().currentJumpNumber(), 3);
    EXPECT_EQ(Count("Dust"), 1u);
    EXPECT_EQ(Anim()->currentStateName(0), "Jump");
}

TEST_F(Jumps, LandingSpawnsTheEffectOnceAndFadesToMovement) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0}, {.animator = true});
    const platform::Template dust = CountedEffect("Dust");
    pc.jumping.jumpLandingEffect = &dust;
    ASSERT_TRUE(Settle());
    JumpNow();
    EXPECT_EQ(Anim()->currentStateName(0), "Jump");
    EXPECT_EQ(Anim()->GetFloat("jumpNumber"), 1.0f);
    ASSERT_GT(UntilLanded(), 0);
    EXPECT_EQ(Count("Dust"), 1u);
    EXPECT_EQ(Anim()->nextStateName(0), "Movement");
    const glm::vec3 fx = world().FindWithTag("Dust")->transform().position();
    EXPECT_NEAR(fx.y, DinoTransform().position().y + 0.05f, 1e-4f);
    Frames(30);
    EXPECT_EQ(Count("Dust"), 1u);
}

TEST_F(Jumps, EmptySequenceNeverJumpsAndTheHeldPressSuspendsGravity) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    pc.jumping.numberAndHeightOfJumps.clear();
    ASSERT_TRUE(Settle());
    auto s = State();
    EXPECT_EQ(s.totalJumpNumber(), 0);
    PressJump();
    Frame();
    EXPECT_FALSE(s.jumpPerformed());
    EXPECT_TRUE(s.jumpPressed());
    Frame();  // the step with the press still buffered: no gravity on the ground
    EXPECT_EQ(s.moveDirection().y, 0.0f);
    Frames(15);  // the buffer ran out
    EXPECT_FALSE(s.jumpPressed());
    EXPECT_LT(s.moveDirection().y, 0.0f);
}

// The double jump: added while rising, set while falling, refused with ground just below.
struct DoubleJumpCase {
    const char* name;
    float height;  // feet above the ground
    float verticalSpeed;
    bool granted;
    float expected;  // moveDirection.y after the frame
};

class DoubleJump : public LocomotionTest, public ::testing::WithParamInterface<DoubleJumpCase> {};

TEST_P(DoubleJump, DependsOnRisingAndTheGroundBelow) {
    const DoubleJumpCase c = GetParam();
    FlatGround();
    Dino({0, c.height, 0}, {.backend = Backend::None});  // stays where it is put
    Frames(3);
    auto s = State();
    ASSERT_FALSE(dino_->grounded.currentlyGrounded);
    s.moveDirection().y = c.verticalSpeed;
    PressJump();
    Frame();  // the step lowers the speed by 0.4, then the per-frame step decides
    EXPECT_EQ(s.doubleJumpPossible(), !c.granted);
    EXPECT_NEAR(s.moveDirection().y, c.expected, 1e-5f);
    if (c.granted) {
        EXPECT_TRUE(s.inMidAirFromJump());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleJump,
    ::testing::Values(DoubleJumpCase{"RisingAdds", 3.0f, 4.0f, true, 3.6f + 6.0f},
                      DoubleJumpCase{"FallingSets", 3.0f, -4.0f, true, 6.0f},
                      DoubleJumpCase{"FallingNearGround", 0.3f, -4.0f, false, -4.4f},
                      DoubleJumpCase{"RisingNearGround", 0.3f, 1.0f, true, 0.6f + 6.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Jumps, DoubleJumpIsArmedAgainOnlyByStanding) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0}, {.animator = true});
    const platform::Template puff = CountedEffect("Puff");
    pc.jumping.doubleJumpEffect = &puff;
    ASSERT_TRUE(Settle());
    JumpNow();
    Frames(4);
    const float rising = State().moveDirection().y;
    EXPECT_NEAR(JumpNow(), rising - 0.4f + 6.0f, 1e-4f);
    EXPECT_EQ(Anim()->currentStateName(0), "DoubleJump");
    EXPECT_EQ(Count("Puff"), 1u);
    Frames(3);
    const float before = State().moveDirection().y;
    EXPECT_NEAR(JumpNow(), before - 0.4f, 1e-4f);  // no second one
    EXPECT_EQ(Count("Puff"), 1u);

    ASSERT_GT(UntilLanded(), 0);
    Frames(3);
    JumpNow();
    Frames(4);
    const float again = State().moveDirection().y;
    EXPECT_NEAR(JumpNow(), again - 0.4f + 6.0f, 1e-4f);
    EXPECT_EQ(Count("Puff"), 2u);
}

TEST_F(Jumps, HeadHitUnderACeilingStopsTheRise) {
    FlatGround();
    Ceiling(1.5f + 0.6f);  // 0.6 above the head
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    const float ground = DinoTransform().position().y;
    JumpNow();
    bool sawHeadHit = false;
    bool headHitBefore = false;
    float top = ground;
    for (int i = 0; i < 60 && State().inMidAirFromJump(); ++i) {
        Frame();
        // The next physics step zeroes the upward speed.
        if (headHitBefore) {
            EXPECT_EQ(State().moveDirection().y, 0.0f);
        }
        headHitBefore = State().headHit();
        sawHeadHit = sawHeadHit || headHitBefore;
        top = std::max(top, DinoTransform().position().y);
    }
    EXPECT_TRUE(sawHeadHit);
    EXPECT_LT(top - ground, 0.6f);
    EXPECT_FALSE(State().inMidAirFromJump());  // came down again
    EXPECT_FALSE(State().jumpPerformed());
}

TEST_F(Jumps, LaunchThatNeverLeavesTheGroundLandsInItsSixthFrame) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    Ceiling(DinoTransform().position().y + 1.5f + 0.03f);  // no room to rise
    PlayerController& pc = *dino_;
    const platform::Template dust = CountedEffect("Dust");
    pc.jumping.jumpLandingEffect = &dust;
    Frames(3);
    JumpNow();  // frame 1
    for (int frame = 2; frame <= 5; ++frame) {
        Frame();
        ASSERT_TRUE(pc.grounded.currentlyGrounded) << frame;
        EXPECT_TRUE(State().jumpPerformed()) << frame;
        EXPECT_EQ(Count("Dust"), 0u) << frame;
    }
    Frame();  // frame 6: 0.12 > 0.1
    EXPECT_EQ(Count("Dust"), 1u);
    EXPECT_FALSE(State().jumpPerformed());
    EXPECT_FALSE(State().inMidAirFromJump());
}

TEST_F(Jumps, LongFallStopsAtTheFallingSpeedLimit) {
    Dino({0, 100, 0}, {.backend = Backend::None});
    Frames(300);
    EXPECT_EQ(State().moveDirection().y, -90.0f);
}

}  // namespace
}  // namespace loco_test
