/*
 * Changes a render setting shared by the whole scene, so the way back from black is the colour
 * saved in OnCreate.
 */
#include "state/ChangeLightColor.hpp"

#include "platform/core/World.hpp"
#include "platform/render/RenderSettings.hpp"

namespace game {

void ChangeLightColor::OnCreate() {
    if (!instance)
        instance = *this;
    else
        gameObject().world().Destroy(gameObject());
    // Has to be read before changeLightTOdark runs, or black is recorded as the original.
    originalAmbientLight = platform::RenderSettings::ambientLight();
}

void ChangeLightColor::changeLightTOdark() {
    platform::RenderSettings::SetAmbientLight(platform::Color::black);
}

void ChangeLightColor::changeLightTOOrignal() {
    platform::RenderSettings::SetAmbientLight(originalAmbientLight);
}

}  // namespace game
