// The on-screen controls of a run: links the spawned dinosaur with the player camera, turns the
// attack and boost controls into the dinosaur's trigger and speed, and runs the roar cycle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace game {

class RexController;

class TrexButtonController : public platform::Component {
  public:
    static inline platform::Ref<TrexButtonController> instance;

    platform::Ref<RexController> Player;
    std::vector<platform::Ref<platform::GameObject>> RoarObjects;     // on while roaring
    std::vector<platform::Ref<platform::GameObject>> OrignalObjects;  // off while roaring
    platform::Ref<platform::GameObject> CamMain;                      // the spawned player camera
    platform::Ref<platform::GameObject> RoarCam;
    platform::Ref<platform::SphereCollider> sphereCollider;
    float BoosTspeed = 0.f;    // forward speed while boosting
    float orignalspeed = 0.f;  // forward speed to restore
    platform::Ref<platform::Transform> abilityArea;
    bool isBoosting = false;
    bool abilityStatus = false;  // a roar is running

    void OnCreate() override;
    void OnStart() override;
    // After every update, so a meter emptied this frame ends the boost in this frame.
    void OnLateUpdate() override;

    void PlayerAssiner(platform::Ref<RexController> body);
    void OnAttackButtonEnter();
    void OnBoastButtonEnter();
    void OnBoastButtonExit();
    void OnRadarPreesed() {}
    void RactiveRadar() {}

    // The roar: its start from the roar control, its end from the roar clip's stop event (or a
    // mission area's intro, with no start before it).
    void OnRoarButtonEnter();
    void OnRoarButtonEnter(int32_t ignored);  // main camera and the second original object off
    void OnRoarButtonPlay();
    void OnRoarButtonExit();

    static void Messages(platform::MessageTable& t);

  private:
    // A jump or a death can cut the roar clip before its stop event; the roar then ends here.
    void EndCutRoar();
    bool roarClipSeen_ = false;  // the running roar's clip has started
};

}  // namespace game
