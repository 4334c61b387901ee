/*
 * Plays and stops the audio sources of a dinosaur model when its animation events call in by name.
 * Source resolves the reference for each handler and logs a missing one. TrexRoarStop has a second
 * duty: outside a menu it calls TrexButtonController's OnRoarButtonExit, and TrexDeathRoarplay
 * goes through it when a roar is still running.
 */
#include "player/TrexSoundManger.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "player/TrexButtonController.hpp"

namespace game {
void TrexSoundManger::Messages(platform::MessageTable& t) {
    t.Add("Step1", &TrexSoundManger::Step1);
    t.Add("Step2", &TrexSoundManger::Step2);
    t.Add("TrexRoarplay", &TrexSoundManger::TrexRoarplay);
    t.Add("TrexRoarStop", &TrexSoundManger::TrexRoarStop);
    t.Add("TrexBitePlay", &TrexSoundManger::TrexBitePlay);
    t.Add("TrexDeathRoarplay", &TrexSoundManger::TrexDeathRoarplay);
    t.Add("TrexDeathRoarStop", &TrexSoundManger::TrexDeathRoarStop);
}

platform::AudioSource* TrexSoundManger::Source(const platform::Ref<platform::AudioSource>& source,
                                               const char* event, unsigned bit) {
    if (platform::AudioSource* s = source.Get()) return s;
    // Each event owns one bit of warned_, so a new event needs an unused power of two. After
    // warnings for Step1 (1) and TrexRoarplay (4) the mask is 5, and TrexRoarStop (64) can still
    // warn about the same source.
    if (!(warned_ & bit)) {
        warned_ |= bit;
        platform::Log::Warning("TrexSoundManger on " + gameObject().name() + ": no source for " +
                               event + ".");
    }
    return nullptr;
}

void TrexSoundManger::Step1() {
    if (auto* s = Source(step1, "Step1", 1u)) s->Play();
}
void TrexSoundManger::Step2() {
    if (auto* s = Source(step2, "Step2", 2u)) s->Play();
}
void TrexSoundManger::TrexRoarplay() {
    if (auto* s = Source(TrexRoar, "TrexRoarplay", 4u)) s->Play();
}
void TrexSoundManger::TrexBitePlay() {
    if (auto* s = Source(Bite, "TrexBitePlay", 8u)) s->Play();
}
void TrexSoundManger::TrexDeathRoarplay() {
    // A death cuts the roar clip short before its stop event: without this the roar would run
    // on through a revive, holding the spawners back and the roar controls hidden for good.
    if (!isMenu)
        if (const TrexButtonController* controls = TrexButtonController::instance.Get();
            controls && controls->abilityStatus)
            TrexRoarStop();
    if (auto* s = Source(DeathRoar, "TrexDeathRoarplay", 16u)) s->Play();
}
void TrexSoundManger::TrexDeathRoarStop() {
    if (auto* s = Source(DeathRoar, "TrexDeathRoarStop", 32u)) s->Stop();
}

// A missing source only skips the sound; the roar still has to end, or the controls would stay in
// their roar state.
void TrexSoundManger::TrexRoarStop() {
    if (auto* s = Source(TrexRoar, "TrexRoarStop", 64u)) s->Stop();
    if (isMenu) return;
    if (TrexButtonController* controls = TrexButtonController::instance.Get())
        controls->OnRoarButtonExit();
    else
        platform::Log::Warning("TrexSoundManger: no TrexButtonController; the roar is not ended.");
}

}  // namespace game
