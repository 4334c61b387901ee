// Fixture for the world tests: a small level with the HUD, the meter, the records and the ad
// scheduler it pays into, the effect managers, and one spawner fed by prey, enemy and gem
// templates that carry what a huntable dinosaur carries.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AdsManager/AdsManager.hpp"
#include "platform/ai/AnimalAI.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/services/AdSdkInterstitial.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Slider.hpp"
#include "player/HungerManger.hpp"
#include "player/TrexButtonController.hpp"
#include "run/AchivementManger.hpp"
#include "run/EatCounter.hpp"
#include "run/LevelStatics.hpp"
#include "run/ResultManager.hpp"
#include "run/ScoreSystem.hpp"
#include "run/UIManager.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"
#include "state/PlayerManager.hpp"
#include "tests/support/TestWorld.hpp"
#include "world/DinoSpawner.hpp"
#include "world/EnemyDemageHandler.hpp"
#include "world/EnemyParticleManager.hpp"
#include "world/LevelContrller.hpp"
#include "world/ParticleManager.hpp"
#include "world/RandomCoinGenerator.hpp"

namespace world_test {

// What a huntable template is built with.
struct Huntable {
    std::string name = "Prey";
    std::string tag = "Ally";
    int life = 30;
    int score = 200;
    int level = 0;  // DinoLevel
    bool enemy = false;
    bool gem = false;
    bool mission = false;
    // The pieces the death road reads; a template may lack them.
    bool box = true;
    bool capsule = true;
    bool ai = true;
    bool skin = true;
};

struct LevelOptions {
    int dinosaur = 0;
    int prey = 3;
    int enemies = 2;
    int gems = 0;
    int points = 4;  // spawn points P0..; the last is a spare
    bool withSpawner = true;
};

class WorldTest : public testing::Test {
  protected:
    // Quarter-second frames add up exactly, so timers fire on known frames.
    static constexpr float kFrame = 0.25f;

    WorldTest();
    ~WorldTest() override;

    std::filesystem::path file() const { return tw.dataDir() / "prefs.db"; }

    // Builds the managers, then the level (its spawner fills it at once), then one frame so the
    // managers that register at their start are in place.
    void Build(const LevelOptions& o = {});
    platform::Template MakeTemplate(const Huntable& h);
    // A free huntable (not placed by the spawner), at a position.
    platform::GameObject& Spawn(const platform::Template& t, glm::vec3 at = {0.f, 0.f, 0.f});
    void Seconds(float s) { tw.Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Live objects of the level whose name is given.
    std::vector<platform::GameObject*> Named(const std::string& name) const;
    // Placed dinosaurs' handlers under the spawner's parent, alive (not destroy-pending).
    std::vector<game::EnemyDemageHandler*> Alive(const std::string& name) const;
    int HitEffects() const;
    size_t InterstitialsShown() const {
        return platform::AdSdk::Get().CountShown(platform::AdSdk::AdKind::Interstitial);
    }
    // Arms the ad scheduler so a requested event interstitial shows.
    void AllowInterstitials();
    // Kills with bites of `bite` until the death road has run.
    void Kill(game::EnemyDemageHandler& h, int bite = 1000) { h.TakeDamage(bite); }

    platform::GameObject& Obj(const std::string& name, platform::Transform* parent = nullptr,
                              bool active = true);

  private:
    struct Closer {
        ~Closer() { platform::Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw;

    platform::Template coinPopUp, gemPopUp, scorePopUp;
    platform::Template hitA, hitB, hitC, fightSpawn, fightDeath, abilityA, abilityB;
    platform::Template preyT, enemyT, gemT, prey2T, prey3T, enemy2T;

    game::PlayerManager* players = nullptr;
    game::FinancialManager* wallet = nullptr;
    game::UIManager* hud = nullptr;
    platform::Slider* fightBar = nullptr;
    game::HungerManger* meter = nullptr;
    game::ScoreSystem* score = nullptr;
    game::ResultManager* results = nullptr;
    game::LevelStatics* levelStats = nullptr;
    game::AchivementManger* achievements = nullptr;
    game::AdsManager* ads = nullptr;
    platform::AdSdkInterstitial* interstitial = nullptr;
    game::EatCounter* eats = nullptr;
    game::TrexButtonController* controls = nullptr;
    game::ParticleManager* particles = nullptr;
    game::EnemyParticleManager* abilityEffects = nullptr;
    game::RandomCoinGenerator* coins = nullptr;
    game::LevelContrller* level = nullptr;
    game::DinoSpawner* spawner = nullptr;
    platform::GameObject* spawnerObject = nullptr;
    platform::Transform* points = nullptr;
    platform::Transform* parent = nullptr;
};

}  // namespace world_test
