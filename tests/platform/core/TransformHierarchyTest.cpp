// World poses under parents: each transform keeps its world matrix, its inverse and its world
// rotation until something above it or itself changes. Every read after a change anywhere up
// the chain must see the change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using namespace platform;

// The world pose worked out from the locals alone, as the reference.
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};
Pose Reference(const Transform& t) {
    Pose p{t.localPosition(), t.localRotation()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
        p.rotation = a->localRotation() * p.rotation;
    }
    return p;
}

void ExpectPose(const Transform& t, const Pose& want) {
    EXPECT_NEAR(glm::distance(t.position(), want.position), 0.f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), want.rotation)), 1.f, 1e-5f);
}

struct Chain {
    Chain()
        : top(testing_support::MakeObject("Top").transform()),
          middle(testing_support::MakeObject("Middle", &top).transform()),
          leaf(testing_support::MakeObject("Leaf", &middle).transform()) {
        top.SetLocalPosition({10, 0, -4});
        top.SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
        top.SetLocalScale({2, 2, 2});
        middle.SetLocalPosition({1, 2, 3});
        middle.SetLocalRotation(glm::angleAxis(-0.4f, glm::vec3(1, 0, 0)));
        leaf.SetLocalPosition({0, 0, 1.5f});
        leaf.SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 0, 1)));
    }
    // Every cached value of every level, read.
    void ReadAll() const {
        for (const Transform* t : {&top, &middle, &leaf}) {
            (void)t->position();
            (void)t->rotation();
            (void)t->InverseTransformPoint({1, 1, 1});
        }
    }
    Transform& top;
    Transform& middle;
    Transform& leaf;
};

TEST(TransformHierarchy, EveryReadAfterAChangeUpTheChainSeesIt) {
    struct Change {
        const char* name;
        std::function<void(Chain&)> write;
    };
    const std::vector<Change> changes = {
        {"top moves", [](Chain& c) { c.top.SetPosition({-3, 5, 8}); }},
        {"top turns", [](Chain& c) { c.top.SetRotation(glm::angleAxis(2.f, glm::vec3(0, 1, 0))); }},
        {"top grows", [](Chain& c) { c.top.SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        {"middle turns", [](Chain& c) { c.middle.Rotate({0, 45, 0}); }},
        {"middle moves and turns",
         [](Chain& c) {
             c.middle.SetPositionAndRotation({4, 4, 4}, glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
         }},
        {"middle looks", [](Chain& c) { c.middle.LookAt({0, 100, 0}); }},
        {"leaf is re-parented to the top",
         [](Chain& c) { c.leaf.SetParent(&c.top, false); }},
        {"middle is re-parented to the root", [](Chain& c) { c.middle.SetParent(nullptr, true); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        testing_support::TestWorld tw;
        Chain c;
        c.ReadAll();
        change.write(c);
        for (const Transform* t : {&c.top, &c.middle, &c.leaf}) {
            SCOPED_TRACE(t->gameObject().name());
            ExpectPose(*t, Reference(*t));
            const glm::vec3 local(0.5f, -2.f, 3.f);
            const glm::vec3 back = t->InverseTransformPoint(t->TransformPoint(local));
            EXPECT_NEAR(glm::distance(back, local), 0.f, 1e-4f);
        }
    }
}

// Writes of world poses under a parent whose pose was read, then changed.
TEST(TransformHierarchy, AWorldWriteUnderAMovedParentLandsWhereAsked) {
    testing_support::TestWorld tw;
    Chain c;
    const glm::vec3 there(7, -1, 2);
    const glm::quat facing = glm::angleAxis(0.9f, glm::normalize(glm::vec3(1, 1, 0)));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        c.ReadAll();
        c.top.Rotate({0, 30, 10});
        c.middle.Translate({1, 0, 0});
        if (round == 0) {
            c.leaf.SetPosition(there);
            c.leaf.SetRotation(facing);
        } else {
            c.leaf.SetPositionAndRotation(there, facing);
        }
        ExpectPose(c.leaf, {there, facing});
        ExpectPose(c.leaf, Reference(c.leaf));
    }
    // A write that changes nothing seen still counts as a change for the caches that follow it.
    const uint64_t before = c.leaf.version();
    c.leaf.SetPositionAndRotation(c.leaf.position(), c.leaf.rotation());
    EXPECT_GT(c.leaf.version(), before);
}

}  // namespace
