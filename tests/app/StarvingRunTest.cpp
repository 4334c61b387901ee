// A whole run of the main scene with nothing eaten: the dinosaur stands where it spawned, the meter
// drains from its start value at one a second to the death, and the save-me countdown's ten
// seconds later the results show that survival time. Figures that follow from the meter's start,
// its drain and the countdown alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/DinosaurTables.hpp"
#include "player/HungerManger.hpp"
#include "run/ResultManager.hpp"
#include "run/SurvialTimer.hpp"
#include "run/UIManager.hpp"
#include "tests/app/MainSceneFixture.hpp"

namespace {

class StarvingRunTest : public app_test::MainSceneFixture,
                        public ::testing::WithParamInterface<int> {};

TEST_P(StarvingRunTest, DiesWhenTheMeterHasDrainedAndShowsTheResultsTenSecondsLater) {
    const int index = GetParam();
    const float start = game::data::kMeterStart[static_cast<size_t>(index)];
    Load();
    Play(index);
    autoplay.reset();  // no thumb: it neither moves nor bites

    // The frame the meter starts in drains it too, as every frame after it does.
    int64_t started = -1, died = -1, results = -1;
    float highest = 0.f;
    const int64_t limit = static_cast<int64_t>((start + 60.f) / kFrame);
    for (int64_t frame = 0; frame < limit && results < 0; ++frame) {
        tw.Frame();
        const game::HungerManger* meter = game::HungerManger::instance.Get();
        const game::UIManager* hud = game::UIManager::instance.Get();
        if (started < 0 && meter && meter->isstart) started = frame;
        if (meter && died < 0) highest = std::max(highest, meter->Current);
        if (died < 0 && hud && hud->isDead) died = frame;
        if (game::data::ResultsShown()) results = frame;
    }
    ASSERT_GE(started, 0);
    ASSERT_GE(died, 0) << "no death; the meter's highest was " << highest;
    ASSERT_GE(results, 0);
    EXPECT_LE(highest, start);  // nothing eaten
    EXPECT_EQ(died - started + 1, static_cast<int64_t>(start / kFrame));
    EXPECT_EQ(results - died, static_cast<int64_t>(10.f / kFrame));

    const game::ResultManager& shown = *game::ResultManager::instance;
    const std::string clock = game::SurvialTimer::ConvertToTimeString(start);
    EXPECT_EQ(shown.survivalTimeText->text, clock);
    const int bonus = start < 60.f ? 5 : static_cast<int>(start) / 60 * 10;
    EXPECT_EQ(shown.survivalBonusText->text, std::to_string(bonus));
}

// Two meters of another size; the level's predators leave both alone.
INSTANTIATE_TEST_SUITE_P(Dinosaurs, StarvingRunTest, ::testing::Values(0, 7));

}  // namespace
