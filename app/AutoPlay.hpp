// A stand-in player for the headless runner: it drives the touch rig of a run the way a thumb
// would, from a seed, so the same seed plays the same run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/ui/Button.hpp"

namespace app {

// It hunts as a player looking at the screen would: it steers the stick towards the nearest
// prey, gem dinosaur, enemy or artefact (their tagged objects' positions, seen through the
// player camera), taps the attack button whenever the HUD shows it, and presses the radar
// button once the radar is ready again. A target it cannot reach (chased too long, or the
// dinosaur is stuck against something) is left alone for a while; with nothing to hunt it
// leans about as a wanderer. The boost is held now and then, and a jump comes now and then.
// While the touch rig is hidden (the dinosaur is dead) the thumb is off the screen. Times are
// the world's scaled seconds, so a run depends on the seed and the frame time only.
class AutoPlay {
  public:
    struct Counts {
        int boosts = 0;   // boost holds begun
        int attacks = 0;  // attack taps on a shown button
        int jumps = 0;
        int leans = 0;     // changes of the sideways lean while wandering
        int targets = 0;   // targets chosen
        int unsticks = 0;  // targets given up (too long a chase, or stuck)
        int radars = 0;    // radar presses
    };

    // Becomes the world's touch input until destroyed. It hunts for `huntSeconds` from the
    // first frame it has the controls (infinite: the whole run), then only wanders.
    // `furtherSteps` false: the hunt's thumb alone, without the roar, revive, mission and daily
    // steps (for tests that look at one piece of the run).
    AutoPlay(platform::World& world, uint64_t seed, double huntSeconds = kWholeRun,
             bool furtherSteps = true);
    ~AutoPlay();
    AutoPlay(const AutoPlay&) = delete;
    AutoPlay& operator=(const AutoPlay&) = delete;

    static constexpr double kWholeRun = 1e300;
    // The tags it hunts, nearest first whatever the tag.
    static constexpr const char* kHuntedTags[] = {"Ally", "GemDino", "Enemy", "Artefact"};
    // Seconds a target is chased before it is given up, and left alone after.
    static constexpr double kChaseSeconds = 15.0;
    static constexpr double kIgnoreSeconds = 20.0;

    // A further step of the thumb, asked once a frame before the hunt, whatever the screen shows
    // (menus, the rig, the save-me panel), with the world's scaled seconds. It returns true when
    // it took the stick this frame: the hunt then leaves the stick alone (its buttons still go).
    using Step = std::function<bool(AutoPlay&, double now)>;
    void AddStep(Step step) { steps_.push_back(std::move(step)); }

    // Sets this frame's stick and queues its presses and releases; call before each frame.
    void BeforeFrame();
    platform::World& world() { return world_; }
    platform::ScriptedInput& input() { return input_; }
    // Uniform in [lo, hi), from the seed.
    double Between(double lo, double hi);
    const Counts& counts() const { return counts_; }
    // The object being steered to, or empty.
    const platform::Ref<platform::GameObject>& target() const { return target_; }

  private:
    uint64_t NextBits();
    void Release();
    void Plan(double now);
    void ChooseTarget(double now, const glm::vec3& from);
    bool Ignored(const platform::GameObject& o, double now) const;
    void GiveUp(double now);
    void Steer(const glm::vec3& from, double now);
    void Buttons(double now, platform::GameObject& rig);

    struct Ignore {
        platform::Ref<platform::GameObject> object;
        double until;
    };

    platform::World& world_;
    platform::ScriptedInput input_;
    uint64_t state_;
    bool boosting_ = false;
    bool attackHeld_ = false;
    bool radarHeld_ = false;
    double nextLean_ = 0, nextBoost_ = 0, boostEnd_ = 0, nextJump_ = 0;
    double huntSeconds_ = kWholeRun, huntUntil_ = -1;
    double nextRetarget_ = 0, chaseStart_ = 0, nextStuckCheck_ = 0, unstickEnd_ = 0;
    float lean_ = 0.f;
    bool scheduled_ = false;
    glm::vec3 lastCheck_{0.f};
    platform::Ref<platform::GameObject> target_;
    platform::Ref<platform::Button> boostHeld_;  // the button a boost hold went down on
    std::vector<Ignore> ignored_;
    std::vector<Step> steps_;
    Counts counts_;
};

}  // namespace app
