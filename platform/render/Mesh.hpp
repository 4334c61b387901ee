// A mesh asset by name: scene data shares one between every renderer that draws it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

namespace platform {

// A creature's build, as factors of the plain one (1: as drawn plain), for a renderer that draws
// the body from primitives: the head's size, the tail's length, the legs' thickness, the arms'
// length, the body's length, and a row of spikes along the back (0: none).
struct BodyShape {
    float head = 1.f, tail = 1.f, legs = 1.f, arms = 1.f, length = 1.f;
    int spikes = 0;
};

struct Mesh {
    Mesh(std::string name = {}, glm::vec3 bounds = glm::vec3(0.f), BodyShape body = {})
        : name(std::move(name)), bounds(bounds), body(body) {}

    std::string name;
    // The model's width, height and length in its own units (0: sized by its root's collider).
    glm::vec3 bounds{0.f};
    BodyShape body;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace platform
