/*
 * Keeps debug segments in one process-wide list shared by all worlds, filled by the draw calls and
 * read through lines(). The first Push under a new current world fetches that world's frame
 * module, whose BeginFrame empties the list. While the world stays the same, the cached pointers
 * spare that lookup.
 */
#include "platform/render/DebugLines.hpp"

#include "platform/core/World.hpp"

namespace platform {

namespace {

std::vector<DebugLine>& Store() {
    static std::vector<DebugLine> lines;
    return lines;
}

// Clears the segments as each frame of its world begins.
class DebugLinesFrame final : public EngineModule {
  public:
    explicit DebugLinesFrame(World&) {}
    ~DebugLinesFrame() override {
        // Without this reset, a later world allocated at the same address would match hookedWorld,
        // skip the lookup and leave its segments uncleared.
        if (hooked == this) hooked = nullptr;
    }
    void BeginFrame() override { Store().clear(); }

    static inline DebugLinesFrame* hooked = nullptr;
    static inline World* hookedWorld = nullptr;
};

}  // namespace

void Debug::Push(const glm::vec3& a, const glm::vec3& b, const Color& c) {
    World* world = World::TryCurrent();
    if (!world) return;  // only while a world runs frames
    if (!DebugLinesFrame::hooked || DebugLinesFrame::hookedWorld != world) {
        DebugLinesFrame::hooked = &world->Module<DebugLinesFrame>();
        DebugLinesFrame::hookedWorld = world;
    }
    Store().push_back(DebugLine{a, b, c});
}

void Debug::DrawLine(glm::vec3 start, glm::vec3 end, Color color) {
    if (!enabled_) return;
    Push(start, end, color);
}

void Debug::DrawRay(glm::vec3 origin, glm::vec3 direction, Color color) {
    if (!enabled_) return;
    Push(origin, origin + direction, color);
}

const std::vector<DebugLine>& Debug::lines() {
    return Store();
}

void Debug::Clear() {
    Store().clear();
}

void Debug::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) Store().clear();
}

}  // namespace platform
