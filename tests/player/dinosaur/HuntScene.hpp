// Fixture for the hunt tests: the dinosaur scene with an attack trigger, a head aim and the HUD
// pieces the hunt shows, and builders for prey, enemies and artefacts that walk into its reach.
#pragma once

#include <string>
#include <vector>

#include "AdsManager/AdsManager.hpp"
#include "menus/RexNameManger.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/services/AimIK.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "player/AimController.hpp"
#include "player/AttackImageController.hpp"
#include "player/BigDinoHandler.hpp"
#include "player/CoinScore.hpp"
#include "player/RexAtackController.hpp"
#include "player/TargetReturn.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "run/ResultManager.hpp"
#include "run/ScoreSystem.hpp"
#include "state/FinancialManager.hpp"
#include "tests/player/dinosaur/DinosaurScene.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/EnemyDemageHandler.hpp"

namespace dino_test {

// The attack trigger's sphere, in front of the dinosaur's head.
inline const glm::vec3 kReach{0.f, 1.f, 2.f};
// Far from everything: where huntables wait before they walk in.
inline const glm::vec3 kAway{0.f, 1.f, 40.f};

struct Huntable {
    std::string tag = "Ally";
    int32_t life = 50;
    int32_t dinoLevel = 0;
    bool big = false;
    bool mission = false;
    bool enemy = false;
    // Pieces a scene may forget.
    bool deactivator = true, damage = true, targetReturn = true, bigHandler = true;
};

class HuntTest : public DinosaurTest {
  protected:
    // The scene with dinosaur `playerLevel` and its attack trigger of level `triggerLevel`.
    void BuildHunt(int32_t playerLevel = 1, int32_t triggerLevel = 0);

    // Made away from the dinosaur; Reach() and Leave() walk it in and out.
    platform::GameObject& Make(const Huntable& h);
    platform::GameObject& Artefact(int32_t coins, int colliders = 1);
    void Reach(platform::GameObject& o) {
        o.transform().SetPosition(kReach + glm::vec3(0, 0, .5f));
    }
    void Leave(platform::GameObject& o) { o.transform().SetPosition(kAway); }
    // Frames until at least n physics steps have run.
    void Steps(int n);

    game::RexAtackController* Trigger() const;
    game::AimController* Aim() const { return Body() ? Body()->aim.Get() : nullptr; }
    platform::Transform* BitePoint() const;

    game::ResultManager* results = nullptr;
    game::FinancialManager* wallet = nullptr;
    game::AdsManager* ads = nullptr;
    game::AchivementManger* achievements = nullptr;
    game::RexNameManger* names = nullptr;
    game::AttackImageController* prompt = nullptr;
    platform::GameObject* attackButton = nullptr;
    platform::GameObject* fightPanel = nullptr;
    platform::Slider* fightBar = nullptr;
    platform::GameObject* cantEatPanel = nullptr;
    platform::Text* cantEatText = nullptr;
};

}  // namespace dino_test
