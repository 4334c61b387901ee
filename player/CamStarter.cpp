/*
 * Calls the spawner once the camera object starts; the spawner then wires the camera up and spawns
 * the dinosaur.
 */
#include "player/CamStarter.hpp"

#include "platform/core/Log.hpp"
#include "player/PlayerSpawner.hpp"

namespace game {

void CamStarter::OnStart() {
    PlayerSpawner* spawner = PlayerSpawner::instance.Get();
    if (!spawner) {
        platform::Log::Error("CamStarter: the scene has no PlayerSpawner; no dinosaur follows.");
        return;
    }
    spawner->OnInstantiateCompleted();
}

}  // namespace game
