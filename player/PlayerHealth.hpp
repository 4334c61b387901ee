// Predator bites on the player's dinosaur: at once on the meter, or after a delay on its own
// health.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Slider.hpp"

namespace game {

class PlayerHealth : public platform::Component {
  public:
    float startingHealth = 100.f;
    float currentHealth = 100.f;
    platform::Ref<platform::Slider> healthBar;
    float healthRegen = 1.5f;
    bool useHitSounds = false;
    bool useHitDelay = false;
    bool destroyPlayerOnDeath = false;
    float hitDelaySeconds = 0.5f;
    float tempDamage = 0.f;                             // the damage of the latest delayed hit
    bool isDead = false;                                // set by the delayed path only
    platform::Ref<platform::AudioSource> _audioSource;  // found at start
    float timer = 0.f;
    int32_t hitSoundSize = 0;
    std::vector<platform::AudioClip> hitSounds;
    std::vector<bool> foldOutListHit;

    void OnStart() override;

    // One landed predator attack.
    void DamagePlayer(float damageTaken);
    void Death();
    void Revive();

    static void Messages(platform::MessageTable& t);

  private:
    platform::Routine Delay(float damage);
    void PlayHitSound();
};

}  // namespace game
