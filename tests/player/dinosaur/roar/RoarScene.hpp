// Fixture for the roar tests: the controls with both cameras and the roar's objects, the
// super-power cooldown with a button per dinosaur index, the ability effect list, and one dinosaur
// built from the game's own template (no legs: it stands still, its animator idles).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/CameraPath.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/RexController.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "player/TrexSoundManger.hpp"
#include "state/PlayerManager.hpp"
#include "tests/state/StateTest.hpp"
#include "world/EnemyParticleManager.hpp"

namespace roar_test {

struct RoarOptions {
    int32_t index = 3;
    size_t originals = 2;  // objects in OrignalObjects
    size_t buttons = 12;   // super-power buttons for the indices 0, 1, ...
    bool dinosaur = true;
    bool mainCamera = true;
    bool roarCamera = true;
    float first = 2.f;  // the first countdown
    float cooldown = 5.f;
};

class RoarTest : public state_test::StateTest {
  protected:
    RoarTest();

    // Builds the scene and runs its first frame.
    void Build(const RoarOptions& options = {});
    // Frames until the super power is ready (false after 60 s).
    bool UntilReady();
    // Taps the shown button of the played dinosaur and runs that frame.
    void TapRoar();
    // Frames until the roar's end (false after 10 s).
    bool UntilRoarEnds();

    // The button of dinosaur index i, or null.
    platform::GameObject* Button(size_t i) const;
    std::vector<size_t> ShownButtons() const;

    platform::GameObject* Dinosaur() const { return dinosaur.Get(); }
    game::RexController* Body() const;
    game::TrexSoundManger* Sounds() const;
    // The dinosaur's child `name`, or null.
    platform::GameObject* Part(const std::string& name) const;
    std::string AnimState() const;

    platform::Template rocks;  // the vortex burst; counts the ones made
    platform::Template sparks;
    int rocksMade = 0;
    platform::Ref<platform::GameObject> lastRock;

    game::PlayerManager* players = nullptr;
    game::TrexButtonController* controls = nullptr;
    game::SuperPowerManager* power = nullptr;
    game::EnemyParticleManager* effects = nullptr;
    platform::GameObject* mainCam = nullptr;
    platform::GameObject* roarCam = nullptr;
    platform::GameObject* flash = nullptr;
    platform::GameObject* panel = nullptr;
    std::vector<platform::GameObject*> originals;
    platform::Ref<platform::GameObject> dinosaur;
};

}  // namespace roar_test
