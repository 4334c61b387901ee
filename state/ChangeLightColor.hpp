// Switches the scene's ambient light between black and the colour it had at creation.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Color.hpp"

namespace game {

class ChangeLightColor : public platform::Component {
  public:
    static inline platform::Ref<ChangeLightColor> instance;

    platform::Color originalAmbientLight;
    bool isBlack = false;

    // A second copy removes its own object; both record the ambient light.
    void OnCreate() override;

    void changeLightTOdark();
    void changeLightTOOrignal();
};

}  // namespace game
