// Spawns the selected dinosaur's camera, wires it into the controls, the HUD and the arrows once it
// has started, and only then spawns the dinosaur itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace platform {
class TargetArrows;
}

namespace game {

class TargetArrowsText;

class PlayerSpawner : public platform::Component {
  public:
    static inline platform::Ref<PlayerSpawner> instance;

    int32_t current = 0;  // the dinosaur index being spawned
    // One camera template per dinosaur index, each with a camera and a CamStarter.
    std::vector<const platform::Template*> PlayerCameras;
    platform::Ref<platform::TargetArrows> targetArrows;
    platform::Ref<TargetArrowsText> targetArrowsText;
    // One dinosaur template per dinosaur index.
    std::vector<const platform::Template*> reference;
    platform::Ref<platform::GameObject> currentPlayer;
    platform::Ref<platform::GameObject> came;

    void OnCreate() override;
    void OnStart() override;

    void InstantiatePlayerCamera();
    // Called by the spawned camera's CamStarter once it has started.
    void OnInstantiateCompleted();
    void SpawnPlayer();
    void CurrenPlayerAndCamActive(bool val);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
