/*
 * Turns a polled source into per-frame axis, button and key state that game code reads by name or
 * key. BeginFrame must run before the frame's reads: it refills one reused snapshot, then moves
 * held state into the "before" fields and stamps each change with the number of the next physics
 * step. The went-down and let-go reads pass both forms of an edge to Edge, which picks one by
 * whether a physics step is running. Axis and button lookups are linear searches by name, and an
 * unknown name reads as 0 or false.
 */
#include "platform/input/InputModule.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform {

InputModule::InputModule(World& world) : world_(world) {
    // The game's standard controls exist before any source reports them.
    axes_.push_back({"Horizontal"});
    axes_.push_back({"Vertical"});
    buttons_.push_back({"Jump"});
}

void InputModule::SetAxisRate(float unitsPerSecond) {
    // Written as a negated test so that NaN is refused too.
    if (!(unitsPerSecond > 0.f)) {
        Log::Warning("Input axis rate must be above 0; keeping " + std::to_string(axisRate_) + ".");
        return;
    }
    axisRate_ = unitsPerSecond;
}

// Clears the previous states and step stamps along with the held ones, so losing the source
// produces no let-go edge and leaves none waiting. Channel names stay, so reads by name still find
// them.
void InputModule::ResetAll() {
    for (auto& a : axes_) a.raw = a.smoothed = 0.f;
    for (auto& b : buttons_) {
        b.held = b.wasHeld = false;
        b.downStep = b.upStep = 0;
    }
    keys_.reset();
    keysBefore_.reset();
    keyDownStep_.fill(0);
    keyUpStep_.fill(0);
}

void InputModule::BeginFrame() {
    if (!source_) {
        ResetAll();
        return;
    }
    // A control the source leaves out this frame reads as 0 or released, also when Sample throws
    // partway.
    snapshot_.Clear();
    world_.Guarded(nullptr, "input source", [&] { source_->Sample(snapshot_); });

    // Names a source reports for the first time join the tables (the only allocation).
    for (const auto& a : snapshot_.axes)
        if (!FindAxis(a.name)) axes_.push_back({a.name});
    for (const auto& b : snapshot_.buttons)
        if (!FindButton(b.name)) buttons_.push_back({b.name});

    // At the default rate of 3, a frame of 0.02 s moves a value by at most 0.06.
    const float step = axisRate_ * world_.unscaledDeltaTime();
    for (auto& a : axes_) {
        a.raw = snapshot_.AxisValue(a.name);
        if ((a.raw > 0.f && a.smoothed < 0.f) || (a.raw < 0.f && a.smoothed > 0.f))
            a.smoothed = 0.f;  // reversal snaps through the centre
        const float diff = a.raw - a.smoothed;
        // Landing on raw once it is within one step prevents overshoot and jitter around the
        // target.
        a.smoothed = std::abs(diff) <= step ? a.raw : a.smoothed + std::copysign(step, diff);
    }
    // An edge sampled now waits for the next physics step, replacing one that is still waiting.
    const uint64_t nextStep = world_.fixedStepCount() + 1;
    // A press and a release in two frames with no step between them share a stamp, so the next
    // step sees both edges although the button is no longer held.
    for (auto& b : buttons_) {
        b.wasHeld = b.held;
        b.held = snapshot_.ButtonHeld(b.name);
        if (b.held && !b.wasHeld) b.downStep = nextStep;
        if (!b.held && b.wasHeld) b.upStep = nextStep;
    }
    // The old keys must be saved before the overwrite, since both the XOR and the per-frame edges
    // compare against them.
    keysBefore_ = keys_;
    keys_ = snapshot_.keys;
    const auto changed = keys_ ^ keysBefore_;
    if (changed.any()) {
        for (size_t i = 0; i < kKeyCount; ++i) {
            if (!changed.test(i)) continue;
            (keys_.test(i) ? keyDownStep_ : keyUpStep_)[i] = nextStep;
        }
    }
}

// With 7 steps begun, a press is stamped 8 and matches only inside step 8. Steps count from 1, so
// a stamp of 0 never matches.
bool InputModule::Edge(bool thisFrame, uint64_t step) const {
    return world_.inFixedStep() ? step == world_.fixedStepCount() : thisFrame;
}

const InputModule::AxisChannel* InputModule::FindAxis(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

const InputModule::ButtonChannel* InputModule::FindButton(std::string_view name) const {
    for (const auto& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

void InputModule::WarnUnknown(std::string_view kind, std::string_view name) const {
    // Reads may repeat every frame, so a missing name is logged only once.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::Warning("Input " + std::string(kind) + " '" + std::string(name) + "' is not set up.");
}

float InputModule::Axis(std::string_view name) const {
    if (const auto* a = FindAxis(name)) return a->smoothed;
    WarnUnknown("axis", name);
    return 0.f;
}

float InputModule::AxisRaw(std::string_view name) const {
    if (const auto* a = FindAxis(name)) return a->raw;
    WarnUnknown("axis", name);
    return 0.f;
}

bool InputModule::Button(std::string_view name) const {
    if (const auto* b = FindButton(name)) return b->held;
    WarnUnknown("button", name);
    return false;
}

bool InputModule::ButtonDown(std::string_view name) const {
    if (const auto* b = FindButton(name)) return Edge(b->held && !b->wasHeld, b->downStep);
    WarnUnknown("button", name);
    return false;
}

bool InputModule::ButtonUp(std::string_view name) const {
    if (const auto* b = FindButton(name)) return Edge(!b->held && b->wasHeld, b->upStep);
    WarnUnknown("button", name);
    return false;
}

bool InputModule::KeyHeld(Key key) const {
    const size_t i = KeyIndex(key);
    return i < kKeyCount && keys_.test(i);
}

bool InputModule::KeyDown(Key key) const {
    const size_t i = KeyIndex(key);
    // The range test comes first because it also guards the array index.
    return i < kKeyCount && Edge(keys_.test(i) && !keysBefore_.test(i), keyDownStep_[i]);
}

bool InputModule::KeyUp(Key key) const {
    const size_t i = KeyIndex(key);
    return i < kKeyCount && Edge(!keys_.test(i) && keysBefore_.test(i), keyUpStep_[i]);
}

}  // namespace platform
