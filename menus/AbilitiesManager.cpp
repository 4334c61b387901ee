/*
 * Copies one dinosaur's record from RexAbilitiesList into the panel's labels and images when the
 * UpdatePlayerInfo message arrives, choosing it by the garage's current index.
 */
#include "menus/AbilitiesManager.hpp"

#include <string>

#include "menus/CarGarageHandler.hpp"
#include "platform/core/Log.hpp"

namespace game {

void AbilitiesManager::Messages(platform::MessageTable& t) {
    t.Add("UpdatePlayerInfo", &AbilitiesManager::UpdatePlayerInfo);
}

void AbilitiesManager::UpdatePlayerInfo() {
    const CarGarageHandler* garage = CarGarageHandler::instance.Get();
    const int32_t i = garage ? garage->current : 0;
    // Without a garage, index 0 is used. The sign is tested before the cast, since -1 as size_t
    // would be huge; an index outside the list leaves the old stats on screen.
    if (i < 0 || static_cast<size_t>(i) >= RexAbilitiesList.size()) {
        platform::Log::Warning("AbilitiesManager: no stats for dinosaur " + std::to_string(i) +
                               ".");
        return;
    }
    const RexStats& r = RexAbilitiesList[static_cast<size_t>(i)];
    if (platform::StyledText* t = HealthText.Get()) t->text = r.Health;
    if (platform::StyledText* t = Sizetxt.Get()) t->text = r.Size;
    if (platform::StyledText* t = Ability.Get()) t->text = r.Ability;
    if (platform::Image* img = imgAbility.Get()) img->sprite = r.imgAbility;
    if (platform::Image* img = imgeats.Get()) img->sprite = r.imgeats;
    if (platform::Image* img = imgeats2.Get()) img->sprite = r.imgeats2;
}

}  // namespace game
