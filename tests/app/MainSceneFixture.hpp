// The main scene in a test world, played the way the runner plays it: the dinosaur handed over,
// the play button pressed after the menu's first frame, the autoplay at the controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlay.hpp"
#include "data/Scenes.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "player/PlayerSpawner.hpp"
#include "player/RexController.hpp"
#include "run/UIManager.hpp"
#include "state/PlayerManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace app_test {

class MainSceneFixture : public ::testing::Test {
  protected:
    // Frames of 1/64 s add up exactly, so clocks and meters reach whole seconds on a frame.
    static constexpr float kFrame = 1.f / 64.f;

    MainSceneFixture() {
        platform::Prefs::Open(tw.dataDir() / platform::Prefs::kFileName);
        platform::SaveKit::Open(tw.dataDir() / platform::SaveKit::kFileName);
        // Past the first run's tutorial, which holds the meter: the level is what is played here.
        platform::Prefs::SetInt("TutorialCompleted", 1);
        game::data::RegisterScenes(tw.world());
    }

    // The lines of a level that a scene without a catalogue address logs at every start: ads
    // stay disallowed. Everything else at that level.
    static std::vector<std::string> Unexpected(const platform::LogCapture& log,
                                               platform::LogLevel level) {
        std::vector<std::string> lines = log.Texts(level);
        std::erase_if(lines, [](const std::string& l) {
            return l == "Failed to fetch game." ||
                   l == "Error getting games: no catalogue address is set";
        });
        return lines;
    }

    void Load() { tw->LoadSceneNow(game::data::kMainScene); }

    // Hands the dinosaur over, runs the menu's first frame and presses play; the autoplay hunts
    // for `huntSeconds` (none: it only wanders), with its further steps or without them.
    void Play(int index, double huntSeconds = 0, bool furtherSteps = true) {
        game::PlayerManager::instance->SetPlayerLevel(index);
        tw.Frame();
        ASSERT_TRUE(game::data::PressPlay(tw.world()));
        autoplay = std::make_unique<app::AutoPlay>(tw.world(), 99, huntSeconds, furtherSteps);
    }

    // Plays `index` until its dinosaur has started, without the autoplay's thumb.
    platform::GameObject& Spawn(int index = 0) {
        Load();
        game::PlayerManager::instance->SetPlayerLevel(index);
        tw.Frame();
        EXPECT_TRUE(game::data::PressPlay(tw.world()));
        for (int i = 0; i < 10; ++i) {
            tw.Frame();
            game::PlayerSpawner* s = game::PlayerSpawner::instance.Get();
            if (s && s->currentPlayer &&
                s->currentPlayer->GetComponent<game::RexController>()->started())
                return *s->currentPlayer;
        }
        ADD_FAILURE() << "no dinosaur";
        static platform::GameObject* none = nullptr;
        return *none;
    }
    game::UIManager& Hud() { return *game::UIManager::instance; }

    void Frame() {
        if (autoplay) autoplay->BeforeFrame();
        tw.Frame();
    }
    // Frames run until the results show, or -1 after `limit`.
    int FramesUntilResults(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (game::data::ResultsShown()) return i;
        }
        return -1;
    }

    platform::GameObject& GameContent() { return *game::MenuManager::instance->GameContant; }
    // A component of the game content, found also while the content is off.
    template <class T>
    T* InGame() {
        return GameContent().GetComponentInChildren<T>(true);
    }

  private:
    // Declared before the world: closes the store after the world's destroy callbacks saved.
    struct Closer {
        ~Closer() {
            platform::SaveKit::Close();
            platform::Prefs::Close();
        }
    } closer_;

  protected:
    testing_support::TestWorld tw{kFrame, 20261227};
    std::unique_ptr<app::AutoPlay> autoplay;
};

}  // namespace app_test
