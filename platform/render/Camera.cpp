#include "platform/render/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Screen.hpp"

namespace platform {

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Camera::Lens Camera::UsedLens() const {
    bool bad = false;
    float fov = fieldOfView;
    if (!std::isfinite(fov)) {
        fov = 60.f;
        bad = true;
    } else if (fov < 0.01f || fov > 179.f) {
        fov = std::clamp(fov, 0.01f, 179.f);
        bad = true;
    }
    float nearZ = nearClipPlane;
    if (!std::isfinite(nearZ) || nearZ <= 0.f) {
        nearZ = 0.3f;
        bad = true;
    }
    float farZ = farClipPlane;
    // Compared with the near plane as already corrected: near 200 and far 100 give a far plane of
    // 2000.
    if (!std::isfinite(farZ) || farZ <= nearZ) {
        farZ = std::max(1000.f, nearZ * 10.f);
        bad = true;
    }
    // Conversions come through here on each call, so the flag holds the log to one warning.
    if (bad && !warned_) {
        warned_ = true;
        Log::Warning("Camera on " + gameObject().name() +
                     ": the field of view must lie in [0.01, 179] and the near plane above 0 and "
                     "before the far plane; using safe values.");
    }
    return Lens{glm::radians(fov), nearZ, farZ};
}

glm::mat4 Camera::CameraToWorld() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled object does not stretch the view.
    return glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

void Camera::Refresh() const {
    Cached& c = cached_;
    const uint64_t pose = transform().version();
    const int width = pixelWidth(), height = pixelHeight();
    // Compared as bits: a NaN setting must not read as changed every time (nor as unchanged).
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (c.valid && c.pose == pose && c.width == width && c.height == height &&
        same(c.fieldOfView, fieldOfView) && same(c.nearClipPlane, nearClipPlane) &&
        same(c.farClipPlane, farClipPlane))
        return;
    c.valid = true;
    c.pose = pose;
    c.width = width;
    c.height = height;
    c.fieldOfView = fieldOfView;
    c.nearClipPlane = nearClipPlane;
    c.farClipPlane = farClipPlane;
    c.worldToCamera = glm::inverse(CameraToWorld());
    const Lens lens = UsedLens();
    c.projection = glm::perspectiveLH_NO(lens.fovRadians,
                                         static_cast<float>(width) / static_cast<float>(height),
                                         lens.nearZ, lens.farZ);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    Refresh();
    return cached_.worldToCamera;
}

glm::mat4 Camera::projectionMatrix() const {
    Refresh();
    return cached_.projection;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    Refresh();
    const glm::vec4 view = cached_.worldToCamera * glm::vec4(world, 1.f);
    const glm::vec4 clip = cached_.projection * view;
    if (clip.w == 0.f) return {0.5f, 0.5f, 0.f};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(UsedLens().fovRadians * 0.5f);
    // With a 90 degree field of view and aspect 2, viewport (1, 0.5, 10) becomes (20, 0, 10) in
    // camera space.
    const glm::vec3 local((viewport.x * 2.f - 1.f) * tanHalf * aspect() * viewport.z,
                          (viewport.y * 2.f - 1.f) * tanHalf * viewport.z, viewport.z);
    return glm::vec3(CameraToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const float nearZ = UsedLens().nearZ;
    // The caller's z is ignored: the ray starts on the near plane. UsedLens keeps that plane in
    // front of the eye, which gives normalize a direction to work with.
    const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearZ});
    const glm::vec3 eye = transform().position();
    return Ray{onNear, glm::normalize(onNear - eye)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()),
                               screen.y / static_cast<float>(pixelHeight()), 0.f});
}

}  // namespace platform
