// Roar steps on an incomplete scene: one line for the missing piece, and the rest of the step.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.hpp"
#include "tests/player/dinosaur/roar/RoarScene.hpp"

namespace {

using platform::LogLevel;
using roar_test::RoarOptions;
using roar_test::RoarTest;

bool Says(const platform::LogCapture& log, const std::string& part) {
    for (const std::string& line : log.Texts(LogLevel::Warning))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

struct Gap {
    const char* name;
    RoarOptions options;
    const char* line;  // a piece of the warning it gives
};

void PrintTo(const Gap& c, std::ostream* os) {
    *os << c.name;
}

class RoarEndGapTest : public RoarTest, public ::testing::WithParamInterface<Gap> {};

TEST_P(RoarEndGapTest, IsToldAndTheRestOfTheRoarEndIsDone) {
    Build(GetParam().options);
    ASSERT_TRUE(UntilReady());
    controls->OnRoarButtonEnter();
    mainCam->SetActive(false);
    ASSERT_TRUE(flash->activeSelf());
    effects->GetParticle(0);

    platform::LogCapture log;
    controls->OnRoarButtonExit();
    EXPECT_TRUE(Says(log, GetParam().line))
        << ::testing::PrintToString(log.Texts(LogLevel::Warning));
    EXPECT_FALSE(controls->abilityStatus);
    EXPECT_FALSE(flash->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_TRUE(power->isstart);
    EXPECT_EQ(effects->ReturnMax(), 0);
    // Whichever camera is there is put back (the roar camera is a roar object too).
    EXPECT_EQ(mainCam->activeSelf(), GetParam().options.mainCamera);
    EXPECT_FALSE(roarCam->activeSelf());
    if (Body() && Body()->AbilityArea) {
        EXPECT_FALSE(Body()->AbilityArea->gameObject().activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Missing, RoarEndGapTest,
    ::testing::Values(Gap{"Dinosaur", {.index = 9, .dinosaur = false}, "no dinosaur"},
                      Gap{"MainCamera", {.index = 7, .mainCamera = false}, "no main camera"},
                      Gap{"RoarCamera", {.index = 6, .roarCamera = false}, "no roar camera"}),
    [](const ::testing::TestParamInfo<Gap>& info) { return std::string(info.param.name); });

TEST_F(RoarTest, ARoarWithNoDinosaurStillSwitchesItsObjects) {
    Build({.index = 3, .dinosaur = false});
    platform::LogCapture log;
    controls->OnRoarButtonEnter();
    EXPECT_TRUE(Says(log, "no dinosaur"));
    EXPECT_TRUE(controls->abilityStatus);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_FALSE(originals[0]->activeSelf());
    controls->OnRoarButtonPlay();  // nothing to trigger, nothing to tell
}

class FewOriginalsTest : public RoarTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(FewOriginalsTest, TheCameraFormIsToldAndStillSwitchesTheCameraOff) {
    Build({.originals = GetParam(), .dinosaur = false});
    platform::LogCapture log;
    controls->OnRoarButtonEnter(0);
    EXPECT_TRUE(Says(log, "OrignalObjects has " + std::to_string(GetParam())));
    EXPECT_FALSE(mainCam->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_TRUE(o->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Counts, FewOriginalsTest, ::testing::Values(size_t{0}, size_t{1}));

TEST_F(RoarTest, MoreDinosaurIndicesThanButtonsIsToldAndTheRestStillWorks) {
    // Buttons for indices 0 to 4 only; index 8 is listed but has none.
    Build({.index = 8, .buttons = 5, .first = 0.5f});
    platform::LogCapture log;
    ASSERT_TRUE(UntilReady());
    EXPECT_TRUE(Says(log, "entry 8 of ActiveForPlayer has no button (5 buttons)"));
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_EQ(power->Current, power->max);

    // The roar still runs (from its control) and its end still re-arms the countdown.
    controls->OnRoarButtonEnter();
    log.Clear();
    ASSERT_TRUE(UntilRoarEnds());
    EXPECT_TRUE(Says(log, "entry 8 of ActiveForPlayer has no button"));
    EXPECT_TRUE(power->isstart);
    EXPECT_TRUE(UntilReady());
}

}  // namespace
