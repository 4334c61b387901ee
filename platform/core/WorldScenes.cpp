// Scenes: the registry by build index, loads after the frame or at once, unloads, and the
// objects kept across loads.
#include "platform/core/World.hpp"

#include <exception>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/WorldInternal.hpp"

namespace platform {

using world_detail::ForEachInTree;
using world_detail::kPersistentScene;

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& top = object.transform().root().gameObject();
    if (&top != &object) Log::Warning("Keeping a child across loads keeps its whole hierarchy.");
    ForEachInTree(top, [](GameObject& o) { o.scene_ = kPersistentScene; });
}

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = SceneInfo{std::move(name), std::move(builder)};
}

void World::LoadScene(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return;
    }
    pendingScene_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    for (auto& [index, info] : scenes_) {
        if (info.name == name) {
            pendingScene_ = index;
            return;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' is not registered.");
}

const std::string& World::activeSceneName() const {
    static const std::string none;
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.name;
}

void World::UnloadScene(int scene) {
    DestroyRoots(scene);
    RunModules("SceneUnloaded", [](EngineModule& m) { m.SceneUnloaded(); });
}

void World::LoadSceneNow(int buildIndex) {
    // It frees and rebuilds everything that a frame or another load is walking.
    if (RefusedWhileLocked("LoadSceneNow")) return;
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return;
    }
    const SceneInfo scene = it->second;  // a callback may register the scene again
    Lock lock(*this);
    // The old scene's destroy callbacks finish before the new scene is created.
    if (activeScene_ != -1) UnloadScene(activeScene_);
    activeScene_ = buildIndex;
    BeginBuild();
    try {
        if (scene.builder) scene.builder(*this);
    } catch (const std::exception& e) {
        Log::Error("Scene " + scene.name + " failed to build: " + e.what());
    } catch (...) {
        Log::Error("Scene " + scene.name + " failed to build: unknown exception");
    }
    EndBuild();
}

}  // namespace platform
