/*
 * Passes the current player's numbers on to the hunger, radar and boost meters. PlayerAssigner
 * must have supplied the values first; until then, or while a meter's reference is empty, its
 * start call does nothing.
 */
#include "player/PowerUpsManger.hpp"

#include "player/BoastManger.hpp"
#include "player/HungerManger.hpp"
#include "player/RadarManger.hpp"
#include "state/PlayerManager.hpp"

namespace game {

void PowerUpsManger::Messages(platform::MessageTable& t) {
    t.Add("StartHunger", &PowerUpsManger::StartHunger);
    t.Add("StartRadar", &PowerUpsManger::StartRadar);
    t.Add("StartBoast", &PowerUpsManger::StartBoast);
    t.Add("SetdinoLevel", &PowerUpsManger::SetdinoLevel);
}

void PowerUpsManger::OnStart() {
    // Set at start, not at creation, so code that runs earlier does not find this object through
    // instance.
    instance = *this;
}

void PowerUpsManger::PlayerAssigner(platform::Ref<PlayerManager> values) {
    playervalues = values;
}

void PowerUpsManger::StartHunger() {
    if (playervalues && hm) hm->StartHunger(static_cast<float>(playervalues->health));
}

void PowerUpsManger::StartRadar() {
    if (playervalues && rm) rm->StartRadar(static_cast<float>(playervalues->radartiming));
}

void PowerUpsManger::StartBoast() {
    if (playervalues && bm) bm->StartBoast(static_cast<float>(playervalues->boastTime));
}

}  // namespace game
