// The player's dinosaur templates and their cameras, one of each per dinosaur index, and the
// animator graph they share.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Mesh.hpp"

namespace game::data {

// What a dinosaur template carries; all of it unless a test leaves a piece out.
struct DinosaurPieces {
    bool characterController = true;
    bool locomotion = true;  // PlayerController
    bool animator = true;
    bool body = true;  // RexController
    bool health = true;
    bool sounds = true;
    bool attackTrigger = true;  // RexAtackController on its trigger volume
    bool headAim = true;        // AimController
    bool ledgeClimber = true;
    bool mesh = true;
    bool abilityEffects = true;  // the roar effects of indices 6 to 11
    // A garage preview: its roar's end leaves the run alone, and it takes no ability effects.
    bool menuModel = false;
};

// Plays the death clip on the body: the model (its object) rolls over onto its side while its
// parent's animator is in "Death", and gets back up once it is in any other state.
class DeathPose : public platform::Component {
  public:
    float lyingAngle = 80.f;   // degrees about the body's forward axis, lying down
    float fallSeconds = 0.6f;  // from standing to lying
    float riseSeconds = 0.8f;  // from lying to standing

    // How far down the body is, 0 standing to 1 lying.
    float fallen() const { return fallen_; }
    void OnLateUpdate() override;

  private:
    float fallen_ = 0.f;
};

// Builds dinosaur `index` (0..11) on `root`; the root stands where the scene's spawn point put the
// player start, or at the origin without one.
void BuildDinosaur(platform::GameObject& root, int index, const DinosaurPieces& pieces = {});
// Builds the player camera of dinosaur `index`: camera, CamStarter, follow camera.
void BuildPlayerCamera(platform::GameObject& root, int index);

// The body of dinosaur `index` as the renderer draws it (its build from the per-dinosaur looks);
// none for an index out of range. Shared by every model of that dinosaur.
platform::MeshRef DinosaurMesh(int index);

// The skinned body of dinosaur `index` on `model` (a child of the dinosaur's root), in its own
// skin and build; nothing for an index out of range.
void BuildDinosaurBody(platform::GameObject& model, int index);

// Stable for the program's life, as the spawner holds them by address.
const std::vector<const platform::Template*>& DinosaurTemplates();
const std::vector<const platform::Template*>& PlayerCameraTemplates();

// States "Idle", "Movement", "Jump", "DoubleJump", "WallJump", "Attack", "Death", "BackToLife",
// "Roar"; floats "speed", "jumpNumber", "wallState"; triggers "Attack", "Death", "BackToLife",
// "Roar". Each dinosaur gets its own walk-cycle length.
std::shared_ptr<const platform::AnimatorController> DinosaurAnimatorGraph(int index);

}  // namespace game::data
