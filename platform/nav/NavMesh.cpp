// The navigation module's lifetime, what it reports, scene unloads and point queries on the mesh.
#include "platform/nav/NavMesh.hpp"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshImpl.hpp"

namespace platform {

using namespace nav_detail;

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    // Agents may outlive this object, so their back pointers are cleared.
    for (NavMeshAgent* a : known_) a->mesh_ = nullptr;
}

bool NavMesh::isBuilt() const {
    return impl_->mesh != nullptr;
}
int NavMesh::tileCount() const {
    return impl_->tiles;
}
int NavMesh::polygonCount() const {
    return impl_->polys;
}

dtNavMesh* NavMesh::detourMesh() const {
    return impl_->mesh;
}
dtCrowd* NavMesh::detourCrowd() const {
    return impl_->crowd;
}

size_t NavMesh::agentCount() const {
    // Freed slots stay in the list as null, so its size is the capacity and not the number of
    // agents.
    return size_t(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a; }));
}

// The slots are just forgotten, not removed one by one, because Free destroys the whole crowd
// right after. Clearing lazyTried_ gives the next scene its own try.
void NavMesh::SceneUnloaded() {
    // Agents kept across the load wait for the next scene's mesh.
    for (NavMeshAgent* a : agents_)
        if (a) {
            a->slot_ = -1;
            a->hasPath_ = false;
            a->velocity_ = glm::vec3(0.f);
            a->pendingJoin_ = true;
            pending_.push_back(a);
        }
    agents_.clear();
    impl_->Free();
    ++version_;
    lazyTried_ = false;
}

// ---------------------------------------------------------------- queries

bool NavMesh::SamplePosition(const glm::vec3& p, glm::vec3& onMesh, float maxDistance) {
    World* w = World::TryCurrent();
    if (!w) {
        Log::Error("NavMesh::SamplePosition: there is no world.");
        return false;
    }
    return w->Module<NavMesh>().Sample(p, onMesh, maxDistance);
}

// Finds the nearest mesh point in a box, then checks the true distance. The output is left alone
// unless the result is true.
bool NavMesh::Sample(const glm::vec3& p, glm::vec3& onMesh, float maxDistance) {
    if (!Finite(p) || !(maxDistance >= 0.f) || std::isnan(maxDistance)) {
        world_.LogRepeated(0, "NavMesh::SamplePosition", LogLevel::Warning,
                           "NavMesh::SamplePosition: ignored a position or distance that is not "
                           "finite.");
        return false;
    }
    if (!EnsureBuilt()) return false;
    // An infinite distance passes the test above and is cut to a finite search box here.
    const float d = std::min(maxDistance, 1e5f);
    glm::vec3 found;
    if (!impl_->Nearest(p, glm::vec3(d), found)) return false;
    found = impl_->Ground(&found.x);
    // The box reaches further at its corners than the asked distance: with a distance of 2, a
    // point 2 off on both x and z is 2.83 away and is refused.
    if (glm::length(found - p) > d) return false;
    onMesh = found;
    return true;
}

}  // namespace platform
