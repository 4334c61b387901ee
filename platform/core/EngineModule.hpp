// Base of the engine services that hook into fixed points of the frame (input, physics, UI,
// animation, storage).
#pragma once

namespace platform {

// Each hook runs guarded: a throw is logged and the frame goes on.
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}               // step 1: sample input
    virtual void PhysicsStep(float /*dt*/) {}  // step 4: simulation, then trigger/collision calls
    virtual void UiEvents() {}                 // step 5, before per-frame callbacks
    virtual void AnimationUpdate(float /*dt*/) {}  // step 7
    virtual void EndFrame() {}                     // step 9, after destroys
    virtual void SceneUnloaded() {}                // after the old scene's objects are gone
};

}  // namespace platform
