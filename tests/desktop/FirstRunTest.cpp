// A first run in the window as a newcomer meets it: the tutorial's steps, the way to its fight,
// the super power's flash, the ads, death and the save-me countdown, the results and the keys.
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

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
#include "platform/services/TargetArrows.hpp"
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
#include "tests/desktop/GameWindow.hpp"
#include "world/TutorialManager.hpp"

namespace {

using desktop_test::GameWindow;

class FirstRunTest : public GameWindow {
  protected:
    // What the screen shows of a way to go: an arrow's place on the canvas and where it
    // points (degrees counter-clockwise from +x; 270 points down at a target in view).
    struct Pointer {
        glm::vec2 at{0.f};
        float angle = 0.f;
        float metres = 0.f;  // its distance label, where it has one
    };
    static bool Drawn(const platform::GameObject& o, const char* sprite) {
        const auto* image = o.GetComponent<platform::Image>();
        return o.activeInHierarchy() && image && image->enabled() && image->sprite.name == sprite;
    }
    static Pointer PointerOf(const platform::GameObject& o) {
        const glm::vec3 p = o.transform().position();
        return {{p.x, p.y}, o.transform().eulerAngles().z, 0.f};
    }
    // The gold arrow to the tutorial fight's beacon, as drawn this frame.
    std::optional<Pointer> BeaconArrow() {
        const platform::GameObject* arrows = Find("GameContent/TargetArrows");
        if (!arrows) return std::nullopt;
        for (const platform::Transform* t : arrows->transform().children())
            if (Drawn(t->gameObject(), "ArrowFightGoal")) return PointerOf(t->gameObject());
        return std::nullopt;
    }
    // The radar's prey arrow with the shortest distance label.
    std::optional<Pointer> NearestPreyArrow() {
        const platform::GameObject* radar = Find("GameContent/HUD/RadarCanvas/TargetArrowsText");
        if (!radar) return std::nullopt;
        std::optional<Pointer> best;
        for (const platform::Transform* t : radar->transform().children()) {
            const platform::GameObject& arrow = t->gameObject();
            if (!Drawn(arrow, "ArrowPrey")) continue;
            const auto* label = arrow.GetComponentInChildren<platform::StyledText>();
            if (!label || label->text.empty()) continue;
            Pointer p = PointerOf(arrow);
            p.metres = static_cast<float>(std::atof(label->text.c_str()));
            if (!best || p.metres < best->metres) best = p;
        }
        return best;
    }
    // Holds the movement keys that send the dinosaur where the arrow shows: an arrow in view
    // lies over its target, one at the edge points at it.
    void SteerBy(const Pointer& p) {
        glm::vec2 way;
        if (std::abs(p.angle - 270.f) < 1.f && p.at.y > 60.f)
            way = p.at - glm::vec2(640.f, 250.f);  // from where the dinosaur stands in the view
        else
            way = {std::cos(glm::radians(p.angle)), std::sin(glm::radians(p.angle))};
        const float len = glm::length(way);
        if (!(len > 1e-3f)) return;
        way /= len;
        Hold(SDL_SCANCODE_W, way.y > 0.3f);
        Hold(SDL_SCANCODE_S, way.y < -0.3f);
        Hold(SDL_SCANCODE_D, way.x > 0.3f);
        Hold(SDL_SCANCODE_A, way.x < -0.3f);
    }
    void Hold(SDL_Scancode sc, bool down) {
        bool& held = held_[static_cast<size_t>(sc)];
        if (held == down) return;
        held = down;
        Key(sc, down);
    }
    void LetGo() {
        for (SDL_Scancode sc : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D})
            Hold(sc, false);
    }
    std::array<bool, 512> held_{};

    // A player past the tutorial, in a run.
    void IntoPlainRun() {
        platform::Prefs::SetInt("TutorialCompleted", 1);
        IntoRun();
        Frames(30);
    }
    game::HungerManger& Meter() { return *world_->FindObjectOfType<game::HungerManger>(); }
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
    // White glyphs in a box around a canvas point.
    int Glyphs(const desktop_test::Picture& p, glm::vec2 at, int halfWidth, int halfHeight) {
        int white = 0;
        for (int dy = -halfHeight; dy <= halfHeight; ++dy)
            for (int dx = -halfWidth; dx <= halfWidth; ++dx) {
                const glm::ivec3 c =
                    ColourAt(p, at + glm::vec2(static_cast<float>(dx), static_cast<float>(dy)));
                if (c.r > 225 && c.g > 225 && c.b > 225) ++white;
            }
        return white;
    }
    // While an ad shows, the window draws its card: the gold badge in the middle, its caption,
    // nothing of the game to press; the ad's seconds run down and the game returns.
    void ExpectAdCard(const std::string& name) {
        platform::AdSdk& ads = platform::AdSdk::Get();
        ASSERT_TRUE(ads.fullScreenShowing()) << name << ": no ad shows";
        const desktop_test::Picture card = Shot(name + ".png");
        const glm::ivec3 badge = ColourAt(card, {640.f, 432.f - 40.f});
        EXPECT_GT(badge.r, 200) << name;
        EXPECT_GT(badge.g, 140) << name;
        EXPECT_LT(badge.b, 110) << name;
        const glm::ivec3 corner = ColourAt(card, {40.f, 40.f});
        EXPECT_LT(corner.r + corner.g + corner.b, 120) << name << ": the card covers the screen";
        EXPECT_GT(Glyphs(card, {640.f, 288.f}, 200, 18), 80) << name << ": the card's caption";
        EXPECT_GT(Glyphs(card, {640.f, 216.f}, 250, 14), 40) << name << ": the seconds left";
        EXPECT_TRUE(front_.canvas().targets().empty()) << name << ": the game takes no input";
        const float left = ads.fullScreenSecondsLeft();
        EXPECT_GT(left, 4.f) << name;
        EXPECT_LE(left, 5.f) << name;
        Frames(60);
        EXPECT_NEAR(ads.fullScreenSecondsLeft(), left - 1.f, 0.05f) << name;
        for (int i = 0; i < 6 * 60 && ads.fullScreenShowing(); ++i) Frames(1);
        EXPECT_FALSE(ads.fullScreenShowing()) << name;
        Frames(3);
        EXPECT_FALSE(front_.canvas().targets().empty()) << name << ": the game is back";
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
    int frame = 0, steps = 0;
    bool sawBeacon = false, beaconInView = false, sawFight = false;
    for (; frame < kMostFrames && tutorial->gameObject().activeInHierarchy(); ++frame) {
        if (frame % 6 == 0) {  // a player looks at the screen ten times a second
            // The shown step has its own caption on the panel.
            bool captioned = false;
            if (const platform::GameObject* panel = Find("GameContent/HUD/TutorialPanel"))
                for (const platform::Transform* t : panel->transform().children())
                    if (t->gameObject().activeInHierarchy() &&
                        t->gameObject().name().rfind("Step", 0) == 0)
                        if (const auto* text =
                                t->gameObject().GetComponentInChildren<platform::StyledText>();
                            text && !text->text.empty())
                            captioned = true;
            ASSERT_TRUE(captioned) << "frame " << frame << ": a step without a caption";
            if (Reachable("NextButton")) {
                LetGo();
                Shot("tutorial-step" + std::to_string(++steps) + ".png");
                Tap(SDL_SCANCODE_N);
                continue;
            }
            // To the beacon, and at the beacon after the prey sleeping close by.
            const auto beacon = BeaconArrow();
            const auto prey = NearestPreyArrow();
            if (sawBeacon && !beacon && !sawFight) {
                sawFight = true;
                Shot("tutorial-fight.png");
            }
            if (prey && sawFight && prey->metres < 20.f) {
                SteerBy(*prey);
            } else if (beacon) {
                if (!sawBeacon) Shot("tutorial-fight-way.png");
                if (!beaconInView && std::abs(beacon->angle - 270.f) < 1.f) {
                    beaconInView = true;
                    Shot("tutorial-beacon.png");
                }
                sawBeacon = true;
                SteerBy(*beacon);
            } else if (prey) {
                SteerBy(*prey);
            } else {
                LetGo();
            }
        }
        Frames(1);
    }
    LetGo();
    Shot("tutorial-done.png");
    EXPECT_TRUE(sawBeacon) << "the way to the tutorial fight was shown";
    EXPECT_FALSE(tutorial->gameObject().activeInHierarchy())
        << "the tutorial is still on after " << frame / 60 << " s";
    EXPECT_TRUE(tutorial->tutorialCompleted);
    platform::Log::Info("tutorial finished after " + std::to_string(frame / 60) + " s of play");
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
    const float alpha = picture->color.a;
    EXPECT_GT(alpha, 0.1f);
    EXPECT_LT(alpha, 0.6f);

    const desktop_test::Picture with = Shot("super-power-flash.png");
    picture->SetEnabled(false);
    desktop_test::Picture without;
    front_.Render(*world_, &without.rgb, &without.width, &without.height);
    picture->SetEnabled(true);
    // A wash of strength a moves a pixel by at most a of the way: what is under it shows.
    int kept = 0, total = 0;
    double moved = 0;
    for (int y = 0; y < with.height; y += 2)
        for (int x = 0; x < with.width; x += 2) {
            const glm::ivec3 d = glm::abs(with.At(x, y) - without.At(x, y));
            const int most = std::max({d.r, d.g, d.b});
            kept += most <= static_cast<int>(alpha * 255.f) + 8;
            moved += most;
            ++total;
        }
    EXPECT_GT(kept, total * 97 / 100) << "the world and the HUD show through the flash";
    EXPECT_GT(moved / total, 4.0) << "the flash is seen";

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
