#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "tests/player/dinosaur/DinosaurScene.hpp"

namespace {

using dino_test::DinosaurTest;

float Speed(const game::PlayerController& legs) {
    return legs.movement.forwardSpeed;
}

TEST_F(DinosaurTest, AFullMeterShowsFiveAndCountsDownInWholeSeconds) {
    BuildScene();
    EXPECT_EQ(boost->max, 5.f);
    EXPECT_EQ(boost->Current, 5.f);
    EXPECT_EQ(boostBar->maxValue(), 5.f);
    EXPECT_EQ(boostBar->value(), 5.f);
    boost->BoostEnter();
    tw.Frame();
    // After one frame Current is a little under 5, and the bar drops the fraction, so it already
    // reads 4.
    EXPECT_EQ(boostBar->value(), 4.f);
    while (boost->Current >= 1.f) tw.Frame();
    // The loop ends just below 1, where the bar reads 0 although some charge is left.
    EXPECT_EQ(boostBar->value(), 0.f);
}

TEST_F(DinosaurTest, HeldPastEmptyTheMeterStaysAtZeroThenRefillsToExactlyItsMaximum) {
    BuildScene();
    boost->BoostEnter();
    // A full meter lasts 5 s, so 6 s runs past the end and shows that the value stops at zero
    // instead of going negative.
    tw.Seconds(6.f);
    EXPECT_EQ(boost->Current, 0.f);
    tw.Seconds(1.f);
    EXPECT_EQ(boost->Current, 0.f);  // no refill while held
    boost->BoostExit();
    tw.Seconds(2.f);
    // The refill adds up frame by frame, so the value after 2 s is only near 2.
    EXPECT_NEAR(boost->Current, 2.f, 0.02f);
    tw.Seconds(4.f);
    // 2 + 4 would be 6. The refill is cut off at the maximum, hence the exact comparison.
    EXPECT_EQ(boost->Current, 5.f);
    EXPECT_EQ(boostBar->value(), 5.f);
}

TEST_F(DinosaurTest, AMeterOfAFractionHasAWholeBar) {
    BuildScene();
    // The meter keeps the 2.7 while the bar takes the whole part, 2, both for its range and for
    // its value.
    boost->StartBoast(2.7f);
    EXPECT_EQ(boost->Current, 2.7f);
    EXPECT_EQ(boost->max, 2.7f);
    EXPECT_EQ(boostBar->maxValue(), 2.f);
    EXPECT_EQ(boostBar->value(), 2.f);
    EXPECT_TRUE(boost->isRelease);
    EXPECT_TRUE(boost->isstart);
}

// Not started (`isstart` false), the per-frame step runs and leaves the meter and its bar as
// they are, in either direction; StartBoast sets it going again.
TEST_F(DinosaurTest, BeforeItStartsTheMeterStandsStill) {
    BuildScene();
    for (const bool refilling : {true, false}) {
        SCOPED_TRACE(refilling ? "refilling" : "draining");
        boost->isstart = false;
        boost->isRelease = refilling;
        boost->Current = 2.5f;
        boostBar->SetValue(4.f);
        tw.Frames(5);
        EXPECT_TRUE(boost->enabled());
        EXPECT_EQ(boost->Current, 2.5f);
        EXPECT_EQ(boostBar->value(), 4.f);
    }
    boost->StartBoast(5.f);
    boost->BoostEnter();
    tw.Frame();
    EXPECT_LT(boost->Current, 5.f);
    EXPECT_EQ(boostBar->value(), 4.f);
}

TEST_F(DinosaurTest, TheBoostControlRaisesTheSpeedByFiveAndHoldingToEmptyEndsIt) {
    BuildScene({.forwardSpeed = 6.f});
    game::PlayerController& legs = *Legs();
    controls->OnBoastButtonEnter();
    EXPECT_TRUE(controls->isBoosting);
    EXPECT_EQ(Speed(legs), 11.f);
    EXPECT_FALSE(boost->isRelease);

    // Held until the meter is empty: the speed drops back in that frame, the meter waits.
    while (boost->Current > 0.f) {
        // Checked before each frame, so the full bonus has to last as long as any charge is left.
        EXPECT_EQ(Speed(legs), 11.f);
        tw.Frame();
    }
    EXPECT_EQ(Speed(legs), 6.f);
    EXPECT_FALSE(controls->isBoosting);
    // Running dry ends the boost but does not count as letting go, which is why the next second
    // brings no refill.
    EXPECT_FALSE(boost->isRelease);
    tw.Seconds(1.f);
    EXPECT_EQ(boost->Current, 0.f);

    // A press on the empty meter does nothing; the release starts the refill.
    controls->OnBoastButtonEnter();
    EXPECT_EQ(Speed(legs), 6.f);
    EXPECT_FALSE(controls->isBoosting);
    controls->OnBoastButtonExit();
    EXPECT_TRUE(boost->isRelease);
    // The bonus was already taken off when the meter ran dry. Taking it off again here would leave
    // 6 - 5 = 1.
    EXPECT_EQ(Speed(legs), 6.f);
    tw.Frame();
    EXPECT_GT(boost->Current, 0.f);
}

TEST_F(DinosaurTest, ReleasingEarlyRestoresTheSpeedAndRefills) {
    BuildScene({.forwardSpeed = 8.f});
    controls->OnBoastButtonEnter();
    EXPECT_EQ(Speed(*Legs()), 13.f);
    tw.Seconds(1.f);
    controls->OnBoastButtonExit();
    EXPECT_EQ(Speed(*Legs()), 8.f);
    EXPECT_FALSE(controls->isBoosting);
    // Saved after the release, so that a single frame of refill is enough to exceed it.
    const float left = boost->Current;
    tw.Frame();
    EXPECT_GT(boost->Current, left);
}

TEST_F(DinosaurTest, TheAttackControlSetsTheAttackTrigger) {
    BuildScene();
    controls->OnAttackButtonEnter();
    tw.Frame();
    EXPECT_EQ(AnimState(), "Attack");
}

TEST_F(DinosaurTest, ControlsBoundInTheSceneReachTheirOperations) {
    BuildScene();
    // The scene binds its buttons by operation name, so renaming one of these methods without its
    // binding would make the call fail here.
    EXPECT_TRUE(tw->CallOperation(*controls, "OnBoastButtonEnter"));
    EXPECT_TRUE(controls->isBoosting);
    EXPECT_TRUE(tw->CallOperation(*controls, "OnBoastButtonExit"));
    EXPECT_FALSE(controls->isBoosting);
    EXPECT_TRUE(tw->CallOperation(*controls, "OnRadarPreesed"));
    EXPECT_TRUE(tw->CallOperation(*controls, "RactiveRadar"));
    EXPECT_TRUE(tw->CallOperation(*controls, "OnAttackButtonEnter"));
    tw.Frame();
    EXPECT_EQ(AnimState(), "Attack");
}

}  // namespace
