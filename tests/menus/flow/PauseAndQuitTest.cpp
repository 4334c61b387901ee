// The pause and what still runs under it, and the back key quitting from anywhere with the
// store committed on the way out.
#include <unistd.h>

#include <memory>

#include "menus/PauseManager.hpp"
#include "menus/SoundController.hpp"
#include "menus/SoundManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/HungerManger.hpp"
#include "run/SurvialTimer.hpp"
#include "run/UIManager.hpp"
#include "state/StringKeys.hpp"
#include "tests/menus/flow/FlowScene.hpp"

namespace {

using Keys = game::StringKeys;

class PauseAndQuitTest : public menus_test::FlowScene {
  protected:
    platform::GameObject& Hud() { return game::UIManager::instance->gameObject(); }
    game::PauseManager& Pause() { return *game::PauseManager::instance; }
    void Back() {
        input.PressKey(platform::Key::Escape);
        tw.Frame();
    }
};

TEST_F(PauseAndQuitTest, ThePauseSlowsTheRunButTheMenuAndTheMusicGoOn) {
    LaunchToMenu();
    EnterPlay();
    tw.Frames(kFramesPerSecond);
    auto& meter = *game::HungerManger::instance;
    auto& clock = *game::SurvialTimer::instance;
    Tap(Hud(), "PauseButton");
    EXPECT_EQ(tw->timeScale(), 0.001f);
    EXPECT_TRUE(Pause().pausemenu->activeInHierarchy());
    const float meterBefore = meter.Current, clockBefore = clock.timer;

    // Ten real seconds: the run's clocks move by a hundredth of a second, not by zero.
    tw.Frames(10 * kFramesPerSecond);
    EXPECT_NEAR(clock.timer - clockBefore, 0.01f, 1e-4f);
    EXPECT_NEAR(meterBefore - meter.Current, 0.01f, 5e-4f);  // float steps near 100
    EXPECT_FALSE(game::UIManager::instance->isDead);
    // Sound runs on the unscaled clock: the music goes on.
    EXPECT_TRUE(game::SoundManager::instance->audioSource->isPlaying());

    // The buttons still answer.
    Tap(*Pause().pausemenu, "ResumeButton");
    EXPECT_EQ(tw->timeScale(), 1.f);
    EXPECT_FALSE(Pause().pausemenu->activeInHierarchy());
    tw.Frames(kFramesPerSecond);
    EXPECT_NEAR(clock.timer - clockBefore, 1.01f, 1e-3f);
}

// The back key is the phone's back button: it quits wherever the menu manager's scene is.
TEST_F(PauseAndQuitTest, TheBackKeyQuitsFromTheMenu) {
    LaunchToMenu();
    EXPECT_FALSE(tw->quitRequested());
    Back();
    EXPECT_TRUE(tw->quitRequested());
}

// The per-frame check does not depend on the time scale.
TEST_F(PauseAndQuitTest, TheBackKeyQuitsWhilePaused) {
    LaunchToMenu();
    EnterPlay();
    Tap(Hud(), "PauseButton");
    tw.Frames(3);
    EXPECT_FALSE(tw->quitRequested());
    Back();
    EXPECT_TRUE(tw->quitRequested());
}

TEST_F(PauseAndQuitTest, TheLoaderHasNoBackKey) {
    tw->LoadSceneNow(game::data::kLoaderScene);
    Back();
    EXPECT_FALSE(tw->quitRequested());
}

// Quitting, as the runner does it on the request: the world goes with every destroy callback
// and the store is committed. What the scene kept in memory only is in the file afterwards.
TEST(QuitTest, QuittingRunsTheDestroyCallbacksAndCommitsTheStore) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dinogame-quit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(dir);
    const auto file = dir / platform::Prefs::kFileName;
    platform::Prefs::Open(file);
    platform::Prefs::SetInt(Keys::Key_Loop_Sound, 7);  // neither on nor off: left as it is
    platform::Prefs::Save();
    {
        auto world = std::make_unique<platform::World>();
        world->Module<platform::StorageModule>();
        platform::ScriptedInput input;
        world->Module<platform::InputModule>().SetSource(&input);
        game::data::RegisterScenes(*world);
        world->LoadSceneNow(game::data::kMainScene);
        world->Frame(1.f / 16.f);
        auto* sound = world->FindObjectOfType<game::SoundController>();
        ASSERT_NE(sound, nullptr);
        // Only in memory: the destroy callback writes it.
        sound->sound_Status = 5;
        input.PressKey(platform::Key::Escape);
        world->Frame(1.f / 16.f);
        EXPECT_TRUE(world->quitRequested());
        EXPECT_EQ(platform::PreferencesStore(file).GetInt(Keys::Key_Loop_Sound), 7);
        world->Module<platform::InputModule>().SetSource(nullptr);
    }
    EXPECT_TRUE(platform::Prefs::Close());
    EXPECT_EQ(platform::PreferencesStore(file).GetInt(Keys::Key_Loop_Sound), 5);
    std::filesystem::remove_all(dir);
}

}  // namespace
