// Signs the local user in to the games service when the scene is built.
#pragma once

#include "platform/core/World.hpp"

namespace game {

class GamesServiceAuthentication : public platform::Component {
  public:
    static inline platform::Ref<GamesServiceAuthentication> instance;

    bool isAutherrized = false;

    void OnCreate() override;

    void ProcessAuthentication(bool success) { isAutherrized = success; }
};

}  // namespace game
