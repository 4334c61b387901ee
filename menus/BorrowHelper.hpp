// After a borrow reward: the play button for the locked dinosaur, its unlock controls hidden.
#pragma once

#include <vector>

#include "platform/core/World.hpp"

namespace game {

class BorrowHelper : public platform::Component {
  public:
    static inline platform::Ref<BorrowHelper> Instance;

    std::vector<platform::Ref<platform::GameObject>> gameObjects;  // hidden on a borrow
    platform::Ref<platform::GameObject> playButton;

    // A live instance already registered destroys this one's object.
    void OnCreate() override;

    void ActivatePlayButtonAndDeactivateOthers();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
