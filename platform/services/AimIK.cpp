/*
 * Turns a transform along the shortest arc that brings its aim axis towards a world point, cutting
 * the turn by the angle limit before the weight scales it.
 */
#include "platform/services/AimIK.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.hpp"
#include "platform/math/Math.hpp"

namespace platform {

float AimIK::Solve() {
    Transform* aim = aimTransform.Get();
    if (!aim) aim = &transform();
    // std::clamp would let a NaN through into the rotation; a non-finite weight counts as 0
    // instead.
    const float w = std::isfinite(weight) ? std::clamp(weight, 0.f, 1.f) : 0.f;
    const float limit = std::isfinite(maxAngle) ? std::clamp(maxAngle, 0.f, 180.f) : 0.f;
    const glm::quat rotation = aim->rotation();
    const glm::vec3 current = rotation * Normalized(axis);
    const glm::vec3 wanted = Normalized(targetPosition - aim->position());
    if (w <= 0.f || IsNearZero(current) || IsNearZero(wanted)) return 0.f;

    const float angle = VectorAngle(current, wanted);
    // At 100 degrees off, limit 70 and weight 0.5 turn 35 degrees, not 50.
    const float turn = std::min(angle, limit) * w;
    if (turn <= 0.f) return 0.f;
    glm::vec3 pivot = Cross(current, wanted);
    // Straight behind: any axis at right angles will do; prefer turning about the aim's up.
    if (IsNearZero(pivot)) pivot = rotation * Vec::up;
    if (IsNearZero(Cross(pivot, current))) pivot = AnyPerpendicular(current);
    aim->SetRotation(AngleAxis(turn, Normalized(pivot)) * rotation);
    return turn;
}

}  // namespace platform
