// The animal AI of huntable dinosaurs: prey wander and flee from the player, predators wander,
// chase it within sight and bite in range. Steers through the object's navigation agent.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

class Animator;
class GameObject;
class NavMeshAgent;

// Per-species data; distances in metres, speeds in metres per second, times in seconds.
// Values that make no sense (not finite, negative) are replaced by the default at start, with
// one log line naming the field.
struct AnimalSpecies {
    bool predator = false;             // predators chase and bite; prey flee
    float walkSpeed = 2.f;             // while wandering
    float runSpeed = 6.f;              // while fleeing or chasing
    float sightDistance = 20.f;        // a predator chases a target this close; prey calm beyond it
    float fleeDistance = 10.f;         // prey start running from a target this close
    float fleeRunDistance = 12.f;      // how far ahead each flight leg aims
    float attackRange = 2.5f;          // a predator bites a target this close
    float attackInterval = 1.5f;       // between two bites; the first comes on reaching range
    int32_t attackDamageMin = 5;       // a bite deals a whole number in [min, max)
    int32_t attackDamageMax = 15;      // exclusive; min when the range is empty
    float wanderRadius = 15.f;         // wander points lie this far from home at most
    float wanderPauseMin = 1.f;        // rest at each wander point, drawn in [min, max)
    float wanderPauseMax = 4.f;        //
    float turnSpeed = 360.f;           // degrees per second, turning to face a target in range
    float repathInterval = 0.25f;      // a chase or flight re-aims at most this often
    std::string targetTag = "Player";  // who is chased or fled; looked up when needed
    std::string damageOperation = "DamagePlayer";  // by-name call on the target, float argument
    std::string attackTrigger = "Attack";          // animator trigger of each bite
    std::string deathTrigger = "Death";            // animator trigger at death
    std::string speedParameter;  // animator float fed the agent's speed; empty: none
};

enum class AnimalState : uint8_t { Idle, Wander, Flee, Chase, Attack, Dead };

// Each frame while enabled: reads `currentHealth` (0 or below: it stops, sets the death
// trigger and stays dead whatever the health does later), finds the target by tag (none, or
// destroyed: it wanders), then wanders, flees, chases or bites. A bite sets the attack trigger on
// the animator (own object first, else the first in its children) and calls `damageOperation`
// on the target object with the damage as a float. Disabled, it does nothing and its agent is
// stopped; enabled again it plans afresh. The agent is the one on its object or a parent (else
// a child); switched off by the game, it is not steered. Without one the animal stands still
// (one log line) but still bites. Draws come from the world's seeded generator, so a seed
// replays the same animals.
class AnimalAI : public Component {
  public:
    AnimalSpecies species;
    float currentHealth = 100.f;  // set by the game; not finite: ignored with one log line

    AnimalState state() const { return state_; }
    bool dead() const { return state_ == AnimalState::Dead; }
    // The target object of the last update, or empty.
    const Ref<GameObject>& target() const { return target_; }
    // Where wander points are drawn around: the position at start, or as set.
    const glm::vec3& home() const { return home_; }
    void SetHome(const glm::vec3& point);
    int32_t attacksMade() const { return attacks_; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void Validate();
    bool ReadHealth();
    void Die();
    GameObject* FindTarget();
    void Wander(float dt);
    void Flee(const glm::vec3& from);
    void Chase(const glm::vec3& at);
    void Attack(GameObject& victim, const glm::vec3& at, float dt);
    bool Steer(const glm::vec3& destination, float speed);
    void Halt();
    void Face(const glm::vec3& point, float dt);
    void FeedAnimator();
    NavMeshAgent* FindAgent();
    NavMeshAgent* Agent();  // the agent when it may steer; one line when there is none
    Animator* OwnAnimator();

    AnimalState state_ = AnimalState::Idle;
    Ref<GameObject> target_;
    Ref<NavMeshAgent> agent_;
    Ref<Animator> animator_;
    glm::vec3 home_{0.f};
    float lastHealth_ = 100.f;  // the last finite health read
    float pause_ = 0.f;         // seconds left resting at a wander point
    float cooldown_ = 0.f;      // seconds until the next bite may come
    float repath_ = 0.f;        // seconds until a chase or flight may re-aim
    float legTime_ = 0.f;       // seconds into the current wander leg
    float legBudget_ = 0.f;     // seconds the leg may take before it counts as stuck
    int32_t attacks_ = 0;
    bool homeSet_ = false;
    bool animatorLooked_ = false;
    bool warnedAgent_ = false;
    bool warnedReceiver_ = false;
    bool warnedHealth_ = false;
};

}  // namespace platform
