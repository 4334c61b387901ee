// The state-machine animator: named parameters drive transitions between clip states per layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/anim/ClipTimeline.hpp"
#include "platform/core/Component.hpp"

namespace platform {

// Updated by the AnimationModule in step 7 with the scaled frame time, while enabled.
//
// Each update, per layer: transitions are checked once (any-state ones first, then the current
// state's, in list order; none while a cross-fade runs), then playback time advances and the
// events whose time was crossed are sent. An event at time 0 fires when its state is entered;
// looping clips fire their events on every lap; during a cross-fade both states fire theirs.
// The source of a cross-fade stays the current state until the fade ends; fades count
// animator time (frame time x speed). A transition's triggers are cleared when it is taken.
//
// Mistakes (unknown parameter or state, wrong parameter type, no controller) log one warning
// per name and otherwise do nothing; reads then give 0 / false.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    float speed = 1.f;                // multiplies every state's speed; below 0 counts as 0
    bool keepStateOnDisable = false;  // otherwise re-enabling starts over from the defaults

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    bool hasController() const { return controller_ != nullptr; }

    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Fades from the current state to `state` over the given fraction of the current state's
    // length; layer -1 means the first layer holding the state. The destination starts at the
    // normalized offset (0: from its start). Length 0 switches at once, restarting the state if
    // it is the current one; a fade to the state a running fade already heads for is ignored.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.f);
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f) {
        CrossFade(state, 0.f, layer, normalizedTime);
    }

    bool IsInState(int layer, std::string_view name) const;
    std::string_view currentStateName(int layer = 0) const;  // empty without a state
    std::string_view nextStateName(int layer = 0) const;     // fade destination, or empty
    bool IsInTransition(int layer = 0) const;
    // Playback time of the current state over its length; counts laps past 1 when looping.
    float normalizedTime(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Back to the controller's default states and parameter values.
    void Rebind();

    // Called by the AnimationModule.
    void Advance(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class Problem : uint8_t {
        NoController,
        UnknownParameter,
        WrongType,
        UnknownState,
        BadLayer
    };

    struct Value {
        AnimatorParameterType type;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct BoundCondition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    struct BoundTransition {
        const AnimatorTransition* data;
        int destination;  // state index
        uint32_t firstCondition, conditionCount;
        bool usable;
    };
    struct BoundState {
        const AnimatorState* data;
        ClipTimeline timeline;
        uint32_t firstTransition, transitionCount;
    };
    struct BoundLayer {
        uint32_t firstState, stateCount;
        uint32_t firstAny, anyCount;
        int defaultState;  // state index, -1 for an empty layer
    };
    struct Cursor {
        int state = -1;
        double time = 0;
        bool entering = false;  // events at the start time fire on the next advance
    };
    struct LayerRun {
        Cursor current, next;
        double fadeDuration = 0, fadeElapsed = 0;
        uint32_t changes = 0;
    };

    void Bind();
    int FindParameter(std::string_view name, AnimatorParameterType type) const;
    int FindState(int layer, std::string_view name) const;
    void BindTransition(const AnimatorTransition& t, int layer, std::string_view from);
    bool Holds(const BoundTransition& t, const LayerRun& run) const;
    void EvaluateTransitions(int layer);
    void StartTransition(int layer, int destination, double fadeSeconds, float offset);
    // Advances one cursor and sends its events; false when an event changed the animator.
    bool AdvanceCursor(int layer, bool next, double dt, uint32_t changes, uint64_t generation);
    // Builds the line only the first time, so repeated mistakes cost no allocation.
    void WarnOnce(Problem problem, std::string_view name, int layer = -1,
                  const char* typeName = "") const;
    std::string Who() const;

    std::shared_ptr<const AnimatorController> controller_;
    bool bound_ = false;
    bool created_ = false;
    bool wasDisabled_ = false;
    uint64_t generation_ = 0;  // bumped by every (re)bind
    std::vector<Value> values_;
    std::vector<BoundCondition> conditions_;
    std::vector<BoundTransition> transitions_;
    std::vector<BoundState> states_;
    std::vector<BoundLayer> layers_;
    std::vector<LayerRun> runs_;
    struct Warned {
        Problem problem;
        int layer;
        std::string name;
    };
    mutable std::vector<Warned> warned_;
};

}  // namespace platform
