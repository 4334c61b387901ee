// Every key of the README's controls, pressed in the window on each screen the README names it
// for, does what the README says there.
#include <memory>

#include "menus/CarGarageHandler.hpp"
#include "menus/SoundController.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/render/DebugLines.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/ui/Slider.hpp"
#include "player/HungerManger.hpp"
#include "player/RadarManger.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "run/FireBotton.hpp"
#include "run/UIManager.hpp"
#include "state/FinancialManager.hpp"
#include "state/StringKeys.hpp"
#include "tests/desktop/GameWindow.hpp"
#include "world/TutorialManager.hpp"

namespace {

class KeysTest : public desktop_test::GameWindow {
  protected:
    // Counts the presses (pointer-downs) of the button at `path` from now on.
    std::shared_ptr<int> Presses(std::string_view path) {
        auto count = std::make_shared<int>(0);
        platform::GameObject* o = Find(path);
        auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
        EXPECT_NE(button, nullptr) << path;
        if (button) button->onPointerDown.AddListener([count] { ++*count; });
        return count;
    }
    // Frames until the button of that name can be reached (a turning stage hides its buttons).
    void UntilReachable(std::string_view name) {
        for (int i = 0; i < 5 * 60 && !Reachable(name); ++i) Frames(1);
        EXPECT_NE(Reachable(name), nullptr) << name;
    }
    // A key opens a panel; each of the keys that close it closes it again.
    void OpensAndCloses(SDL_Scancode open, std::string_view panel,
                        std::initializer_list<SDL_Scancode> closers, int settle = 2) {
        for (SDL_Scancode close : closers) {
            SCOPED_TRACE(::testing::Message()
                         << panel << ", closed by " << SDL_GetScancodeName(close));
            Tap(open);
            Frames(settle);
            EXPECT_TRUE(Shows(panel)) << SDL_GetScancodeName(open) << " opens it";
            Tap(close);
            Frames(settle);
            EXPECT_FALSE(Shows(panel));
        }
    }
    game::HungerManger& Meter() { return *world_->FindObjectOfType<game::HungerManger>(); }
    void Die() {
        Meter().istuturial = false;
        Meter().Current = 0.f;
        Frames(30);
        ASSERT_TRUE(game::UIManager::instance->isDead);
    }
    float Scale() const { return world_->timeScale(); }
};

TEST_F(KeysTest, EveryKeyOfTheReadmeDoesWhatItSaysOnItsScreens) {
    UntilMainScene();
    Frames(90);  // the rewarded ad loads

    // The menu. Escape is no longer the quitting back key.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(world_->quitRequested()) << "Escape on the menu does not quit";
    Tap(SDL_SCANCODE_P);
    Shot("keys-menu-settings.png");
    Tap(SDL_SCANCODE_P);
    OpensAndCloses(SDL_SCANCODE_P, "MenuContent/Canvas/SettingsPanel",
                   {SDL_SCANCODE_P, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE});
    OpensAndCloses(SDL_SCANCODE_I, "MenuContent/Canvas/InfoPanel/InfoPaneliner",
                   {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}, 30);
    OpensAndCloses(SDL_SCANCODE_U, "MenuContent/Canvas/InfoPanel/UpdatesPanel",
                   {SDL_SCANCODE_ESCAPE}, 30);
    OpensAndCloses(SDL_SCANCODE_O, "MenuContent/Canvas/InfoPanel/GoalsPanel", {SDL_SCANCODE_ESCAPE},
                   30);
    Tap(SDL_SCANCODE_I);
    Frames(30);
    for (const auto& [key, tab] :
         {std::pair{SDL_SCANCODE_2, "MenuContent/Canvas/InfoPanel/UpdatesPanel"},
          std::pair{SDL_SCANCODE_3, "MenuContent/Canvas/InfoPanel/GoalsPanel"},
          std::pair{SDL_SCANCODE_1, "MenuContent/Canvas/InfoPanel/InfoPaneliner"}}) {
        Tap(key);
        EXPECT_TRUE(Shows(tab)) << tab;
    }
    Tap(SDL_SCANCODE_BACKSPACE);
    Frames(30);
    OpensAndCloses(SDL_SCANCODE_B, "MenuContent/Canvas/BiteBazarPanel",
                   {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE});
    Tap(SDL_SCANCODE_B);
    for (const auto& [key, tab] :
         {std::pair{SDL_SCANCODE_2, "MenuContent/Canvas/BiteBazarPanel/CoinsPanel"},
          std::pair{SDL_SCANCODE_3, "MenuContent/Canvas/BiteBazarPanel/ForYouPanel"},
          std::pair{SDL_SCANCODE_1, "MenuContent/Canvas/BiteBazarPanel/GemsPanel"}}) {
        Tap(key);
        EXPECT_TRUE(Shows(tab)) << tab;
    }
    Tap(SDL_SCANCODE_ESCAPE);
    // The daily reward: Return claims (D doubles through an ad: the ad test), Escape backs out.
    Tap(SDL_SCANCODE_Y);
    Frames(2);
    ASSERT_TRUE(Shows("MenuContent/Canvas/DailyRewardPanel"));
    auto* wallet = game::FinancialManager::instance.Get();
    const int32_t coins = wallet->coins;
    Tap(SDL_SCANCODE_RETURN);
    Frames(2);
    EXPECT_GT(wallet->coins, coins) << "Return claims the day's prize";
    for (int i = 0; i < 3 && Shows("MenuContent/Canvas/DailyRewardPanel"); ++i) {
        Tap(SDL_SCANCODE_ESCAPE);
        Frames(30);
    }
    EXPECT_FALSE(Shows("MenuContent/Canvas/DailyRewardPanel"));
    // M switches the sound.
    auto* sound = world_->FindObjectOfType<game::SoundController>();
    ASSERT_NE(sound, nullptr);
    const int32_t was = sound->sound_Status;
    Tap(SDL_SCANCODE_M);
    EXPECT_NE(sound->sound_Status, was);
    Tap(SDL_SCANCODE_M);
    EXPECT_EQ(sound->sound_Status, was);

    // The garage.
    Tap(SDL_SCANCODE_RETURN);
    Frames(2);
    ASSERT_TRUE(Shows("MenuContent/Canvas/GaragePanel"));
    auto* garage = game::CarGarageHandler::instance.Get();
    ASSERT_NE(garage, nullptr);
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(garage->current, 1) << "Right browses";
    // The next dinosaur is locked and the wallet too light: the message pops up, and the back
    // key closes only it.
    Tap(SDL_SCANCODE_U);
    Frames(2);
    EXPECT_TRUE(Shows("MenuContent/Canvas/GaragePanel/PanelLessCash")) << "U tries to unlock";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shows("MenuContent/Canvas/GaragePanel/PanelLessCash"));
    EXPECT_TRUE(Shows("MenuContent/Canvas/GaragePanel")) << "the garage stays";
    const auto gems = Presses("MenuContent/Canvas/GaragePanel/ButtonUnlockGems");
    Tap(SDL_SCANCODE_G);
    EXPECT_EQ(*gems, 1) << "G unlocks with gems";
    Tap(SDL_SCANCODE_BACKSPACE);
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(garage->current, 0) << "Left browses";
    const auto left = Presses("MenuContent/Canvas/GaragePanel/TurnLeftButton");
    const auto right = Presses("MenuContent/Canvas/GaragePanel/TurnRightButton");
    Tap(SDL_SCANCODE_Z);
    UntilReachable("TurnRightButton");
    Tap(SDL_SCANCODE_X);
    EXPECT_EQ(*left, 1) << "Z turns the stage";
    EXPECT_EQ(*right, 1) << "X turns the stage";
    const auto select = Presses("MenuContent/Canvas/GaragePanel/SelectButton");
    Tap(SDL_SCANCODE_S);
    EXPECT_EQ(*select, 1) << "S selects";
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_FALSE(Shows("MenuContent/Canvas/GaragePanel")) << "Escape leaves the garage";
    Tap(SDL_SCANCODE_RETURN);
    Frames(2);
    Tap(SDL_SCANCODE_RETURN);
    Frames(30);
    ASSERT_TRUE(InRun()) << "Return plays";

    // Play: the tutorial's next step.
    auto* tutorial = game::TutorialManager::instance.Get();
    ASSERT_NE(tutorial, nullptr);
    const int32_t step = tutorial->currentStepIndex;
    Tap(SDL_SCANCODE_N);
    EXPECT_EQ(tutorial->currentStepIndex, step + 1) << "N takes the tutorial's next step";
    // Moving: W and the up arrow drive the stick forward, A D and the side arrows across.
    for (const auto& [key, axis, value] :
         {std::tuple{SDL_SCANCODE_W, "Vertical", 1.f}, std::tuple{SDL_SCANCODE_UP, "Vertical", 1.f},
          std::tuple{SDL_SCANCODE_S, "Vertical", -1.f},
          std::tuple{SDL_SCANCODE_DOWN, "Vertical", -1.f},
          std::tuple{SDL_SCANCODE_A, "Horizontal", -1.f},
          std::tuple{SDL_SCANCODE_LEFT, "Horizontal", -1.f},
          std::tuple{SDL_SCANCODE_D, "Horizontal", 1.f},
          std::tuple{SDL_SCANCODE_RIGHT, "Horizontal", 1.f}}) {
        Key(key, true);
        Frames(1);
        EXPECT_EQ(platform::TouchInput::GetAxisRaw(axis), value) << SDL_GetScancodeName(key);
        Key(key, false);
        Frames(1);
    }
    platform::GameObject* dinosaur = world_->FindWithTag("Player");
    ASSERT_NE(dinosaur, nullptr);
    Frames(30);
    const float ground = dinosaur->transform().position().y;
    Key(SDL_SCANCODE_SPACE, true);
    float highest = ground;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        highest = std::max(highest, dinosaur->transform().position().y);
    }
    Key(SDL_SCANCODE_SPACE, false);
    EXPECT_GT(highest, ground + 0.3f) << "Space jumps";
    Frames(90);
    platform::GameObject* boost = Find("GameContent/HUD/TouchRig/BoostButton");
    Key(SDL_SCANCODE_LSHIFT, true);
    Frames(2);
    EXPECT_TRUE(boost->GetComponent<platform::Button>()->pressed()) << "Shift holds boost";
    Key(SDL_SCANCODE_LSHIFT, false);
    Frames(2);
    const auto radar = Presses("GameContent/HUD/TouchRig/RadarButton");
    // Q works the radar once it is ready again (the first run holds it on).
    auto* radarTimer = game::RadarManger::instance.Get();
    ASSERT_NE(radarTimer, nullptr);
    radarTimer->istuturial = false;
    radarTimer->IdleState();
    Frames(2);
    Tap(SDL_SCANCODE_Q);
    EXPECT_EQ(*radar, 1) << "Q works the radar";
    EXPECT_TRUE(radarTimer->isPressed);
    auto* fire = world_->FindObjectOfType<game::FireBotton>();
    ASSERT_NE(fire, nullptr);
    Tap(SDL_SCANCODE_F);
    EXPECT_TRUE(fire->fire) << "F fires";
    // J works the attack button while it shows.
    game::UIManager* hud = game::UIManager::instance.Get();
    hud->AttackOn();
    const auto attack = Presses("GameContent/HUD/TouchRig/AttackButton");
    Frames(1);
    Tap(SDL_SCANCODE_J);
    EXPECT_EQ(*attack, 1) << "J attacks";
    hud->AttackOff();
    // E and R roar once the super power is charged.
    auto* controls = game::TrexButtonController::instance.Get();
    for (SDL_Scancode key : {SDL_SCANCODE_R, SDL_SCANCODE_E}) {
        for (int i = 0; i < 10 * 60 && controls->abilityStatus; ++i) Frames(1);
        game::SuperPowerManager::instance->Current = 0.01f;
        Frames(3);
        Tap(key);
        EXPECT_TRUE(controls->abilityStatus) << SDL_GetScancodeName(key) << " roars";
    }
    for (int i = 0; i < 10 * 60 && controls->abilityStatus; ++i) Frames(1);

    // Pause: Tab, Escape or Backspace pauses; Return, Escape or Backspace resumes.
    for (const auto& [pause, resume] : {std::pair{SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN},
                                        std::pair{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE},
                                        std::pair{SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE},
                                        std::pair{SDL_SCANCODE_TAB, SDL_SCANCODE_ESCAPE}}) {
        SCOPED_TRACE(::testing::Message()
                     << SDL_GetScancodeName(pause) << " then " << SDL_GetScancodeName(resume));
        Tap(pause);
        EXPECT_TRUE(Shows("GameContent/HUD/PausePanel"));
        Shot("keys-pause.png");
        EXPECT_LT(Scale(), 0.01f);
        Tap(resume);
        EXPECT_FALSE(Shows("GameContent/HUD/PausePanel"));
        EXPECT_EQ(Scale(), 1.f);
    }
    EXPECT_FALSE(world_->quitRequested()) << "Escape in play does not quit";
    // The run's settings: P opens them, with the sound switch; P, Escape or Backspace closes.
    OpensAndCloses(SDL_SCANCODE_P, "GameContent/HUD/SettingPanel",
                   {SDL_SCANCODE_P, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE});
    EXPECT_FALSE(Shows("GameContent/HUD/PausePanel")) << "closing the settings does not pause";
    Tap(SDL_SCANCODE_P);
    EXPECT_TRUE(Shows("GameContent/HUD/SettingPanel/SoundSlider"));
    Shot("keys-run-settings.png");
    Tap(SDL_SCANCODE_P);

    // Dead: G revives for gems, V through a rewarded ad.
    Die();
    wallet->AddGems(5);
    Tap(SDL_SCANCODE_G);
    EXPECT_FALSE(hud->isDead) << "G revives for gems";
    Frames(60);
    Die();
    Tap(SDL_SCANCODE_V);
    for (int i = 0; i < 6 * 60 && platform::AdSdk::Get().fullScreenShowing(); ++i) Frames(1);
    Frames(3);
    EXPECT_FALSE(hud->isDead) << "V revives through an ad";
    Frames(60);
    // The results: Escape goes back, through the loader, to the menu.
    Die();
    for (int i = 0; i < 12 * 60 && !game::data::ResultsShown(); ++i) Frames(1);
    ASSERT_TRUE(game::data::ResultsShown());
    EXPECT_EQ(Reachable("DoubleRewardButton"), nullptr) << "no double reward on the results";
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_EQ(world_->activeSceneIndex(), game::data::kLoaderScene);

    // Anywhere: F3 the debug lines, F11 fullscreen, Ctrl+Q quits.
    const bool lines = platform::Debug::enabled();
    Tap(SDL_SCANCODE_F3);
    EXPECT_NE(platform::Debug::enabled(), lines);
    Tap(SDL_SCANCODE_F3);
    const bool full = front_.fullscreen();
    Tap(SDL_SCANCODE_F11);
    EXPECT_NE(front_.fullscreen(), full);
    Tap(SDL_SCANCODE_F11);
    EXPECT_EQ(front_.fullscreen(), full);
    UntilMainScene();
    Tap(SDL_SCANCODE_Q);
    EXPECT_FALSE(world_->quitRequested()) << "Q alone is the radar, not quit";
    Tap(SDL_SCANCODE_Q, KMOD_LCTRL);
    EXPECT_TRUE(world_->quitRequested()) << "Ctrl+Q is the phone's back key";
}

}  // namespace
