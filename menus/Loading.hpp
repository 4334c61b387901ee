// The loader scene's countdown: waits, then loads the build index stored under Key_Loading once.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"

namespace game {

class Loading : public platform::Component {
  public:
    static inline platform::Ref<Loading> instance;

    float loadindtime = 5.f;  // seconds left
    int32_t Level = 1;        // build index to load
    bool ispaused = true;     // read by nothing

    // Reads the index to load; a one-off index above 1 shortens the wait and is reset.
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace game
