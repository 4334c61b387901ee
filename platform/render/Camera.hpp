// A perspective camera: its lens, its view of the world, and the mapping between world points,
// the viewport and the screen.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/render/Ray.hpp"

namespace platform {

// Looks along its transform's +z with +y up (scale is ignored). Viewport points run 0..1 across
// the view from the bottom-left corner; screen points are pixels of the screen's size from the
// same corner. In both, z is the depth in front of the camera along its forward axis (negative
// behind it).
class Camera : public Component {
  public:
    float fieldOfView = 60.f;     // vertical, degrees; used within [0.01, 179]
    float nearClipPlane = 0.3f;   // metres in front of the camera, above 0
    float farClipPlane = 1000.f;  // metres in front of the camera, beyond the near plane

    // Of the screen (Screen), which the front end sets.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height

    // World to camera space (x right, y up, z forward).
    glm::mat4 worldToCameraMatrix() const;
    // Camera space to clip space: w is the depth; inside the view x, y and z lie within [-w, w].
    glm::mat4 projectionMatrix() const;

    // A point in the camera's own plane (depth 0) maps to the view's centre with z 0. Behind the
    // camera x and y come out mirrored through the centre, as the projection gives them.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // z is the depth of the wanted point.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the point (its z is ignored), away from the camera.
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;

  private:
    struct Lens {
        float fovRadians, nearZ, farZ;
    };
    // The settings as used: a bad value is logged once per camera and replaced by a safe one.
    Lens UsedLens() const;
    glm::mat4 CameraToWorld() const;
    // The two matrices, made again only when the pose, the lens or the screen changed since.
    void Refresh() const;

    mutable bool warned_ = false;
    struct Cached {
        bool valid = false;
        uint64_t pose = 0;  // the transform's version
        float fieldOfView = 0.f, nearClipPlane = 0.f, farClipPlane = 0.f;
        int width = 0, height = 0;
        glm::mat4 worldToCamera{1.f};
        glm::mat4 projection{1.f};
    };
    mutable Cached cached_;
};

}  // namespace platform
