// Fills the info panel's stats for the dinosaur shown in the garage.
#pragma once

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

struct RexStats {
    std::string Health;
    std::string Size;
    std::string Ability;
    platform::Sprite imgAbility;
    std::string eats;  // not shown
    platform::Sprite imgeats;
    std::string eats2;  // not shown
    platform::Sprite imgeats2;
};

class AbilitiesManager : public platform::Component {
  public:
    static inline platform::Ref<AbilitiesManager> instance;

    platform::Ref<platform::StyledText> HealthText;
    platform::Ref<platform::StyledText> Sizetxt;
    platform::Ref<platform::StyledText> Ability;
    platform::Ref<platform::Image> imgAbility;
    platform::Ref<platform::StyledText> eatstxt;  // nothing writes it
    platform::Ref<platform::Image> imgeats;
    std::string eats2;  // unused
    platform::Ref<platform::Image> imgeats2;
    std::vector<RexStats> RexAbilitiesList;  // by dinosaur index

    void OnStart() override { instance = *this; }

    void UpdatePlayerInfo();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
