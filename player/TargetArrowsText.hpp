// The radar's arrows with their distance labels: one arrow per object carrying a tracked tag,
// hovering above it on screen or pinned to the screen edge towards it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Sprite.hpp"

namespace platform {
class Image;
class StyledText;
}  // namespace platform

namespace game {

// One arrow: its object and its target.
struct NArrow {
    platform::Ref<platform::GameObject> sprite;
    platform::Ref<platform::GameObject> tar;
    float distance = 0.f;

    NArrow() = default;
    NArrow(platform::Ref<platform::GameObject> s, platform::Ref<platform::GameObject> t, float d)
        : sprite(std::move(s)), tar(std::move(t)), distance(d) {}
};

class TargetArrowsText : public platform::Component {
  public:
    platform::Ref<platform::Camera> cam;         // the player camera
    std::vector<platform::Sprite> arrowSprites;  // one per tag
    std::vector<std::string> tagsToFind;
    float size = 30.f;  // arrow width and height in canvas pixels
    bool hoverOnScreen = true;
    bool projectToEdge = true;
    float distanceAbove = 1.f;  // world distance from the target to the hover point
    float blindSpot = 0.5f;     // hidden band for targets behind the camera, viewport units
    float hoverAngle = 270.f;   // degrees
    bool projectFromHoverPoint = true;
    float xCenter = 0.f, yCenter = 0.f;
    float halfSize = 0.f;
    float screenSlope = 0.f;
    bool errorless = false;
    platform::Ref<platform::Canvas> canvas;
    std::vector<std::vector<NArrow>> arrows;  // one list per tag

    void OnStart() override;
    void OnLateUpdate() override;

    void SetSize(float v) { size = v; }
    void SetDistanceAbove(float v) { distanceAbove = v; }
    void SetBlindSpot(float v) { blindSpot = v; }
    void SetHoverAngle(float v) { hoverAngle = v; }
    void SetHoverOnScreen(bool v) { hoverOnScreen = v; }
    void SetProjectToEdge(bool v) { projectToEdge = v; }
    void SetProjectFromHoverPoint(bool v) { projectFromHoverPoint = v; }

    void FixArrowList(int k);
    void PositionArrow(NArrow& arrow);
    glm::vec2 ProjectToEdge(float x, float y) const;

    static void Messages(platform::MessageTable& t);

  private:
    // What every arrow of one pass shares: the canvas size, the hover direction, the camera's
    // axes and the player's position.
    struct View {
        float W = 0.f, H = 0.f;
        float c = 0.f, s = 0.f;
        glm::vec3 hoverOffset{0.f};
        const platform::GameObject* player = nullptr;
        glm::vec3 playerPosition{0.f};
    };
    void Setup();
    bool MakeView(View& view) const;
    void FixArrowList(int k, const View& view);
    void PositionArrow(NArrow& arrow, const View& view);
    NArrow MakeArrow(platform::GameObject& target, const platform::Sprite& sprite);
    static void Show(platform::Image* image, platform::StyledText* label, bool visible);
    bool setUp_ = false;
    std::vector<platform::GameObject*> found_;  // kept for its capacity
};

}  // namespace game
