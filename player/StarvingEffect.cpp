/*
 * Fades the dinosaur's material from its original colour towards the target colour while starving,
 * and puts the original back when stopped. RexController supplies the mesh at its start; t holds
 * the progress, and OnUpdate advances it only while isStarwing is set.
 */
#include "player/StarvingEffect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.hpp"

namespace game {
namespace {

// Ping-pong of x over [0, d].
float PingPong(float x, float d) {
    // With d at 2 and x at 3, r is 3 and the result is 2 - |3 - 2| = 1; the value peaks at x = 2
    // and is back to 0 at x = 4.
    const float r = std::clamp(x - 2.f * d * std::floor(x / (2.f * d)), 0.f, 2.f * d);
    return d - std::fabs(r - d);
}

platform::Color Blend(const platform::Color& a, const platform::Color& b, float w) {
    return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w,
            a.a + (b.a - a.a) * w};
}

}  // namespace

void StarvingEffect::Messages(platform::MessageTable& table) {
    table.Add("StartStarvingEffect", &StarvingEffect::StartStarvingEffect);
    table.Add("StopStarvingEffect", &StarvingEffect::StopStarvingEffect);
}

void StarvingEffect::OnStart() {
    instance = *this;
    isStarwing = false;
    t = 0.f;
}

void StarvingEffect::OnUpdate() {
    // Before the dinosaur has started, and after the run's end took it, there is nothing to tint.
    platform::SkinnedMeshRenderer* mesh = skinnedMeshRenderer.Get();
    if (!mesh || !isStarwing) return;
    const float d = transitionDuration;
    // Ends the fade once t reaches the duration, so the tint rises once and holds. A duration of
    // zero also returns here, before the division by d.
    if (!(t < d)) return;
    t += platform::Time::deltaTime();
    const float w = std::clamp(PingPong(t, d) / d, 0.f, 1.f);
    mesh->material.color = Blend(originalColor, targetColor, w);
}

void StarvingEffect::StopStarvingEffect() {
    isStarwing = false;
    t = 0.f;
    if (platform::SkinnedMeshRenderer* mesh = skinnedMeshRenderer.Get())
        mesh->material.color = originalColor;
}

}  // namespace game
