// Fixture for the dinosaur tests: the game content of a run (controls, HUD, meter, tint, boost,
// spawner with per-index camera and dinosaur templates) built as one batch, as the scene does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/TargetArrows.hpp"
#include "platform/ui/Slider.hpp"
#include "player/BoastManger.hpp"
#include "player/HungerManger.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerSpawner.hpp"
#include "player/RexController.hpp"
#include "player/StarvingEffect.hpp"
#include "player/TargetArrowsText.hpp"
#include "player/TrexButtonController.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "run/FireBotton.hpp"
#include "run/UIManager.hpp"
#include "state/PlayerManager.hpp"
#include "tests/state/StateTest.hpp"

namespace dino_test {

// What each spawned object saw when it started.
struct HandOffLog {
    // On the camera, just before its CamStarter.
    bool cameraSawDinosaur = true;
    bool cameraSawCamMain = true;
    // On the dinosaur, just before its body.
    bool dinosaurSawHudCamera = false;
    bool dinosaurSawCamMain = false;
    int dinosaurStarts = 0;
};

struct SceneOptions {
    int32_t playerLevel = 1;
    int cameraTemplates = 12;
    int dinosaurTemplates = 12;
    float hungers = 100.f;
    float starwingAmount = 30.f;
    bool isHungerRequired = true;
    float forwardSpeed = 6.f;
    int32_t rexLevel = 1;
    // More pieces on every dinosaur template and in the game content (after the rest).
    std::function<void(platform::GameObject&)> dinosaur = {};
    std::function<void(platform::GameObject&)> content = {};
};

class DinosaurTest : public state_test::StateTest {
  protected:
    DinosaurTest();

    // Builds the game content and runs its first frame (spawner, camera, dinosaur all start).
    void BuildScene(const SceneOptions& options = {});

    // An animator graph with the triggers the game sets, each leading to a state of its name.
    static std::shared_ptr<const platform::AnimatorController> BodyGraph();
    // The state the dinosaur's animator is in (empty when there is none).
    std::string AnimState() const;

    platform::GameObject* Dinosaur() const { return spawner->currentPlayer.Get(); }
    game::RexController* Body() const;
    game::PlayerController* Legs() const;
    game::PlayerHealth* Health() const;

    HandOffLog handOff;
    std::vector<platform::Template> cameraTemplates;
    std::vector<platform::Template> dinosaurTemplates;

    game::PlayerManager* players = nullptr;
    game::TrexButtonController* controls = nullptr;
    game::UIManager* hud = nullptr;
    game::HungerManger* meter = nullptr;
    game::StarvingEffect* tint = nullptr;
    game::BoastManger* boost = nullptr;
    game::FireBotton* fire = nullptr;
    game::PlayerSpawner* spawner = nullptr;
    game::TargetArrowsText* arrowsText = nullptr;
    platform::TargetArrows* arrows = nullptr;
    platform::Slider* hungerBar = nullptr;
    platform::Slider* boostBar = nullptr;
    platform::GameObject* menuCamera = nullptr;
    platform::GameObject* starvingPanel = nullptr;
    platform::GameObject* timePanel = nullptr;
};

}  // namespace dino_test
