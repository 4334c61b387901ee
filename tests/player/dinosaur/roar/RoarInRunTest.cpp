// The roar in the main scene, played by the autoplay: it roars once the super power is ready, and
// the roar's end starts the next countdown.
#include <gtest/gtest.h>

#include "data/Roar.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "player/RexController.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "player/TrexSoundManger.hpp"
#include "run/UIManager.hpp"
#include "tests/app/MainSceneFixture.hpp"

namespace {

class RoarInRunTest : public app_test::MainSceneFixture {
  protected:
    // The cast drops a fraction of a frame, so this runs whole frames and may stop slightly short
    // of s.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) Frame();
    }
};

TEST_F(RoarInRunTest, TheAutoplayRoarsWhenThePowerIsReady) {
    Load();
    Play(7);
    auto* power = InGame<game::SuperPowerManager>();
    ASSERT_NE(power, nullptr);
    Seconds(game::data::kSuperPowerFirst - 1.f);
    auto* controls = game::TrexButtonController::instance.Get();
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->Player);
    auto* sounds = controls->Player->GetComponent<game::TrexSoundManger>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->TrexRoar->playCount(), 0u);
    EXPECT_TRUE(power->isstart);

    bool roared = false;
    for (int i = 0; i < static_cast<int>(3.f / kFrame) && !roared; ++i) {
        Frame();
        roared = controls->abilityStatus;
    }
    ASSERT_TRUE(roared);
    EXPECT_TRUE(controls->RoarCam->activeSelf());
    // The roar clip waits out a bite under way, then plays to its end.
    bool ended = false;
    for (int i = 0; i < static_cast<int>(5.f / kFrame) && !ended; ++i) {
        Frame();
        ended = !controls->abilityStatus;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(sounds->TrexRoar->playCount(), 1u);
    EXPECT_FALSE(controls->RoarCam->activeSelf());
    EXPECT_TRUE(controls->CamMain->activeSelf());
    EXPECT_TRUE(power->isstart);
    EXPECT_GT(power->Current, game::data::kSuperPowerCooldown - 3.f);
}

// The HUD's roar control is the charged super-power button (the window's E and R, the pad's Y):
// nothing roars at will before the cooldown is over, and the button hides while the roar runs.
TEST_F(RoarInRunTest, TheHudsRoarControlIsTheChargedSuperPowerButton) {
    Load();
    Play(3, 0, /*furtherSteps=*/false);
    auto* controls = game::TrexButtonController::instance.Get();
    ASSERT_NE(controls, nullptr);
    for (int i = 0; i < 64 && !controls->Player; ++i) Frame();
    ASSERT_TRUE(controls->Player);
    auto* power = InGame<game::SuperPowerManager>();
    ASSERT_NE(power, nullptr);
    const auto* hud = game::UIManager::instance.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->TouchRig->transform().Find("RoarButton"), nullptr)
        << "no roar control that bypasses the cooldown";
    ASSERT_EQ(power->superPowerButtons.size(), 12u);
    platform::GameObject& roar = *power->superPowerButtons[3].Get();
    EXPECT_FALSE(roar.activeInHierarchy()) << "hidden while the power charges";

    Seconds(game::data::kSuperPowerFirst + 0.5f);
    ASSERT_TRUE(roar.activeInHierarchy());
    EXPECT_FALSE(controls->abilityStatus);
    tw->Module<platform::UiModule>().QueueClick(*roar.GetComponent<platform::Button>());
    Frame();
    EXPECT_TRUE(controls->abilityStatus);
    EXPECT_TRUE(controls->RoarCam->activeSelf());
    EXPECT_FALSE(roar.activeInHierarchy());
    bool ended = false;
    for (int i = 0; i < static_cast<int>(5.f / kFrame) && !ended; ++i) {
        Frame();
        ended = !controls->abilityStatus;
    }
    ASSERT_TRUE(ended);
    EXPECT_FALSE(roar.activeInHierarchy()) << "the cooldown starts again";
    EXPECT_TRUE(power->isstart);
    auto* sounds = controls->Player->GetComponent<game::TrexSoundManger>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->TrexRoar->playCount(), 1u);
}

}  // namespace
