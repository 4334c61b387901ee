// A stand-in player for the headless runner: it drives the touch rig of a run the way a thumb
// would, from a seed, so the same seed plays the same run.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/ui/Button.hpp"

namespace app {

// The stick is held forward with a sideways lean that changes every few seconds; the boost is
// held now and then; the attack is pressed now and then (it only takes while the HUD shows it);
// a jump now and then. While the touch rig is hidden (the dinosaur is dead) the thumb is off
// the screen. Times are the world's scaled seconds, so a run depends on the seed and the frame
// time only.
class AutoPlay {
  public:
    struct Counts {
        int boosts = 0;   // boost holds begun
        int attacks = 0;  // attack presses that reached a shown button
        int jumps = 0;
        int leans = 0;  // changes of the sideways lean
    };

    // Becomes the world's touch input until destroyed.
    AutoPlay(platform::World& world, uint64_t seed);
    ~AutoPlay();
    AutoPlay(const AutoPlay&) = delete;
    AutoPlay& operator=(const AutoPlay&) = delete;

    // Sets this frame's stick and queues its presses and releases; call before each frame.
    void BeforeFrame();
    const Counts& counts() const { return counts_; }

  private:
    uint64_t NextBits();
    // Uniform in [lo, hi).
    double Between(double lo, double hi);
    void Release();

    platform::World& world_;
    platform::ScriptedInput input_;
    uint64_t state_;
    bool boosting_ = false;
    bool attackHeld_ = false;
    double nextLean_ = 0, nextBoost_ = 0, boostEnd_ = 0, nextAttack_ = 0, nextJump_ = 0;
    float lean_ = 0.f;
    bool scheduled_ = false;
    platform::Ref<platform::Button> boostHeld_;  // the button a boost hold went down on
    Counts counts_;
};

}  // namespace app
