/*
 * Takes bites by one of two routes. Without a delay, the damage comes straight off the shared
 * hunger meter and currentHealth copies what is left. With one, a routine later takes it off this
 * component's own currentHealth and leaves the meter alone. A fatal hit on the first route sets
 * the death trigger, on the second it destroys the object or sets isDead.
 */
#include "player/PlayerHealth.hpp"

#include <cmath>

#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "player/HungerManger.hpp"

namespace game {

void PlayerHealth::Messages(platform::MessageTable& t) {
    t.Add("DamagePlayer", &PlayerHealth::DamagePlayer);
    t.Add("Death", &PlayerHealth::Death);
    t.Add("Revive", &PlayerHealth::Revive);
}

void PlayerHealth::OnStart() {
    _audioSource = GetComponent<platform::AudioSource>();
}

void PlayerHealth::DamagePlayer(float damageTaken) {
    // Such a hit would leave a meter that never runs out.
    if (!std::isfinite(damageTaken)) {
        platform::Log::Warning(
            "PlayerHealth: a hit whose damage is not a finite number is ignored.");
        return;
    }
    if (isDead) return;
    // Each bite starts its own routine, so bites that overlap all count: from 100, two of 30 leave
    // 40.
    if (useHitDelay) {
        // Each hit carries its own damage through the delay.
        StartRoutine(Delay(damageTaken));
        tempDamage = damageTaken;
        return;
    }
    HungerManger* meter = HungerManger::instance.Get();
    if (!meter) {
        platform::Log::Error("PlayerHealth: the scene has no HungerManger; the hit is lost.");
        return;
    }
    // With 20 on the meter, a bite of 25 leaves -5: Death sets the animation here, and
    // HungerManger's own update sees the value at or below zero and runs the death road.
    meter->Current -= damageTaken;
    currentHealth = meter->Current;
    PlayHitSound();
    if (currentHealth <= 0.f && !destroyPlayerOnDeath) Death();
}

platform::Routine PlayerHealth::Delay(float damage) {
    co_await platform::WaitForSeconds{hitDelaySeconds};
    PlayHitSound();
    currentHealth -= damage;
    if (currentHealth <= 0.f) {
        if (destroyPlayerOnDeath) {
            platform::Destroy(gameObject());
        } else {
            platform::Log::Info("Player has died");
            isDead = true;
        }
    }
}

void PlayerHealth::PlayHitSound() {
    if (!useHitSounds) return;
    platform::AudioSource* source = _audioSource.Get();
    // No clips or no source: the hit goes on silently.
    if (!source || hitSounds.empty()) return;
    // The index stays valid only as long as Range excludes its upper bound.
    const int i = platform::Random::Range(0, static_cast<int>(hitSounds.size()));
    source->PlayOneShot(hitSounds[static_cast<size_t>(i)]);
}

// Sets the animation trigger only; health, the meter and isDead are left as they are.
void PlayerHealth::Death() {
    if (platform::Animator* a = GetComponent<platform::Animator>())
        a->SetTrigger("Death");
    else
        platform::Log::Error("PlayerHealth on " + gameObject().name() +
                             ": no animator for \"Death\".");
}

void PlayerHealth::Revive() {
    if (platform::Animator* a = GetComponent<platform::Animator>())
        a->SetTrigger("BackToLife");
    else
        platform::Log::Error("PlayerHealth on " + gameObject().name() +
                             ": no animator for \"BackToLife\".");
}

}  // namespace game
