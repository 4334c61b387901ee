#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "tests/player/dinosaur/DinosaurScene.hpp"

namespace {

using dino_test::DinosaurTest;
using dino_test::SceneOptions;
using platform::LogCapture;
using platform::LogLevel;

// A meter that only moves by what the test does to it.
SceneOptions Still() {
    return {.isHungerRequired = false};
}

// Works back from the colour on the material, so it covers what is drawn and not just the effect's
// own timer: a green of 0.75 gives a weight of 0.25. The renderer must still exist, as it is used
// without a check.
float TintWeight(const game::StarvingEffect& tint) {
    // White to red: green falls from 1 to 0 with the weight.
    return 1.f - tint.skinnedMeshRenderer->material.color.g;
}

TEST_F(DinosaurTest, AStartShowsTheBarFullAndASecondDrainsOneUnit) {
    BuildScene();
    meter->StartHunger(100.f);
    EXPECT_EQ(meter->max, 100.f);
    EXPECT_EQ(meter->Current, 100.f);
    EXPECT_EQ(hungerBar->maxValue(), 100.f);
    EXPECT_EQ(hungerBar->value(), 100.f);
    tw.Seconds(1.f);
    // The loss is summed over many small frames, so it is compared with a tolerance; the
    // equalities above are exact because no frame has run since the start.
    EXPECT_NEAR(meter->Current, 99.f, 1e-3f);
    EXPECT_TRUE(meter->isstart);

    // A start value with a fraction: the bar's range is whole.
    meter->StartHunger(80.6f);
    EXPECT_EQ(hungerBar->maxValue(), 80.f);
    EXPECT_EQ(hungerBar->value(), 80.f);
    // Only the bar loses the fraction. The meter keeps 80.6, so the two can differ by almost one
    // unit.
    EXPECT_EQ(meter->Current, 80.6f);
}

TEST_F(DinosaurTest, FoodIsCappedTenAboveTheMaximumAndTheCapRestartsAStoppedMeter) {
    BuildScene(Still());
    struct Case {
        float before, after;
        bool restarts;
    };
    // With a maximum of 100 the cap is 110. 95 + 10 = 105 stays below it and the stopped meter
    // stays stopped; 105 + 10 = 115 and 108 + 10 = 118 are both cut to 110, and that cut is what
    // sets isstart again.
    for (const Case& c :
         {Case{95.f, 105.f, false}, Case{105.f, 110.f, true}, Case{108.f, 110.f, true}}) {
        SCOPED_TRACE(c.before);
        meter->Current = c.before;
        meter->isstart = false;
        meter->HealthPlus(10.f);
        EXPECT_EQ(meter->Current, c.after);
        EXPECT_EQ(meter->isstart, c.restarts);
    }
    // The reward sets the value instead of adding to it: -5 and 50 rise to 110, and 200 comes down
    // to it.
    for (float before : {-5.f, 50.f, 200.f}) {
        meter->Current = before;
        meter->isstart = false;
        meter->StarwingReward();
        EXPECT_EQ(meter->Current, 110.f);
        EXPECT_TRUE(meter->isstart);
    }
}

TEST_F(DinosaurTest, TheWarningComesOnAtTheThresholdAndGoesOffJustAboveIt) {
    BuildScene(Still());
    // The threshold itself counts as starving: 30 turns the warning on, 30.1 turns it off.
    meter->Current = 30.f;
    tw.Frame();
    EXPECT_TRUE(starvingPanel->activeSelf());
    EXPECT_TRUE(meter->isstarvingenabled);
    EXPECT_TRUE(tint->isStarwing);
    // The tint grows with frame time, so it needs a few frames before its weight is measurably
    // above zero.
    tw.Frames(5);
    EXPECT_GT(TintWeight(*tint), 0.f);

    meter->Current = 30.1f;
    tw.Frame();
    EXPECT_FALSE(starvingPanel->activeSelf());
    EXPECT_FALSE(meter->isstarvingenabled);
    EXPECT_FALSE(tint->isStarwing);
    // Going off is not a fade: the timer and the colour are both back at their start within the
    // one frame.
    EXPECT_EQ(tint->t, 0.f);
    EXPECT_EQ(tint->skinnedMeshRenderer->material.color, platform::Color::white);
    // Without a drain the meter stands where food and bites put it.
    tw.Frames(30);
    EXPECT_EQ(meter->Current, 30.1f);
}

TEST_F(DinosaurTest, AfterARewardedReviveStarvingShowsNeitherPanelNorTint) {
    BuildScene(Still());
    meter->isRewardClaimed = true;
    // Far below the threshold of 30, so only the claimed reward can be what keeps the warning
    // away.
    meter->Current = 5.f;
    tw.Frames(10);
    EXPECT_FALSE(starvingPanel->activeSelf());
    EXPECT_FALSE(tint->isStarwing);
    EXPECT_EQ(tint->skinnedMeshRenderer->material.color, platform::Color::white);
}

TEST_F(DinosaurTest, TheBarShowsTheMeterTruncated) {
    BuildScene(Still());
    // The fraction is cut, not rounded, so 99.99 shows 99. The bar already reads 0 at 0.5, before
    // the meter has run out.
    for (auto [current, shown] : {std::pair{45.9f, 45.f}, std::pair{99.99f, 99.f},
                                  std::pair{0.5f, 0.f}, std::pair{-0.5f, 0.f}}) {
        SCOPED_TRACE(current);
        // Sets isstart again, so no case inherits a stopped meter from the one before it.
        meter->StarwingReward();
        meter->Current = current;
        tw.Frame();
        EXPECT_EQ(hungerBar->value(), shown);
    }
}

TEST_F(DinosaurTest, RunningOutTakesTheDeathRoadAndTheMeterWaitsForARevive) {
    BuildScene({.hungers = 100.f});
    fire->FireStart();
    meter->Current = 0.01f;
    tw.Frame();  // below the threshold first: the warning is on when the meter runs out
    tw.Frame();

    EXPECT_FALSE(starvingPanel->activeSelf());
    EXPECT_FALSE(meter->isstart);
    EXPECT_TRUE(hud->isDead);
    EXPECT_TRUE(hud->issaveme);
    EXPECT_TRUE(timePanel->activeSelf());
    EXPECT_FALSE(fire->fire);
    // The meter is refilled to its maximum while stopped, so its value alone does not tell that
    // the dinosaur is dead; isstart and the HUD's flags do.
    EXPECT_EQ(meter->Current, 100.f);
    EXPECT_EQ(hungerBar->value(), 0.f);  // the last value shown stays
    EXPECT_TRUE(tint->isStarwing);       // the tint is not stopped by the death road
    EXPECT_EQ(AnimState(), "Death");

    tw.Seconds(3.f);
    EXPECT_EQ(meter->Current, 100.f);
    EXPECT_FALSE(meter->isstart);
    EXPECT_EQ(hungerBar->value(), 0.f);

    hud->PlayerRevive();
    EXPECT_EQ(meter->Current, 110.f);
    tw.Frame();
    // The meter is just under 110 here, but the bar's range ends at 100, so the extra ten units
    // are not visible.
    EXPECT_EQ(hungerBar->value(), 100.f);
    EXPECT_FALSE(tint->isStarwing);
    EXPECT_EQ(tint->skinnedMeshRenderer->material.color, platform::Color::white);
    EXPECT_EQ(AnimState(), "BackToLife");
    EXPECT_LT(meter->Current, 110.f);  // draining again
}

TEST_F(DinosaurTest, TheTutorialFreezesTheMeterUntilItEnds) {
    BuildScene({.hungers = 25.f, .starwingAmount = 10.f});
    // Read back instead of written as 25, so any drain while the scene was built does not shift
    // the numbers below.
    const float atFreeze = meter->Current;
    meter->istuturial = true;
    hungerBar->SetValue(7.f);  // a bar update would overwrite this
    // A predator's bites still land and drive the meter below zero.
    for (int i = 0; i < 3; ++i) Health()->DamagePlayer(10.f);
    // Three bites of 10 take about 25 down to about -5, low enough that an unfrozen meter would
    // start the death road.
    EXPECT_FLOAT_EQ(meter->Current, atFreeze - 30.f);
    tw.Seconds(2.f);
    EXPECT_FLOAT_EQ(meter->Current, atFreeze - 30.f);  // no drain
    EXPECT_FALSE(hud->isDead);                         // no death road
    EXPECT_FALSE(starvingPanel->activeSelf());         // no warning
    EXPECT_EQ(hungerBar->value(), 7.f);                // no bar update
    EXPECT_EQ(AnimState(), "Death");                   // the direct hit set it

    // The value left below zero is acted on in the first unfrozen frame: the HUD reports the death
    // and the meter is refilled to its maximum of 25.
    meter->istuturial = false;
    tw.Frame();
    EXPECT_TRUE(hud->isDead);
    EXPECT_FALSE(meter->isstart);
    EXPECT_EQ(meter->Current, 25.f);
}

TEST_F(DinosaurTest, DirectHitsLowerTheMeterAndTheLastOneKillsAtOnce) {
    BuildScene(Still());
    meter->Current = 25.f;
    // A disabled meter cannot answer the value below zero with a refill, so the frame after the
    // loop shows what the hits do alone.
    meter->SetEnabled(false);  // keep the meter's own step out of it for a moment
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        Health()->DamagePlayer(10.f);
        seen.push_back(meter->Current);
        EXPECT_EQ(Health()->currentHealth, meter->Current);
    }
    EXPECT_EQ(seen, (std::vector<float>{15.f, 5.f, -5.f}));
    tw.Frame();
    EXPECT_EQ(AnimState(), "Death");
    // Death comes in two stages: the hit sets the animation, while the HUD learns of it only from
    // the meter's own step.
    EXPECT_FALSE(hud->isDead);

    meter->SetEnabled(true);
    tw.Frame();
    EXPECT_TRUE(hud->isDead);
    EXPECT_EQ(meter->Current, meter->max);
}

// A hit or a meal that is not a finite number is refused: the meter keeps a value it can still
// run out of.
TEST_F(DinosaurTest, AHitOrAMealThatIsNotANumberLeavesTheMeterAsItWas) {
    BuildScene(Still());
    LogCapture log;
    game::PlayerHealth& health = *Health();
    meter->Current = 20.f;
    // Comparisons with a NaN are false, so a meter holding one would never test as empty. Minus
    // infinity as damage would raise the meter without end.
    const float bad[] = {std::nanf(""), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::infinity()};
    for (bool delayed : {false, true}) {
        health.useHitDelay = delayed;
        for (float d : bad) health.DamagePlayer(d);
    }
    meter->HealthPlus(std::nanf(""));
    // Longer than the hit delay, so a refused hit that had been queued anyway would have landed
    // before the checks.
    tw.Seconds(1.f);
    EXPECT_EQ(health.currentHealth, 100.f);
    EXPECT_FALSE(health.isDead);
    EXPECT_EQ(meter->Current, 20.f);
    // Three bad values on each of the two paths, direct and delayed.
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "PlayerHealth: a hit whose damage is not a finite number is ignored."),
              6u);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "HungerManger: food that is not a finite number is ignored."),
        1u);
    // A real hit still kills.
    health.useHitDelay = false;
    health.DamagePlayer(25.f);
    tw.Frame();
    EXPECT_TRUE(hud->isDead);
}

TEST_F(DinosaurTest, EachDelayedHitSubtractsItsOwnDamageAndLeavesTheMeterAlone) {
    BuildScene(Still());
    LogCapture log;
    game::PlayerHealth& health = *Health();
    health.useHitDelay = true;
    meter->Current = 50.f;

    health.DamagePlayer(40.f);
    tw.Seconds(0.2f);
    health.DamagePlayer(70.f);
    // tempDamage holds only the newest hit. If the first hit read it on landing, health would fall
    // to 30 instead of 60.
    EXPECT_EQ(health.tempDamage, 70.f);
    EXPECT_EQ(health.currentHealth, 100.f);
    // 0.55 s after the first hit and 0.35 s after the second. Later, at 0.75 s, the second has
    // landed too: 60 - 70 = -10.
    tw.Seconds(0.35f);  // the first delay is over, the second not
    EXPECT_EQ(health.currentHealth, 60.f);
    EXPECT_FALSE(health.isDead);
    tw.Seconds(0.2f);
    EXPECT_EQ(health.currentHealth, -10.f);
    EXPECT_TRUE(health.isDead);
    EXPECT_EQ(log.Count(LogLevel::Info, "Player has died"), 1u);
    EXPECT_EQ(meter->Current, 50.f);
    EXPECT_EQ(AnimState(), "Movement");

    // A dead dinosaur takes no more delayed hits.
    health.DamagePlayer(5.f);
    tw.Seconds(1.f);
    EXPECT_EQ(health.currentHealth, -10.f);
}

TEST_F(DinosaurTest, HitSoundsPlayFromTheListAndAnEmptyListSkipsOnlyTheSound) {
    BuildScene(Still());
    LogCapture log;
    game::PlayerHealth& health = *Health();
    auto* source = Dinosaur()->GetComponent<platform::AudioSource>();
    health.useHitSounds = true;

    // 5 - 10 = -5, a killing hit, so the empty sound list is shown not to cut the rest of the hit
    // short.
    meter->Current = 5.f;
    meter->SetEnabled(false);
    health.DamagePlayer(10.f);
    tw.Frame();
    EXPECT_EQ(source->playCount(), 0u);
    EXPECT_EQ(AnimState(), "Death");

    health.hitSounds = {{"bite-a", 0.4f}, {"bite-b", 0.4f}};
    for (int i = 0; i < 6; ++i) health.DamagePlayer(1.f);
    ASSERT_EQ(source->playCount(), 6u);
    for (const platform::PlayedSound& p : source->history()) {
        EXPECT_TRUE(p.oneShot);
        EXPECT_TRUE(p.clip == health.hitSounds[0] || p.clip == health.hitSounds[1]);
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(DinosaurTest, ADinosaurThatDestroysItselfOnDeathIsAbsentForEveryHolder) {
    BuildScene(Still());
    LogCapture log;
    game::PlayerHealth& health = *Health();
    health.destroyPlayerOnDeath = true;

    // The direct path plays no death for such a template.
    meter->SetEnabled(false);
    meter->Current = 5.f;
    health.DamagePlayer(10.f);
    tw.Frame();
    EXPECT_EQ(AnimState(), "Movement");
    meter->SetEnabled(true);
    // Lifts the meter from -5 before a frame runs with it enabled; otherwise the death road would
    // start here.
    meter->StarwingReward();

    health.useHitDelay = true;
    health.DamagePlayer(150.f);
    tw.Seconds(0.6f);
    EXPECT_EQ(Dinosaur(), nullptr);
    // Both holders must notice that the object is gone, since the calls below still go through
    // them.
    EXPECT_FALSE(controls->Player);
    EXPECT_FALSE(tint->skinnedMeshRenderer);

    // Controls, meter, tint and HUD go on without it.
    controls->OnAttackButtonEnter();
    controls->OnBoastButtonEnter();
    tw.Frames(3);
    controls->OnBoastButtonExit();
    meter->Current = 10.f;  // starving: the tint has nothing to colour
    tw.Frames(3);
    EXPECT_EQ(tint->t, 0.f);
    meter->Current = -1.f;
    tw.Frame();
    EXPECT_TRUE(hud->isDead);
    for (const std::string& line : log.Texts(LogLevel::Error)) ADD_FAILURE() << line;
}

struct TintCase {
    float frame;
    std::vector<float> weights;  // after each frame; the last repeats once the tint holds
};

void PrintTo(const TintCase& c, std::ostream* os) {
    *os << "frame=" << c.frame;
}

class TintTest : public DinosaurTest, public testing::WithParamInterface<TintCase> {};

TEST_P(TintTest, RisesToRedOverTheDurationThenHolds) {
    BuildScene(Still());
    tint->StartStarvingEffect();
    for (float expected : GetParam().weights) {
        tw->Frame(GetParam().frame);
        EXPECT_NEAR(TintWeight(*tint), expected, 1e-5f);
    }
}

// The weights fit a rise of one second. Steps of 0.25 land on 1 exactly. Steps of 0.3 reach 1.2 on
// the fourth frame, and the weight held from then on is 2 - 1.2 = 0.8.
INSTANTIATE_TEST_SUITE_P(Frames, TintTest,
                         testing::Values(TintCase{0.25f, {0.25f, 0.5f, 0.75f, 1.f, 1.f, 1.f}},
                                         TintCase{0.3f, {0.3f, 0.6f, 0.9f, 0.8f, 0.8f}}));

TEST_F(DinosaurTest, ATintWithoutAMeshDoesNothing) {
    LogCapture log;
    // The object carries nothing but the effect, so its renderer reference is empty, and not even
    // a log line is expected.
    auto& alone = Make<game::StarvingEffect>("tint");
    tw.Frame();
    alone.StartStarvingEffect();
    tw.Frames(10);
    EXPECT_EQ(alone.t, 0.f);
    alone.StopStarvingEffect();
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
