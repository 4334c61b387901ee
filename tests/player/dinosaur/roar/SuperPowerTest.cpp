// The super-power cooldown, its ready buttons, and the roar's other ways in and out.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "tests/player/dinosaur/roar/RoarScene.hpp"

namespace {

using platform::LogLevel;
using roar_test::RoarTest;

TEST_F(RoarTest, TheFirstCountdownShowsOnlyThePlayedDinosaursButtonThenWaits) {
    Build({.index = 4, .first = 2.f, .cooldown = 5.f});
    EXPECT_TRUE(power->isstart);
    // Just short of the first countdown of 2 s, so no button may be shown yet.
    tw.Seconds(1.9f);
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_TRUE(UntilReady());
    EXPECT_NEAR(tw->time(), 2.f, 0.05f);
    EXPECT_EQ(ShownButtons(), std::vector<size_t>{4});
    // The next countdown's length is loaded as soon as the power is ready, not when the roar ends.
    EXPECT_EQ(power->Current, 5.f);
    // Ready stays ready: no counting until a roar ends.
    tw.Seconds(12.f);
    // 12 s is more than two cooldowns of 5 s, so a counter that was still running would have shown
    // itself.
    EXPECT_FALSE(power->isstart);
    EXPECT_EQ(power->Current, 5.f);
    EXPECT_EQ(ShownButtons(), std::vector<size_t>{4});
}

TEST_F(RoarTest, AfterARoarTheNextCountdownRunsFromTheCooldown) {
    Build({.index = 2, .first = 1.f, .cooldown = 5.f});
    ASSERT_TRUE(UntilReady());
    TapRoar();
    ASSERT_TRUE(UntilRoarEnds());
    // The cooldown is measured from the roar's end, so the roar's own length does not count
    // towards it.
    const float ended = tw->time();
    EXPECT_TRUE(ShownButtons().empty());
    ASSERT_TRUE(UntilReady());
    EXPECT_NEAR(tw->time() - ended, 5.f, 0.05f);
    EXPECT_EQ(ShownButtons(), std::vector<size_t>{2});
}

TEST_F(RoarTest, ARoarEndWithoutAStartPutsEverythingBackAndRestartsTheCountdown) {
    // As after a mission area's intro: the power is ready, no roar ran.
    Build({.index = 6, .first = 0.5f, .cooldown = 5.f});
    ASSERT_TRUE(UntilReady());
    // Sets up by hand what a roar would have changed: the cameras swapped, the originals off and
    // an ability effect taken.
    mainCam->SetActive(false);
    roarCam->SetActive(true);
    for (platform::GameObject* o : originals) o->SetActive(false);
    effects->GetParticle(1);
    controls->OnRoarButtonExit();
    EXPECT_FALSE(controls->abilityStatus);
    EXPECT_TRUE(mainCam->activeSelf());
    EXPECT_FALSE(roarCam->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(ShownButtons().empty());
    // The effect taken above must be given back as well: its part is off and ReturnMax is 0 again.
    EXPECT_FALSE(Part("ElectroFull")->activeSelf());
    EXPECT_TRUE(power->isstart);
    // Exactly the cooldown, since no frame has run since the exit to count any of it down.
    EXPECT_EQ(power->Current, 5.f);
    EXPECT_EQ(effects->ReturnMax(), 0);
}

TEST_F(RoarTest, NoMatchingButtonLeavesTheCountdownStopped) {
    // A dinosaur index no entry names: nothing shows, nothing re-arms.
    Build({.index = 12, .dinosaur = false, .first = 0.5f});
    // Succeeds although no button appears: being ready means that the countdown has ended, not
    // that a button is shown.
    ASSERT_TRUE(UntilReady());
    EXPECT_TRUE(ShownButtons().empty());
    controls->OnRoarButtonExit();
    // With no entry for this dinosaur, even a roar's end does not restart the countdown, unlike in
    // the test above.
    EXPECT_FALSE(power->isstart);
}

TEST_F(RoarTest, ThePlayFormOnlySetsTheTrigger) {
    Build({.index = 1});
    controls->OnRoarButtonPlay();
    tw.Frames(10);
    EXPECT_EQ(AnimState(), "Roar");
    // The animation plays, but the roar's state and the scene's objects are left alone.
    EXPECT_FALSE(controls->abilityStatus);
    EXPECT_TRUE(originals[0]->activeSelf());
}

TEST_F(RoarTest, ABindingWithAnIntTakesTheCameraFormAndOneWithoutStartsTheRoar) {
    // Three originals, so that a change to the second one alone can be told from a change to all
    // of them.
    Build({.index = 1, .originals = 3});
    auto& withInt = panel->AddComponent<platform::Button>();
    // The bound integer selects the camera form of the operation. Its value is no index into the
    // originals: with 7 bound and three objects, it is entry 1 that goes off.
    withInt.onClick.AddBinding(platform::Ref<platform::Component>(*controls), "OnRoarButtonEnter",
                               7);
    platform::LogCapture log;
    tw->Module<platform::UiModule>().QueueClick(withInt);
    tw.Frame();
    EXPECT_FALSE(mainCam->activeSelf());
    EXPECT_TRUE(originals[0]->activeSelf());
    EXPECT_FALSE(originals[1]->activeSelf());
    EXPECT_TRUE(originals[2]->activeSelf());
    EXPECT_FALSE(controls->abilityStatus);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Warning));

    // The same name without an argument reaches the other form, which starts the roar.
    EXPECT_TRUE(tw->CallOperation(*controls, "OnRoarButtonEnter"));
    EXPECT_TRUE(controls->abilityStatus);
}

}  // namespace
