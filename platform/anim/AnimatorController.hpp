// An animator's graph as plain data: parameters with defaults, layers of states and transitions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.hpp"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;

    static AnimatorParameter Float(std::string n, float v = 0.f) {
        return {std::move(n), AnimatorParameterType::Float, v, 0, false};
    }
    static AnimatorParameter Int(std::string n, int v = 0) {
        return {std::move(n), AnimatorParameterType::Int, 0.f, v, false};
    }
    static AnimatorParameter Bool(std::string n, bool v = false) {
        return {std::move(n), AnimatorParameterType::Bool, 0.f, 0, v};
    }
    static AnimatorParameter Trigger(std::string n) {
        return {std::move(n), AnimatorParameterType::Trigger, 0.f, 0, false};
    }
};

// If / IfNot: bool or trigger. Greater / Less: float or int against threshold.
// Equals / NotEqual: int against threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;
};

struct AnimatorTransition {
    std::string destination;                    // a state of the same layer
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 0.f;        // taken only once the source's normalized time reaches this
    float duration = 0.f;        // cross-fade length: a fraction of the source state's length...
    bool fixedDuration = false;  // ...or seconds when set
    float offset = 0.f;          // normalized start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only: may restart the current state
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.f;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own
    std::string defaultState;                             // empty: the first state
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

}  // namespace platform
