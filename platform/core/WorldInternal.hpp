// What the World*.cpp files share: the sentinel scene ids, the tree walk and the module hooks.
#pragma once

#include <exception>

#include "platform/core/World.hpp"

namespace platform {

namespace world_detail {
// Scene ids no build index takes: objects kept across loads, and every scene at once.
constexpr int kPersistentScene = -100;
constexpr int kAllScenes = -101;

// Preorder walk of an object and its children.
template <class F>
void ForEachInTree(GameObject& root, F&& f) {
    f(root);
    // Index loop: callbacks may add children while we walk.
    auto& children = root.transform().children();
    for (size_t i = 0; i < children.size(); ++i) ForEachInTree(children[i]->gameObject(), f);
}
}  // namespace world_detail

template <class F>
void World::RunModules(const char* hook, F&& f) {
    // Index loop: a hook may add a module. A throw is logged like a callback's and the frame
    // goes on with the next module.
    for (size_t i = 0; i < modules_.size(); ++i) {
        EngineModule& m = *modules_[i];
        try {
            f(m);
        } catch (const std::exception& e) {
            ReportModuleFault(m, hook, e.what());
        } catch (...) {
            ReportModuleFault(m, hook, "unknown exception");
        }
    }
}

}  // namespace platform
