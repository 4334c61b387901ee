/*
 * Routes the static ambient light calls to the current world's own module, which is looked up anew
 * on each call.
 */
#include "platform/render/RenderSettings.hpp"

#include "platform/core/World.hpp"

namespace platform {

Color RenderSettings::ambientLight() {
    World* w = World::TryCurrent();
    return w ? w->Module<RenderSettings>().ambient_ : kDefaultAmbientLight;
}

void RenderSettings::SetAmbientLight(Color c) {
    if (World* w = World::TryCurrent()) w->Module<RenderSettings>().ambient_ = c;
}

}  // namespace platform
