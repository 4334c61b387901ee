/*
 * Casts one ray forward per update while the key is held and damages the first object hit if it
 * has the right tag and a damage handler.
 */
#include "world/SelWeaponeSystem.hpp"

#include "platform/input/Keyboard.hpp"
#include "platform/physics/Physics.hpp"
#include "world/DeveloperSettings.hpp"
#include "world/EnemyDemageHandler.hpp"

namespace game {

void SelWeaponeSystem::OnCreate() {
    // A player's build has no test weapon, whatever the scene carries.
    if (!DeveloperSettings::Current().testWeapon) platform::Destroy(*this);
}

void SelWeaponeSystem::OnUpdate() {
    // Destruction asked for in OnCreate may still be pending when an update comes; this keeps the
    // weapon from firing then.
    if (destroyPending() || !platform::Keyboard::IsHeld(platform::Key::LeftControl)) return;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(transform().position(), transform().forward(), hit)) return;
    if (!hit.collider || !hit.collider->gameObject().CompareTag("Bullet")) return;
    EnemyDemageHandler* target = hit.collider->gameObject().GetComponent<EnemyDemageHandler>();
    if (!target) return;
    // Damage is per update, not per second: at 60 updates a second a held key deals 600.
    target->TakeDamage(kDamage);
    if (RaycastHitEffect) {
        platform::Ref<platform::GameObject> mark =
            platform::Instantiate(*RaycastHitEffect, hit.point, glm::quat(1.f, 0.f, 0.f, 0.f));
        if (mark) platform::Destroy(mark, kHitEffectLife);
    }
}

}  // namespace game
