/*
 * Computes one arrow per active tagged object each late update, then draws the arrows with pooled
 * images. Place projects the target: a point on the screen keeps its own position with the arrow
 * pointing down, any other is moved to the inset border along its direction from the centre. Draw
 * takes images from the pool in order and creates more when it runs out. Without a camera the
 * arrow list stays empty and the images are hidden.
 */
#include "platform/services/TargetArrows.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"

namespace platform {

namespace {
constexpr float kDegrees = 57.29578f;
constexpr float kOnScreenAngle = 270.f;  // pointing down at the target
}  // namespace

TargetArrows::Arrow TargetArrows::Place(const Camera& cam, const glm::vec3& world, int width,
                                        int height, float inset) {
    Arrow a;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const glm::vec4 view = cam.worldToCameraMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = cam.projectionMatrix() * view;
    if (!std::isfinite(clip.x) || !std::isfinite(clip.y) || !std::isfinite(clip.w)) {
        a.visible = false;  // nowhere to point at
        a.offScreen = true;
        return a;
    }
    // A target behind the camera can still divide to a point within the screen, so depth is tested
    // first.
    if (view.z > 0.f && clip.w != 0.f) {
        const float sx = (clip.x / clip.w * 0.5f + 0.5f) * w;
        const float sy = (clip.y / clip.w * 0.5f + 0.5f) * h;
        if (sx >= 0.f && sx <= w && sy >= 0.f && sy <= h) {
            a.position = {sx, sy};
            a.angle = kOnScreenAngle;
            return a;
        }
    }
    a.offScreen = true;
    // The clip coordinates before the divide keep the target's true side also behind the camera,
    // where the divided ones come out mirrored.
    glm::vec2 d(clip.x * 0.5f * w, clip.y * 0.5f * h);
    if (!(std::fabs(d.x) > 1e-6f || std::fabs(d.y) > 1e-6f)) d = {0.f, -1.f};  // straight behind
    // An inset larger than half the screen would turn the border inside out; at 0 the arrow stays
    // on the centre line.
    const float ex = std::max(w * 0.5f - inset, 0.f);
    const float ey = std::max(h * 0.5f - inset, 0.f);
    const float inf = std::numeric_limits<float>::infinity();
    // Scales the direction until it meets the nearer border. On 800 x 600 with inset 30, d = (800,
    // 300) gives min(370/800, 270/300) = 0.4625, so the arrow sits at (770, 438.75). An axis
    // without movement counts as infinity and never limits.
    const float s =
        std::min(d.x != 0.f ? ex / std::fabs(d.x) : inf, d.y != 0.f ? ey / std::fabs(d.y) : inf);
    a.position = glm::vec2(w * 0.5f, h * 0.5f) + d * s;
    a.angle = std::atan2(d.y, d.x) * kDegrees;
    if (a.angle < 0.f) a.angle += 360.f;
    // Finite clip values can still overflow when multiplied by the screen size.
    if (!std::isfinite(a.position.x) || !std::isfinite(a.position.y)) a.visible = false;
    return a;
}

void TargetArrows::OnDisable() {
    // Keeps arrows() from reporting targets of the last update while disabled.
    arrows_.clear();
    HideImages(0);
}

void TargetArrows::HideImages(size_t from) {
    for (size_t i = from; i < images_.size(); ++i)
        if (GameObject* o = images_[i].Get())
            if (auto* img = o->GetComponent<Image>()) img->SetEnabled(false);
}

void TargetArrows::Draw() {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    size_t used = 0;
    for (const Arrow& a : arrows_) {
        if (!a.visible || a.tagIndex < 0 || static_cast<size_t>(a.tagIndex) >= sprites.size() ||
            !sprites[static_cast<size_t>(a.tagIndex)])
            continue;
        // A slot is filled when the pool is too short or when its object no longer exists, so
        // surviving images are reused.
        if (used == images_.size() || !images_[used]) {
            GameObject& o = gameObject().world().CreateObject("Arrow", &transform());
            o.AddComponent<Image>();
            if (used == images_.size())
                images_.emplace_back(o);
            else
                images_[used] = o;
        }
        GameObject& o = *images_[used++];
        auto* img = o.GetComponent<Image>();
        if (!img) continue;
        img->sprite = sprites[static_cast<size_t>(a.tagIndex)];
        img->size = {arrowSize, arrowSize};
        img->SetEnabled(true);
        o.transform().SetPositionAndRotation(
            glm::vec3(a.position, 0.f),
            glm::angleAxis(glm::radians(a.angle), glm::vec3(0.f, 0.f, 1.f)));
    }
    // Five images last frame and three now leaves slots 3 and 4 to be switched off; they stay in
    // the pool.
    HideImages(used);
}

void TargetArrows::OnPlatformLateUpdate() {
    arrows_.clear();
    const Camera* cam = camera.Get();
    if (!cam) {
        if (!warned_) {
            Log::Warning("TargetArrows on " + gameObject().name() + ": no camera; no arrows.");
            warned_ = true;
        }
        HideImages(0);
        return;
    }
    const int width = cam->pixelWidth();
    const int height = cam->pixelHeight();
    World& world = gameObject().world();
    for (size_t k = 0; k < tags.size(); ++k) {
        for (GameObject* o : world.FindGameObjectsWithTag(tags[k])) {
            if (!o->activeInHierarchy()) continue;
            Arrow a = Place(*cam, o->transform().position(), width, height, edgeInset);
            a.target = *o;
            a.tagIndex = static_cast<int>(k);
            arrows_.push_back(std::move(a));
        }
    }
    // Runs once the list is complete, since it hides every image it did not use.
    Draw();
}

}  // namespace platform
