/*
 * Keeps one list of arrows per tag in step with the tagged objects of the world and places each
 * arrow on the canvas. Setup checks the references once and sets errorless, without which
 * OnLateUpdate does nothing. Each late update then hands every tag to FixArrowList, which matches
 * arrows to targets by position in the list and calls PositionArrow for them. PositionArrow stores
 * the canvas centre, half size and slope that ProjectToEdge reads, so they must be set before that
 * call.
 */
#include "player/TargetArrowsText.hpp"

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

// The distance label: whole metres, truncated towards zero.
std::string Metres(float d) {
    // The bound keeps the cast in range where long has 32 bits. A distance of 12.9 reads "12M";
    // one that is not finite gives an empty label.
    if (!Finite(d) || std::fabs(d) >= 2.1e9f) return std::string();
    return std::to_string(static_cast<long>(std::trunc(d))) + "M";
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
    for (size_t k = 0; k < tagsToFind.size() && k < arrows.size(); ++k)
        FixArrowList(static_cast<int>(k));
}

// Aims for list[i] pointing at found[i]. A mismatch inserts a new arrow and moves the rest up:
// with arrows for A and C and found A, B, C, the pass inserts B at 1 and then meets C at 2,
// keeping its arrow.
void TargetArrowsText::FixArrowList(int k) {
    if (k < 0 || static_cast<size_t>(k) >= arrows.size() ||
        static_cast<size_t>(k) >= tagsToFind.size())
        return;
    std::vector<NArrow>& list = arrows[static_cast<size_t>(k)];
    const std::vector<platform::GameObject*> found =
        gameObject().world().FindGameObjectsWithTag(tagsToFind[static_cast<size_t>(k)]);
    size_t i = 0;
    for (; i < found.size(); ++i) {
        // The target is gone. The arrow object is destroyed explicitly because erasing the entry
        // only drops the references to it.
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
        PositionArrow(list[i]);
    }
    // The loop ended with i equal to found.size(), so this is the first surplus arrow. One goes
    // per call: five arrows for three matching targets take two frames to trim.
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

// Switches the image and label components rather than the object.
void TargetArrowsText::Show(NArrow& arrow, bool visible) {
    platform::GameObject* o = arrow.sprite.Get();
    if (!o) return;
    if (auto* image = o->GetComponent<platform::Image>()) image->SetEnabled(visible);
    if (auto* label = o->GetComponentInChildren<platform::StyledText>(true))
        label->SetEnabled(visible);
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
    platform::GameObject* o = arrow.sprite.Get();
    platform::GameObject* target = arrow.tar.Get();
    platform::Camera* camera = cam.Get();
    if (!o || !target || !camera || !canvas) return;
    const platform::Canvas::Rect r = canvas->pixelRect();
    const float W = r.width, H = r.height;
    xCenter = W / 2.f;
    yCenter = H / 2.f;
    halfSize = size / 2.f;
    screenSlope = H / W;

    // The default 270 becomes 90 degrees, so c is about 0 and s is 1: the hover point sits along
    // the camera's up axis. Using the camera's axes instead of the world's keeps the offset in the
    // same screen direction when the camera turns.
    const float a = (hoverAngle - 180.f) / kDegrees;
    const float c = std::cos(a), s = std::sin(a);
    const platform::Transform& view = camera->transform();
    const glm::vec3 at = target->transform().position();
    const glm::vec3 hover = at + (c * view.right() + s * view.up()) * distanceAbove;
    const glm::vec3 vh = camera->WorldToViewportPoint(hover);
    const glm::vec3 vt = camera->WorldToViewportPoint(at);

    // The label is refreshed whether the arrow then shows or not; with no player it is blank.
    if (auto* label = o->GetComponentInChildren<platform::StyledText>(true)) {
        const platform::GameObject* player = gameObject().world().FindWithTag("Player");
        label->text =
            player ? Metres(glm::distance(player->transform().position(), at)) : std::string();
    }

    const bool targetOnScreen =
        vt.x >= 0.f && vt.x <= 1.f && vt.y >= 0.f && vt.y <= 1.f && vt.z > 0.f;
    // Without projectFromHoverPoint the hover point still serves while the target itself is in
    // view; off screen the target's own point sets the direction.
    glm::vec3 v = projectFromHoverPoint || targetOnScreen ? vh : vt;
    if (v.z == 0.f || !Finite(v.x) || !Finite(v.y) || !Finite(v.z)) {
        Show(arrow, false);
        return;
    }
    if (v.z < 0.f) {
        v.x = -v.x;
        v.y = -v.y;
        // Behind the camera the signs are flipped first, then either axis inside the band hides
        // the arrow. With blindSpot 0.5 the band runs from 0.25 to 0.75, so an x of -0.6 becomes
        // 0.6 and is hidden.
        const double t = static_cast<double>(blindSpot) / 2.0;
        const auto inBand = [t](float u) {
            return static_cast<double>(u) >= 0.5 - t && static_cast<double>(u) <= 0.5 + t;
        };
        if (inBand(v.x) || inBand(v.y)) {
            Show(arrow, false);
            return;
        }
    }
    float sx = W * v.x;
    float sy = H * v.y;
    glm::vec2 place;
    float turn;
    if (v.z > 0.f && sx >= 0.f && sx <= W && sy >= 0.f && sy <= H) {
        if (!hoverOnScreen) {
            Show(arrow, false);
            return;
        }
        // Moves the arrow half its size along the hover direction, so its edge and not its middle
        // meets the hover point: 15 pixels up for size 30 at 270 degrees.
        place = {sx + c * halfSize, sy + s * halfSize};
        turn = hoverAngle;
    } else {
        if (!projectToEdge) {
            Show(arrow, false);
            return;
        }
        if (projectFromHoverPoint) {
            sx += c * halfSize;
            sy += s * halfSize;
        }
        // The arctangent covers only -90 to 90 degrees, so the left half needs another 180. An
        // offset of (-100, 100) gives -45 and then 135, up and to the left. A turn of 0 is a
        // target to the right.
        turn = std::atan((sy - H / 2.f) / (sx - W / 2.f)) * kDegrees;
        if (sx - W / 2.f < 0.f) turn += 180.f;
        place = ProjectToEdge(sx, sy);
    }
    // A point exactly on the canvas centre has no direction: the division 0 / 0 above gives NaN,
    // which must not reach the transform.
    if (!Finite(place.x) || !Finite(place.y) || !Finite(turn)) {
        Show(arrow, false);
        return;
    }
    Show(arrow, true);
    // Written again on each placement so that SetSize also reaches arrows made earlier.
    if (auto* image = o->GetComponent<platform::Image>()) image->size = {size, size};
    o->transform().SetPositionAndRotation({place.x, place.y, 0.f},
                                          glm::angleAxis(turn / kDegrees, glm::vec3(0, 0, 1)));
}

}  // namespace game
