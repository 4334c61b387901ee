/*
 * Drains the meter over time and turns its level into the starving warning, the bar's value and
 * the dinosaur's death. Food and damage only change Current; OnUpdate acts on the result the next
 * time it runs. The isstart flag gates that work: StartHunger sets it and DeathRoad clears it, so
 * a death is not handled again until the meter is restarted.
 */
#include "player/HungerManger.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "player/StarvingEffect.hpp"
#include "run/FireBotton.hpp"
#include "run/UIManager.hpp"

namespace game {

void HungerManger::Messages(platform::MessageTable& t) {
    t.Add("StartHunger", &HungerManger::StartHunger);
    t.Add("HealthPlus", &HungerManger::HealthPlus);
    t.Add("StarwingReward", &HungerManger::StarwingReward);
    t.Add("PlayedValMinus", &HungerManger::PlayedValMinus);
    t.Add("TutorialAssigner", &HungerManger::TutorialAssigner);
}

void HungerManger::OnStart() {
    instance = *this;
    StartHunger(hungers);
    isRewardClaimed = false;
}

void HungerManger::StartHunger(float val) {
    max = Current = val;
    isstart = true;
    if (platform::Slider* bar = HungerBar.Get()) {
        // The maximum first, so the value is held by the new range; it shows full.
        const float whole = std::trunc(val);
        bar->SetMaxValue(whole);
        bar->SetValue(whole + 10.f);
    }
}

void HungerManger::HealthPlus(float health) {
    // A NaN fails every comparison, so neither the cap nor the death test would ever act on it.
    if (!std::isfinite(health)) {
        platform::Log::Warning("HungerManger: food that is not a finite number is ignored.");
        return;
    }
    Current += health;
    // With max 100 and Current 105, food worth 20 gives 125, held at 110. Going over the cap also
    // restarts a stopped meter.
    if (Current > max + 10.f) {
        Current = max + 10.f;
        isstart = true;
    }
}

void HungerManger::StarwingReward() {
    isstart = true;
    Current = max + 10.f;
}

void HungerManger::OnUpdate() {
    UIManager* hud = UIManager::instance.Get();
    if (istuturial || !isstart || (hud && hud->isDead)) return;
    if (isHungerRequired) Current -= platform::Time::deltaTime();
    const float c = Current;
    StarvingEffect* tint = StarvingEffect::instance.Get();
    // While the value stays at or below the threshold this is set again each frame, so the panel
    // and tint calls below repeat until food lifts it or isRewardClaimed is set.
    if (c <= starwingAmount && !isRewardClaimed) isstarwing = true;
    if (c > starwingAmount && isstarvingenabled) {
        isstarvingenabled = false;
        if (hud) hud->HidestarwingPanel();
        if (tint) tint->StopStarvingEffect();
    }
    if (isstarwing) {
        if (hud) hud->ShowstarwingPanel();
        isstarwing = false;
        isstarvingenabled = true;
        if (tint) tint->StartStarvingEffect();
    }
    // The bar shows whole units, so it can read 0 while 0.4 is left and the dinosaur still lives.
    if (platform::Slider* bar = HungerBar.Get()) bar->SetValue(std::trunc(Current));
    if (Current <= 0.f) DeathRoad();
}

void HungerManger::DeathRoad() {
    UIManager* hud = UIManager::instance.Get();
    if (hud) hud->HidestarwingPanel();
    isstart = false;
    if (hud) {
        hud->PlayerDie();
        hud->ShowTimePanel();
    } else {
        platform::Log::Error("HungerManger: the scene has no UIManager; the dinosaur cannot die.");
    }
    if (FireBotton* fire = FireBotton::instance.Get()) fire->FireStop();
    // Full again, so that a restarted meter does not find zero and die at once.
    Current = max;
}

}  // namespace game
