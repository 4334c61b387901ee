// A screen-space canvas: the widgets below it draw over the view, one unit per screen pixel, with
// the origin at the screen's bottom-left corner.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/math/Color.hpp"
#include "platform/ui/Sprite.hpp"

namespace platform {

class Component;

// It covers the screen whatever its own transform: a widget's place is its object's world position
// (x, y in pixels, z ignored), its turn the object's rotation about the view axis (z); an image's
// size is its own.
class Canvas : public Component {
  public:
    struct Rect {
        float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    };
    // One thing drawn: an image (sprite set) or a label (text set).
    struct DrawItem {
        const Component* widget = nullptr;
        Sprite sprite;
        std::string text;
        glm::vec2 position{0.f};     // centre, canvas pixels
        glm::vec2 size{0.f};         // images only
        float rotation = 0.f;        // degrees counter-clockwise
        float fontSize = 0.f;        // labels only
        Color color = Color::white;  // alpha multiplied by the canvas groups above
        float fillAmount = 1.f;      // images only
        int sortingOrder = 0;        // of the nearest canvas above that overrides the sorting
    };

    // A canvas nested under another that overrides the sorting draws its subtree in its own
    // order: every widget of a higher order over every widget of a lower one, whatever their
    // places in the hierarchy (an open panel over the screen beneath it).
    bool overrideSorting = false;
    int sortingOrder = 0;

    // The whole screen, in pixels.
    Rect pixelRect() const;

    // What the canvas shows now, parents before children in child order, lower sorting orders
    // first: enabled images and labels on active objects whose alpha after the canvas groups
    // above them is above 0. Nothing while the canvas is disabled or inactive. A position that
    // is not finite is not drawn.
    void Collect(std::vector<DrawItem>& out) const;
    std::vector<DrawItem> Collect() const {
        std::vector<DrawItem> out;
        Collect(out);
        return out;
    }
};

}  // namespace platform
