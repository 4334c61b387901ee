/*
 * Plays a run by feeding scripted axes and queueing pointer events on HUD buttons, one BeforeFrame
 * call per frame. Each call runs the added steps first, then looks for being stuck, picks a
 * target, steers and works the buttons. While the rig is hidden it lets go and only runs the
 * steps, and it plans afresh when the rig returns. Random draws come from one seeded state that
 * the steps can use too, so adding, dropping or reordering a draw changes all the later ones.
 */
#include "app/AutoPlay.hpp"

#include <algorithm>
#include <cmath>

#include "app/AutoPlayAds.hpp"
#include "app/AutoPlayDaily.hpp"
#include "app/AutoPlayMission.hpp"
#include "app/AutoPlayRoar.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/ui/UiModule.hpp"
#include "run/UIManager.hpp"

namespace app {
namespace {

constexpr double kRetargetSeconds = 0.25;
constexpr double kStuckSeconds = 1.5;  // moved less than kStuckMetres in this long: stuck
constexpr float kStuckMetres = 1.f;
constexpr double kUnstickSeconds = 1.5;
constexpr float kAtTargetMetres = 6.f;
constexpr float kDegrees = 57.2957795f;

// Null unless the button is both active in the hierarchy and interactable, so callers need only a
// null check before pressing.
platform::Button* ShownButton(const platform::Ref<platform::GameObject>& object) {
    platform::GameObject* o = object.Get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    platform::Button* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

platform::Button* RigButton(platform::GameObject& rig, const char* name) {
    platform::Transform* t = rig.transform().Find(name);
    return t ? ShownButton(t->gameObject()) : nullptr;
}

// The rig of the HUD, when it is shown.
platform::GameObject* ShownRig() {
    game::UIManager* hud = game::UIManager::instance.Get();
    platform::GameObject* rig = hud ? hud->TouchRig.Get() : nullptr;
    return rig && rig->activeInHierarchy() ? rig : nullptr;
}

// Height is left out: a target straight above or below is at distance 0.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

AutoPlay::AutoPlay(platform::World& world, uint64_t seed, double huntSeconds, bool furtherSteps)
    : world_(world), state_(seed ^ 0x9E3779B97F4A7C15ull), huntSeconds_(huntSeconds) {
    auto& in = world_.Module<platform::InputModule>();
    in.SetSource(&input_);
    // BeforeFrame runs steps in the order they are added, and a step may draw from the shared
    // random state, so this order is part of what a seed reproduces.
    if (!furtherSteps) return;
    // Further steps, one line each.
    AddStep([](AutoPlay& a, double) { return RoarStep(a.world()); });
    AddStep(AdsReviveStep());
    AddMissionStep(*this);
    AddStep(DailyRewardStep());
}

AutoPlay::~AutoPlay() {
    // Clears the source only while it is still this input_, so one that another owner has set
    // since stays in place.
    if (auto* in = world_.FindModule<platform::InputModule>(); in && in->source() == &input_)
        in->SetSource(nullptr);
}

uint64_t AutoPlay::NextBits() {
    // SplitMix64: the same numbers on every platform and standard library.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double AutoPlay::Between(double lo, double hi) {
    // Dropping 11 bits leaves 53, as many as a double holds exactly, and 2^-53 scales them into
    // [0, 1). A unit of 0.25 turns Between(2, 6) into 3.
    const double unit = static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

// Runs on every frame with the rig hidden, so it has to be repeatable: boosting_ lets the boost's
// pointer-up be queued once, on the button that took the down.
void AutoPlay::Release() {
    input_.ReleaseAll();
    if (boosting_) {
        if (platform::Button* b = boostHeld_.Get())
            world_.Module<platform::UiModule>().QueuePointerUp(*b);
        boosting_ = false;
    }
    boostHeld_.Reset();
    target_.Reset();
}

void AutoPlay::Plan(double now) {
    // The thumb comes back: a fresh plan from now.
    scheduled_ = true;
    // Negative means the hunt has not begun. The end is set once, so a plan after a death does not
    // extend it: first controls at 5 s with 60 s of hunting end at 65 s, deaths included.
    if (huntUntil_ < 0) huntUntil_ = now + huntSeconds_;
    nextLean_ = now;
    nextBoost_ = now + Between(2.0, 6.0);
    nextJump_ = now + Between(4.0, 10.0);
    nextRetarget_ = now;
    nextStuckCheck_ = now + kStuckSeconds;
    unstickEnd_ = now;
    if (const platform::GameObject* me = world_.FindWithTag("Player"))
        lastCheck_ = me->transform().position();
}

bool AutoPlay::Ignored(const platform::GameObject& o, double now) const {
    for (const Ignore& i : ignored_)
        if (i.object.Get() == &o && now < i.until) return true;
    return false;
}

void AutoPlay::ChooseTarget(double now, const glm::vec3& from) {
    // Entries go once their object is gone or their time is up, which keeps the list from growing
    // through the run.
    std::erase_if(ignored_, [now](const Ignore& i) { return !i.object || now >= i.until; });
    const platform::GameObject* me = world_.FindWithTag("Player");
    platform::GameObject* best = nullptr;
    float bestDistance = 0.f;
    for (const char* tag : kHuntedTags) {
        for (platform::GameObject* o : world_.FindGameObjectsWithTag(tag)) {
            // Gone, going, or already in the jaws.
            if (o->destroyPending() || (me && o->transform().IsChildOf(me->transform()))) continue;
            if (Ignored(*o, now)) continue;
            const float d = FlatDistance(o->transform().position(), from);
            // A NaN distance taken as the first best would make every later comparison false and
            // pin the choice to this object.
            if (!std::isfinite(d)) continue;
            if (!best || d < bestDistance) {
                best = o;
                bestDistance = d;
            }
        }
    }
    // The chase clock restarts only when the choice changes. Picking the same prey again every
    // quarter second must not reset it, or kChaseSeconds would never run out.
    if (best != target_.Get()) {
        target_ = best;
        chaseStart_ = now;
        if (best) ++counts_.targets;
    }
}

// With no target, as when stuck while wandering, nothing is ignored but the count still rises.
// Clearing the target makes BeforeFrame choose again in the same frame, now passing over the
// ignored object.
void AutoPlay::GiveUp(double now) {
    if (target_) ignored_.push_back({target_, now + kIgnoreSeconds});
    target_.Reset();
    ++counts_.unsticks;
}

void AutoPlay::Steer(const glm::vec3& from, double now) {
    float h = lean_, v = 1.f;
    platform::GameObject* target = target_.Get();
    game::UIManager* hud = game::UIManager::instance.Get();
    const platform::GameObject* cam = hud ? hud->PlayerCamera.Get() : nullptr;
    // Comes before the target branch, so prey chosen right after getting stuck is not steered to
    // until the turn ends. The side is the sign of lean_, which BeforeFrame has just set to -1 or
    // 1.
    if (now < unstickEnd_) {
        // Turning away from whatever holds it.
        h = lean_ >= 0.f ? 1.f : -1.f;
        v = 0.3f;
    } else if (target && cam) {
        const glm::vec3 to = target->transform().position() - from;
        // Heading on the ground, 0 along +z and 90 along +x. The stick is relative to the camera,
        // so its yaw is taken off: prey at 90 with the camera at 60 leaves 30 degrees, giving h =
        // 0.5 and v = 0.87.
        const float want = std::atan2(to.x, to.z) * kDegrees;
        const float rel = (want - cam->transform().eulerAngles().y) / kDegrees;
        h = std::sin(rel);
        v = std::cos(rel);
    } else if (now >= nextLean_) {
        lean_ = static_cast<float>(Between(-0.6, 0.6));
        nextLean_ = now + Between(2.0, 5.0);
        ++counts_.leans;
        h = lean_;
    }
    input_.SetAxis("Horizontal", h);
    input_.SetAxis("Vertical", v);
}

void AutoPlay::Buttons(double now, platform::GameObject& rig) {
    auto& ui = world_.Module<platform::UiModule>();
    if (boosting_ && now >= boostEnd_) {
        // Uses the remembered button instead of looking it up in the rig, so the up goes to the
        // one that got the down even if it is no longer pressable.
        if (platform::Button* b = boostHeld_.Get()) ui.QueuePointerUp(*b);
        boosting_ = false;
        boostHeld_.Reset();
        nextBoost_ = now + Between(4.0, 9.0);
    } else if (!boosting_ && now >= nextBoost_) {
        if (platform::Button* b = RigButton(rig, "BoostButton")) {
            ui.QueuePointerDown(*b);
            boostHeld_ = *b;
            boosting_ = true;
            boostEnd_ = now + Between(1.0, 3.0);
            ++counts_.boosts;
        } else {
            // Not pressable now: a new time is drawn instead of trying again on each frame.
            nextBoost_ = now + Between(4.0, 9.0);
        }
    }

    // Taps: down on one frame, up on the next.
    game::UIManager* hud = game::UIManager::instance.Get();
    platform::Button* attack = hud ? ShownButton(hud->AttackButton) : nullptr;
    // While the button stays shown this alternates down and up, so 60 frames make 30 attacks.
    if (attackHeld_) {
        if (attack) ui.QueuePointerUp(*attack);
        attackHeld_ = false;
    } else if (attack) {
        ui.QueuePointerDown(*attack);
        attackHeld_ = true;
        ++counts_.attacks;
    }
    platform::Transform* radarAt = rig.transform().Find("RadarButton");
    if (radarHeld_) {
        // Found without the interactable test, so a radar button that stopped being interactable
        // after the press still gets its up.
        if (radarAt)
            if (auto* b = radarAt->gameObject().GetComponent<platform::Button>())
                ui.QueuePointerUp(*b);
        radarHeld_ = false;
    } else if (platform::Button* radar = RigButton(rig, "RadarButton")) {
        ui.QueuePointerDown(*radar);
        radarHeld_ = true;
        ++counts_.radars;
    }

    if (now >= nextJump_) {
        input_.Press("Jump");
        ++counts_.jumps;
        nextJump_ = now + Between(5.0, 12.0);
    }
}

void AutoPlay::BeforeFrame() {
    const double now = world_.timeAsDouble();
    auto steps = [&] {
        bool stickTaken = false;
        // The call stands left of the ||, so every step runs even after an earlier one took the
        // stick. The other way round, short-circuiting would skip the rest.
        for (Step& step : steps_) stickTaken = step(*this, now) || stickTaken;
        return stickTaken;
    };
    platform::GameObject* rig = ShownRig();
    const platform::GameObject* me = world_.FindWithTag("Player");
    if (!rig) {
        Release();
        scheduled_ = false;
        steps();  // after the release: what they press stays pressed
        return;
    }
    const bool stickTaken = steps();
    if (!scheduled_) Plan(now);
    const glm::vec3 from = me ? me->transform().position() : glm::vec3(0.f);

    if (me && now >= nextStuckCheck_) {
        // Standing at a target is biting it, not being stuck.
        const platform::GameObject* t = target_.Get();
        const bool atTarget = t && FlatDistance(t->transform().position(), from) < kAtTargetMetres;
        // Stuck means less than 1 m covered since the last check, 1.5 s or more ago. A turn still
        // under way is not judged, so it cannot trigger another one.
        if (now >= unstickEnd_ && !atTarget && FlatDistance(from, lastCheck_) < kStuckMetres) {
            GiveUp(now);
            unstickEnd_ = now + kUnstickSeconds;
            lean_ = Between(0.0, 1.0) < 0.5 ? -1.f : 1.f;
        }
        lastCheck_ = from;
        nextStuckCheck_ = now + kStuckSeconds;
    }
    if (target_ && now - chaseStart_ > kChaseSeconds) GiveUp(now);
    if (now >= huntUntil_) {
        target_.Reset();  // tired of hunting: it only wanders from now on
    } else if (me && (now >= nextRetarget_ || !target_)) {
        // With a target this runs four times a second, enough to switch to something nearer.
        // Without one it runs on every frame, so new prey is picked up at once.
        ChooseTarget(now, from);
        nextRetarget_ = now + kRetargetSeconds;
    }
    if (!stickTaken) Steer(from, now);
    Buttons(now, *rig);
}

}  // namespace app
