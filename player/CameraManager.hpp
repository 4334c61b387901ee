// Holds the scene's follow cameras; nothing reads them.
#pragma once

#include <vector>

#include "platform/core/World.hpp"
#include "platform/services/FollowCamera.hpp"

namespace game {

class CameraManager : public platform::Component {
  public:
    platform::Ref<platform::FollowCamera> MainCam;
    std::vector<platform::Ref<platform::FollowCamera>> cameraControllers;

    void DeAttach() {}

    static void Messages(platform::MessageTable& t) { t.Add("DeAttach", &CameraManager::DeAttach); }
};

}  // namespace game
