// Fixture for the mission tests: the world test's level, HUD, ads and effects, plus the music,
// the banner, the player level, a tutorial and a player that walks into fight areas.
#pragma once

#include <string>
#include <vector>

#include "menus/SoundManager.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/storage/SaveKit.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "player/RadarManger.hpp"
#include "tests/world/WorldScene.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/ExportFight/AnimationController.hpp"
#include "world/ExportFight/EnemyPointTagManager.hpp"
#include "world/ExportFight/FightAreaTrigger.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/IndexInfo.hpp"
#include "world/ExportFight/MissionTextDisplay.hpp"
#include "world/ExportFight/OverallMissionProgress.hpp"
#include "world/ExportFight/PlayerFightController.hpp"
#include "world/ExportFight/PlayerLevelManager.hpp"
#include "world/TutorialManager.hpp"

namespace mission_test {

struct FightOptions {
    std::string name = "Fight";
    glm::vec3 at{0.f, 0.f, 100.f};
    int enemies = 6;  // drawn count: min = max
    bool tutorial = false;
    bool respawning = false;
    int beacons = 1;  // objects the area hides
};

class MissionTest : public world_test::WorldTest {
  protected:
    MissionTest();
    ~MissionTest() override;

    // The level (no free prey or enemies), the music, the banner, the player level, the player
    // far from every fight; `missions` fights listed in the rotation (none: no rotation).
    void BuildMissions();
    // A fight object, switched off, with its points and area; `On` switches it on.
    platform::GameObject& MakeFight(const FightOptions& o);
    game::FightManager& On(platform::GameObject& fight);
    game::OverallMissionProgress& Rotation(std::vector<platform::GameObject*> missions);
    game::TutorialManager& Tutorial(int steps, const std::string& key = "TutorialCompleted");

    // Walks the player into (or out of) a fight's area and lets the physics see it.
    void Enter(const game::FightManager& fight);
    void Leave();
    // The grab's report and removal and the bite's death, as the player's bite runs them.
    void Catch(platform::GameObject& enemy);
    std::vector<platform::GameObject*> Enemies(const game::FightManager& fight) const;
    int Tagged(const std::string& tag) const;
    std::string Popup() const;
    std::string Music() const { return music->audioSource->clip.name; }

    platform::Template fightPreyT;
    game::SoundManager* music = nullptr;
    game::MissionTextDisplay* banner = nullptr;
    game::PlayerLevelManager* levels = nullptr;
    game::PlayerFightController* player = nullptr;
    game::RadarManger* radar = nullptr;
    platform::GameObject* popupPanel = nullptr;
    platform::Image* bar = nullptr;
    platform::Text* levelLabel = nullptr;
    std::vector<platform::GameObject*> beacons;  // of the last fight made
    platform::GameObject* hint = nullptr;        // of the last tutorial fight made
};

}  // namespace mission_test
