/*
 * Switches the stage's ability areas, either all off together or one by dinosaur index.
 * AbilityActive leaves the other areas as they are, so showing a single area takes an AllFalse
 * call first.
 */
#include "menus/UIParcitcleManager.hpp"

namespace game {

void UIParcitcleManager::Messages(platform::MessageTable& t) {
    t.Add("AllFalse", &UIParcitcleManager::AllFalse);
}

void UIParcitcleManager::AllFalse() {
    for (auto* area : {&ElectroArea, &VortexjawArea, &AcidspitterArea, &BlazewrathArea,
                       &SolarflareArea, &AlphaRexArea})
        if (platform::GameObject* o = area->Get()) o->SetActive(false);
}

void UIParcitcleManager::AbilityActive(bool val, int32_t abl) {
    platform::Ref<platform::GameObject>* area = nullptr;
    switch (abl) {
        case 6:
            area = &ElectroArea;
            break;
        case 7:
            area = &VortexjawArea;
            break;
        case 8:
            area = &AcidspitterArea;
            break;
        case 9:
            area = &BlazewrathArea;
            break;
        case 10:
            area = &SolarflareArea;
            break;
        case 11:
            area = &AlphaRexArea;
            break;
        // Leaving here keeps area non-null for the dereference below; a new case has to set it as
        // well.
        default:
            return;
    }
    if (platform::GameObject* o = area->Get()) o->SetActive(val);
}

}  // namespace game
