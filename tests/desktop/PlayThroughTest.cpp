// A first launch played through in the window from an empty data folder, by keys and clicks as
// a player would and steering by what the screen shows: the loader, the menu, the daily reward
// doubled through an ad, the garage (browse, unlock, try one), the tutorial, a mission fight,
// the super power, pause, death and a revive, the results and back to the menu. Each screen is
// kept as a PNG artefact and checked for what a stranger needs of it; the README's screenshots
// are half-size copies of four of them (scripts/screenshots.sh puts them in docs/).
#include <string>
#include <vector>

#include "data/Loader.hpp"
#include "data/Scenes.hpp"
#include "data/ScreenLayout.hpp"
#include "menus/CarGarageHandler.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Image.hpp"
#include "platform/window/Png.hpp"
#include "player/TrexButtonController.hpp"
#include "run/UIManager.hpp"
#include "state/FinancialManager.hpp"
#include "state/PlayerManager.hpp"
#include "tests/desktop/Playing.hpp"
#include "tests/desktop/ScreenChecks.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/PlayerLevelManager.hpp"
#include "world/TutorialManager.hpp"

namespace {

using desktop_test::Picture;

class PlayThroughTest : public desktop_test::PlayingWindow {
  protected:
    // The same level, missions and herds whatever ran before in this process.
    void SetUp() override {
        platform::Random::InitState(kSeed);
        PlayingWindow::SetUp();
    }
    static constexpr uint64_t kSeed = 18;

    // A screen as the player sees it now, kept as an artefact: its labels and naming icons
    // apart, the radar's markers apart, every open panel over what lies beneath it.
    Picture Screen(const std::string& name, bool panel = false) {
        const Picture p = Shot("play-" + name + ".png");
        desktop_test::ExpectLabelsApart(front_.canvas(), name);
        desktop_test::ExpectMarkersApart(front_.canvas().drawn(), name);
        if (panel) desktop_test::ExpectPanelsOnTop(front_.canvas(), name);
        return p;
    }
    // A half-size copy of a screen for the README, beside the artefacts.
    static void ReadmeCopy(const Picture& p, const std::string& name) {
        const int w = p.width / 2, h = p.height / 2;
        std::vector<uint8_t> half(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += p.rgb[(static_cast<size_t>(2 * y + dy) *
                                              static_cast<size_t>(p.width) +
                                          static_cast<size_t>(2 * x + dx)) *
                                             3 +
                                         static_cast<size_t>(c)];
                    half[(static_cast<size_t>(y) * static_cast<size_t>(w) +
                          static_cast<size_t>(x)) *
                             3 +
                         static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
                }
        platform::WritePng(desktop_test::ArtefactDir() / ("readme-" + name + ".png"), half, w, h);
    }
    void ExpectLabel(const std::string& text, const std::string& where) {
        EXPECT_NE(desktop_test::LabelDrawn(front_.canvas(), text), nullptr)
            << where << ": \"" << text << "\" is not on the screen";
    }
    // A label that starts so, drawn now.
    const platform::ImGuiCanvas::Drawn* LabelStarting(const std::string& head) {
        for (const auto& d : front_.canvas().drawn())
            if (d.sprite.empty() && d.text.rfind(head, 0) == 0) return &d;
        return nullptr;
    }
    // Frames, drawn ten times a second, until `until` holds or `most` frames have gone.
    template <class Until>
    bool PlayUntil(Until until, int most) {
        for (int i = 0; i < most && !until(); i += 6) Play(6);
        return until();
    }
    // The day tile a mark sits on.
    int TileOf(const platform::ImGuiCanvas::Drawn& mark) {
        for (int day = 1; day <= 7; ++day)
            if (const auto* title =
                    desktop_test::LabelDrawn(front_.canvas(), "Day " + std::to_string(day));
                title && std::abs(mark.centre.x - title->centre.x) < 64.f)
                return day;
        return 0;
    }
    std::vector<int> Marked(const std::string& text) {
        std::vector<int> days;
        for (const auto& d : front_.canvas().drawn())
            if (d.text == text && d.sprite.empty()) days.push_back(TileOf(d));
        return days;
    }
    // The mission fight the rotation has switched on.
    platform::Ref<game::FightManager> OpenMission() {
        const platform::GameObject* missions = Find("GameContent/Missions");
        if (!missions) return {};
        for (const platform::Transform* t : missions->transform().children()) {
            const platform::GameObject& m = t->gameObject();
            if (m.name().rfind("Mission", 0) != 0 || !m.activeInHierarchy()) continue;
            if (auto* fight = m.GetComponent<game::FightManager>(); fight && !fight->ended())
                return platform::Ref<game::FightManager>(*fight);
        }
        return {};
    }
};

TEST_F(PlayThroughTest, AFirstLaunchFromTheLoaderToTheResultsAndBack) {
    // The loader: the game's name over a scene of it, the wait's bar, the records named.
    Frames(3);
    Screen("loader");
    ExpectLabel(game::data::kGameTitle, "loader");
    for (const char* record : {"Best score", "Longest survival", "Most kills"})
        ExpectLabel(record, "loader");
    UntilMainScene();

    // The menu: the balances with their icons, the screens' buttons, play.
    Play(90);  // the rewarded ad loads meanwhile
    const Picture menu = Screen("menu");
    ReadmeCopy(menu, "menu");
    for (const char* button : {"PlayButton", "InfoButton", "UpgradeButton", "GoalsButton",
                               "ShopButton", "DailyRewardButton", "SettingsButton"})
        EXPECT_NE(Reachable(button), nullptr) << "menu: " << button;
    ExpectLabel("A reward is waiting!", "menu");
    auto* wallet = game::FinancialManager::instance.Get();
    ASSERT_NE(wallet, nullptr);
    ASSERT_EQ(wallet->coins, 0) << "an empty data folder";

    // The menu's settings: each slider named, the panel over the menu.
    ClickOn("SettingsButton");
    Frames(2);
    Screen("settings", true);
    for (const char* name : {"Settings", "Notifications", "Sound", "Music volume"})
        ExpectLabel(name, "settings");
    ClickOn("CloseButton");
    Frames(2);

    // The daily reward: today's tile marked, claimed doubled through the ad, seen as an ad card.
    ClickOn("DailyRewardButton");
    Frames(30);
    Screen("daily", true);
    EXPECT_EQ(Marked("TODAY"), std::vector<int>{1});
    for (int day = 1; day <= 7; ++day) ExpectLabel("Day " + std::to_string(day), "daily");
    ClickOn("DoubleButton");
    Frames(2);
    ExpectAdCard("play-ad-daily");
    Frames(3);
    Screen("daily-claimed", true);
    EXPECT_EQ(wallet->coins, 200) << "day 1's 100 coins, doubled";
    EXPECT_EQ(Marked("CLAIMED"), std::vector<int>{1});
    ExpectLabel("You got 200 coins!", "daily claimed");
    EXPECT_NE(LabelStarting("Return in "), nullptr) << "the waiting countdown";
    ASSERT_TRUE(PlayUntil([&] { return !Shows("MenuContent/Canvas/DailyRewardPanel"); }, 6 * 60))
        << "the panel closes after the prize";
    Play(30);
    ExpectLabel("200", "menu after the claim");

    // The garage: the dinosaur on its stage, browsed to a locked one with its prices.
    ClickOn("PlayButton");
    Frames(45);
    Screen("garage");
    auto* garage = game::CarGarageHandler::instance.Get();
    ASSERT_NE(garage, nullptr);
    ExpectLabel("Baby Rex", "garage");
    ClickOn("NextButton");
    Frames(45);
    ASSERT_EQ(garage->current, 1);
    Screen("garage-locked");
    for (const char* button : {"ButtonUnlock", "ButtonUnlockGems", "ButtonBorow"})
        EXPECT_NE(Reachable(button), nullptr) << "garage: " << button;
    // Unlocking with the wallet too light: the pop-up says so, over the garage.
    ClickOn("ButtonUnlock");
    Frames(2);
    ASSERT_TRUE(Shows("MenuContent/Canvas/GaragePanel/PanelLessCash"));
    Screen("garage-less-cash", true);
    ExpectLabel("Not enough coins or gems.", "garage pop-up");
    ClickOn("CloseButton");
    Frames(2);
    // The savings of many runs: now the unlock goes through and the dinosaur is owned.
    wallet->AddCoins(12000);
    ClickOn("ButtonUnlock");
    Frames(2);
    EXPECT_EQ(wallet->coins, 200);
    EXPECT_TRUE(garage->IsUnlocked(1));
    Screen("garage-unlocked");
    ExpectLabel("Owned", "garage unlocked");
    // The next one, tried for a run through a rewarded ad; the README shows it with its prices.
    ClickOn("NextButton");
    Frames(45);
    ASSERT_EQ(garage->current, 2);
    const Picture locked = Screen("garage-try");
    ReadmeCopy(locked, "garage");
    // The thumbnails' marker is under the current one, not over its number.
    const auto* marker = [&]() -> const platform::ImGuiCanvas::Drawn* {
        for (const auto& d : front_.canvas().drawn())
            if (d.sprite == "ThumbIndicator") return &d;
        return nullptr;
    }();
    const auto* number = desktop_test::LabelDrawn(front_.canvas(), "3");
    ASSERT_TRUE(marker && number);
    EXPECT_FALSE(desktop_test::Overlap(marker->centre, marker->size, number->centre, number->size))
        << "the marker covers the thumbnail's number";
    EXPECT_LT(marker->centre.y, number->centre.y) << "under it";
    ClickOn("ButtonBorow");
    Frames(2);
    ExpectAdCard("play-ad-garage-try");
    Frames(3);
    ASSERT_NE(Reachable("ButtonPlay"), nullptr) << "the tried dinosaur can be played";
    EXPECT_FALSE(garage->IsUnlocked(2)) << "tried, not bought";

    // Play: the tried dinosaur, with the tutorial of a first run.
    ClickOn("ButtonPlay");
    Frames(30);
    ASSERT_TRUE(InRun());
    ASSERT_EQ(game::PlayerManager::instance->playerLevel, 2);
    Screen("run-start");
    for (const char* button : {"PauseButton", "SettingButton", "JumpButton", "BoostButton"})
        EXPECT_NE(Reachable(button), nullptr) << "run: " << button;
    auto* tutorial = game::TutorialManager::instance.Get();
    ASSERT_TRUE(tutorial && tutorial->gameObject().activeInHierarchy());
    const platform::GameObject* tutorialFight = Find("GameContent/Missions/TutorialFight");
    ASSERT_NE(tutorialFight, nullptr);
    const Walk tour = FollowTheScreen(
        "ArrowFightGoal", [&] { return !tutorial->gameObject().activeInHierarchy(); }, 3 * 60 * 60,
        "play-tutorial", tutorialFight->transform().position());
    EXPECT_EQ(tour.fault, "");
    ASSERT_TRUE(tour.done) << "the tutorial is still on after " << tour.frames / 60 << " s";
    EXPECT_EQ(tour.steps, 3) << "three steps with a next button";
    EXPECT_TRUE(tour.sawBeacon && tour.sawFight);
    ASSERT_EQ(tour.stepLabels.size(), 3u);
    for (const std::string& text : tour.stepLabels.back())
        EXPECT_NE(text, "Bite and grab every sleeping prey!") << "the fight's hint outlives it";
    platform::Log::Info("tutorial done after " + std::to_string(tour.frames / 60) + " s, " +
                        std::to_string(tour.turnsToHeart) + " turns to the fight");
    Play(30);
    const Picture run = Screen("run");
    ReadmeCopy(run, "run");

    // A mission fight: the banner names it, the purple arrow and beacon lead there.
    auto* levels = game::PlayerLevelManager::instance.Get();
    ASSERT_NE(levels, nullptr);
    const int32_t experience = levels->experiencePoints;
    platform::Ref<game::FightManager> mission = OpenMission();
    ASSERT_TRUE(mission) << "a mission is on after the tutorial";
    EXPECT_TRUE(Shows("GameContent/HUD/MissionBanner"));
    const Walk fight = ChaseFight(mission, 3 * 60 * 60, "play-mission");
    ASSERT_TRUE(fight.done) << "the mission is still on after " << fight.frames / 60 << " s";
    EXPECT_TRUE(fight.sawBeacon && fight.sawFight);
    EXPECT_GT(levels->experiencePoints, experience) << "the fight pays experience";
    platform::Log::Info("mission won after " + std::to_string(fight.frames / 60) + " s");
    Frames(2);
    Screen("mission-won");

    // The super power, charged by now: its flash leaves the world and the HUD in view.
    ASSERT_TRUE(PlayUntil([&] { return ReachableStartingWith("SuperPower") != nullptr; }, 40 * 60))
        << "the super power's button";
    Tap(SDL_SCANCODE_E);
    auto* controls = game::TrexButtonController::instance.Get();
    ASSERT_TRUE(controls && controls->abilityStatus) << "E roars";
    auto* flash = Find("GameContent/HUD/RoarFlash")->GetComponent<platform::Image>();
    ASSERT_TRUE(flash && flash->enabled());
    ExpectSeeThroughFlash(*flash, "play-super-power");
    EXPECT_EQ(desktop_test::LabelDrawn(front_.canvas(), "Super power"), nullptr)
        << "the ring's name goes with the ring while the roar plays";

    // Pause and resume, by clicks.
    Play(60);
    ClickOn("PauseButton");
    Frames(2);
    ASSERT_TRUE(Shows("GameContent/HUD/PausePanel"));
    Screen("pause", true);
    ExpectLabel("Paused", "pause");
    // Its buttons' captions are read at a glance, not in small print.
    for (const char* caption : {"RESUME", "MAIN MENU", "REPLAY", "NEXT"}) {
        const auto* d = desktop_test::LabelDrawn(front_.canvas(), caption);
        ASSERT_NE(d, nullptr) << caption;
        EXPECT_GE(d->size.y, 24.f) << caption;
    }
    EXPECT_LT(world_->timeScale(), 0.01f) << "paused";
    for (const char* way : {"ResumeButton", "MainMenuButton", "ReplayButton", "NextButton"})
        EXPECT_NE(Reachable(way), nullptr) << "pause: " << way;
    ClickOn("ResumeButton");
    Frames(2);
    EXPECT_FALSE(Shows("GameContent/HUD/PausePanel"));
    EXPECT_EQ(world_->timeScale(), 1.f);

    // The in-run settings, over the HUD, the mission banner among it.
    ClickOn("SettingButton");
    Frames(2);
    Screen("run-settings", true);
    ClickOn("CloseButton");
    Frames(2);

    // Hunting no more: the meter runs down, the starving warning shows, the dinosaur dies.
    game::UIManager* hud = game::UIManager::instance.Get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Shows("GameContent/HUD/StarvingPanel"); }, 200 * 60));
    Screen("starving");
    ExpectLabel("You are starving!", "starving");
    ASSERT_TRUE(PlayUntil([&] { return hud->isDead; }, 60 * 60)) << "starved";
    Play(60);
    // The save-me panel: the countdown and the two revives with their prices.
    const Picture saveMe = Screen("save-me", true);
    ExpectLabel("Revive before time runs out", "save-me");
    const platform::GameObject* countdown = Find("GameContent/HUD/TimePanel/Countdown");
    ASSERT_TRUE(countdown && countdown->activeInHierarchy());
    const std::string seconds = countdown->GetComponent<platform::StyledText>()->text;
    EXPECT_TRUE(seconds == "8" || seconds == "9") << seconds;
    ExpectLabel(seconds, "save-me");
    const glm::vec3 at = countdown->transform().position();
    EXPECT_GT(Glyphs(saveMe, {at.x, at.y}, 20, 24), 30) << "the seconds drawn";
    for (const char* way : {"GemReviveButton", "FreeReviveButton"})
        EXPECT_NE(Reachable(way), nullptr) << "save-me: " << way;
    // A revive through the rewarded ad.
    ClickOn("FreeReviveButton");
    Frames(2);
    ExpectAdCard("play-ad-revive");
    Frames(5);
    EXPECT_FALSE(hud->isDead) << "revived once the ad is over";
    Play(60);
    Screen("revived");

    // Starved again, and the countdown left to run out: the results.
    ASSERT_TRUE(PlayUntil([&] { return hud->isDead; }, 200 * 60)) << "starved again";
    ASSERT_TRUE(PlayUntil([] { return game::data::ResultsShown(); }, 15 * 60));
    Play(30);
    const Picture results = Screen("results", true);
    ReadmeCopy(results, "results");
    ExpectLabel("Run over", "results");
    for (const char* caption : {"Score", "Survival time", "Survival bonus", "Coins collected",
                                "Artefact coins", "Total coins", "Kills"})
        ExpectLabel(caption, "results");
    EXPECT_EQ(Reachable("DoubleRewardButton"), nullptr);
    ClickOn("BackButton");
    Frames(2);
    EXPECT_EQ(world_->activeSceneIndex(), game::data::kLoaderScene);
    UntilMainScene();
    Play(30);
    Screen("menu-after");
    wallet = game::FinancialManager::instance.Get();  // the menu's scene is made anew
    ASSERT_NE(wallet, nullptr);
    EXPECT_GT(wallet->coins, 200) << "the run's coins are in the wallet";
    EXPECT_NE(Reachable("PlayButton"), nullptr);
}

}  // namespace
