// The game in a real window (under Xvfb in CI): the main menu and a run in play are drawn and
// read back, and checked for what a player would see; scripted SDL input gets from the menu into
// a run. The frames are kept as PNG artefacts under the build folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "data/Scenes.hpp"
#include "data/ScreenLayout.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/window/FrontEnd.hpp"
#include "tests/desktop/GameWindow.hpp"
#include "player/HungerManger.hpp"
#include "player/StarvingEffect.hpp"
#include "player/SuperPowerManager.hpp"

namespace {

using desktop_test::Picture;

// The game from its loader, its frames drawn only where a test takes a picture.
class WindowTest : public desktop_test::WindowedGame {
  protected:
    std::vector<platform::Button*> ShownButtons() {
        std::vector<platform::Button*> out;
        for (const auto& t : front_.canvas().targets())
            if (auto* b = dynamic_cast<platform::Button*>(t.widget.Get())) out.push_back(b);
        return out;
    }
    const platform::Button* Shown(const std::string& name) {
        for (platform::Button* b : ShownButtons())
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    // What a player sees of a screen: every button inside the canvas, none piled at the corner
    // where widgets without a place would sit, no two shown buttons over each other.
    Picture Screen(const char* name) {
        Frames(1);
        const Picture p = Shot(name);
        std::vector<const platform::ImGuiCanvas::Target*> buttons;
        for (const auto& t : front_.canvas().targets()) {
            if (!dynamic_cast<platform::Button*>(t.widget.Get()) || !front_.canvas().Reachable(t))
                continue;
            const std::string& who = t.widget->gameObject().name();
            EXPECT_GE(t.centre.x, 0.f) << name << ": " << who;
            EXPECT_LE(t.centre.x, 1280.f) << name << ": " << who;
            EXPECT_GE(t.centre.y, 0.f) << name << ": " << who;
            EXPECT_LE(t.centre.y, 720.f) << name << ": " << who;
            EXPECT_FALSE(t.centre.x < 40.f && t.centre.y < 40.f) << name << ": " << who;
            for (const auto* other : buttons) {
                const glm::vec2 overlap =
                    glm::max(glm::vec2(0.f),
                             (t.size + other->size) * 0.5f - glm::abs(t.centre - other->centre));
                const glm::vec2 small = glm::min(t.size, other->size);
                EXPECT_LT(overlap.x * overlap.y, 0.3f * small.x * small.y)
                    << name << ": " << who << " over " << other->widget->gameObject().name();
            }
            buttons.push_back(&t);
        }
        return p;
    }
    // White glyphs with dark outlines in a box around a canvas point.
    int Glyphs(const Picture& p, glm::vec2 at, int halfWidth, int halfHeight) {
        int white = 0;
        for (int dy = -halfHeight; dy <= halfHeight; ++dy)
            for (int dx = -halfWidth; dx <= halfWidth; ++dx) {
                const glm::ivec2 q =
                    Pixel(p, at + glm::vec2(static_cast<float>(dx), static_cast<float>(dy)));
                const glm::ivec3 c = p.At(q.x, q.y);
                if (c.r > 225 && c.g > 225 && c.b > 225) ++white;
            }
        return white;
    }
    // Pixels of the view's middle third that change when the player's dinosaur is hidden.
    std::vector<glm::ivec2> DinosaurPixels(platform::SkinnedMeshRenderer& body,
                                           const Picture& with) {
        body.SetEnabled(false);
        Picture without;
        front_.Render(*world_, &without.rgb, &without.width, &without.height);
        body.SetEnabled(true);
        std::vector<glm::ivec2> out;
        for (int y = with.height / 3; y < 2 * with.height / 3; ++y)
            for (int x = with.width / 3; x < 2 * with.width / 3; ++x) {
                const glm::ivec3 d = glm::abs(with.At(x, y) - without.At(x, y));
                if (d.r + d.g + d.b > 30) out.push_back({x, y});
            }
        return out;
    }
};

glm::vec3 Mean(const Picture& p, const std::vector<glm::ivec2>& at) {
    glm::vec3 sum(0.f);
    for (const glm::ivec2& q : at) sum += glm::vec3(p.At(q.x, q.y));
    return at.empty() ? sum : sum / static_cast<float>(at.size());
}

TEST_F(WindowTest, MenuThenARunAsAPlayerSeesThem) {
    // A player past the tutorial: it would hold the meter and cover the view.
    platform::Prefs::SetInt("TutorialCompleted", 1);
    ASSERT_EQ(world_->activeSceneIndex(), game::data::kLoaderScene);
    Frames(3);
    const Picture loader = Shot("loader.png");
    ASSERT_EQ(loader.width, 1280);
    ASSERT_EQ(loader.height, 720);
    UntilMainScene();
    const Picture menu = Shot("menu.png");
    // The play button, orange, where the menu puts it; the level behind it is drawn, not black.
    const glm::vec2 playAt = Place("MenuContent/Canvas/MainPanel/PlayButton");
    const glm::ivec2 face = Pixel(menu, playAt + glm::vec2(-140.f, 0.f));  // beside its caption
    const glm::ivec3 play = menu.At(face.x, face.y);
    EXPECT_GT(play.r, 180);
    EXPECT_LT(play.b, 110);
    const glm::ivec3 sky = menu.At(640, 200);
    EXPECT_GT(sky.r + sky.g + sky.b, 150);

    // Keys reach the touch kit's stick through the SDL back end.
    Key(SDL_SCANCODE_D, true);
    Frames(1);
    EXPECT_EQ(platform::TouchInput::GetAxisRaw("Horizontal"), 1.f);
    Key(SDL_SCANCODE_D, false);
    Frames(1);
    EXPECT_EQ(platform::TouchInput::GetAxisRaw("Horizontal"), 0.f);

    // A click on the menu's play button opens the garage; the garage's play starts the run.
    ASSERT_FALSE(InRun());
    Click(playAt);
    Frames(2);
    ASSERT_FALSE(InRun());
    Shot("garage.png");
    const glm::vec2 garagePlay = Place("MenuContent/Canvas/GaragePanel/ButtonPlay");
    const platform::Button* start = Shown("ButtonPlay");
    ASSERT_NE(start, nullptr) << "the garage shows its play button";
    Click(garagePlay);
    Frames(2);
    ASSERT_TRUE(InRun());
    Key(SDL_SCANCODE_W, true);
    Frames(60);
    Key(SDL_SCANCODE_W, false);
    Frames(60);
    const Picture run = Shot("run.png");
    Shot("screenshot.png");

    // The on-screen stick follows a mouse drag; a key works its button as a tap would.
    {
        const glm::vec2 centre = front_.CanvasMapping().ToWindow({170.f, 170.f});
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(centre.x);
        e.button.y = static_cast<int>(centre.y);
        Push(e);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.state = SDL_BUTTON_LMASK;
        move.motion.x = static_cast<int>(centre.x) + 200;
        move.motion.y = static_cast<int>(centre.y);
        Push(move);
        Frames(1);
        EXPECT_FLOAT_EQ(platform::TouchInput::GetAxisRaw("Horizontal"), 1.f);
        EXPECT_NEAR(platform::TouchInput::GetAxisRaw("Vertical"), 0.f, 1e-3f);
        SDL_Event up = e;
        up.type = SDL_MOUSEBUTTONUP;
        Push(up);
        Frames(1);
        EXPECT_EQ(platform::TouchInput::GetAxisRaw("Horizontal"), 0.f);
    }
    {
        platform::GameObject* boost = nullptr;
        for (platform::Button* b : ShownButtons())
            if (b->gameObject().name() == "BoostButton") boost = &b->gameObject();
        ASSERT_NE(boost, nullptr);
        Key(SDL_SCANCODE_LSHIFT, true);
        Frames(1);
        EXPECT_TRUE(boost->GetComponent<platform::Button>()->pressed());
        Key(SDL_SCANCODE_LSHIFT, false);
        Frames(1);
        EXPECT_FALSE(boost->GetComponent<platform::Button>()->pressed());
    }

    // The meter bar top-left: its fill bright against the dark well at its right end.
    const glm::ivec2 barFill = Pixel(run, {90.f, 680.f});
    const glm::ivec3 fill = run.At(barFill.x, barFill.y);
    EXPECT_GT(std::max({fill.r, fill.g, fill.b}), 150) << "meter bar fill";
    // The score label top-centre: white glyphs with dark outlines in its box.
    int white = 0, dark = 0;
    for (int dy = -18; dy <= 18; ++dy)
        for (int dx = -30; dx <= 30; ++dx) {
            const glm::ivec2 q =
                Pixel(run, {640.f + static_cast<float>(dx), 682.f + static_cast<float>(dy)});
            const glm::ivec3 c = run.At(q.x, q.y);
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
            if (c.r + c.g + c.b < 130) ++dark;
        }
    EXPECT_GT(white, 20) << "score label";
    EXPECT_GT(dark, 20) << "score label outline";

    // The dinosaur in the middle of the view, in its own colours.
    game::StarvingEffect* tint = game::StarvingEffect::instance.Get();
    ASSERT_NE(tint, nullptr);
    platform::SkinnedMeshRenderer* body = tint->skinnedMeshRenderer.Get();
    ASSERT_NE(body, nullptr);
    const std::vector<glm::ivec2> dino = DinosaurPixels(*body, run);
    EXPECT_GT(dino.size(), 2000u) << "dinosaur pixels in the middle of the view";
    const glm::vec3 normal = Mean(run, dino);
    EXPECT_LT(normal.r, normal.g * 1.6f) << "not red before starving";

    // Starving tints it red.
    auto* meter = world_->FindObjectOfType<game::HungerManger>();
    ASSERT_NE(meter, nullptr);
    meter->Current = meter->starwingAmount - 1.f;
    Frames(90);
    const Picture starving = Shot("starving.png");
    const std::vector<glm::ivec2> red = DinosaurPixels(*body, starving);
    ASSERT_GT(red.size(), 2000u);
    const glm::vec3 tinted = Mean(starving, red);
    EXPECT_GT(tinted.r, 2.f * tinted.g) << "starving tint";
    EXPECT_GT(tinted.r, 2.f * tinted.b) << "starving tint";
}

// Each screen of the menus and the run, drawn and kept as an artefact, with its buttons where a
// player can reach them; the garage's play button and price label where the layout puts them.
TEST_F(WindowTest, EveryScreenShowsItsWidgetsInPlace) {
    Frames(2);
    Screen("loader.png");
    UntilMainScene();
    Screen("menu.png");
    for (const auto& [key, file, panel] :
         {std::tuple{SDL_SCANCODE_U, "upgrades.png", "MenuContent/Canvas/InfoPanel"},
          std::tuple{SDL_SCANCODE_I, "info.png", "MenuContent/Canvas/InfoPanel"},
          std::tuple{SDL_SCANCODE_O, "goals.png", "MenuContent/Canvas/InfoPanel"},
          std::tuple{SDL_SCANCODE_B, "shop.png", "MenuContent/Canvas/BiteBazarPanel"},
          std::tuple{SDL_SCANCODE_Y, "daily.png", "MenuContent/Canvas/DailyRewardPanel"}}) {
        SCOPED_TRACE(file);
        Tap(key);
        Frames(30);  // the menu camera's turn
        const platform::GameObject* shown = Find(panel);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy());
        Screen(file);
        Tap(SDL_SCANCODE_BACKSPACE);
        Frames(30);
        EXPECT_FALSE(shown->activeInHierarchy()) << "back to the menu";
    }

    Tap(SDL_SCANCODE_RETURN);
    Frames(2);
    const Picture garage = Screen("garage.png");
    const glm::vec2 playAt = Place("MenuContent/Canvas/GaragePanel/ButtonPlay");
    const platform::Button* play = Shown("ButtonPlay");
    ASSERT_NE(play, nullptr);
    for (const auto& t : front_.canvas().targets())
        if (t.widget.Get() == play) {
            EXPECT_EQ(t.centre, playAt);
        }
    const glm::ivec3 face = garage.At(Pixel(garage, playAt + glm::vec2(-110.f, 0.f)).x,
                                      Pixel(garage, playAt + glm::vec2(-110.f, 0.f)).y);
    EXPECT_GT(face.r, 150) << "the play button's face";
    EXPECT_GT(Glyphs(garage, Place("MenuContent/Canvas/GaragePanel/TitleText"), 90, 20), 20);
    // The next dinosaur is locked: its price shows where the layout puts it.
    Tap(SDL_SCANCODE_RIGHT);
    Frames(2);
    const Picture locked = Screen("garage-locked.png");
    EXPECT_EQ(Shown("ButtonPlay"), nullptr);
    EXPECT_NE(Shown("ButtonUnlock"), nullptr);
    EXPECT_GT(Glyphs(locked, Place("MenuContent/Canvas/GaragePanel/PriceText"), 40, 14), 15)
        << "price label";
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_RETURN);
    Frames(2);
    ASSERT_TRUE(InRun());
    Frames(120);
    if (platform::GameObject* banner = Find("GameContent/HUD/MissionBanner");
        banner && !banner->activeSelf())
        banner->SetActive(true);
    // The super-power charged: its button by the roar button.
    game::SuperPowerManager* power = game::SuperPowerManager::instance.Get();
    ASSERT_NE(power, nullptr);
    power->Current = 0.01f;
    Frames(3);
    Screen("run.png");
    const platform::Button* super = Shown("SuperPower0");
    ASSERT_NE(super, nullptr);
    for (const auto& t : front_.canvas().targets())
        if (t.widget.Get() == super) {
            EXPECT_EQ(t.centre, Place("GameContent/HUD/TouchRig/SuperPowers/SuperPower*"));
        }
    Tap(SDL_SCANCODE_ESCAPE);
    Screen("pause.png");
    Tap(SDL_SCANCODE_RETURN);
    Screen("run-after-pause.png");
    // Starved: the save-me countdown, then the results.
    auto* meter = world_->FindObjectOfType<game::HungerManger>();
    ASSERT_NE(meter, nullptr);
    meter->istuturial = false;  // the tutorial holds the meter while it shows
    meter->Current = 0.f;
    for (int i = 0; i < 1200 && !game::data::ResultsShown(); ++i) {
        Frames(1);
        if (i == 30) Screen("save-me.png");
    }
    ASSERT_TRUE(game::data::ResultsShown());
    Frames(30);
    Screen("results.png");
}

}  // namespace
