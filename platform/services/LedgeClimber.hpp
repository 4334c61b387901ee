// Ledge finder of the climbing kit: a detector moves up and down the space in front of its
// object, and where a blocked height has open space above it, the top of that ledge is found.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/physics/Physics.hpp"

namespace platform {

// Sits beside the locomotion controller; the game decides what to do with a ledge found.
// Runs in the platform's late phase, once the frame's moves are done.
class LedgeClimber : public Component {
  public:
    float moveSpeed = 4.f;   // metres per second the detector moves along its sweep
    float minHeight = 0.5f;  // metres above the object's origin: the bottom of the sweep
    float maxHeight = 3.f;   // metres above the object's origin: the top of the sweep
    float reach = 0.8f;      // metres ahead (along the object's forward) the detector probes
    int layers = kDefaultRaycastLayers;

    // The top surface point of the ledge last found; cleared by a whole sweep that finds none.
    bool ledgeFound() const { return found_; }
    const glm::vec3& ledgePoint() const { return point_; }
    float detectorHeight() const { return height_; }  // metres above the object's origin

    void OnPlatformLateUpdate() override;

  private:
    bool Probe(float height, float& distance) const;
    void FindTop(float height, float wallDistance);

    float height_ = -1.f;  // below minHeight: not placed yet
    bool rising_ = true;
    bool lastBlocked_ = false;
    float lastDistance_ = 0.f;
    bool found_ = false;
    bool foundThisSweep_ = false;
    glm::vec3 point_{0.f};
    bool warned_ = false;
};

}  // namespace platform
