// Jumps: the rising sequence and its time-out, the press buffer, double jumps, head hits, landing.
// Every scenario runs at each frame rate; the buffer, the time-out and the launch limit are counts
// of frames (0.02 a frame), so the tests count them in frames at every rate.
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

using game::PlayerController;

class Jumps : public AtFrameRates {
  protected:
    // Like JumpNow; `seen` gets the vertical speed that the frame's jump decisions saw, after the
    // frame's physics steps (none, one or two of them, by the rate).
    float JumpNowSeeing(float& seen) {
        seen = State().moveDirection().y;
        EachStep([this, &seen] { seen = State().moveDirection().y; });
        const float y = JumpNow();
        EachStep({});
        return y;
    }
};

INSTANTIATE_TEST_SUITE_P(FrameRates, Jumps, AllFrameRates(), RateName);

TEST_P(Jumps, SequenceRisesSixEightTwelveThenStartsAgain) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    for (float height : {6.0f, 8.0f, 12.0f, 6.0f, 8.0f}) {
        EXPECT_EQ(JumpNow(), height);
        EXPECT_TRUE(State().jumpPerformed());
        ASSERT_GT(UntilLanded(), 0);
    }
}

TEST_P(Jumps, EveryJumpIsTheFirstWithoutATimeLimit) {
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
// the end of frame 51; its jump decision came before that. The same frames at every rate: the
// sequence times out after 1.7 s at 30 Hz and after 0.35 s at 144 Hz.
struct TimeoutCase {
    const char* name;
    int jumpFrame;
    float height;
};

class JumpTimeout : public CasesAtFrameRates<TimeoutCase> {};

TEST_P(JumpTimeout, SequenceRestartsAfterTheLimit) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(JumpNow(), 6.0f);
    ASSERT_GT(UntilLanded(), 0);  // the landing frame is frame 1
    EXPECT_NEAR(State().jumpTimer(), 0.02f, 1e-7f);
    Frames(Param().jumpFrame - 2);
    EXPECT_EQ(JumpNow(), Param().height);
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpTimeout,
                         WithAllFrameRates<TimeoutCase>({{"Frame3", 3, 8.0f},
                                                         {"Frame51", 51, 8.0f},
                                                         {"Frame52", 52, 6.0f},
                                                         {"Frame80", 80, 6.0f}}),
                         CaseAndRateName<TimeoutCase>);

TEST_P(Jumps, TimersCountFramesNotTimeWhilePaused) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(JumpNow(), 6.0f);
    ASSERT_GT(UntilLanded(), 0);
    world().SetTimeScale(0.001f);
    Frames(51);                                           // well under a physics step of game time
    EXPECT_NEAR(State().jumpTimer(), 52 * 0.02f, 1e-4f);  // with the landing frame's
    world().SetTimeScale(1.0f);
    EXPECT_EQ(JumpNow(), 6.0f);
}

// A press shortly before landing is kept for ten frames (at every rate) and makes the jump on
// landing.
struct BufferCase {
    const char* name;
    int framesBeforeLanding;
    bool jumps;
};

class JumpBuffer : public CasesAtFrameRates<BufferCase> {};

TEST_P(JumpBuffer, PressBeforeLandingJumpsOnTheLandingFrame) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0});
    pc.jumping.numberAndHeightOfJumps = {6.0f};  // every jump the same
    pc.jumping.allowDoubleJump = false;          // so the early press is only buffered
    ASSERT_TRUE(Settle());
    // A first jump measures the flight; the second starts at the same place among the steps.
    const uint64_t first = world().frameCount();
    JumpNow();
    const int flight = UntilLanded();
    ASSERT_GT(flight, 12);
    FramesInPhaseWith(first, 5);

    JumpNow();
    const int d = Param().framesBeforeLanding;
    Frames(flight - d - 1);
    PressJump();
    Frames(d);  // the press frame and the frames up to the one before landing
    auto s = State();
    ASSERT_TRUE(s.inMidAirFromJump());
    Frame();  // the landing frame
    EXPECT_EQ(s.jumpPerformed(), Param().jumps);
    EXPECT_EQ(s.inMidAirFromJump(), Param().jumps);
    if (Param().jumps) {
        EXPECT_EQ(s.moveDirection().y, 6.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpBuffer,
                         WithAllFrameRates<BufferCase>({{"OnTheLandingFrame", 0, true},
                                                        {"ThreeBefore", 3, true},
                                                        {"TenBefore", 10, true},
                                                        {"ElevenBefore", 11, false}}),
                         CaseAndRateName<BufferCase>);

TEST_P(Jumps, JumpOnTheLandingFrameContinuesTheSequenceWithoutALandingEffect) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0}, {.animator = true});
    const platform::Template dust = CountedEffect("Dust");
    pc.jumping.jumpLandingEffect = &dust;
    pc.jumping.allowDoubleJump = false;
    pc.jumping.numberAndHeightOfJumps = {6.0f, 6.0f, 6.0f};  // equal flights, counted places
    pc.jumping.timeLimitBetweenJumps = 5.0f;  // lining up with the steps waits 72 frames at 144 Hz
    ASSERT_TRUE(Settle());
    const uint64_t first = world().frameCount();
    JumpNow();
    const int flight = UntilLanded();
    ASSERT_EQ(Count("Dust"), 1u);
    EXPECT_EQ(Anim()->nextStateName(0), "Movement");  // cross-fading back
    FramesInPhaseWith(first, 20);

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

TEST_P(Jumps, LandingSpawnsTheEffectOnceAndFadesToMovement) {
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
    Seconds(0.6f);
    EXPECT_EQ(Count("Dust"), 1u);
}

TEST_P(Jumps, EmptySequenceNeverJumpsAndTheBufferedPressSuspendsGravity) {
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
    // Every step while the press is buffered stands without gravity.
    EachStep([&] { EXPECT_EQ(s.moveDirection().y, 0.0f); });
    Frames(10);  // the buffer holds for ten frames after the press frame...
    EXPECT_TRUE(s.jumpPressed());
    Frame();  // ...and not for the eleventh
    EXPECT_FALSE(s.jumpPressed());
    EachStep({});
    Steps(1);
    EXPECT_LT(s.moveDirection().y, 0.0f);
}

// The double jump: added while rising, set while falling, refused with ground just below.
enum class Outcome { Adds, Sets, Refused };

struct DoubleJumpCase {
    const char* name;
    float height;  // feet above the ground
    float verticalSpeed;
    Outcome outcome;
};

class DoubleJump : public CasesAtFrameRates<DoubleJumpCase> {};

TEST_P(DoubleJump, DependsOnRisingAndTheGroundBelow) {
    const DoubleJumpCase c = Param();
    FlatGround();
    Dino({0, c.height, 0}, {.backend = Backend::None});  // stays where it is put
    Frames(3);
    auto s = State();
    ASSERT_FALSE(dino_->grounded.currentlyGrounded);
    s.moveDirection().y = c.verticalSpeed;
    // Each physics step of the press frame lowers the speed by 0.4 before the frame decides.
    float seen = c.verticalSpeed;
    EachStep([&] { seen = s.moveDirection().y; });
    const int before = StepCount();
    PressJump();
    Frame();
    EachStep({});
    EXPECT_NEAR(seen, c.verticalSpeed - 0.4f * static_cast<float>(StepCount() - before), 1e-5f);
    const bool granted = c.outcome != Outcome::Refused;
    EXPECT_EQ(s.doubleJumpPossible(), !granted);
    const float expected =
        c.outcome == Outcome::Adds ? seen + 6.0f : (c.outcome == Outcome::Sets ? 6.0f : seen);
    EXPECT_NEAR(s.moveDirection().y, expected, 1e-5f);
    if (granted) {
        EXPECT_TRUE(s.inMidAirFromJump());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleJump,
                         WithAllFrameRates<DoubleJumpCase>({
                             {"RisingAdds", 3.0f, 4.0f, Outcome::Adds},
                             {"FallingSets", 3.0f, -4.0f, Outcome::Sets},
                             {"FallingNearGround", 0.3f, -4.0f, Outcome::Refused},
                             {"RisingNearGround", 0.3f, 1.0f, Outcome::Adds},
                         }),
                         CaseAndRateName<DoubleJumpCase>);

TEST_P(Jumps, DoubleJumpIsArmedAgainOnlyByStanding) {
    FlatGround();
    PlayerController& pc = Dino({0, 0, 0}, {.animator = true});
    const platform::Template puff = CountedEffect("Puff");
    pc.jumping.doubleJumpEffect = &puff;
    ASSERT_TRUE(Settle());
    JumpNow();
    Steps(4);
    float rising = 0.0f;
    float y = JumpNowSeeing(rising);
    EXPECT_NEAR(y, rising + 6.0f, 1e-4f);
    EXPECT_EQ(Anim()->currentStateName(0), "DoubleJump");
    EXPECT_EQ(Count("Puff"), 1u);
    Steps(3);
    float before = 0.0f;
    y = JumpNowSeeing(before);
    EXPECT_NEAR(y, before, 1e-4f);  // no second one
    EXPECT_EQ(Count("Puff"), 1u);

    ASSERT_GT(UntilLanded(), 0);
    Steps(3);
    JumpNow();
    Steps(4);
    float again = 0.0f;
    y = JumpNowSeeing(again);
    EXPECT_NEAR(y, again + 6.0f, 1e-4f);
    EXPECT_EQ(Count("Puff"), 2u);
}

TEST_P(Jumps, HeadHitUnderACeilingStopsTheRise) {
    FlatGround();
    Ceiling(1.5f + 0.6f);  // 0.6 above the head
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    const float ground = DinoTransform().position().y;
    // A step that starts with the head-hit flag set zeroes the upward speed.
    bool sawHeadHit = false;
    EachStep([&] {
        if (State().headHit()) {
            sawHeadHit = true;
            EXPECT_EQ(State().moveDirection().y, 0.0f);
        }
    });
    JumpNow();
    float top = ground;
    for (int i = 0; i < 60 && State().inMidAirFromJump(); ++i) {
        Steps(1);
        top = std::max(top, DinoTransform().position().y);
    }
    EachStep({});
    EXPECT_TRUE(sawHeadHit);
    EXPECT_LT(top - ground, 0.6f);
    EXPECT_FALSE(State().inMidAirFromJump());  // came down again
    EXPECT_FALSE(State().jumpPerformed());
}

// The launch limit is 0.1 in the per-frame count: the sixth frame at every rate.
TEST_P(Jumps, LaunchThatNeverLeavesTheGroundLandsInItsSixthFrame) {
    FlatGround();
    Dino({0, 0, 0});
    ASSERT_TRUE(Settle());
    Ceiling(DinoTransform().position().y + 1.5f + 0.03f);  // no room to rise
    PlayerController& pc = *dino_;
    const platform::Template dust = CountedEffect("Dust");
    pc.jumping.jumpLandingEffect = &dust;
    Steps(3);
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

TEST_P(Jumps, LongFallStopsAtTheFallingSpeedLimit) {
    Dino({0, 100, 0}, {.backend = Backend::None});
    Seconds(6.0f);  // 90 / 20 = 4.5 s to reach it
    EXPECT_EQ(State().moveDirection().y, -90.0f);
}

}  // namespace
}  // namespace loco_test
