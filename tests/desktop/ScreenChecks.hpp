// Checks on what the window's canvas drew last: marker labels apart and inside the canvas, the
// screen's own labels and icons clear of one another, open panels over the screens beneath them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/ui/imgui/ImGuiCanvas.hpp"

namespace desktop_test {

inline bool Overlap(glm::vec2 ac, glm::vec2 as, glm::vec2 bc, glm::vec2 bs) {
    const glm::vec2 d = glm::abs(ac - bc), room = (as + bs) * 0.5f;
    return d.x < room.x && d.y < room.y;
}

inline bool Inside(glm::vec2 point, glm::vec2 c, glm::vec2 size) {
    const glm::vec2 d = glm::abs(point - c);
    return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f;
}

// Marker labels (the radar's distances): none over another, each inside the canvas.
inline void ExpectMarkersApart(const std::vector<platform::ImGuiCanvas::Drawn>& drawn,
                               const std::string& where) {
    std::vector<const platform::ImGuiCanvas::Drawn*> labels;
    for (const auto& d : drawn)
        if (d.marker && !d.text.empty()) labels.push_back(&d);
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto& a = *labels[i];
        EXPECT_GE(a.centre.x - a.size.x * 0.5f, 0.f) << where << ": " << a.text;
        EXPECT_LE(a.centre.x + a.size.x * 0.5f, 1280.f) << where << ": " << a.text;
        EXPECT_GE(a.centre.y - a.size.y * 0.5f, 0.f) << where << ": " << a.text;
        EXPECT_LE(a.centre.y + a.size.y * 0.5f, 720.f) << where << ": " << a.text;
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(a.centre, a.size, labels[j]->centre, labels[j]->size))
                << where << ": " << a.text << " over " << labels[j]->text;
    }
}

// The pictures that name a figure (a coin by a price, a gem, a lock): a label over one hides it.
inline bool NamingIcon(const std::string& sprite) {
    return sprite == "Coin" || sprite == "Gem" || sprite == "Cash" || sprite == "SelectedMark" ||
           sprite.rfind("Lock", 0) == 0;
}

// The screen's own labels and naming icons as the player sees them: none over another, except
// where an open panel of a higher layer covers one of them (the panel hides it).
inline void ExpectLabelsApart(const platform::ImGuiCanvas& canvas, const std::string& where) {
    using Target = platform::ImGuiCanvas::Target;
    const auto& drawn = canvas.drawn();
    auto covered = [&](const platform::ImGuiCanvas::Drawn& d) {
        for (const Target& t : canvas.targets())
            if (t.kind == Target::Kind::Blocker && t.layer > d.layer &&
                Overlap(d.centre, d.size, t.centre, t.size))
                return true;
        return false;
    };
    std::vector<const platform::ImGuiCanvas::Drawn*> shown;
    for (const auto& d : drawn) {
        const bool label = d.sprite.empty() && !d.text.empty() && d.text != " ";
        if (d.marker || !(label || NamingIcon(d.sprite)) || covered(d)) continue;
        shown.push_back(&d);
    }
    // Boxes that touch by a pixel or two are apart to the eye.
    const glm::vec2 slack(2.f);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const auto& a = *shown[i];
            const auto& b = *shown[j];
            if (!a.sprite.empty() && !b.sprite.empty()) continue;  // two icons are no text
            // A figure centred on its icon is the icon's own (a pop-up's amount on its coin).
            if ((!a.sprite.empty() || !b.sprite.empty()) && glm::length(a.centre - b.centre) < 1.f)
                continue;
            EXPECT_FALSE(Overlap(a.centre, a.size - slack, b.centre, b.size - slack))
                << where << ": \"" << a.text << a.sprite << "\" and \"" << b.text << b.sprite
                << "\" overlap";
        }
}

// Every open panel (a picture that takes the pointer) of a layer above 0 lies over what the
// screens beneath it draw: nothing of a lower layer is drawn over its picture, and no button
// beneath it answers through it. The canvas was drawn just before.
inline void ExpectPanelsOnTop(const platform::ImGuiCanvas& canvas, const std::string& where) {
    using Target = platform::ImGuiCanvas::Target;
    const auto& drawn = canvas.drawn();
    const auto& targets = canvas.targets();
    int panels = 0;
    for (const auto& t : targets) {
        if (t.kind != Target::Kind::Blocker || t.layer <= 0) continue;
        ++panels;
        // Its picture among the drawn things.
        size_t at = drawn.size();
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].text.empty() && drawn[i].layer == t.layer && drawn[i].centre == t.centre &&
                drawn[i].size == t.size)
                at = i;
        ASSERT_LT(at, drawn.size()) << where << ": panel picture not drawn";
        for (size_t i = at + 1; i < drawn.size(); ++i)
            if (Overlap(drawn[i].centre, drawn[i].size, t.centre, t.size * 0.98f)) {
                EXPECT_GE(drawn[i].layer, t.layer)
                    << where << ": " << drawn[i].text << drawn[i].sprite << " over "
                    << t.widget->gameObject().name();
            }
        for (const auto& b : targets)
            if (b.kind == Target::Kind::Button && b.layer < t.layer &&
                Inside(b.centre, t.centre, t.size)) {
                EXPECT_FALSE(canvas.Reachable(b)) << where << ": " << b.widget->gameObject().name()
                                                  << " through " << t.widget->gameObject().name();
            }
    }
    EXPECT_GT(panels, 0) << where << ": no open panel";
}

// The drawn label with this text, if one is.
inline const platform::ImGuiCanvas::Drawn* LabelDrawn(const platform::ImGuiCanvas& canvas,
                                                      const std::string& text) {
    for (const auto& d : canvas.drawn())
        if (d.text == text && d.sprite.empty()) return &d;
    return nullptr;
}

}  // namespace desktop_test
