#include "player/TargetArrowsText.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

namespace {

constexpr float kDegrees = 57.29578f;

bool Finite(float v) {
    return std::isfinite(v);
}

// The distance label: whole metres, truncated towards zero; written into the label's own
// string, so a label that keeps its length allocates nothing.
void WriteMetres(std::string& out, float d) {
    if (!Finite(d) || std::fabs(d) >= 2.1e9f) {
        out.clear();
        return;
    }
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, static_cast<long>(std::trunc(d))).ptr;
    *end++ = 'M';
    out.assign(buf, static_cast<size_t>(end - buf));
}

}  // namespace

void TargetArrowsText::Messages(platform::MessageTable& t) {
    t.Add("SetSize", &TargetArrowsText::SetSize);
    t.Add("SetDistanceAbove", &TargetArrowsText::SetDistanceAbove);
    t.Add("SetBlindSpot", &TargetArrowsText::SetBlindSpot);
    t.Add("SetHoverAngle", &TargetArrowsText::SetHoverAngle);
    t.Add("SetHoverOnScreen", &TargetArrowsText::SetHoverOnScreen);
    t.Add("SetProjectToEdge", &TargetArrowsText::SetProjectToEdge);
    t.Add("SetProjectFromHoverPoint", &TargetArrowsText::SetProjectFromHoverPoint);
}

void TargetArrowsText::OnStart() {
    Setup();
}

void TargetArrowsText::Setup() {
    // The flag is set before the checks, so a failed setup is not tried again and the reason is
    // logged once.
    if (setUp_) return;
    setUp_ = true;
    // Only the direct parent is asked for the canvas, and its answer replaces a canvas assigned
    // earlier.
    if (platform::Transform* parent = transform().parent())
        canvas = parent->gameObject().GetComponent<platform::Canvas>();
    const std::string who = "TargetArrowsText on " + gameObject().name() + ": ";
    if (!cam) {
        platform::Log::Info(who + "a camera reference must be attached; no arrows.");
        return;
    }
    if (!canvas) {
        platform::Log::Info(who + "it must be the child of a canvas; no arrows.");
        return;
    }
    if (arrowSprites.empty()) {
        platform::Log::Info(who + "at least one arrow sprite is needed; no arrows.");
        return;
    }
    if (tagsToFind.empty()) {
        platform::Log::Info(who + "at least one tag to find is needed; no arrows.");
        return;
    }
    if (arrowSprites.size() != tagsToFind.size()) {
        platform::Log::Info(who + "there must be exactly one sprite for every tag; no arrows.");
        return;
    }
    // One empty list per tag; the size check above lets the same index k serve arrowSprites,
    // tagsToFind and arrows.
    arrows.assign(arrowSprites.size(), {});
    errorless = true;
}

void TargetArrowsText::OnLateUpdate() {
    if (!errorless) return;
    // Once per pass: nothing an arrow does moves the camera, the canvas or the player.
    View view;
    MakeView(view);
    for (size_t k = 0; k < tagsToFind.size() && k < arrows.size(); ++k)
        FixArrowList(static_cast<int>(k), view);
}

bool TargetArrowsText::MakeView(View& view) const {
    const platform::Camera* camera = cam.Get();
    if (!camera || !canvas) return false;
    const platform::Canvas::Rect r = canvas->pixelRect();
    view.W = r.width;
    view.H = r.height;
    const float a = (hoverAngle - 180.f) / kDegrees;
    view.c = std::cos(a);
    view.s = std::sin(a);
    const platform::Transform& t = camera->transform();
    view.hoverOffset = (view.c * t.right() + view.s * t.up()) * distanceAbove;
    view.player = gameObject().world().FindWithTag("Player");
    if (view.player) view.playerPosition = view.player->transform().position();
    return true;
}

void TargetArrowsText::FixArrowList(int k) {
    View view;
    // Without a camera or canvas nothing is placed; the list is still kept in step.
    MakeView(view);
    FixArrowList(k, view);
}

void TargetArrowsText::FixArrowList(int k, const View& view) {
    if (k < 0 || static_cast<size_t>(k) >= arrows.size() ||
        static_cast<size_t>(k) >= tagsToFind.size())
        return;
    std::vector<NArrow>& list = arrows[static_cast<size_t>(k)];
    std::vector<platform::GameObject*>& found = found_;
    gameObject().world().FindGameObjectsWithTag(tagsToFind[static_cast<size_t>(k)], found);
    size_t i = 0;
    for (; i < found.size(); ++i) {
        if (i < list.size() && !list[i].tar) {
            if (list[i].sprite) platform::Destroy(list[i].sprite);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;  // the other arrows of this tag wait for the next frame
        }
        if (i >= list.size() || list[i].tar.Get() != found[i]) {
            NArrow made = MakeArrow(*found[i], arrowSprites[static_cast<size_t>(k)]);
            if (made.sprite) made.sprite->SetName("Arrow " + std::to_string(i));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(made));
        }
        PositionArrow(list[i], view);
    }
    if (list.size() > found.size()) {
        if (list[i].sprite) platform::Destroy(list[i].sprite);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Builds the arrow under this object's transform with the label as its child. The label text is a
// placeholder that PositionArrow replaces.
NArrow TargetArrowsText::MakeArrow(platform::GameObject& target, const platform::Sprite& sprite) {
    platform::World& world = gameObject().world();
    platform::GameObject& arrow = world.CreateObject("", &transform());
    auto& image = arrow.AddComponent<platform::Image>();
    image.sprite = sprite;
    image.size = {size, size};
    platform::GameObject& label = world.CreateObject("DistanceText", &arrow.transform());
    auto& text = label.AddComponent<platform::StyledText>();
    text.text = "0.0m";
    text.fontSize = 20.f;
    label.transform().SetLocalPosition({0.f, -5.f, 0.f});
    return NArrow(arrow, target, 0.f);
}

void TargetArrowsText::Show(platform::Image* image, platform::StyledText* label, bool visible) {
    if (image) image->SetEnabled(visible);
    if (label) label->SetEnabled(visible);
}

// Shrinks the offset from the canvas centre until the arrow's middle lies half its size inside the
// border. On a 1000 by 500 canvas with size 30, the point (1500, 350) has dx 1000 and dy 100; the
// slope 0.1 is below 0.5, so f is 485 / 1000 and the result is (985, 298.5).
glm::vec2 TargetArrowsText::ProjectToEdge(float x, float y) const {
    const platform::Canvas::Rect r = canvas ? canvas->pixelRect() : platform::Canvas::Rect{};
    const float W = r.width, H = r.height;
    const float dx = x - W / 2.f;
    const float dy = y - H / 2.f;
    const float slope = dy / dx;
    // Steeper than the canvas diagonal means the line leaves through the top or bottom edge,
    // otherwise through a side. A dx of zero gives an infinite slope and lands here too, without a
    // special case.
    if (slope > screenSlope || slope < -screenSlope) {
        const float f = (yCenter - halfSize) / std::fabs(dy);
        return dy < 0.f ? glm::vec2(xCenter + dx * f, halfSize)
                        : glm::vec2(xCenter + dx * f, H - halfSize);
    }
    const float f = (xCenter - halfSize) / std::fabs(dx);
    return dx < 0.f ? glm::vec2(halfSize, yCenter + dy * f)
                    : glm::vec2(W - halfSize, yCenter + dy * f);
}

void TargetArrowsText::PositionArrow(NArrow& arrow) {
    View view;
    if (MakeView(view)) PositionArrow(arrow, view);
}

void TargetArrowsText::PositionArrow(NArrow& arrow, const View& view) {
    platform::GameObject* o = arrow.sprite.Get();
    platform::GameObject* target = arrow.tar.Get();
    platform::Camera* camera = cam.Get();
    if (!o || !target || !camera || !canvas) return;
    const float W = view.W, H = view.H;
    xCenter = W / 2.f;
    yCenter = H / 2.f;
    halfSize = size / 2.f;
    screenSlope = H / W;

    const float c = view.c, s = view.s;
    const glm::vec3 at = target->transform().position();
    const glm::vec3 hover = at + view.hoverOffset;
    const glm::vec3 vh = camera->WorldToViewportPoint(hover);

    platform::Image* image = o->GetComponent<platform::Image>();
    platform::StyledText* label = o->GetComponentInChildren<platform::StyledText>(true);
    // The label is refreshed whether the arrow then shows or not; with no player it is blank.
    if (label) {
        if (view.player)
            WriteMetres(label->text, glm::distance(view.playerPosition, at));
        else
            label->text.clear();
    }

    // The target's own point matters only when arrows are not placed from the hover point.
    glm::vec3 v = vh;
    if (!projectFromHoverPoint) {
        const glm::vec3 vt = camera->WorldToViewportPoint(at);
        const bool targetOnScreen =
            vt.x >= 0.f && vt.x <= 1.f && vt.y >= 0.f && vt.y <= 1.f && vt.z > 0.f;
        if (!targetOnScreen) v = vt;
    }
    if (v.z == 0.f || !Finite(v.x) || !Finite(v.y) || !Finite(v.z)) {
        Show(image, label, false);
        return;
    }
    if (v.z < 0.f) {
        v.x = -v.x;
        v.y = -v.y;
        const double t = static_cast<double>(blindSpot) / 2.0;
        const auto inBand = [t](float u) {
            return static_cast<double>(u) >= 0.5 - t && static_cast<double>(u) <= 0.5 + t;
        };
        if (inBand(v.x) || inBand(v.y)) {
            Show(image, label, false);
            return;
        }
    }
    float sx = W * v.x;
    float sy = H * v.y;
    glm::vec2 place;
    float turn;
    if (v.z > 0.f && sx >= 0.f && sx <= W && sy >= 0.f && sy <= H) {
        if (!hoverOnScreen) {
            Show(image, label, false);
            return;
        }
        place = {sx + c * halfSize, sy + s * halfSize};
        turn = hoverAngle;
    } else {
        if (!projectToEdge) {
            Show(image, label, false);
            return;
        }
        if (projectFromHoverPoint) {
            sx += c * halfSize;
            sy += s * halfSize;
        }
        turn = std::atan((sy - H / 2.f) / (sx - W / 2.f)) * kDegrees;
        if (sx - W / 2.f < 0.f) turn += 180.f;
        place = ProjectToEdge(sx, sy);
    }
    if (!Finite(place.x) || !Finite(place.y) || !Finite(turn)) {
        Show(image, label, false);
        return;
    }
    Show(image, label, true);
    if (image) image->size = {size, size};
    o->transform().SetPositionAndRotation({place.x, place.y, 0.f},
                                          glm::angleAxis(turn / kDegrees, glm::vec3(0, 0, 1)));
}

}  // namespace game
