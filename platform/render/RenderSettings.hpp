// Scene lighting settings of the current world: the ambient light colour.
#pragma once

#include "platform/core/EngineModule.hpp"
#include "platform/math/Color.hpp"

namespace platform {

class World;

// Each world keeps its own (tests stay isolated); a scene load starts again from the default,
// which the scene's builder may change, as a scene's lighting belongs to the scene.
class RenderSettings : public EngineModule {
  public:
    static constexpr Color kDefaultAmbientLight{0.2f, 0.2f, 0.2f, 1.f};

    explicit RenderSettings(World&) {}

    // Of the current world; with no world, reads give the default and sets are ignored.
    static Color ambientLight();
    static void SetAmbientLight(Color c);

    void SceneUnloaded() override { ambient_ = kDefaultAmbientLight; }

  private:
    Color ambient_ = kDefaultAmbientLight;
};

}  // namespace platform
