/*
 * Builds a step that decides once per revive offer whether to click the button and after what
 * delay. Its state sits behind a shared_ptr, so copies of the std::function go on with the same
 * decision.
 */
#include "app/AutoPlayAds.hpp"

#include <memory>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "run/UIManager.hpp"

namespace app {
namespace {

constexpr double kReviveChance = 0.5;

struct Revive {
    bool drawn = false;  // this death's choice is made
    bool tap = false;
    double tapAt = 0;
};

// The free-revive button while the save-me countdown shows it.
platform::Button* OfferedRevive() {
    const game::UIManager* hud = game::UIManager::instance.Get();
    if (!hud || !hud->issaveme) return nullptr;
    platform::GameObject* o = hud->FreeReviveButton.Get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    platform::Button* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

}  // namespace

AutoPlay::Step AdsReviveStep() {
    auto state = std::make_shared<Revive>();
    return [state](AutoPlay& a, double now) {
        platform::Button* button = OfferedRevive();
        if (!button) {
            // The offer is gone, so the next one gets its own draw.
            state->drawn = false;
            return false;
        }
        if (!state->drawn) {
            state->drawn = true;
            state->tap = a.Between(0.0, 1.0) < kReviveChance;
            // Drawn even when there will be no tap, so an offer takes two random values either
            // way.
            state->tapAt = now + a.Between(0.5, 3.0);
        }
        if (state->tap && now >= state->tapAt) {
            // One click per offer: drawn stays true, so nothing is decided again until the button
            // has been away.
            state->tap = false;
            a.world().Module<platform::UiModule>().QueueClick(*button);
        }
        return false;
    };
}

}  // namespace app
