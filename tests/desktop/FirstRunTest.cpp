// A first run in the window as a newcomer meets it: the tutorial's steps, the way to its fight,
// the super power's flash, the ads, death and the save-me countdown, the results and the keys.
#include <cmath>
#include <cstdlib>

#include "data/Dinosaurs.hpp"
#include "data/Roar.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/DailyRewardHandler.hpp"
#include "menus/SoundController.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/render/DebugLines.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "player/HungerManger.hpp"
#include "player/RadarManger.hpp"
#include "player/StarvingEffect.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "run/FireBotton.hpp"
#include "run/UIManager.hpp"
#include "state/FinancialManager.hpp"
#include "tests/desktop/Playing.hpp"
#include "world/TutorialManager.hpp"

namespace {

class FirstRunTest : public desktop_test::PlayingWindow {
  protected:
    // A player past the tutorial, in a run.
    void IntoPlainRun() {
        platform::Prefs::SetInt("TutorialCompleted", 1);
        IntoRun();
        Frames(30);
    }
    platform::SkinnedMeshRenderer* Body() {
        game::StarvingEffect* tint = game::StarvingEffect::instance.Get();
        return tint ? tint->skinnedMeshRenderer.Get() : nullptr;
    }
    // The box of the view's pixels that change when the dinosaur's body is hidden.
    glm::ivec4 BodyBox(const desktop_test::Picture& with) {
        platform::SkinnedMeshRenderer* body = Body();
        if (!body) return glm::ivec4(0);
        // Without its body the renderer would draw the dinosaur's collider in its place.
        auto* collider =
            world_->FindWithTag("Player")->GetComponent<platform::CharacterController>();
        body->SetEnabled(false);
        if (collider) collider->SetEnabled(false);
        desktop_test::Picture without;
        front_.Render(*world_, &without.rgb, &without.width, &without.height);
        body->SetEnabled(true);
        if (collider) collider->SetEnabled(true);
        glm::ivec2 lo(with.width, with.height), hi(-1);
        for (int y = 0; y < with.height; ++y)
            for (int x = with.width / 4; x < 3 * with.width / 4; ++x) {
                const glm::ivec3 d = glm::abs(with.At(x, y) - without.At(x, y));
                if (d.r + d.g + d.b <= 30) continue;
                lo = glm::min(lo, glm::ivec2(x, y));
                hi = glm::max(hi, glm::ivec2(x, y));
            }
        return {lo, hi};
    }
};

// A newcomer's first run: every step of the tutorial says what to do, and a player who only
// follows what the screen shows (the captions, the gold arrow, the beacon, the radar's arrows)
// finishes it within a few minutes.
TEST_F(FirstRunTest, TheTutorialIsFinishedByFollowingTheScreen) {
    IntoRun();
    auto* tutorial = game::TutorialManager::instance.Get();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->gameObject().activeInHierarchy()) << "a first run starts the tutorial";

    constexpr int kMostFrames = 3 * 60 * 60;  // three minutes of play
    const Walk walk = FollowTheScreen(
        "ArrowFightGoal", [&] { return !tutorial->gameObject().activeInHierarchy(); }, kMostFrames,
        "tutorial");
    Shot("tutorial-done.png");
    EXPECT_EQ(walk.fault, "");
    EXPECT_TRUE(walk.sawBeacon) << "the way to the tutorial fight was shown";
    EXPECT_TRUE(walk.done) << "the tutorial is still on after " << walk.frames / 60 << " s";
    EXPECT_FALSE(tutorial->gameObject().activeInHierarchy());
    EXPECT_TRUE(tutorial->tutorialCompleted);
    platform::Log::Info("tutorial finished after " + std::to_string(walk.frames / 60) +
                        " s of play");
}

// The super power's flash is a see-through wash over the view that fades within moments: the
// world and the HUD stay in view under it.
TEST_F(FirstRunTest, TheSuperPowerFlashLeavesTheWorldAndTheHudInView) {
    IntoPlainRun();
    game::SuperPowerManager* power = game::SuperPowerManager::instance.Get();
    ASSERT_NE(power, nullptr);
    power->Current = 0.01f;
    Frames(3);
    ASSERT_NE(Reachable("SuperPower0"), nullptr) << "the charged super power's button";
    Tap(SDL_SCANCODE_E);
    auto* controls = game::TrexButtonController::instance.Get();
    ASSERT_TRUE(controls && controls->abilityStatus) << "E roars";
    platform::GameObject* flash = Find("GameContent/HUD/RoarFlash");
    ASSERT_TRUE(flash && flash->activeInHierarchy());
    auto* picture = flash->GetComponent<platform::Image>();
    ASSERT_TRUE(picture && picture->enabled());
    ExpectSeeThroughFlash(*picture, "super-power-flash");

    // Brief: gone long before the roar ends.
    Frames(static_cast<int>(game::data::kFlashSeconds * 60.f) + 2);
    EXPECT_TRUE(controls->abilityStatus);
    EXPECT_FALSE(picture->enabled());
    Shot("super-power-after-flash.png");
}

// Every full-screen ad the player asks for shows as an ad card with its seconds left, then the
// game comes back: the daily double, the garage's try-it and the free revive.
TEST_F(FirstRunTest, AFullScreenAdIsDrawnAsAnAdCard) {
    UntilMainScene();
    Frames(90);  // the rewarded ad loads
    Tap(SDL_SCANCODE_Y);
    Frames(30);
    ASSERT_TRUE(Shows("MenuContent/Canvas/DailyRewardPanel"));
    auto* wallet = game::FinancialManager::instance.Get();
    ASSERT_NE(wallet, nullptr);
    const int32_t before = wallet->coins;
    Tap(SDL_SCANCODE_D);
    ExpectAdCard("ad-daily-double");
    EXPECT_GT(wallet->coins, before) << "the doubled prize is paid once the ad is over";

    Tap(SDL_SCANCODE_BACKSPACE);
    Frames(60);
    Tap(SDL_SCANCODE_RETURN);  // the garage
    Frames(2);
    Tap(SDL_SCANCODE_RIGHT);  // a locked dinosaur
    Frames(2);
    ASSERT_NE(Reachable("ButtonBorow"), nullptr);
    Tap(SDL_SCANCODE_T);
    ExpectAdCard("ad-garage-try");
    Frames(60);

    Tap(SDL_SCANCODE_LEFT);
    Frames(2);
    Tap(SDL_SCANCODE_RETURN);
    Frames(30);
    ASSERT_TRUE(InRun());
    Meter().istuturial = false;
    Meter().Current = 0.f;
    Frames(30);
    ASSERT_NE(Reachable("FreeReviveButton"), nullptr);
    Tap(SDL_SCANCODE_V);
    ExpectAdCard("ad-free-revive");
    Frames(5);
    EXPECT_FALSE(game::UIManager::instance->isDead) << "revived once the ad is over";
}

// Death is seen on the body (it topples onto its side) and the save-me panel counts the
// seconds the run's countdown has left, beside the revive buttons and their prices.
TEST_F(FirstRunTest, DeathIsSeenOnTheBodyAndTheCountdownOnThePanel) {
    IntoPlainRun();
    const glm::ivec4 standing = BodyBox(Shot("alive.png"));
    ASSERT_GT(standing.w - standing.y, 40) << "the dinosaur is in view";
    Meter().Current = 0.f;
    Frames(90);
    game::UIManager* hud = game::UIManager::instance.Get();
    ASSERT_TRUE(hud && hud->isDead && hud->issaveme);
    const desktop_test::Picture dead = Shot("dead.png");
    const glm::ivec4 lying = BodyBox(dead);
    // Standing, seen from behind, it is taller than wide; lying on its side, wider than tall.
    const int standingHeight = standing.w - standing.y, lyingHeight = lying.w - lying.y;
    const int standingWidth = standing.z - standing.x, lyingWidth = lying.z - lying.x;
    SCOPED_TRACE(::testing::Message() << "standing " << standingWidth << "x" << standingHeight
                                      << ", lying " << lyingWidth << "x" << lyingHeight);
    EXPECT_GT(standingHeight, standingWidth);
    EXPECT_GT(lyingWidth, lyingHeight) << "the body lies on the ground";
    EXPECT_GT(lyingWidth, 0) << "the body is still drawn";

    const platform::GameObject* countdown = Find("GameContent/HUD/TimePanel/Countdown");
    ASSERT_TRUE(countdown && countdown->activeInHierarchy());
    const auto* seconds = countdown->GetComponent<platform::StyledText>();
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->text, std::to_string(static_cast<int>(hud->SaveMeTime)));
    EXPECT_EQ(seconds->text, "8");
    const glm::vec3 at = countdown->transform().position();
    EXPECT_GT(Glyphs(dead, {at.x, at.y}, 20, 24), 30) << "the seconds drawn";
    EXPECT_NE(Reachable("GemReviveButton"), nullptr);
    EXPECT_NE(Reachable("FreeReviveButton"), nullptr);
    for (const char* price : {"GameContent/HUD/TimePanel/GemReviveButton/GemPrice",
                              "GameContent/HUD/TimePanel/GemReviveButton/PriceCaption",
                              "GameContent/HUD/TimePanel/FreeReviveButton/PriceCaption"}) {
        const platform::GameObject* label = Find(price);
        ASSERT_TRUE(label && label->activeInHierarchy()) << price;
        const glm::vec3 p = label->transform().position();
        EXPECT_GT(Glyphs(dead, {p.x, p.y}, 90, 14), 10) << price;
    }
    Frames(4 * 60);
    EXPECT_EQ(seconds->text, "4");
    Shot("dead-later.png");
}

}  // namespace
