#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"

namespace platform {

namespace {

struct Walk {
    std::vector<Canvas::DrawItem>& out;

    void Visit(const GameObject& o, float alpha, int order) {
        if (!o.activeSelf()) return;
        if (auto* nested = o.GetComponent<Canvas>();
            nested && nested->enabled() && nested->overrideSorting)
            order = nested->sortingOrder;
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled())
                alpha *= g->alpha();
        if (!(alpha > 0.f)) return;  // a faded-out group hides its whole subtree
        {
            const glm::vec3 p = o.transform().position();
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                const float turn = o.transform().eulerAngles().z;
                for (const auto& c : o.components()) {
                    if (!c->enabled()) continue;
                    Canvas::DrawItem item;
                    item.widget = c.get();
                    item.position = {p.x, p.y};
                    item.rotation = turn;
                    if (auto* img = dynamic_cast<const Image*>(c.get())) {
                        item.sprite = img->sprite;
                        item.size = img->size;
                        item.color = img->color;
                        item.fillAmount = img->fillAmount();
                    } else if (auto* t = dynamic_cast<const StyledText*>(c.get())) {
                        item.text = t->text;
                        item.fontSize = t->fontSize;
                        item.color = t->color;
                    } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
                        item.text = t->text;
                        item.color = t->color;
                    } else {
                        continue;
                    }
                    item.color.a *= alpha;
                    item.sortingOrder = order;
                    if (item.color.a > 0.f) out.push_back(std::move(item));
                }
            }
        }
        for (const Transform* child : o.transform().children())
            Visit(child->gameObject(), alpha, order);
    }
};

}  // namespace

Canvas::Rect Canvas::pixelRect() const {
    return Rect{0.f, 0.f, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height())};
}

void Canvas::Collect(std::vector<DrawItem>& out) const {
    if (!isActiveAndEnabled()) return;
    const size_t first = out.size();
    Walk walk{out};
    walk.Visit(gameObject(), 1.f, 0);
    std::stable_sort(
        out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
        [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
}

}  // namespace platform
