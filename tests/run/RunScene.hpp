// Fixture for the run tests: a small main scene with the wallet, the menu and game contents, the
// HUD with its panels, the meter, the clocks, the results and the games service, and a way to
// spawn the camera and the dinosaur as the spawner does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AdsManager/AdsManager.hpp"
#include "menus/InfoPanelManger.hpp"
#include "menus/MenuManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/services/FollowCamera.hpp"
#include "platform/services/GamesService.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "player/HungerManger.hpp"
#include "player/RexController.hpp"
#include "run/AchivementManger.hpp"
#include "run/FireBotton.hpp"
#include "run/GamesServiceAuthentication.hpp"
#include "run/LevelUpContent.hpp"
#include "run/ResultManager.hpp"
#include "run/ScoreSystem.hpp"
#include "run/SurvialTimer.hpp"
#include "run/Timer.hpp"
#include "run/UIManager.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"
#include "state/PlayerManager.hpp"
#include "tests/support/TestWorld.hpp"
#include "world/TutorialManager.hpp"

namespace run_test {

struct SceneOptions {
    int dinosaur = 0;
    float hunger = 100.f;          // the meter's start value
    bool timedMode = false;        // a Timer in the game content
    float timedStart = 30.f;       // its starting seconds
    bool signedIn = true;          // the games service accepts the sign-in
    bool withInterstitial = true;  // the ad scheduler's object carries an interstitial
};

class RunTest : public testing::Test {
  protected:
    // Frames of a quarter second add up exactly, so second counts are exact.
    static constexpr float kFrame = 0.25f;

    RunTest() : tw(kFrame) { platform::Prefs::Open(file()); }

    std::filesystem::path file() const { return tw.dataDir() / "prefs.db"; }
    int CommittedInt(std::string_view key, int def = -999) const {
        return platform::PreferencesStore(file()).GetInt(key, def);
    }

    // Builds the scene with the game content off, then enters play as the garage does.
    void Build(const SceneOptions& o = {});
    // The spawner's order: the camera first, then the dinosaur, which registers at its start.
    void Spawn();
    // A frame-exact number of seconds.
    void Seconds(float s) { tw.Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // The state the dinosaur's last trigger led to (after the frame's animation step).
    std::string DinoState() const { return std::string(dinoAnimator->currentStateName()); }
    int PopUpCount(const platform::GameObject& parent, const std::string& name) const;
    // Text of the first label in the newest pop-up of that template.
    std::string LastPopUpText(const std::string& name) const;
    size_t Reports(platform::GamesService::RequestKind kind, std::string_view id = {}) const {
        return platform::GamesService::Get().CountRequests(kind, id);
    }

    platform::GameObject& Obj(const std::string& name, platform::Transform* parent,
                              bool active = true);
    platform::Text& Label(const std::string& name, platform::Transform* parent);

  private:
    struct Closer {
        ~Closer() { platform::Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw;

    // Pop-up templates: a root with one child label (or image).
    platform::Template coinTemplate, gemTemplate, artefactTemplate, scoreTemplate;

    game::FinancialManager* wallet = nullptr;
    game::CashShow* cashShow = nullptr;
    platform::StyledText* coinsLabel = nullptr;
    platform::StyledText* gemsLabel = nullptr;
    game::PlayerManager* players = nullptr;
    game::MenuManager* menu = nullptr;
    game::InfoPanelManger* info = nullptr;
    game::AchivementManger* achievements = nullptr;
    game::GamesServiceAuthentication* signIn = nullptr;
    game::AdsManager* ads = nullptr;
    platform::AdSdkInterstitial* interstitial = nullptr;

    platform::GameObject* menuContent = nullptr;
    platform::GameObject* gameContent = nullptr;
    platform::GameObject* resultPanel = nullptr;
    platform::GameObject* menuCamera = nullptr;

    game::UIManager* hud = nullptr;
    game::HungerManger* meter = nullptr;
    game::FireBotton* fire = nullptr;
    game::ScoreSystem* score = nullptr;
    game::SurvialTimer* clock = nullptr;
    game::ResultManager* results = nullptr;
    game::TutorialManager* tutorial = nullptr;
    game::Timer* timed = nullptr;

    // Results labels.
    platform::Text *bonusText = nullptr, *totalText = nullptr, *coinsText = nullptr,
                   *artefactText = nullptr, *timeText = nullptr, *scoreText = nullptr,
                   *killsText = nullptr;
    platform::StyledText* clockText = nullptr;
    platform::Text* timedText = nullptr;

    platform::GameObject* playerCamera = nullptr;
    platform::FollowCamera* follow = nullptr;
    platform::GameObject* dino = nullptr;
    platform::Animator* dinoAnimator = nullptr;
    game::RexController* rex = nullptr;
};

}  // namespace run_test
