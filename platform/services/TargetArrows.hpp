// Off-screen target arrows: for every object carrying one of the tracked tags, whether the camera
// sees it and, when not, where an arrow on the screen edge sits and which way it points.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Sprite.hpp"

namespace platform {

// Screen positions are pixels from the bottom-left corner; angles are degrees counter-clockwise
// from the screen's +x. The game hands it the player camera and enables it; until then it sits
// idle. Runs in the platform's late phase, once the frame's moves and the follow camera are done.
class TargetArrows : public Component {
  public:
    struct Arrow {
        Ref<GameObject> target;
        int tagIndex = 0;         // position of the target's tag in `tags`
        bool offScreen = false;   // outside the view or behind the camera
        glm::vec2 position{0.f};  // on screen: the target's screen point; off: the edge arrow
        float angle = 0.f;        // off screen: from the screen centre towards the target
        bool visible = true;      // false when the target's screen point is not finite
    };

    Ref<Camera> camera;
    std::vector<std::string> tags;
    float edgeInset = 30.f;  // pixels kept between an edge arrow and the screen border
    // With a canvas above this object, each visible arrow is drawn as an image child of it: the
    // sprite of its tag (none: no image), `arrowSize` pixels square, turned by its angle.
    std::vector<Sprite> sprites;
    float arrowSize = 30.f;

    // The arrows of the last update, in tag order, then in the order the scene finds the objects.
    const std::vector<Arrow>& arrows() const { return arrows_; }

    // Places one arrow for a world point seen by `cam` on a screen of the given size.
    static Arrow Place(const Camera& cam, const glm::vec3& world, int width, int height,
                       float inset);

    void OnDisable() override;
    void OnPlatformLateUpdate() override;

  private:
    void Draw();
    void HideImages(size_t from);

    std::vector<Arrow> arrows_;
    std::vector<Ref<GameObject>> images_;  // drawn arrows, reused frame to frame
    bool warned_ = false;
};

}  // namespace platform
