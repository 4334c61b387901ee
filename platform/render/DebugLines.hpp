// Debug line drawing: coloured segments kept for one frame, for the front end and tests.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/math/Color.hpp"

namespace platform {

struct DebugLine {
    glm::vec3 start{0.f};
    glm::vec3 end{0.f};
    Color color;
};

// Off by default: while off, draw calls return at once and keep nothing. While on, segments
// drawn during a frame stay readable until the next frame of the current world begins.
class Debug {
  public:
    static void DrawLine(glm::vec3 start, glm::vec3 end, Color color = Color::white);
    static void DrawRay(glm::vec3 origin, glm::vec3 direction, Color color = Color::white);

    static const std::vector<DebugLine>& lines();
    static void Clear();

    static bool enabled() { return enabled_; }
    static void SetEnabled(bool on);

  private:
    static void Push(const glm::vec3& a, const glm::vec3& b, const Color& c);
    static inline bool enabled_ = false;
};

}  // namespace platform
