// Small scene builders for the physics tests: boxes, ramps, walls, controllers and recorders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace physics_test {

using namespace platform;

inline glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// An object built the way templates build them: fields set before the collider registers.
template <class T>
T& Spawn(const std::string& name, glm::vec3 position, std::function<void(T&)> setup = {},
         glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    T* made = nullptr;
    Template t{name, [&](GameObject& root) {
                   made = &root.AddComponent<T>();
                   if (setup) setup(*made);
               }};
    World::Current().Instantiate(t, position, rotation);
    return *made;
}

inline BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                        glm::quat rotation = glm::quat(1, 0, 0, 0), bool trigger = false) {
    return Spawn<BoxCollider>(
        name, position,
        [&](BoxCollider& b) {
            b.size = size;
            b.isTrigger = trigger;
        },
        rotation);
}

// Flat ground: the top face at y = 0.
inline BoxCollider& Ground() {
    return Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
}

// A ramp rising towards +x at `degrees`, its top surface meeting y = 0 at x = footX.
inline BoxCollider& Ramp(float degrees, float footX) {
    const glm::quat r = AboutZ(degrees);
    const glm::vec3 centre = glm::vec3(footX, 0, 0) + r * glm::vec3(10, -0.5f, 0);
    return Box("Ramp", centre, {20, 1, 10}, r);
}

// Records what the physics layer reports to an object.
class Recorder : public Component {
  public:
    struct Entry {
        std::string what;
        Collider* other;
        uint64_t step;
    };
    std::vector<Entry> entries;
    std::vector<ControllerColliderHit> controllerHits;
    std::vector<Collision> collisions;  // stays, in order
    bool* insideMove = nullptr;         // set by a driver around its Move calls
    bool hitOutsideMove = false;

    void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", &c); }
    void OnTriggerStay(Collider& c) override { Add("TriggerStay", &c); }
    void OnTriggerExit(Collider& c) override { Add("TriggerExit", &c); }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c.collider); }
    void OnCollisionStay(const Collision& c) override {
        Add("CollisionStay", c.collider);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider); }
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        controllerHits.push_back(h);
        if (insideMove && !*insideMove) hitOutsideMove = true;
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    void Clear() {
        entries.clear();
        controllerHits.clear();
        collisions.clear();
    }

  private:
    void Add(const char* what, Collider* c) {
        entries.push_back({what, c, World::Current().frameCount()});
    }
};

// Moves its controller by `motion` in every physics step.
class Driver : public Component {
  public:
    glm::vec3 motion{0.f};
    CollisionFlags lastFlags = CollisionFlags::None;
    bool inside = false;

    void OnFixedUpdate() override {
        auto* cc = GetComponent<CharacterController>();
        if (!cc) return;
        inside = true;
        lastFlags = cc->Move(motion);
        inside = false;
    }
};

// A standing controller: radius 0.5, height 2, centre 1 above the feet (the object's position).
inline CharacterController& Controller(glm::vec3 feet, float slopeLimit = 45.f) {
    return Spawn<CharacterController>("Dino", feet, [&](CharacterController& c) {
        c.radius = 0.5f;
        c.height = 2.f;
        c.center = glm::vec3(0, 1, 0);
        c.slopeLimit = slopeLimit;
        auto& rec = c.gameObject().AddComponent<Recorder>();
        auto& drv = c.gameObject().AddComponent<Driver>();
        rec.insideMove = &drv.inside;
    });
}

inline Recorder& RecorderOf(Component& c) {
    return *c.GetComponent<Recorder>();
}
inline Driver& DriverOf(Component& c) {
    return *c.GetComponent<Driver>();
}

}  // namespace physics_test
