// Shows the distance from the player to the first object of a tag, in whole metres.
#pragma once

#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class DinoDistanceManager : public platform::Component {
  public:
    static inline platform::Ref<DinoDistanceManager> instance;

    platform::Ref<platform::StyledText> distText;
    std::string gTag = "Enemy";

    void OnCreate() override { instance = *this; }
    void OnUpdate() override;

    void AssignNewTag(std::string tag) { gTag = std::move(tag); }
    void DisableuiText();

    static void Messages(platform::MessageTable& t) {
        t.Add("AssignNewTag", &DinoDistanceManager::AssignNewTag);
        t.Add("DisableuiText", &DinoDistanceManager::DisableuiText);
    }

  private:
    bool warnedNoPlayer_ = false;
};

}  // namespace game
