#include "app/AutoPlay.hpp"

#include "platform/input/InputModule.hpp"
#include "platform/ui/UiModule.hpp"
#include "run/UIManager.hpp"

namespace app {
namespace {

platform::Button* ShownButton(const platform::Ref<platform::GameObject>& object) {
    platform::GameObject* o = object.Get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    platform::Button* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

// The rig of the HUD, when it is shown.
platform::GameObject* ShownRig() {
    game::UIManager* hud = game::UIManager::instance.Get();
    platform::GameObject* rig = hud ? hud->TouchRig.Get() : nullptr;
    return rig && rig->activeInHierarchy() ? rig : nullptr;
}

}  // namespace

AutoPlay::AutoPlay(platform::World& world, uint64_t seed)
    : world_(world), state_(seed ^ 0x9E3779B97F4A7C15ull) {
    auto& in = world_.Module<platform::InputModule>();
    in.SetSource(&input_);
}

AutoPlay::~AutoPlay() {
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
    const double unit = static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

void AutoPlay::Release() {
    input_.ReleaseAll();
    if (boosting_) {
        if (platform::Button* b = boostHeld_.Get())
            world_.Module<platform::UiModule>().QueuePointerUp(*b);
        boosting_ = false;
    }
    boostHeld_.Reset();
}

void AutoPlay::BeforeFrame() {
    const double now = world_.timeAsDouble();
    auto& ui = world_.Module<platform::UiModule>();
    platform::GameObject* rig = ShownRig();
    if (!rig) {
        Release();
        scheduled_ = false;
        return;
    }
    if (!scheduled_) {
        // The thumb comes back: a fresh plan from now.
        scheduled_ = true;
        nextLean_ = now;
        nextBoost_ = now + Between(2.0, 6.0);
        nextAttack_ = now + Between(1.0, 4.0);
        nextJump_ = now + Between(4.0, 10.0);
    }

    if (now >= nextLean_) {
        lean_ = static_cast<float>(Between(-0.6, 0.6));
        nextLean_ = now + Between(2.0, 5.0);
        ++counts_.leans;
    }
    input_.SetAxis("Horizontal", lean_);
    input_.SetAxis("Vertical", 1.f);

    if (boosting_ && now >= boostEnd_) {
        if (platform::Button* b = boostHeld_.Get()) ui.QueuePointerUp(*b);
        boosting_ = false;
        boostHeld_.Reset();
        nextBoost_ = now + Between(4.0, 9.0);
    } else if (!boosting_ && now >= nextBoost_) {
        platform::Transform* t = rig->transform().Find("BoostButton");
        if (platform::Button* b = t ? ShownButton(t->gameObject()) : nullptr) {
            ui.QueuePointerDown(*b);
            boostHeld_ = *b;
            boosting_ = true;
            boostEnd_ = now + Between(1.0, 3.0);
            ++counts_.boosts;
        } else {
            nextBoost_ = now + Between(4.0, 9.0);
        }
    }

    // A tap: down on one frame, up on the next.
    game::UIManager* hud = game::UIManager::instance.Get();
    platform::Button* attack = hud ? ShownButton(hud->AttackButton) : nullptr;
    if (attackHeld_) {
        if (attack) ui.QueuePointerUp(*attack);
        attackHeld_ = false;
    } else if (now >= nextAttack_) {
        if (attack) {
            ui.QueuePointerDown(*attack);
            attackHeld_ = true;
            ++counts_.attacks;
        }
        nextAttack_ = now + Between(2.0, 6.0);
    }

    if (now >= nextJump_) {
        input_.Press("Jump");
        ++counts_.jumps;
        nextJump_ = now + Between(5.0, 12.0);
    }
}

}  // namespace app
