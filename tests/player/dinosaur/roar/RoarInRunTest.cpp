// The roar in the main scene, played by the autoplay: it roars once the super power is ready, and
// the roar's end starts the next countdown.
#include <gtest/gtest.h>

#include "data/Roar.hpp"
#include "player/RexController.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "player/TrexSoundManger.hpp"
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
    // Stops one second before the first countdown is due, so the checks below still see it running
    // and no roar played.
    Seconds(game::data::kSuperPowerFirst - 1.f);
    auto* controls = game::TrexButtonController::instance.Get();
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->Player);
    auto* sounds = controls->Player->GetComponent<game::TrexSoundManger>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->TrexRoar->playCount(), 0u);
    EXPECT_TRUE(power->isstart);

    bool roared = false;
    // The loop ends on the first frame with a roar, so the wait further down is measured from the
    // roar's start. If none comes within three seconds, the assert after it fails.
    for (int i = 0; i < static_cast<int>(3.f / kFrame) && !roared; ++i) {
        Frame();
        roared = controls->abilityStatus;
    }
    ASSERT_TRUE(roared);
    EXPECT_TRUE(controls->RoarCam->activeSelf());
    Seconds(3.f);
    EXPECT_FALSE(controls->abilityStatus);
    EXPECT_EQ(sounds->TrexRoar->playCount(), 1u);
    EXPECT_FALSE(controls->RoarCam->activeSelf());
    EXPECT_TRUE(controls->CamMain->activeSelf());
    EXPECT_TRUE(power->isstart);
    // The roar began and ended within the last three seconds, so the restarted countdown can have
    // lost less than three seconds from the full cooldown.
    EXPECT_GT(power->Current, game::data::kSuperPowerCooldown - 3.f);
}

}  // namespace
