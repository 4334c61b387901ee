// The scene flow across real scene loads: the loader's countdown into the menu, a run to its
// results and back through the loader, the replay and next roads, the restart flag.
#include <limits>
#include <string>

#include "data/Loader.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/InfoPanelManger.hpp"
#include "menus/Loading.hpp"
#include "menus/LoadingScreenManager.hpp"
#include "menus/PauseManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Text.hpp"
#include "player/HungerManger.hpp"
#include "run/SurvialTimer.hpp"
#include "run/UIManager.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/PlayerManager.hpp"
#include "state/StringKeys.hpp"
#include "tests/menus/flow/FlowScene.hpp"

namespace {

using game::StringKeys;
using platform::LogLevel;
using Keys = game::StringKeys;

class SceneFlowTest : public menus_test::FlowScene {
  protected:
    game::PauseManager& Pause() { return *game::PauseManager::instance; }
    game::InfoPanelManger& Info() { return *game::InfoPanelManger::instance; }
    platform::GameObject& Hud() { return game::UIManager::instance->gameObject(); }

    // The meter runs out; the save-me countdown runs its 10 s; the results show.
    void PlayToResults() {
        game::HungerManger::instance->Current = 0.25f;
        for (int i = 0; i < 14 * kFramesPerSecond && !game::data::ResultsShown(); ++i) tw.Frame();
        ASSERT_TRUE(game::data::ResultsShown());
    }
};

TEST_F(SceneFlowTest, AFirstLaunchWaitsFiveSecondsAndShowsTheMenu) {
    tw->LoadSceneNow(game::data::kLoaderScene);
    ASSERT_EQ(Scene(), game::data::kLoaderScene);
    EXPECT_EQ(game::Loading::instance->Level, game::data::kMainScene);
    EXPECT_EQ(game::Loading::instance->loadindtime, 5.f);
    // One frame short of 5 s it is still counting; the 5 s frame loads, after that frame.
    tw.Frames(5 * kFramesPerSecond - 1);
    EXPECT_EQ(Scene(), game::data::kLoaderScene);
    tw.Frame();
    ASSERT_EQ(Scene(), game::data::kMainScene);
    EXPECT_EQ(tw->activeSceneName(), "Main");
    tw.Frame();
    EXPECT_TRUE(Menu().MenuContant->activeSelf());
    EXPECT_FALSE(Menu().GameContant->activeSelf());
    EXPECT_TRUE(Menu().MainPanel->activeInHierarchy());
    EXPECT_FALSE(Info().ResultPanel->activeInHierarchy());
    EXPECT_EQ(Committed(Keys::Key_Loading, -1), -1);  // nothing had to be stored
}

// The stored destination: a one-off index above 1 waits 3 s and is reset; an index that is not
// a scene to go to (the loader itself, below it, past the last scene) goes to the main scene.
TEST_F(SceneFlowTest, TheStoredDestinationDecidesTheSceneAndTheWait) {
    struct Case {
        int stored;  // -100: absent
        int scene;
        int seconds;
        bool logged;
    };
    for (const Case c : {Case{-100, 1, 5, false}, Case{1, 1, 5, false}, Case{2, 2, 3, false},
                         Case{7, 1, 3, true}, Case{0, 1, 5, true}, Case{-4, 1, 5, true}}) {
        SCOPED_TRACE(c.stored);
        platform::Prefs::DeleteAll();
        if (c.stored != -100) Store(Keys::Key_Loading, c.stored);
        platform::LogCapture log;
        tw->LoadSceneNow(game::data::kLoaderScene);
        // Repaired or used up at once: the next start goes to the main scene.
        EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loading, 1), 1);
        EXPECT_EQ(
            log.Count(LogLevel::Warning, "Loading: the stored scene " + std::to_string(c.stored) +
                                             " is not a scene to load; loading the main "
                                             "scene."),
            c.logged ? 1u : 0u);
        EXPECT_EQ(FramesUntilScene(c.scene, 6 * kFramesPerSecond), c.seconds * kFramesPerSecond);
    }
}

TEST_F(SceneFlowTest, ARunEndsAtTheResultsAndGoesBackThroughTheLoader) {
    LaunchToMenu();
    EnterPlay();
    const platform::Ref<game::MenuManager> first(Menu());
    PlayToResults();
    // The menu content is back with the results in the info view.
    EXPECT_TRUE(Menu().MenuContant->activeSelf());
    EXPECT_FALSE(Menu().GameContant->activeSelf());
    EXPECT_FALSE(Menu().MainPanel->activeSelf());
    tw.Frames(16);  // past the camera's cross-fade
    EXPECT_TRUE(Info().Camera->GetComponent<platform::Animator>()->IsInState(0, "InfoView"));

    Tap(*Info().ResultPanel, "BackButton");
    EXPECT_EQ(Scene(), game::data::kLoaderScene);
    EXPECT_EQ(Committed(Keys::Key_Loading), 1);
    EXPECT_EQ(FramesUntilScene(game::data::kMainScene, 6 * kFramesPerSecond), 5 * kFramesPerSecond);
    tw.Frame();
    EXPECT_FALSE(first);  // a freshly built scene
    EXPECT_TRUE(Menu().MainPanel->activeInHierarchy());
    EXPECT_FALSE(Menu().GameContant->activeSelf());
}

TEST_F(SceneFlowTest, ReplayReloadsTheSceneStraightIntoPlay) {
    LaunchToMenu();
    EnterPlay();
    const platform::Ref<game::MenuManager> first(Menu());
    Tap(Hud(), "PauseButton");
    ASSERT_EQ(tw->timeScale(), game::PauseManager::kPausedTimeScale);
    Tap(*Pause().pausemenu, "ReplayButton");
    // Reloaded directly, no loader, unpaused; the flag is in the store before the new scene's
    // objects start, and is used up at their start.
    EXPECT_EQ(Scene(), game::data::kMainScene);
    EXPECT_FALSE(first);
    EXPECT_EQ(tw->timeScale(), 1.f);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Restart, -1), 1);
    tw.Frame();
    EXPECT_TRUE(InPlay());
    EXPECT_EQ(Committed(Keys::Key_Restart), 0);
    // No code on this road hands a dinosaur over: the scene data's index plays.
    EXPECT_EQ(game::PlayerManager::instance->playerLevel, 0);
}

TEST_F(SceneFlowTest, ARestartFlagOtherThanOneShowsTheMenuAndStays) {
    for (const int flag : {0, 2, -1}) {
        SCOPED_TRACE(flag);
        Store(Keys::Key_Restart, flag);
        tw->LoadSceneNow(game::data::kMainScene);
        tw.Frame();
        EXPECT_FALSE(Menu().GameContant->activeSelf());
        EXPECT_TRUE(Menu().MainPanel->activeInHierarchy());
        EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Restart, -9), flag);
    }
}

TEST_F(SceneFlowTest, TheMainMenuButtonGoesThroughTheLoaderUnpaused) {
    LaunchToMenu();
    EnterPlay();
    Tap(Hud(), "PauseButton");
    Tap(*Pause().pausemenu, "MainMenuButton");
    EXPECT_EQ(Scene(), game::data::kLoaderScene);
    EXPECT_EQ(tw->timeScale(), 1.f);
    EXPECT_EQ(FramesUntilScene(game::data::kMainScene, 6 * kFramesPerSecond), 5 * kFramesPerSecond);
}

// Pressed while paused: the time scale is 1 again, so the loader waits 3 real seconds, and the
// next loop's scene starts in play with the selected dinosaur when it is owned. The select button
// marks a locked one too (here dinosaur 3), which the next loop does not play for free.
TEST_F(SceneFlowTest, NextGoesThroughTheLoaderIntoTheNextLoop) {
    LaunchToMenu();
    auto& garage = *game::CarGarageHandler::instance;
    ASSERT_FALSE(garage.IsUnlocked(3));
    garage.current = 3;
    garage.SelectButton();
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_PlayerSelected, -1), 3);
    EnterPlay();
    Tap(Hud(), "PauseButton");
    platform::LogCapture log;
    Tap(*Pause().pausemenu, "NextButton");
    EXPECT_EQ(Scene(), game::data::kLoaderScene);
    EXPECT_EQ(tw->timeScale(), 1.f);
    // The loader took the one-off 2 and stored 1 again.
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loading, -1), 1);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Levels[0], -1), 1);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loop, -1), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "After2"));
    EXPECT_EQ(FramesUntilScene(game::data::kNextScene, 4 * kFramesPerSecond), 3 * kFramesPerSecond);
    EXPECT_EQ(tw->activeSceneName(), "Next");
    tw.Frames(2);
    EXPECT_TRUE(InPlay());
    EXPECT_EQ(game::PlayerManager::instance->playerLevel, 0);
    EXPECT_EQ(game::CarGarageHandler::instance->current, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "NextLoopStart: the selected dinosaur 3 is locked; dinosaur 0 plays."),
              1u);
    // Nothing is unlocked by it and the selection stays as the player left it.
    EXPECT_FALSE(game::CarGarageHandler::instance->IsUnlocked(3));
    EXPECT_EQ(Committed(Keys::Key_PlayerSelected), 3);

    // Once owned, the same selection plays in the next loop.
    Store("GarageUnlocked3", 1);
    Pause().next();
    tw.Frame();
    ASSERT_EQ(FramesUntilScene(game::data::kNextScene, 4 * kFramesPerSecond), 3 * kFramesPerSecond);
    tw.Frames(2);
    EXPECT_TRUE(InPlay());
    EXPECT_EQ(game::PlayerManager::instance->playerLevel, 3);
    EXPECT_EQ(game::CarGarageHandler::instance->current, 3);
}

// A run that ends while paused: the pause panel goes with the game content, so the results and
// the loader after them run at the normal time scale and the loader waits its 5 s.
TEST_F(SceneFlowTest, ARunThatEndsWhilePausedLeavesThroughTheLoaderUnpaused) {
    LaunchToMenu();
    EnterPlay();
    Tap(Hud(), "PauseButton");
    ASSERT_EQ(tw->timeScale(), game::PauseManager::kPausedTimeScale);
    // The meter runs out while paused, and the countdown's last moment passes paused too.
    game::HungerManger::instance->Current = 0.0002f;
    for (int i = 0; i < 16 && !game::UIManager::instance->isDead; ++i) tw.Frame();
    ASSERT_TRUE(game::UIManager::instance->isDead);
    ASSERT_EQ(tw->timeScale(), game::PauseManager::kPausedTimeScale);
    game::UIManager::instance->SaveMeTime = 0.0002f;
    for (int i = 0; i < 16 && !game::data::ResultsShown(); ++i) tw.Frame();
    ASSERT_TRUE(game::data::ResultsShown());
    EXPECT_EQ(tw->timeScale(), 1.f);

    Tap(*Info().ResultPanel, "BackButton");
    EXPECT_EQ(Scene(), game::data::kLoaderScene);
    EXPECT_EQ(FramesUntilScene(game::data::kMainScene, 6 * kFramesPerSecond), 5 * kFramesPerSecond);
}

// However the loader is reached, it waits in real seconds, not in a pause carried in with it.
TEST_F(SceneFlowTest, TheLoaderNeverWaitsInAPausedTimeScale) {
    tw->SetTimeScale(game::PauseManager::kPausedTimeScale);
    tw->LoadSceneNow(game::data::kLoaderScene);
    EXPECT_EQ(tw->timeScale(), 1.f);
    EXPECT_EQ(FramesUntilScene(game::data::kMainScene, 6 * kFramesPerSecond), 5 * kFramesPerSecond);
}

// Key_LevelType is written by nothing; a stored value outside the table of level counters counts
// on entry 0, as an absent one does.
TEST_F(SceneFlowTest, NextCountsOnTheFirstLevelForAStoredLevelTypeOutsideTheTable) {
    for (const int stored : {13, -1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(stored);
        platform::Prefs::DeleteAll();
        Store(Keys::Key_LevelType, stored);
        LaunchToMenu();
        EnterPlay();
        Pause().next();
        EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Levels[0], -1), 1);
        EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loading, -1), 2);
        tw.Frame();
        ASSERT_EQ(Scene(), game::data::kLoaderScene);
    }
}

// The replay road enters play at the scene's start, before the menu's panels have started: the
// run's end still finds the results panel and shows it.
TEST_F(SceneFlowTest, ARunOnTheReplayRoadEndsAtTheResults) {
    LaunchToMenu();
    EnterPlay();
    Tap(Hud(), "PauseButton");
    Tap(*Pause().pausemenu, "ReplayButton");
    tw.Frame();
    ASSERT_TRUE(InPlay());
    platform::LogCapture log;
    PlayToResults();
    EXPECT_TRUE(Menu().MenuContant->activeSelf());
    EXPECT_FALSE(Menu().GameContant->activeSelf());
    EXPECT_TRUE(Info().ResultPanel->activeInHierarchy());
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "MenuManager: no InfoPanelManger in the scene; the results panel stays "
                        "shut."),
              0u);
}

// Ten advances in the life of the install; from then on the button only hides itself.
TEST_F(SceneFlowTest, NextStopsAdvancingAfterTenAdvances) {
    LaunchToMenu();
    EnterPlay();
    // Each advance goes all the way: through the loader into a fresh next-loop scene.
    for (int i = 0; i < Keys::time; ++i) {
        Pause().next();
        tw.Frame();
        ASSERT_EQ(Scene(), game::data::kLoaderScene);
        ASSERT_EQ(FramesUntilScene(game::data::kNextScene, 4 * kFramesPerSecond),
                  3 * kFramesPerSecond);
        tw.Frames(2);
        ASSERT_TRUE(InPlay());
    }
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Levels[0]), 10);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loop), 11);
    // Only entry 0 counts, whatever the others hold.
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Levels[1], -1), -1);

    platform::LogCapture log;
    Tap(Hud(), "PauseButton");
    Tap(*Pause().pausemenu, "NextButton");
    const std::vector<std::string> lines = log.Texts(LogLevel::Info);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "10");
    EXPECT_EQ(lines.back(), "After11");
    EXPECT_FALSE(Pause().nextbutton->activeSelf());
    tw.Frames(4 * kFramesPerSecond);
    EXPECT_EQ(Scene(), game::data::kNextScene);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loading, 1), 1);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loop), 11);
    EXPECT_EQ(tw->timeScale(), game::PauseManager::kPausedTimeScale);  // still paused
}

// The load waits for the frame's end: a second tap on the pause panel in that frame is
// ignored, so it neither counts a second advance nor writes its keys over the first tap's.
TEST_F(SceneFlowTest, TwoTapsOnThePausePanelInOneFrameLeaveOnceByTheFirst) {
    LaunchToMenu();
    EnterPlay();
    Tap(Hud(), "PauseButton");
    auto tapTwice = [&](std::string_view first, std::string_view second) {
        for (std::string_view name : {first, second})
            tw->Module<platform::UiModule>().QueueClick(*Find(*Pause().pausemenu, name));
        tw.Frame();
    };
    tapTwice("NextButton", "NextButton");
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Levels[0], -1), 1);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loop, -1), 2);
    ASSERT_EQ(FramesUntilScene(game::data::kNextScene, 4 * kFramesPerSecond), 3 * kFramesPerSecond);
    tw.Frames(2);
    ASSERT_TRUE(InPlay());

    // Replay, then the main menu: the replay goes and its flag is used up, not left for the
    // menu the loader would have led to.
    Tap(Hud(), "PauseButton");
    tapTwice("ReplayButton", "MainMenuButton");
    EXPECT_EQ(Scene(), game::data::kNextScene);
    tw.Frame();
    EXPECT_TRUE(InPlay());
    EXPECT_EQ(Committed(Keys::Key_Restart), 0);
}

// A stored loop count at the top of the int range stays there instead of wrapping.
TEST_F(SceneFlowTest, NextKeepsAHugeStoredLoopCount) {
    Store(Keys::Key_Loop, std::numeric_limits<int>::max());
    LaunchToMenu();
    EnterPlay();
    platform::LogCapture log;
    Pause().next();
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loop), std::numeric_limits<int>::max());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "After2147483647"));
}

TEST_F(SceneFlowTest, TheLoadingScreenShowsOnePictureAndTheRecords) {
    Store(game::HashedStorageKey("HighKey"), 12345);
    platform::Prefs::SetFloat(game::HashedStorageKey("BestSurvivalTime"), 73.25f);
    tw->LoadSceneNow(game::data::kLoaderScene);
    tw.Frame();
    auto* screen = tw->FindObjectOfType<game::LoadingScreenManager>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->highScoreText->text, "12345");
    EXPECT_EQ(screen->survivalTimeText->text, "73.25s");
    // Every time it is switched on, exactly one picture; over many draws, each of them.
    std::vector<int> shown(screen->objectsToActivate.size());
    for (int draw = 0; draw < 60; ++draw) {
        screen->gameObject().SetActive(false);
        screen->gameObject().SetActive(true);
        int on = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            if (screen->objectsToActivate[i]->activeSelf()) {
                ++on;
                ++shown[i];
            }
        EXPECT_EQ(on, 1);
    }
    for (const int n : shown) EXPECT_GT(n, 0);

    // One picture: always that one. None: a warning, the records still filled.
    screen->objectsToActivate.resize(1);
    screen->objectsToActivate[0]->SetActive(false);
    screen->Selector();
    EXPECT_TRUE(screen->objectsToActivate[0]->activeSelf());
    screen->objectsToActivate.clear();
    screen->highScoreText->text = "?";
    platform::LogCapture log;
    screen->Selector();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No objects to activate."));
    EXPECT_EQ(screen->highScoreText->text, "12345");

    // A broken stored best time shows as none, with a log line.
    for (const float broken :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3.f}) {
        SCOPED_TRACE(broken);
        game::SurvialTimer::instance->max = broken;
        platform::LogCapture bad;
        screen->UpdateTextFields();
        EXPECT_EQ(screen->survivalTimeText->text, "0.00s");
        EXPECT_EQ(bad.Texts(LogLevel::Warning).size(), 1u);
    }
}

}  // namespace
