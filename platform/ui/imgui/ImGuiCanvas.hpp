// Draws the retained UI tree over the view with Dear ImGui's draw lists, styled as a game's
// screens (generated sprites, outlined labels, filled bars), and turns pointer and key input into
// the widgets' events and the touch kit's stick and buttons.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.hpp"
#include "platform/input/InputSnapshot.hpp"
#include "platform/input/Key.hpp"

struct ImFont;
struct ImDrawList;
struct SDL_Window;

namespace platform {

class AdSdk;
class Button;
class Component;
class GameObject;
class Slider;
class TouchButton;
class TouchStick;
class World;

class ImGuiCanvas {
  public:
    // Canvas units (the game's screen, origin bottom-left) to window points (origin top-left).
    struct Mapping {
        float scale = 1.f;
        glm::vec2 offset{0.f};  // window points of the canvas's top-left corner
        float canvasWidth = 1280.f, canvasHeight = 720.f;
        glm::vec2 ToWindow(glm::vec2 c) const {
            return {offset.x + c.x * scale, offset.y + (canvasHeight - c.y) * scale};
        }
        glm::vec2 ToCanvas(glm::vec2 w) const {
            return {(w.x - offset.x) / scale, canvasHeight - (w.y - offset.y) / scale};
        }
    };

    ImGuiCanvas() = default;
    ~ImGuiCanvas();
    ImGuiCanvas(const ImGuiCanvas&) = delete;
    ImGuiCanvas& operator=(const ImGuiCanvas&) = delete;

    // With the window's OpenGL context current.
    bool Init(SDL_Window* window, void* glContext, std::string& error);
    // Builds this frame's draw lists from the world's UI and renders them into the bound
    // framebuffer; also the hit areas the next pointer events are tested against.
    void Draw(World& world, const Mapping& mapping);

    // Pointer input, in canvas units.
    void PointerDown(World& world, glm::vec2 at);
    void PointerMove(World& world, glm::vec2 at);
    void PointerUp(World& world, glm::vec2 at);
    // A key that is some shown button's shortcut presses it (down) and taps it (up).
    void KeyDown(World& world, Key key);
    void KeyUp(World& world, Key key);

    // The touch kit's axes and buttons as the pointer holds them now.
    void Sample(InputSnapshot& out) const;

    struct Target {
        Ref<Component> widget;
        glm::vec2 centre{0.f}, size{0.f};
        enum class Kind { Button, Slider, Stick, TouchButton, Blocker } kind = Kind::Button;
        int panel = -1;  // the open panel it lies in: its place in the visiting order, or -1
        int layer = 0;  // sorting order: a higher layer lies over a lower one
        bool Contains(glm::vec2 p) const {
            return std::abs(p.x - centre.x) <= size.x * 0.5f &&
                   std::abs(p.y - centre.y) <= size.y * 0.5f;
        }
    };
    // What the last frame drew, in drawing order: labels (text) and pictures (sprite), each with
    // its box on the canvas and its layer; `marker` tells an arrow's or its label from the rest.
    struct Drawn {
        std::string text, sprite;
        glm::vec2 centre{0.f}, size{0.f};
        int layer = 0;
        bool marker = false;
    };
    const std::vector<Drawn>& drawn() const { return drawn_; }

    // The hit areas of the last drawn frame, in drawing order (the last is on top).
    const std::vector<Target>& targets() const { return targets_; }
    // Whether the pointer can reach the target: no panel drawn later covers its middle.
    bool Reachable(const Target& t) const;

  private:
    struct Item;
    // Shapes drawn in the font's atlas beside the glyphs (a disk, an arrow's body and rim): each
    // is then one quad, where its triangles would cost a software renderer far more.
    struct Stamp {
        glm::vec2 uv0{0.f}, uv1{0.f};
        bool ready = false;
    };
    // shift: how far the fallback layout moved this object from its own place; area: the
    // canvas rectangle (centre, size) its children without places are laid out in.
    void Visit(const GameObject& o, float alpha, glm::vec2 shift, glm::vec2 areaCentre,
               glm::vec2 areaSize);
    void VisitChildren(const GameObject& o, float alpha, glm::vec2 shift, glm::vec2 at,
                       glm::vec2 areaCentre, glm::vec2 areaSize);
    // Whether the object's widgets have a finite place and size in the window (logged once).
    bool Placeable(const GameObject& o, glm::vec2 at);
    void DrawItem(ImDrawList& dl, const Item& item);
    // The full-screen ad the ad stand-in shows: a card that says so, with the seconds left.
    void DrawAdCard(ImDrawList& dl, const AdSdk& ads);
    // A stamp as a quad of window points: centre, its half extents along the stamp's right and
    // down, and a colour that tints its white.
    void DrawStamp(ImDrawList& dl, const Stamp& stamp, glm::vec2 centre, glm::vec2 right,
                   glm::vec2 down, unsigned color) const;
    // A label's box on the canvas (centre, size).
    std::pair<glm::vec2, glm::vec2> LabelBox(const Item& label) const;
    // Markers (an arrow with its labels) kept inside the canvas and clear of one another.
    void Declutter(std::vector<Item>& items) const;
    void DrawLabel(ImDrawList& dl, const std::string& text, glm::vec2 centre, float size,
                   unsigned color, float alpha, float maxWidth = 0.f);
    const Target* Hit(glm::vec2 at) const;
    void Release(World& world, glm::vec2 at);

    bool ready_ = false;
    ImFont* font_ = nullptr;
    unsigned solid_ = 0;  // a white texel without filtering, for everything but glyphs and stamps
    Stamp disk_, arrowBody_, arrowRim_;
    Mapping mapping_;
    std::vector<Item>* items_ = nullptr;
    std::vector<Target> targets_;
    int panel_ = -1;  // while visiting: the innermost open panel's place in targets_
    std::vector<Drawn> drawn_;
    std::vector<GameObject*> roots_;
    std::unordered_set<uint64_t> warned_;  // objects already logged as not placeable
    int layer_ = 0;                        // the sorting order of the subtree being visited
    int marker_ = -1;                      // the arrow item the labels being visited belong to

    // What the pointer holds.
    enum class Held { None, Button, Slider, Stick, TouchButton } held_ = Held::None;
    Target heldTarget_;
    glm::vec2 stick_{0.f};
    std::string stickH_, stickV_, touchButton_;
    std::vector<std::pair<Key, Ref<Button>>> keyHeld_;
};

}  // namespace platform
