/*
 * Runs one state machine per layer from a shared controller and sends the events of the clips it
 * plays as messages. Bind flattens the controller into index tables, while runs_ holds what moves
 * during play: a current cursor and, during a fade, a next one. Advance takes the layers in order:
 * it looks for a transition if no fade is running, moves the cursors, sends their events and ends
 * a finished fade. Handlers can call back into the animator meanwhile, so generation_ and each
 * layer's changes counter tell Advance whether what it was working on still stands.
 */
#include "platform/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationModule.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot:
            return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    return false;
}

// NaN, negative and infinite inputs count as 0.
double NonNegative(double v) {
    return (v > 0.0 && std::isfinite(v)) ? v : 0.0;
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    Bind();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Bind();
}

std::string Animator::Who() const {
    // Before creation the component may not be attached yet.
    return created_ ? "Animator of '" + gameObject().name() + "'" : std::string("Animator");
}

// The key is problem, layer and name, without the wanted type: reading trigger 'x' as a float and
// later as a bool logs only the first. Layer -1 leaves the layer out of the text.
void Animator::WarnOnce(Problem problem, std::string_view name, int layer,
                        const char* typeName) const {
    for (const Warned& w : warned_)
        if (w.problem == problem && w.layer == layer && w.name == name) return;
    warned_.push_back({problem, layer, std::string(name)});
    const std::string n(name);
    const std::string inLayer = layer >= 0 ? " in layer " + std::to_string(layer) : "";
    switch (problem) {
        case Problem::NoController:
            Log::Warning(Who() + " has no controller.");
            break;
        case Problem::UnknownParameter:
            Log::Warning(Who() + ": parameter '" + n + "' does not exist.");
            break;
        case Problem::WrongType:
            Log::Warning(Who() + ": parameter '" + n + "' is not a " + typeName + ".");
            break;
        case Problem::UnknownState:
            Log::Warning(Who() + ": state '" + n + "' does not exist" + inLayer + ".");
            break;
        case Problem::BadLayer:
            Log::Warning(Who() + ": layer " + std::to_string(layer) + " does not exist.");
            break;
    }
}

// ---------------------------------------------------------------- binding

void Animator::Bind() {
    // Raised even for a null controller, so that an Advance further up the call stack learns that
    // its tables were replaced.
    ++generation_;
    bound_ = false;
    values_.clear();
    conditions_.clear();
    transitions_.clear();
    states_.clear();
    layers_.clear();
    runs_.clear();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    const std::string owner = "Animator controller '" + c.name + "'";

    values_.reserve(c.parameters.size());
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        const AnimatorParameter& p = c.parameters[i];
        for (size_t j = 0; j < i; ++j)
            if (c.parameters[j].name == p.name)
                Log::Warning(owner + ": parameter '" + p.name +
                             "' is listed twice; the first "
                             "one is used.");
        // Duplicates get a slot too, so that values_ and the controller's parameters share one
        // index.
        values_.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }

    size_t stateTotal = 0, transitionTotal = 0, conditionTotal = 0;
    for (const AnimatorLayer& layer : c.layers) {
        stateTotal += layer.states.size();
        auto count = [&](const std::vector<AnimatorTransition>& list) {
            transitionTotal += list.size();
            for (const auto& t : list) conditionTotal += t.conditions.size();
        };
        count(layer.anyStateTransitions);
        for (const auto& s : layer.states) count(s.transitions);
    }
    // Reserved up front: timelines point into the controller, the tables never grow later.
    states_.reserve(stateTotal);
    transitions_.reserve(transitionTotal);
    conditions_.reserve(conditionTotal);
    layers_.reserve(c.layers.size());
    runs_.resize(c.layers.size());

    for (const AnimatorLayer& layer : c.layers) {
        // firstState indexes the one states_ table that all layers share: with layers of 3 and 2
        // states, the second starts at 3 and owns 3 and 4. The -1 means no default state and
        // remains for a layer without states.
        BoundLayer bl{static_cast<uint32_t>(states_.size()),
                      static_cast<uint32_t>(layer.states.size()), 0, 0, -1};
        for (const AnimatorState& s : layer.states) {
            for (uint32_t k = bl.firstState; k < states_.size(); ++k)
                if (states_[k].data->name == s.name)
                    Log::Warning(owner + ": state '" + s.name + "' is listed twice in layer '" +
                                 layer.name + "'; the first one is used.");
            states_.push_back({&s, ClipTimeline(s.clip, owner + " state '" + s.name + "'"), 0, 0});
        }
        layers_.push_back(bl);
    }

    // This needs a second pass because FindState searches the finished tables: a transition may
    // lead to a state listed after its own.
    for (size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorLayer& layer = c.layers[li];
        BoundLayer& bl = layers_[li];
        const int l = static_cast<int>(li);
        if (bl.stateCount > 0) {
            bl.defaultState = static_cast<int>(bl.firstState);
            if (!layer.defaultState.empty()) {
                const int d = FindState(l, layer.defaultState);
                if (d >= 0)
                    bl.defaultState = d;
                else
                    Log::Warning(owner + ": default state '" + layer.defaultState +
                                 "' does not exist in layer '" + layer.name +
                                 "'; the first state is used.");
            }
        }
        // A layer's any-state transitions go in first, then those of each state in turn, so every
        // owner's transitions form one unbroken run, described by a first index and a count.
        bl.firstAny = static_cast<uint32_t>(transitions_.size());
        bl.anyCount = static_cast<uint32_t>(layer.anyStateTransitions.size());
        for (const auto& t : layer.anyStateTransitions) BindTransition(t, l, "any state");
        for (uint32_t k = 0; k < bl.stateCount; ++k) {
            BoundState& s = states_[bl.firstState + k];
            s.firstTransition = static_cast<uint32_t>(transitions_.size());
            s.transitionCount = static_cast<uint32_t>(s.data->transitions.size());
            for (const auto& t : s.data->transitions) BindTransition(t, l, s.data->name);
        }
    }
    bound_ = true;
    Rebind();
}

// Turns names into indices once, so that evaluating transitions compares no strings. A broken
// transition is logged and kept with usable set to false, because leaving it out would upset the
// counts its owner has recorded.
void Animator::BindTransition(const AnimatorTransition& t, int layer, std::string_view from) {
    const std::string owner = "Animator controller '" + controller_->name + "'";
    const std::string what =
        "transition from '" + std::string(from) + "' to '" + t.destination + "'";
    BoundTransition bt{&t, FindState(layer, t.destination),
                       static_cast<uint32_t>(conditions_.size()),
                       static_cast<uint32_t>(t.conditions.size()), true};
    if (bt.destination < 0) {
        Log::Error(owner + ": " + what + " leads to no state of its layer; it is never taken.");
        bt.usable = false;
    }
    const auto& params = controller_->parameters;
    for (const AnimatorCondition& cond : t.conditions) {
        int index = -1;
        for (size_t i = 0; i < params.size() && index < 0; ++i)
            if (params[i].name == cond.parameter) index = static_cast<int>(i);
        if (index < 0) {
            Log::Error(owner + ": " + what + " tests unknown parameter '" + cond.parameter +
                       "'; it is never taken.");
            bt.usable = false;
        } else if (!ModeFits(cond.mode, params[static_cast<size_t>(index)].type)) {
            Log::Error(owner + ": " + what + " tests " +
                       TypeName(params[static_cast<size_t>(index)].type) + " parameter '" +
                       cond.parameter + "' in a way that type does not allow; it is never taken.");
            bt.usable = false;
        }
        // Pushed even when index is -1, to agree with conditionCount, which was taken from the
        // full list.
        conditions_.push_back({cond.mode, index, cond.threshold});
    }
    transitions_.push_back(bt);
}

// Returns parameters to their defaults and every layer to the start of its default state, without
// a fade. The tables and generation_ stay as they are.
void Animator::Rebind() {
    if (!bound_) return;
    const auto& params = controller_->parameters;
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i] = {params[i].type, params[i].defaultFloat, params[i].defaultInt,
                      params[i].defaultBool};
    for (size_t l = 0; l < runs_.size(); ++l) {
        // Carried across the reset and raised, because a count that began again at 0 could equal
        // the one a running Advance remembers.
        const uint32_t changes = runs_[l].changes + 1;
        runs_[l] = LayerRun{};
        runs_[l].current = {layers_[l].defaultState, 0.0, true};
        runs_[l].changes = changes;
    }
}

// Returns an index into states_, not a position within the layer: the second state of a layer that
// starts at 3 gives 4. The layer must be in range.
int Animator::FindState(int layer, std::string_view name) const {
    const BoundLayer& bl = layers_[static_cast<size_t>(layer)];
    for (uint32_t k = 0; k < bl.stateCount; ++k)
        if (states_[bl.firstState + k].data->name == name)
            return static_cast<int>(bl.firstState + k);
    return -1;
}

// ---------------------------------------------------------------- parameters

int Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
    if (!bound_) {
        WarnOnce(Problem::NoController, {});
        return -1;
    }
    const auto& params = controller_->parameters;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].name != name) continue;
        // The first parameter of that name decides. If its type differs the search ends, even if a
        // duplicate further on would fit.
        if (params[i].type == type) return static_cast<int>(i);
        WarnOnce(Problem::WrongType, name, -1, TypeName(type));
        return -1;
    }
    WarnOnce(Problem::UnknownParameter, name);
    return -1;
}

// The trigger stays set until a transition that tests it with If is taken, ResetTrigger clears it
// or the parameters go back to their defaults. Setting it again before then changes nothing.
void Animator::SetTrigger(std::string_view name) {
    const int i = FindParameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = FindParameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = FindParameter(name, AnimatorParameterType::Float);
    // Stored as given; a NaN makes both Greater and Less fail in Holds.
    if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = FindParameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = FindParameter(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindParameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = FindParameter(name, AnimatorParameterType::Int);
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = FindParameter(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

// ---------------------------------------------------------------- states

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    if (!bound_) {
        WarnOnce(Problem::NoController, {});
        return;
    }
    if (layer < -1 || layer >= layerCount()) {
        WarnOnce(Problem::BadLayer, {}, layer);
        return;
    }
    int l = layer, destination = -1;
    // -1 searches the layers in order and takes the first that has the state. The loop stops once
    // destination is set, so l is left on that layer.
    if (layer == -1) {
        for (int k = 0; k < layerCount() && destination < 0; ++k) {
            destination = FindState(k, state);
            l = k;
        }
    } else {
        destination = FindState(layer, state);
    }
    if (destination < 0) {
        WarnOnce(Problem::UnknownState, state, layer);
        return;
    }
    const LayerRun& run = runs_[static_cast<size_t>(l)];
    const double fraction = NonNegative(normalizedTransitionDuration);
    // Without this, a call repeated every frame would restart the fade each time and it would
    // never end. A duration of 0 gets past and switches at once, even to the state already being
    // faded to.
    if (fraction > 0.0 && run.next.state == destination) return;  // already heading there
    const double sourceLength =
        run.current.state >= 0 ? states_[static_cast<size_t>(run.current.state)].timeline.length()
                               : 0.0;
    StartTransition(l, destination, fraction * sourceLength, normalizedTimeOffset);
}

// With a fade, current stays and next is set, replacing a next that was already there along with
// its progress. Without one, current is replaced on the spot and a running fade is dropped.
void Animator::StartTransition(int layer, int destination, double fadeSeconds, float offset) {
    LayerRun& run = runs_[static_cast<size_t>(layer)];
    ++run.changes;
    // The offset is a fraction of the destination's length: 0.5 on a 4 s clip starts at 2 s.
    const double start =
        NonNegative(offset) * states_[static_cast<size_t>(destination)].timeline.length();
    if (NonNegative(fadeSeconds) <= 0.0) {
        run.current = {destination, start, true};
        run.next = {};
        run.fadeDuration = run.fadeElapsed = 0.0;
        return;
    }
    run.next = {destination, start, true};
    run.fadeDuration = fadeSeconds;
    run.fadeElapsed = 0.0;
}

bool Animator::Holds(const BoundTransition& t, const LayerRun& run) const {
    // This has to come first: an unusable transition may hold a parameter index of -1, which would
    // reach outside values_.
    if (!t.usable) return false;
    if (t.data->hasExitTime) {
        const BoundState& s = states_[static_cast<size_t>(run.current.state)];
        // Cursor time is not wrapped at the end of a lap, so the test keeps passing once reached:
        // with a 2 s clip and an exitTime of 0.75 it passes from 1.5 s onward, later laps
        // included.
        if (run.current.time / s.timeline.length() < t.data->exitTime) return false;
    }
    for (uint32_t k = 0; k < t.conditionCount; ++k) {
        const BoundCondition& c = conditions_[t.firstCondition + k];
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        const float number = v.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition. Those from any state are tried before the current state's own,
// each group in list order, and the first that holds wins. The layer must have a current state.
void Animator::EvaluateTransitions(int layer) {
    const LayerRun& run = runs_[static_cast<size_t>(layer)];
    const BoundLayer& bl = layers_[static_cast<size_t>(layer)];
    const BoundState& current = states_[static_cast<size_t>(run.current.state)];
    const BoundTransition* taken = nullptr;
    for (uint32_t k = 0; k < bl.anyCount && !taken; ++k) {
        const BoundTransition& t = transitions_[bl.firstAny + k];
        // Otherwise a condition that stays true would keep restarting the current state.
        if (t.destination == run.current.state && !t.data->canTransitionToSelf) continue;
        if (Holds(t, run)) taken = &t;
    }
    for (uint32_t k = 0; k < current.transitionCount && !taken; ++k) {
        const BoundTransition& t = transitions_[current.firstTransition + k];
        if (Holds(t, run)) taken = &t;
    }
    if (!taken) return;
    for (uint32_t k = 0; k < taken->conditionCount; ++k) {
        const BoundCondition& c = conditions_[taken->firstCondition + k];
        Value& v = values_[static_cast<size_t>(c.parameter)];
        // Only triggers the taken transition tests with If are used up; others stay set for later
        // passes. Layers share values_ and run in order, so a trigger used up by layer 0 is
        // already gone when layer 1 looks.
        if (c.mode == AnimatorConditionMode::If && v.type == AnimatorParameterType::Trigger)
            v.b = false;
    }
    const AnimatorTransition& t = *taken->data;
    // A fixed duration is in seconds, any other a fraction of the current clip: 0.1 on a 3 s clip
    // fades for 0.1 s if fixed and 0.3 s if not.
    const double fade = t.fixedDuration ? NonNegative(t.duration)
                                        : NonNegative(t.duration) * current.timeline.length();
    StartTransition(layer, taken->destination, fade, t.offset);
}

// ---------------------------------------------------------------- playback

bool Animator::AdvanceCursor(int layer, bool next, double dt, uint32_t changes,
                             uint64_t generation) {
    LayerRun& run = runs_[static_cast<size_t>(layer)];
    Cursor& c = next ? run.next : run.current;
    const BoundState& s = states_[static_cast<size_t>(c.state)];
    const double from = c.time;
    const double to = from + dt * NonNegative(s.data->speed);
    const bool includeStart = c.entering;
    // Written before any event goes out: a handler's CrossFade may replace this cursor, and
    // storing the time afterwards would overwrite the new position.
    c.time = to;
    c.entering = false;
    GameObject& target = gameObject();
    World& world = target.world();
    // Nothing of this layer is touched after an event changed it: a handler may cross-fade,
    // reset or replace the controller, or disable the animator.
    return s.timeline.ForEachCrossed(from, to, includeStart, [&](const AnimationEvent& e) {
        world.SendMessage(target, e.functionName, e.arg);
        // generation_ is tested first because after a new Bind runs_ may hold fewer layers, and
        // this index could lie outside it.
        return generation_ == generation && runs_[static_cast<size_t>(layer)].changes == changes &&
               isActiveAndEnabled();
    });
}

void Animator::Advance(float frameDt) {
    if (!bound_) return;
    // The controller stays alive while its events run, even if a handler replaces it.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const uint64_t generation = generation_;
    // A speed of 0 or below gives a dt of 0. The cursors then stand still, but transitions are
    // still evaluated, so a trigger can still change the state.
    const double dt = NonNegative(frameDt) * NonNegative(speed);
    for (size_t li = 0; li < runs_.size(); ++li) {
        const int l = static_cast<int>(li);
        if (runs_[li].current.state < 0) continue;
        // A running fade is not interrupted by transitions; CrossFade can still redirect it. A
        // state entered here without a fade is already advanced in this pass.
        if (runs_[li].next.state < 0) EvaluateTransitions(l);
        // Read after EvaluateTransitions, which raises the count itself when it takes a
        // transition.
        const uint32_t changes = runs_[li].changes;
        bool intact = AdvanceCursor(l, false, dt, changes, generation);
        // During a fade both states move on, and the events of both are sent.
        if (intact && runs_[li].next.state >= 0)
            intact = AdvanceCursor(l, true, dt, changes, generation);
        // A new controller or a disabled animator ends the whole pass. A change to this layer
        // alone skips the rest of its work, and the next layer still runs.
        if (generation_ != generation || !isActiveAndEnabled()) return;
        if (!intact) continue;
        LayerRun& run = runs_[li];
        if (run.next.state >= 0) {
            // The fade runs on dt without the states' own speeds. Steps of 0.1 s against a fade of
            // 0.25 s add up to 0.1, 0.2 and 0.3, so it ends on the third pass.
            run.fadeElapsed += dt;
            if (run.fadeElapsed >= run.fadeDuration) {
                // next has been moving since the fade began, so its time carries over and the
                // state does not start again.
                run.current = run.next;
                run.next = {};
                run.fadeDuration = run.fadeElapsed = 0.0;
            }
        }
    }
}

// ---------------------------------------------------------------- queries

bool Animator::IsInState(int layer, std::string_view name) const {
    if (!bound_ || layer < 0 || layer >= layerCount()) return false;
    // During a fade this is still the state being left; the destination is reported by
    // nextStateName until the fade ends.
    const int s = runs_[static_cast<size_t>(layer)].current.state;
    return s >= 0 && states_[static_cast<size_t>(s)].data->name == name;
}

std::string_view Animator::currentStateName(int layer) const {
    if (!bound_ || layer < 0 || layer >= layerCount()) return {};
    const int s = runs_[static_cast<size_t>(layer)].current.state;
    return s >= 0 ? std::string_view(states_[static_cast<size_t>(s)].data->name)
                  : std::string_view();
}

std::string_view Animator::nextStateName(int layer) const {
    if (!bound_ || layer < 0 || layer >= layerCount()) return {};
    const int s = runs_[static_cast<size_t>(layer)].next.state;
    return s >= 0 ? std::string_view(states_[static_cast<size_t>(s)].data->name)
                  : std::string_view();
}

bool Animator::IsInTransition(int layer) const {
    if (!bound_ || layer < 0 || layer >= layerCount()) return false;
    return runs_[static_cast<size_t>(layer)].next.state >= 0;
}

float Animator::normalizedTime(int layer) const {
    if (!bound_ || layer < 0 || layer >= layerCount()) return 0.f;
    const Cursor& c = runs_[static_cast<size_t>(layer)].current;
    if (c.state < 0) return 0.f;
    // Laps count as well, because the cursor is not wrapped: 3 s into a 2 s clip gives 1.5.
    return static_cast<float>(c.time / states_[static_cast<size_t>(c.state)].timeline.length());
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnCreate() {
    created_ = true;
}

void Animator::OnEnable() {
    gameObject().world().Module<AnimationModule>().Add(*this);
    // The first enabling skips this, so parameters set before it are kept. Later ones start over
    // unless keepStateOnDisable is set.
    if (wasDisabled_ && !keepStateOnDisable) Rebind();
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    if (auto* m = gameObject().world().FindModule<AnimationModule>()) m->Remove(*this);
    wasDisabled_ = true;
}

}  // namespace platform
