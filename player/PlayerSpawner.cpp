/*
 * Brings the chosen dinosaur into the scene in two steps, camera first. OnStart reads the index
 * and creates the camera; CamStarter on that camera then calls OnInstantiateCompleted, which hands
 * the camera to the controls, the HUD and the target arrows before it spawns the dinosaur. Both
 * objects are kept, so that they can be shown or hidden together.
 */
#include "player/PlayerSpawner.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/TargetArrows.hpp"
#include "player/RexController.hpp"
#include "player/TargetArrowsText.hpp"
#include "player/TrexButtonController.hpp"
#include "run/UIManager.hpp"
#include "state/PlayerManager.hpp"

namespace game {
namespace {

// The template for a dinosaur index, or null with an error line when the scene has none.
const platform::Template* TemplateAt(const std::vector<const platform::Template*>& list,
                                     int32_t index, const char* what) {
    // The negative test runs before the cast, and an empty slot in the list counts as missing.
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[index]) {
        platform::Log::Error("PlayerSpawner: no " + std::string(what) + " template for dinosaur " +
                             std::to_string(index) + "; nothing spawned.");
        return nullptr;
    }
    return list[index];
}

}  // namespace

void PlayerSpawner::Messages(platform::MessageTable& t) {
    t.Add("InstantiatePlayerCamera", &PlayerSpawner::InstantiatePlayerCamera);
    t.Add("OnInstantiateCompleted", &PlayerSpawner::OnInstantiateCompleted);
    t.Add("SpawnPlayer", &PlayerSpawner::SpawnPlayer);
    t.Add("CurrenPlayerAndCamActive", &PlayerSpawner::CurrenPlayerAndCamActive);
}

// Registers at creation, ahead of the start step in which CamStarter looks the spawner up.
void PlayerSpawner::OnCreate() {
    instance = *this;
}

void PlayerSpawner::OnStart() {
    if (PlayerManager* players = PlayerManager::instance.Get())
        current = players->playerLevel;
    else
        platform::Log::Error("PlayerSpawner: the scene has no PlayerManager; spawning dinosaur " +
                             std::to_string(current) + ".");
    InstantiatePlayerCamera();
}

void PlayerSpawner::InstantiatePlayerCamera() {
    if (const platform::Template* t = TemplateAt(PlayerCameras, current, "camera"))
        came = platform::Instantiate(*t);
}

void PlayerSpawner::OnInstantiateCompleted() {
    // The controls and the HUD get the camera object, the arrows and their text its Camera
    // component, which is null when there is no camera object.
    platform::Camera* camera = came ? came->GetComponent<platform::Camera>() : nullptr;
    if (TrexButtonController* controls = TrexButtonController::instance.Get())
        controls->CamMain = came;
    if (UIManager* hud = UIManager::instance.Get()) hud->AssignPlayerCamera(came);
    if (platform::TargetArrows* arrows = targetArrows.Get()) arrows->camera = camera;
    if (TargetArrowsText* text = targetArrowsText.Get()) {
        text->cam = camera;
        // Enabled only after its camera is set, so it does not begin work without one; the arrows
        // below follow the same order.
        text->SetEnabled(true);
    }
    if (platform::TargetArrows* arrows = targetArrows.Get()) {
        arrows->gameObject().SetActive(true);
        arrows->SetEnabled(true);
    }
    // Last, so the dinosaur starts with the camera already handed out.
    SpawnPlayer();
}

void PlayerSpawner::SpawnPlayer() {
    const platform::Template* t = TemplateAt(reference, current, "dinosaur");
    if (!t) return;
    currentPlayer = platform::Instantiate(*t);
    // A dinosaur without the controller is reported but stays in the scene.
    if (currentPlayer && !currentPlayer->GetComponent<RexController>())
        platform::Log::Error("PlayerSpawner: " + currentPlayer->name() +
                             " has no RexController; it never registers with the controls and "
                             "the HUD.");
}

void PlayerSpawner::CurrenPlayerAndCamActive(bool val) {
    if (currentPlayer) currentPlayer->SetActive(val);
    if (came) came->SetActive(val);
}

}  // namespace game
