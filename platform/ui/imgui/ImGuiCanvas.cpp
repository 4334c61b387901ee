#include "platform/ui/imgui/ImGuiCanvas.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/render/gl/GlFunctions.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiModule.hpp"

namespace platform {
namespace {

constexpr float kTextSize = 28.f;  // a plain label's size in canvas pixels
constexpr int kStampSize = 96;     // texels across a stamp of the atlas
// An arrow's outline in units of its half size (as a stamp covers 1.15 of them each way).
constexpr glm::vec2 kArrowTip{0.f, -1.f}, kArrowLeft{-0.75f, 0.6f}, kArrowNotch{0.f, 0.25f},
    kArrowRight{0.75f, 0.6f};
constexpr float kArrowReach = 1.15f;
constexpr float kPi = 3.14159265f;

// Init tries these in order and keeps the first one that loads.
const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

// 32-bit FNV-1a, so a name gives the same hash on every run, which std::hash does not promise. The
// cast keeps bytes above 127 from being sign-extended where char is signed.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

ImU32 Rgba(float r, float g, float b, float a) {
    // Rounds to the nearest step: 0.5 gives 128. The clamp matters because DrawItem brightens some
    // hues past 1, and an unclamped channel would spill into its neighbour's bits.
    auto c = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(c(r), c(g), c(b), c(a));
}

// A rectangle with rounded corners shaded from `top` to `bottom` (ImGui's own shaded rectangle
// has square corners, which would show outside a rounded rim). Each corner keeps its alpha, so
// the smoothed edge stays smooth.
void ShadedRect(ImDrawList& dl, ImVec2 lo, ImVec2 hi, ImU32 top, ImU32 bottom, float round) {
    const int first = dl.VtxBuffer.Size;
    dl.AddRectFilled(lo, hi, top, round);
    const float height = hi.y - lo.y;
    if (!(height > 0.f)) return;
    const ImVec4 a = ImGui::ColorConvertU32ToFloat4(top), b = ImGui::ColorConvertU32ToFloat4(bottom);
    for (int i = first; i < dl.VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl.VtxBuffer[i];
        const float t = std::clamp((v.pos.y - lo.y) / height, 0.f, 1.f);
        const float alpha = static_cast<float>((v.col >> IM_COL32_A_SHIFT) & 0xFF) / 255.f;
        v.col = Rgba(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, alpha);
    }
}

// A generated sprite's base hue, from its name: bright and saturated as game buttons are.
glm::vec3 SpriteHue(const std::string& name) {
    static constexpr glm::vec3 kHues[] = {{0.95f, 0.55f, 0.15f}, {0.2f, 0.65f, 0.95f},
                                          {0.35f, 0.8f, 0.3f},   {0.9f, 0.3f, 0.35f},
                                          {0.7f, 0.45f, 0.95f},  {0.98f, 0.8f, 0.2f}};
    // A name keeps its hue between frames and runs, though different names may share one.
    return kHues[Hash(name) % std::size(kHues)];
}

// The leading digits of `text` as a number one higher, worked on the digits themselves so that
// no length of number overflows: "009x" -> "10".
std::string OneMore(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view digits = text.substr(0, end);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    std::string out(digits);
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i] != '9') {
            ++out[i];
            return out;
        }
        out[i] = '0';
    }
    return "1" + out;
}

// "RadarButton" -> "RADAR", "GemReviveButton" -> "GEM REVIVE".
std::string Caption(const std::string& name) {
    std::string base = name;
    // A thumbnail shows its number, counted from 1.
    if (base.rfind("Thumb", 0) == 0 && base.size() > 5 &&
        std::isdigit(static_cast<unsigned char>(base[5])))
        return OneMore(std::string_view(base).substr(5));
    if (base.size() > 6 && base.rfind("Button", 0) == 0 &&
        std::isupper(static_cast<unsigned char>(base[6])))
        base.erase(0, 6);  // "ButtonPlay" -> "Play"
    for (const char* suffix : {"Button", "Botton", "Image"})
        if (base.size() > std::strlen(suffix) &&
            base.compare(base.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            base.resize(base.size() - std::strlen(suffix));
    std::string out;
    for (size_t i = 0; i < base.size(); ++i) {
        const char c = base[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            std::islower(static_cast<unsigned char>(base[i - 1])))
            out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// Rich text without its markup.
std::string Plain(const std::string& text) {
    // A '>' outside a tag is kept as text, and a '<' that is never closed drops the rest: "a > b"
    // stays whole, "a < b" gives "a ".
    std::string out;
    bool tag = false;
    for (char c : text) {
        if (c == '<')
            tag = true;
        else if (c == '>' && tag)
            tag = false;
        else if (!tag)
            out += c;
    }
    return out;
}

// A widget's own size on the canvas (0 when it draws nothing of its own).
glm::vec2 OwnSize(const GameObject& o) {
    // Takes the largest width and the largest height over the enabled components, each on its own.
    // Label sizes are estimates from the byte count, not measured with the font: ten letters at
    // size 28 count as 154 by 36.4, and a letter of several UTF-8 bytes counts several times.
    glm::vec2 size(0.f);
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()))
            size = glm::max(size, img->size);
        else if (auto* w = dynamic_cast<const Selectable*>(c.get()))
            size = glm::max(size, w->size);
        else if (auto* st = dynamic_cast<const StyledText*>(c.get()))
            size = glm::max(
                size, glm::vec2(static_cast<float>(Plain(st->text).size()) * st->fontSize * 0.55f,
                                st->fontSize * 1.3f));
        else if (auto* t = dynamic_cast<const Text*>(c.get()))
            size = glm::max(size, glm::vec2(static_cast<float>(t->text.size()) * kTextSize * 0.55f,
                                            kTextSize * 1.3f));
    }
    return size;
}

// An exact zero in x and y marks a child as having no place of its own, so the fallback layout
// takes it. A child put at its parent's centre on purpose is therefore stacked as well.
bool AtParentsPlace(const GameObject& o) {
    const glm::vec3 p = o.transform().localPosition();
    return p.x == 0.f && p.y == 0.f;
}

// What a subtree shows, whether something in it has a place of its own, and the room it needs
// when the fallback layout stacks it.
struct Extent {
    // placed speaks of what lies below the object, not of the object itself. A subtree with it set
    // keeps its own arrangement and is not stacked.
    bool shows = false, placed = false;
    glm::vec2 size{0.f};
};

// Canvas units between stacked widgets. Measure and VisitChildren share it, so the height measured
// for a group agrees with the height laid out.
constexpr float kGap = 10.f;

// Works from the leaves up. An inactive object shows nothing and takes no room, whatever is below
// it.
Extent Measure(const GameObject& o) {
    Extent e;
    if (!o.activeSelf()) return e;
    const glm::vec2 own = OwnSize(o);
    e.shows = own.x > 0.f || own.y > 0.f;
    glm::vec2 column(0.f);
    for (const Transform* t : o.transform().children()) {
        const GameObject& child = t->gameObject();
        const Extent c = Measure(child);
        if (!c.shows) continue;
        e.shows = true;
        if (!AtParentsPlace(child) || c.placed) {
            e.placed = true;
        } else {
            column.x = std::max(column.x, c.size.x);
            // No gap before the first: three children 30 high need 30 + 40 + 40 = 110.
            column.y += c.size.y + (column.y > 0.f ? kGap : 0.f);
        }
    }
    // An object with a size of its own is not enlarged by its children, since they are laid out
    // inside it. A bare group takes the size of its column.
    e.size = e.shows && (own.x > 0.f || own.y > 0.f) ? own : column;
    return e;
}

// "Day3" -> "Day": numbered siblings are laid out in a row.
std::string_view Stem(const std::string& name) {
    // A name without trailing digits, or made of digits alone, gives an empty view, which
    // VisitChildren reads as "not numbered". The view points into name, so the string must outlive
    // it.
    size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    return end < name.size() ? std::string_view(name).substr(0, end) : std::string_view();
}

ImVec2 V(glm::vec2 p) {
    return {p.x, p.y};
}

// A bar's shaded rounded face cut off at `fill` of its width: a fill shorter than a corner's
// rounding, or ending inside the far corners, still keeps within the rim's rounded corners.
void FillTo(ImDrawList& dl, glm::vec2 lo, glm::vec2 hi, float fill, ImU32 top, ImU32 bottom,
            float round) {
    dl.PushClipRect(V(lo - glm::vec2(1.f)), V(glm::vec2(lo.x + (hi.x - lo.x) * fill, hi.y + 1.f)),
                    true);
    ShadedRect(dl, V(lo), V(hi), top, bottom, round);
    dl.PopClipRect();
}

// Sides of a circle of this radius in window pixels: less than half a pixel off the true round
// (its smoothed edge hides that), as few triangles as that needs (a software renderer pays for
// each one).
int Segments(float radius) {
    if (!(radius > 1.f)) return 8;
    const float step = std::acos(std::max(1.f - 0.45f / radius, -1.f));
    return std::clamp(static_cast<int>(std::ceil(kPi / std::max(step, 1e-3f))), 8, 48);
}

// Paints a stamp's cell of the atlas white, its alpha the coverage `cover` gives points of
// [-1, 1]² (y down), four samples a texel.
template <class Cover>
void PaintStamp(unsigned char* rgba, int tw, int th, const ImFontAtlasCustomRect& r, Cover cover,
                glm::vec2& uv0, glm::vec2& uv1) {
    for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x) {
            float sum = 0.f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const glm::vec2 p(
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f) /
                                static_cast<float>(r.Width) * 2.f -
                            1.f,
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f) /
                                static_cast<float>(r.Height) * 2.f -
                            1.f);
                    sum += cover(p) ? 1.f : 0.f;
                }
            unsigned char* px = rgba + (static_cast<size_t>(r.Y + y) * static_cast<size_t>(tw) +
                                        static_cast<size_t>(r.X + x)) *
                                           4;
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<unsigned char>(sum / 16.f * 255.f + 0.5f);
        }
    uv0 = {static_cast<float>(r.X) / static_cast<float>(tw),
           static_cast<float>(r.Y) / static_cast<float>(th)};
    uv1 = {static_cast<float>(r.X + r.Width) / static_cast<float>(tw),
           static_cast<float>(r.Y + r.Height) / static_cast<float>(th)};
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [](glm::vec2 p0, glm::vec2 p1, glm::vec2 q) {
        return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.f, 1.f);
    return glm::length(p - (a + ab * t));
}

// The pictures the screens name their figures with, drawn from shapes: a coin, a gem and a
// banknote. False for any other sprite.
bool DrawIcon(ImDrawList& dl, const std::string& sprite, glm::vec2 c, float r, float a) {
    const ImU32 rim = Rgba(0.1f, 0.08f, 0.05f, 0.9f * a);
    if (sprite == "Coin") {
        dl.AddCircleFilled(V(c), r, Rgba(0.72f, 0.48f, 0.08f, a), Segments(r));
        dl.AddCircleFilled(V(c), r * 0.82f, Rgba(0.99f, 0.8f, 0.22f, a), Segments(r));
        dl.AddCircle(V(c), r * 0.55f, Rgba(0.8f, 0.56f, 0.1f, a), Segments(r * 0.55f),
                     std::max(1.f, r * 0.1f));
        dl.AddCircle(V(c), r, rim, Segments(r), std::max(1.f, r * 0.08f));
        return true;
    }
    if (sprite == "Gem") {
        // A cut stone, its table up: light crown facets over a darker pavilion.
        const ImVec2 p[5] = {V(c + glm::vec2(-r, -0.3f * r)),
                             V(c + glm::vec2(-0.55f * r, -0.8f * r)),
                             V(c + glm::vec2(0.55f * r, -0.8f * r)), V(c + glm::vec2(r, -0.3f * r)),
                             V(c + glm::vec2(0.f, 0.95f * r))};
        dl.AddConvexPolyFilled(p, 5, Rgba(0.2f, 0.62f, 0.9f, a));
        dl.AddQuadFilled(p[0], p[1], p[2], p[3], Rgba(0.55f, 0.88f, 1.f, a));
        dl.AddTriangleFilled(p[0], p[3], V(c + glm::vec2(0.f, -0.3f * r)),
                             Rgba(0.35f, 0.75f, 0.97f, a));
        dl.AddPolyline(p, 5, Rgba(1.f, 1.f, 1.f, 0.9f * a), ImDrawFlags_Closed,
                       std::max(1.f, r * 0.08f));
        return true;
    }
    if (sprite == "SelectedMark" || sprite == "Check") {
        dl.AddCircleFilled(V(c), r, Rgba(0.22f, 0.68f, 0.32f, a), Segments(r));
        const ImVec2 tick[3] = {V(c + glm::vec2(-0.5f, 0.02f) * r),
                                V(c + glm::vec2(-0.12f, 0.4f) * r),
                                V(c + glm::vec2(0.52f, -0.38f) * r)};
        dl.AddPolyline(tick, 3, Rgba(1.f, 1.f, 1.f, a), ImDrawFlags_None, std::max(2.f, r * 0.2f));
        dl.AddCircle(V(c), r, Rgba(1.f, 1.f, 1.f, 0.9f * a), Segments(r), std::max(1.f, r * 0.08f));
        return true;
    }
    if (sprite.rfind("Lock", 0) == 0) {
        // A padlock: the shackle over the body.
        const float t = std::max(1.5f, r * 0.18f);
        dl.PathArcTo(V(c + glm::vec2(0.f, -0.1f * r)), r * 0.45f, kPi, 2.f * kPi,
                     Segments(r * 0.45f));
        dl.PathStroke(Rgba(0.85f, 0.85f, 0.9f, a), ImDrawFlags_None, t);
        dl.AddLine(V(c + glm::vec2(-0.45f * r, -0.1f * r)), V(c + glm::vec2(-0.45f * r, 0.1f * r)),
                   Rgba(0.85f, 0.85f, 0.9f, a), t);
        dl.AddLine(V(c + glm::vec2(0.45f * r, -0.1f * r)), V(c + glm::vec2(0.45f * r, 0.1f * r)),
                   Rgba(0.85f, 0.85f, 0.9f, a), t);
        dl.AddRectFilled(V(c + glm::vec2(-0.7f * r, 0.05f * r)),
                         V(c + glm::vec2(0.7f * r, 0.95f * r)), Rgba(0.95f, 0.72f, 0.15f, a),
                         r * 0.15f);
        dl.AddCircleFilled(V(c + glm::vec2(0.f, 0.45f * r)), r * 0.14f, Rgba(0.3f, 0.2f, 0.05f, a),
                           8);
        return true;
    }
    if (sprite == "Cash") {
        const glm::vec2 half(r, r * 0.6f);
        dl.AddRectFilled(V(c - half), V(c + half), Rgba(0.3f, 0.62f, 0.28f, a), r * 0.12f);
        dl.AddCircleFilled(V(c), r * 0.32f, Rgba(0.55f, 0.82f, 0.45f, a), Segments(r * 0.32f));
        dl.AddRect(V(c - half), V(c + half), rim, r * 0.12f, 0, std::max(1.f, r * 0.08f));
        return true;
    }
    return false;
}

// The labels' rim (a drop shadow down-right and a faint one up-left, a size / 18 apart, as dark
// as a shadow pass would draw them) baked into each glyph's own pixels, so that a label is one
// pass of quads over any ground. Each glyph gets a bigger cell of the atlas for its rim.
void BakeOutlines(ImFontAtlas& atlas, ImFont& font) {
    if (!atlas.Build()) return;  // the font's size and glyphs are known from here
    const int ovH = font.ConfigData ? std::max(font.ConfigData->OversampleH, 1) : 1;
    const int ovV = font.ConfigData ? std::max(font.ConfigData->OversampleV, 1) : 1;
    const float o = std::max(1.f, font.FontSize / 18.f);                             // font pixels
    const float ox = o * static_cast<float>(ovH), oy = o * static_cast<float>(ovV);  // texels
    const int mx = static_cast<int>(std::ceil(ox)) + 2, my = static_cast<int>(std::ceil(oy)) + 2;
    std::unordered_map<unsigned, int> cells;  // code point -> the atlas cell kept for it
    for (const ImFontGlyph& g : font.Glyphs) {
        if (!g.Visible) continue;
        const int w =
            static_cast<int>(std::lround((g.U1 - g.U0) * static_cast<float>(atlas.TexWidth)));
        const int h =
            static_cast<int>(std::lround((g.V1 - g.V0) * static_cast<float>(atlas.TexHeight)));
        if (w <= 0 || h <= 0) continue;
        cells[g.Codepoint] = atlas.AddCustomRectRegular(w + 2 * mx, h + 2 * my);
    }
    if (!atlas.Build()) return;  // the glyphs again, and the cells
    unsigned char* rgba = nullptr;
    int tw = 0, th = 0;
    atlas.GetTexDataAsRGBA32(&rgba, &tw, &th);
    const unsigned char* alpha = atlas.TexPixelsAlpha8;
    if (!rgba || !alpha || tw <= 0 || th <= 0) return;
    constexpr float kDark[3] = {0.05f, 0.05f, 0.1f};
    constexpr float kShade = 0.95f;
    for (ImFontGlyph& g : font.Glyphs) {
        const auto cell = cells.find(g.Codepoint);
        if (!g.Visible || cell == cells.end()) continue;
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(cell->second);
        if (!r || !r->IsPacked()) continue;
        const int gx = static_cast<int>(std::lround(g.U0 * static_cast<float>(tw)));
        const int gy = static_cast<int>(std::lround(g.V0 * static_cast<float>(th)));
        const int w = r->Width - 2 * mx, h = r->Height - 2 * my;
        auto at = [&](int x, int y) -> float {
            if (x < 0 || y < 0 || x >= w || y >= h) return 0.f;
            return static_cast<float>(alpha[static_cast<size_t>(gy + y) * static_cast<size_t>(tw) +
                                            static_cast<size_t>(gx + x)]) /
                   255.f;
        };
        auto sample = [&](float x, float y) {
            const float fx = std::floor(x), fy = std::floor(y);
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const float tx = x - fx, ty = y - fy;
            return (at(ix, iy) * (1.f - tx) + at(ix + 1, iy) * tx) * (1.f - ty) +
                   (at(ix, iy + 1) * (1.f - tx) + at(ix + 1, iy + 1) * tx) * ty;
        };
        for (int j = 0; j < r->Height; ++j)
            for (int i = 0; i < r->Width; ++i) {
                const int x = i - mx, y = j - my;
                const float core = at(x, y);
                const float s1 = sample(static_cast<float>(x) - ox, static_cast<float>(y) - oy);
                const float s2 =
                    sample(static_cast<float>(x) + 0.5f * ox, static_cast<float>(y) + 0.5f * oy);
                const float shade = 1.f - (1.f - kShade * s1) * (1.f - kShade * s2);
                const float a = core + shade * (1.f - core);
                unsigned char* px =
                    rgba + (static_cast<size_t>(r->Y + j) * static_cast<size_t>(tw) +
                            static_cast<size_t>(r->X + i)) *
                               4;
                for (int c = 0; c < 3; ++c) {
                    const float v = a > 0.f ? (core + shade * (1.f - core) * kDark[c]) / a : 1.f;
                    px[c] = static_cast<unsigned char>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
                }
                px[3] = static_cast<unsigned char>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f);
            }
        g.U0 = static_cast<float>(r->X) / static_cast<float>(tw);
        g.V0 = static_cast<float>(r->Y) / static_cast<float>(th);
        g.U1 = static_cast<float>(r->X + r->Width) / static_cast<float>(tw);
        g.V1 = static_cast<float>(r->Y + r->Height) / static_cast<float>(th);
        g.X0 -= static_cast<float>(mx) / static_cast<float>(ovH);
        g.X1 += static_cast<float>(mx) / static_cast<float>(ovH);
        g.Y0 -= static_cast<float>(my) / static_cast<float>(ovV);
        g.Y1 += static_cast<float>(my) / static_cast<float>(ovV);
    }
}

}  // namespace

struct ImGuiCanvas::Item {
    enum class Kind { Image, Label, Slider, ButtonFace, Stick } kind = Kind::Image;
    std::string sprite, text;
    glm::vec2 centre{0.f}, size{0.f};  // canvas units
    float rotation = 0.f;              // degrees counter-clockwise
    float fontSize = kTextSize;
    glm::vec4 color{1.f};
    float fill = 1.f;
    bool pressed = false;
    bool caption = false;  // a button's picture shows what it does
    glm::vec2 deflection{0.f};
    float maxWidth = 0.f;  // labels: shrunk to fit it (0: any width)
    int layer = 0;         // sorting order: drawn over the lower layers
    int marker = -1;       // the arrow item a marker's arrow and labels belong to
    bool hidden = false;   // left out by the marker layout
    bool panel = false;    // a panel's picture: what lies under it is covered
};

ImGuiCanvas::~ImGuiCanvas() {
    if (!ready_) return;
    if (solid_) gl::DeleteTextures(1, &solid_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiCanvas::Init(SDL_Window* window, void* glContext, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ours is an ImGui window
    io.LogFilename = nullptr;
    for (const char* path : kFonts) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        ImFontConfig config;
        config.OversampleH = 2;
        font_ = io.Fonts->AddFontFromFileTTF(path, 48.f, &config);
        if (font_) break;
    }
    if (!font_) {
        Log::Warning("UI: no TrueType font found; labels use the built-in one.");
        font_ = io.Fonts->AddFontDefault();
    }
    const int stamps[3] = {io.Fonts->AddCustomRectRegular(kStampSize, kStampSize),
                           io.Fonts->AddCustomRectRegular(kStampSize, kStampSize),
                           io.Fonts->AddCustomRectRegular(kStampSize, kStampSize)};
    if (font_) BakeOutlines(*io.Fonts, *font_);
    if (!io.Fonts->IsBuilt()) io.Fonts->Build();
    unsigned char* rgba = nullptr;
    int tw = 0, th = 0;
    io.Fonts->GetTexDataAsRGBA32(&rgba, &tw, &th);
    const ImFontAtlasCustomRect* cells[3] = {io.Fonts->GetCustomRectByIndex(stamps[0]),
                                             io.Fonts->GetCustomRectByIndex(stamps[1]),
                                             io.Fonts->GetCustomRectByIndex(stamps[2])};
    if (rgba && cells[0] && cells[1] && cells[2] && cells[0]->IsPacked() && cells[1]->IsPacked() &&
        cells[2]->IsPacked()) {
        // The disk fills its cell but for a texel's edge.
        const float edge = 1.f - 2.f / static_cast<float>(kStampSize);
        PaintStamp(
            rgba, tw, th, *cells[0], [&](glm::vec2 p) { return glm::length(p) <= edge; }, disk_.uv0,
            disk_.uv1);
        // The arrow (pointing up) and its rim, 2 pixels wide at the radar's 30-pixel arrows.
        const glm::vec2 k = glm::vec2(1.f / kArrowReach);
        const glm::vec2 tip = kArrowTip * k, l = kArrowLeft * k, m = kArrowNotch * k,
                        rr = kArrowRight * k;
        PaintStamp(
            rgba, tw, th, *cells[1],
            [&](glm::vec2 p) { return InTriangle(p, tip, l, m) || InTriangle(p, tip, m, rr); },
            arrowBody_.uv0, arrowBody_.uv1);
        const float half = 1.f / 15.f * k.x;
        PaintStamp(
            rgba, tw, th, *cells[2],
            [&](glm::vec2 p) {
                float d = SegmentDistance(p, tip, l);
                for (const auto& [a, b] :
                     {std::pair{l, m}, std::pair{m, tip}, std::pair{m, rr}, std::pair{rr, tip}})
                    d = std::min(d, SegmentDistance(p, a, b));
                return d <= half;
            },
            arrowRim_.uv0, arrowRim_.uv1);
        disk_.ready = arrowBody_.ready = arrowRim_.ready = true;
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "Dear ImGui's SDL2 or OpenGL3 back end failed to start";
        ImGui::DestroyContext();
        return false;
    }
    // Fills read one white texel unfiltered: on a software renderer the atlas's filtered reads
    // cost more than the fill itself. Lines then take their smooth edges from geometry, as
    // their own smoothing lives in the atlas.
    if (gl::GenTextures) {
        const uint32_t white = 0xffffffffu;
        gl::GenTextures(1, &solid_);
        gl::BindTexture(GL_TEXTURE_2D, solid_);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        ImGui::GetStyle().AntiAliasedLinesUseTex = false;
    }
    ready_ = true;
    return true;
}

void ImGuiCanvas::Visit(const GameObject& o, float alpha, glm::vec2 shift, glm::vec2 areaCentre,
                        glm::vec2 areaSize) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled())
            alpha *= g->alpha();
    if (!(alpha > 0.f)) return;
    // A nested canvas that overrides the sorting lifts its subtree (an open panel) over the rest.
    const int outerLayer = layer_, outerMarker = marker_;
    if (auto* nested = o.GetComponent<Canvas>();
        nested && nested->enabled() && nested->overrideSorting)
        layer_ = nested->sortingOrder;
    const glm::vec3 p = o.transform().position();
    const glm::vec2 at = glm::vec2(p.x, p.y) + shift;
    const int enclosing = panel_;
    std::vector<Item> captions;  // a button's caption, drawn over what its children draw
    if (Placeable(o, at)) {
        const float turn = o.transform().eulerAngles().z;
        const Image* image = nullptr;
        for (const auto& c : o.components())
            if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->enabled()) image = img;
        const auto* button = o.GetComponent<Button>();
        const auto* stick = o.GetComponent<TouchStick>();
        const auto* touch = o.GetComponent<TouchButton>();
        const glm::vec2 area = image ? image->size : button ? button->size : glm::vec2(120.f);
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Item item;
            item.centre = at;
            item.rotation = turn;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                item.kind = stick ? Item::Kind::Stick : Item::Kind::Image;
                item.sprite = img->sprite.name;
                item.size = img->size;
                item.color = {img->color.r, img->color.g, img->color.b, img->color.a};
                item.fill = img->fillAmount();
                item.pressed =
                    (button && button->pressed()) ||
                    (touch && held_ == Held::TouchButton && heldTarget_.widget.Get() == touch);
                if (stick) item.deflection = stick_;
                item.caption = button || touch;
                item.panel = !button && !stick && !touch && !o.transform().children().empty();
                if (item.sprite.rfind("Arrow", 0) == 0) {
                    // A marker: the labels below it go with its arrow.
                    item.marker = static_cast<int>(items_->size());
                    marker_ = item.marker;
                } else if (item.caption && item.size.y >= 48.f &&
                           !(item.size.x >= mapping_.canvasWidth * 0.9f &&
                             item.size.y >= mapping_.canvasHeight * 0.9f)) {
                    Item label;
                    label.kind = Item::Kind::Label;
                    label.text = Caption(item.sprite);
                    label.centre = at;
                    // A round button's caption fits inside its circle; a wide one's is read
                    // at a glance (shrunk to its width when long).
                    const bool round = std::abs(item.size.x - item.size.y) < 1.f;
                    label.fontSize = std::clamp(item.size.y * (round ? 0.22f : 0.36f), 14.f, 30.f);
                    label.maxWidth = item.size.x * 0.88f;
                    label.color.a = alpha;
                    label.layer = layer_;
                    if (alpha > 0.f) captions.push_back(std::move(label));
                }
            } else if (auto* t = dynamic_cast<const StyledText*>(c.get())) {
                item.kind = Item::Kind::Label;
                item.text = Plain(t->text);
                item.fontSize = t->fontSize;
                item.color = {t->color.r, t->color.g, t->color.b, t->color.a};
                item.marker = marker_;
            } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
                item.kind = Item::Kind::Label;
                item.text = t->text;
                item.color = {t->color.r, t->color.g, t->color.b, t->color.a};
                item.marker = marker_;
            } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
                item.kind = Item::Kind::Slider;
                item.sprite = o.name();
                item.size = s->size;
                item.fill = s->normalizedValue();
            } else if (auto* b = dynamic_cast<const Button*>(c.get()); b && !image) {
                item.kind = Item::Kind::ButtonFace;
                item.sprite = o.name();
                item.size = b->size;
                item.pressed = b->pressed();
                // Captioned by its name unless a label of its own sits on it.
                bool labelled = false;
                for (const Transform* t : o.transform().children())
                    labelled = labelled || t->gameObject().GetComponent<Text>() ||
                               t->gameObject().GetComponent<StyledText>();
                item.text = labelled ? "" : Caption(o.name());
                item.fill = b->IsInteractable() ? 1.f : 0.4f;
            } else {
                continue;
            }
            item.color.a *= alpha;
            item.layer = layer_;
            if (item.color.a > 0.f) items_->push_back(std::move(item));
        }
        // Hit areas, for what answers the pointer.
        auto target = [&](const Component& w, Target::Kind kind, glm::vec2 size) {
            Target t;
            t.widget = Ref<Component>(const_cast<Component&>(w));
            t.centre = at;
            t.size = size;
            t.kind = kind;
            t.panel = panel_;
            t.layer = layer_;
            targets_.push_back(std::move(t));
        };
        if (button && button->IsInteractable()) target(*button, Target::Kind::Button, area);
        if (auto* s = o.GetComponent<Slider>(); s && s->IsInteractable())
            target(*s, Target::Kind::Slider, s->size);
        if (stick && stick->enabled()) target(*stick, Target::Kind::Stick, area);
        if (touch && touch->enabled()) target(*touch, Target::Kind::TouchButton, area);
        // A panel's picture takes the pointer, so what lies under an open panel is not hit;
        // an arrow with its label is no panel.
        if (image && !button && !stick && !touch && !o.transform().children().empty() &&
            image->sprite.name.rfind("Arrow", 0) != 0) {
            target(*image, Target::Kind::Blocker, image->size);
            panel_ = static_cast<int>(targets_.size()) - 1;  // its children lie in it
        }
    }
    VisitChildren(o, alpha, shift, at, areaCentre, areaSize);
    panel_ = enclosing;
    for (Item& c : captions) items_->push_back(std::move(c));
    layer_ = outerLayer;
    marker_ = outerMarker;
}

void ImGuiCanvas::VisitChildren(const GameObject& o, float alpha, glm::vec2 shift, glm::vec2 at,
                                glm::vec2 areaCentre, glm::vec2 areaSize) {
    // Children with a place of their own go where they are; the others (still at their
    // parent's place) are stacked in the parent's area: in a column, numbered ones in a row.
    const glm::vec2 own = OwnSize(o);
    // A label's estimated size does not count as room for children; an image or a control does.
    const bool sized = o.GetComponent<Image>() || o.GetComponent<Selectable>();
    if (sized && own.x > 0.f && own.y > 0.f) {
        areaCentre = at;
        areaSize = own;
    } else if (!AtParentsPlace(o)) {
        areaCentre = at;  // a group moved to a place of its own takes its children along
    }
    struct Slot {
        const GameObject* o;
        glm::vec2 size;
    };
    // Filled in child order, which the index in the last loop relies on. Children that show
    // nothing, or hold something placed, are left out and visited where they are.
    std::vector<Slot> loose;
    for (const Transform* t : o.transform().children()) {
        const GameObject& child = t->gameObject();
        if (!child.activeSelf() || !AtParentsPlace(child)) continue;
        const Extent e = Measure(child);
        if (e.shows && !e.placed) loose.push_back({&child, e.size});
    }
    // A row needs at least two children that are all numbered with the same stem: "Day1", "Day2"
    // make a row; "Day1", "Week2" go into columns.
    bool row = loose.size() > 1;
    for (const Slot& s : loose)
        row = row && !Stem(s.o->name()).empty() && Stem(s.o->name()) == Stem(loose[0].o->name());
    std::vector<std::pair<glm::vec2, glm::vec2>> slots;  // centre, size
    if (row) {
        // Equal steps over the width: three children in an area 300 wide centred at 150 get
        // centres 50, 150 and 250.
        const float step = areaSize.x / static_cast<float>(loose.size());
        for (size_t i = 0; i < loose.size(); ++i)
            slots.push_back(
                {{areaCentre.x - areaSize.x * 0.5f + step * (static_cast<float>(i) + 0.5f),
                  areaCentre.y},
                 {step, areaSize.y}});
    } else if (!loose.empty()) {
        // Columns of the area's height, as many as the widgets need, side by side.
        const float room = std::max(areaSize.y + 0.5f, 1.f);
        std::vector<std::vector<size_t>> columns(1);
        std::vector<float> heights(1, 0.f);
        for (size_t i = 0; i < loose.size(); ++i) {
            // A widget taller than the area is cut to its height, so each one fits a column of its
            // own.
            const float h = std::min(loose[i].size.y, room);
            // In an area 100 high, three widgets of 40 fill 40, then 90; the third would need 140
            // and opens a second column.
            if (!columns.back().empty() && heights.back() + kGap + h > room) {
                columns.emplace_back();
                heights.push_back(0.f);
            }
            // The height must be updated before the push below, because the gap depends on whether
            // the column is still empty.
            heights.back() += (columns.back().empty() ? 0.f : kGap) + h;
            columns.back().push_back(i);
        }
        // Indexed like loose, so the columns can be filled in without disturbing child order.
        slots.resize(loose.size());
        const float width = areaSize.x / static_cast<float>(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) {
            const float x =
                areaCentre.x - areaSize.x * 0.5f + width * (static_cast<float>(c) + 0.5f);
            // Canvas y runs up, so the column starts at its top edge and works down. Two widgets
            // of 40 around y 0 are 90 high: the top is 45 and the centres are 25 and -25.
            float y = areaCentre.y + heights[c] * 0.5f;
            for (size_t i : columns[c]) {
                const float h = std::min(loose[i].size.y, room);
                slots[i] = {{x, y - h * 0.5f}, {width, h}};
                y -= h + kGap;
            }
        }
    }
    const glm::vec3 p = o.transform().position();
    const glm::vec2 world(p.x, p.y);
    // One index is enough because loose keeps child order; walking the children themselves keeps
    // the painting order unchanged.
    size_t next = 0;
    for (const Transform* t : o.transform().children()) {
        const GameObject& child = t->gameObject();
        if (next < loose.size() && loose[next].o == &child) {
            const auto& [centre, size] = slots[next++];
            // A loose child has no x or y offset, so its parent's world place stands for its own
            // and centre - world moves it to its slot. Its descendants inherit the shift and keep
            // their offsets from it, and the slot becomes their area.
            Visit(child, alpha, centre - world, centre, size);
        } else {
            Visit(child, alpha, shift, areaCentre, areaSize);
        }
    }
}

// Tests the corners as well as the centre, since a finite place with a huge size can still
// overflow once scaled.
bool ImGuiCanvas::Placeable(const GameObject& o, glm::vec2 at) {
    // Not a number or an overflow in window points sends Dear ImGui's rounded shapes past their
    // tables, so such a widget is neither drawn nor hit.
    auto fits = [&](glm::vec2 size) {
        const glm::vec2 c = mapping_.ToWindow(at), half = size * 0.5f * mapping_.scale;
        const glm::vec2 lo = c - half, hi = c + half;
        return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
               std::isfinite(hi.y);
    };
    // Zero size tests the position alone, which also covers objects with no widget.
    bool ok = fits(glm::vec2(0.f));
    // Disabled components are tested too, so one bad size keeps the whole object from being drawn.
    for (const auto& c : o.components()) {
        if (auto* img = dynamic_cast<const Image*>(c.get()))
            ok = ok && fits(img->size);
        else if (auto* widget = dynamic_cast<const Selectable*>(c.get()))
            ok = ok && fits(widget->size);
        else if (auto* t = dynamic_cast<const StyledText*>(c.get()))
            ok = ok && std::isfinite(t->fontSize * mapping_.scale);
    }
    // insert reports true only the first time an id is added, so an object is logged once and not
    // on each frame.
    if (!ok && warned_.insert(o.id()).second)
        Log::Warning("UI: " + o.name() +
                     " has a position or size that is not finite on screen; it is not drawn.");
    return ok;
}

void ImGuiCanvas::DrawLabel(ImDrawList& dl, const std::string& text, glm::vec2 centre, float size,
                            ImU32 color, float alpha, float maxWidth) {
    if (text.empty()) return;
    float px = std::max(size * mapping_.scale, 4.f);
    ImVec2 extent = font_->CalcTextSizeA(px, FLT_MAX, 0.f, text.c_str());
    // A caption narrower than its button: shrunk to fit rather than spilling over.
    if (const float room = maxWidth * mapping_.scale; maxWidth > 0.f && extent.x > room) {
        px = std::max(px * room / extent.x, 4.f);
        extent = font_->CalcTextSizeA(px, FLT_MAX, 0.f, text.c_str());
    }
    const glm::vec2 w = mapping_.ToWindow(centre);
    const ImVec2 at(w.x - extent.x * 0.5f, w.y - extent.y * 0.5f);
    // The glyphs carry their own rim, which keeps labels readable over any ground.
    (void)alpha;
    dl.PushTextureID(font_->ContainerAtlas->TexID);
    dl.AddText(font_, px, at, color, text.c_str());
    dl.PopTextureID();
}

std::pair<glm::vec2, glm::vec2> ImGuiCanvas::LabelBox(const Item& label) const {
    const float scale = std::max(mapping_.scale, 1e-3f);
    float px = std::max(label.fontSize * scale, 4.f);
    ImVec2 extent = font_->CalcTextSizeA(px, FLT_MAX, 0.f, label.text.c_str());
    if (const float room = label.maxWidth * scale; label.maxWidth > 0.f && extent.x > room)
        extent = ImVec2(room, extent.y * room / extent.x);
    return {label.centre, glm::vec2(extent.x, extent.y) / scale};
}

void ImGuiCanvas::Declutter(std::vector<Item>& items) const {
    struct Marker {
        size_t arrow;
        std::vector<size_t> labels;
        float rank = std::numeric_limits<float>::infinity();
        glm::vec2 lo{0.f}, hi{0.f};
    };
    std::vector<Marker> markers;
    std::vector<int> slot(items.size(), -1);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].marker == static_cast<int>(i)) {
            slot[i] = static_cast<int>(markers.size());
            markers.push_back({i, {}, std::numeric_limits<float>::infinity(), {}, {}});
        }
    if (markers.empty()) return;
    const glm::vec2 canvas(mapping_.canvasWidth, mapping_.canvasHeight);
    // Every other label stays where it is: a marker's label gives way to it.
    struct Box {
        glm::vec2 lo, hi;
        int layer;
        size_t index = 0;  // in drawing order
    };
    std::vector<Box> fixed, panels;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.panel && it.marker < 0) {
            panels.push_back({it.centre - it.size * 0.5f, it.centre + it.size * 0.5f, it.layer, i});
            continue;
        }
        if (it.kind != Item::Kind::Label || it.text.empty()) continue;
        const int m = it.marker >= 0 && static_cast<size_t>(it.marker) < items.size()
                          ? slot[static_cast<size_t>(it.marker)]
                          : -1;
        if (m < 0) {
            const auto [c, size] = LabelBox(it);
            fixed.push_back({c - size * 0.5f, c + size * 0.5f, it.layer, i});
            continue;
        }
        markers[static_cast<size_t>(m)].labels.push_back(i);
    }
    const float gap = 2.f;
    for (Marker& mk : markers) {
        const Item& arrow = items[mk.arrow];
        mk.lo = arrow.centre - arrow.size * 0.5f;
        mk.hi = arrow.centre + arrow.size * 0.5f;
        for (size_t li : mk.labels) {
            Item& label = items[li];
            auto [c, size] = LabelBox(label);
            // Inside the canvas, rather than cut off at its edge.
            const glm::vec2 half = size * 0.5f + gap;
            const glm::vec2 room = glm::max(canvas * 0.5f - half, glm::vec2(0.f));
            c = glm::clamp(c, canvas * 0.5f - room, canvas * 0.5f + room);
            label.centre = c;
            mk.lo = glm::min(mk.lo, c - half);
            mk.hi = glm::max(mk.hi, c + half);
            // The label's leading number (a distance) ranks it: the nearest target keeps its spot.
            const char* text = label.text.c_str();
            while (*text == ' ') ++text;
            if (std::isdigit(static_cast<unsigned char>(*text)) && !std::isfinite(mk.rank)) {
                const float v = std::strtof(text, nullptr);
                if (std::isfinite(v)) mk.rank = v;
            }
        }
    }
    std::vector<size_t> order(markers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return markers[a].rank < markers[b].rank; });
    auto overlaps = [](glm::vec2 alo, glm::vec2 ahi, glm::vec2 blo, glm::vec2 bhi) {
        return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
    };
    std::vector<const Marker*> kept;
    for (size_t k : order) {
        Marker& mk = markers[k];
        const int layer = items[mk.arrow].layer;
        bool clear = true;
        for (const Marker* other : kept)
            if (items[other->arrow].layer == layer && overlaps(mk.lo, mk.hi, other->lo, other->hi))
                clear = false;
        for (const Box& b : panels)
            if (b.layer == layer && b.index > mk.arrow && overlaps(mk.lo, mk.hi, b.lo, b.hi))
                clear = false;
        if (!clear) {
            // Where a nearer target already points, or under a panel: this one is left out.
            items[mk.arrow].hidden = true;
            for (size_t li : mk.labels) items[li].hidden = true;
            continue;
        }
        kept.push_back(&mk);
        // A label over one of the screen's own keeps away; its arrow still points.
        for (size_t li : mk.labels) {
            const auto [c, size] = LabelBox(items[li]);
            for (const Box& b : fixed)
                if (b.layer == layer && overlaps(c - size * 0.5f, c + size * 0.5f, b.lo, b.hi))
                    items[li].hidden = true;
        }
    }
}

void ImGuiCanvas::DrawStamp(ImDrawList& dl, const Stamp& stamp, glm::vec2 c, glm::vec2 right,
                            glm::vec2 down, ImU32 color) const {
    dl.AddImageQuad(ImGui::GetIO().Fonts->TexID, V(c - right - down), V(c + right - down),
                    V(c + right + down), V(c - right + down), V(stamp.uv0),
                    V(glm::vec2(stamp.uv1.x, stamp.uv0.y)), V(stamp.uv1),
                    V(glm::vec2(stamp.uv0.x, stamp.uv1.y)), color);
}

void ImGuiCanvas::DrawItem(ImDrawList& dl, const Item& it) {
    const float a = it.color.a;
    const glm::vec2 c = mapping_.ToWindow(it.centre);
    const glm::vec2 half = it.size * 0.5f * mapping_.scale;
    const glm::vec2 lo = c - half, hi = c + half;
    const float round = std::min(half.x, half.y) * 0.35f;
    switch (it.kind) {
        case Item::Kind::Label:
            DrawLabel(dl, it.text, it.centre, it.fontSize,
                      Rgba(it.color.r, it.color.g, it.color.b, a), a, it.maxWidth);
            return;
        case Item::Kind::Slider: {
            // A bar: dark well, the value filled in the bar's own colour, a light rim.
            const glm::vec3 hue = SpriteHue(it.sprite);
            const ImDrawListFlags smooth = dl.Flags;
            dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // its edge lies under the rim
            dl.AddRectFilled(V(lo), V(hi), Rgba(0.08f, 0.08f, 0.12f, 0.8f * a), round);
            dl.Flags = smooth;
            if (it.fill > 0.f)
                FillTo(dl, lo, hi, it.fill, Rgba(hue.r, hue.g, hue.b, a),
                       Rgba(hue.r * 0.6f, hue.g * 0.6f, hue.b * 0.6f, a), round);
            dl.AddRect(V(lo), V(hi), Rgba(1.f, 1.f, 1.f, 0.85f * a), round, 0,
                       std::max(1.5f, 2.f * mapping_.scale));
            return;
        }
        case Item::Kind::ButtonFace: {
            const glm::vec3 hue =
                glm::vec3(0.98f, 0.62f, 0.12f) * (it.pressed ? 0.75f : 1.f) * it.fill;
            const glm::vec2 drop(0.f, 5.f * mapping_.scale);
            dl.AddRectFilled(V(lo + drop), V(hi + drop), Rgba(0.35f, 0.18f, 0.02f, a), round);
            ShadedRect(dl, V(lo), V(hi), Rgba(hue.r * 1.05f, hue.g * 1.1f, hue.b, a),
                       Rgba(hue.r * 0.85f, hue.g * 0.7f, hue.b * 0.5f, a), round);
            dl.AddRect(V(lo), V(hi), Rgba(1.f, 0.95f, 0.8f, a), round, 0, 3.f * mapping_.scale);
            DrawLabel(dl, it.text, it.centre, std::min(it.size.y * 0.5f, 40.f),
                      Rgba(1.f, 1.f, 1.f, a), a, it.size.x * 0.88f);
            return;
        }
        case Item::Kind::Stick: {
            const float r = std::min(half.x, half.y);
            dl.AddCircle(V(c), r, Rgba(1.f, 1.f, 1.f, 0.7f * a), Segments(r), 3.f * mapping_.scale);
            const glm::vec2 knob = c + glm::vec2(it.deflection.x, -it.deflection.y) * r * 0.6f;
            dl.AddCircleFilled(V(knob), r * 0.42f, Rgba(1.f, 1.f, 1.f, 0.75f * a),
                               Segments(r * 0.42f));
            return;
        }
        case Item::Kind::Image:
            break;
    }
    const glm::vec3 tint(it.color);
    if (it.sprite.empty()) {
        // A panel or a coloured quad, filled from the left by its amount.
        const glm::vec2 fillHi(lo.x + (hi.x - lo.x) * it.fill, hi.y);
        dl.AddRectFilled(V(lo), V(fillHi), Rgba(tint.r, tint.g, tint.b, a), 6.f * mapping_.scale);
        return;
    }
    const glm::vec3 hue = SpriteHue(it.sprite) * tint * (it.pressed ? 0.7f : 1.f);
    if (it.sprite.rfind("Arrow", 0) == 0) {
        // An arrow pointing along its turn, as the arrow components give it: degrees
        // counter-clockwise from the screen's +x (270 points down).
        const float turn = glm::radians(it.rotation);
        const glm::vec2 f(std::cos(turn), -std::sin(turn));  // window y runs down
        const glm::vec2 s(-f.y, f.x);
        const float r = std::min(half.x, half.y);
        if (arrowBody_.ready && arrowRim_.ready) {
            // Its stamps: the body in the arrow's colour, the white rim over it.
            const glm::vec2 right = s * r * kArrowReach, down = -f * r * kArrowReach;
            DrawStamp(dl, arrowBody_, c, right, down, Rgba(hue.r, hue.g, hue.b, a));
            DrawStamp(dl, arrowRim_, c, right, down, Rgba(1, 1, 1, a));
            return;
        }
        const glm::vec2 tip = c + f * r, l = c - f * r * 0.6f + s * r * 0.75f,
                        m = c - f * r * 0.25f, rr = c - f * r * 0.6f - s * r * 0.75f;
        dl.AddTriangleFilled(V(tip), V(l), V(m), Rgba(hue.r, hue.g, hue.b, a));
        dl.AddTriangleFilled(V(tip), V(m), V(rr), Rgba(hue.r, hue.g, hue.b, a));
        dl.AddTriangle(V(tip), V(l), V(m), Rgba(1, 1, 1, a), 2.f);
        dl.AddTriangle(V(tip), V(m), V(rr), Rgba(1, 1, 1, a), 2.f);
        return;
    }
    if (it.size.x >= mapping_.canvasWidth * 0.9f && it.size.y >= mapping_.canvasHeight * 0.9f) {
        if (a < 0.99f) {
            // A see-through one (a flash) washes the view in its colour.
            dl.AddRectFilled(V(lo), V(hi), Rgba(hue.r, hue.g, hue.b, a));
            return;
        }
        // A picture over the whole screen: its colour as a sky over a darker ground.
        const glm::vec2 horizon(hi.x, lo.y + (hi.y - lo.y) * 0.62f);
        dl.AddRectFilledMultiColor(V(lo), V(horizon), Rgba(hue.r, hue.g, hue.b, a),
                                   Rgba(hue.r, hue.g, hue.b, a),
                                   Rgba(hue.r * 0.75f, hue.g * 0.75f, hue.b * 0.75f, a),
                                   Rgba(hue.r * 0.75f, hue.g * 0.75f, hue.b * 0.75f, a));
        dl.AddRectFilledMultiColor(V(glm::vec2(lo.x, horizon.y)), V(hi),
                                   Rgba(hue.r * 0.4f, hue.g * 0.4f, hue.b * 0.4f, a),
                                   Rgba(hue.r * 0.4f, hue.g * 0.4f, hue.b * 0.4f, a),
                                   Rgba(hue.r * 0.2f, hue.g * 0.2f, hue.b * 0.2f, a),
                                   Rgba(hue.r * 0.2f, hue.g * 0.2f, hue.b * 0.2f, a));
        return;
    }
    if (DrawIcon(dl, it.sprite, c, std::min(half.x, half.y), a)) return;
    const bool roundOne = std::abs(it.size.x - it.size.y) < 1.f;
    const float r = std::min(half.x, half.y);
    if (roundOne) {
        // A round button: rim, body, a radial fill for timers, a gloss and its caption. The
        // rim covers the body's edge, so the body needs no smoothed edge of its own.
        const ImDrawListFlags smooth = dl.Flags;
        dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        if (it.fill >= 1.f) {
            dl.AddCircleFilled(V(c), r, Rgba(hue.r, hue.g, hue.b, a), Segments(r));
        } else {
            dl.AddCircleFilled(V(c), r, Rgba(hue.r * 0.35f, hue.g * 0.35f, hue.b * 0.35f, a),
                               Segments(r));
        }
        dl.Flags = smooth;
        if (it.fill > 0.f && it.fill < 1.f) {
            dl.PathLineTo(V(c));
            dl.PathArcTo(V(c), r * 0.9f, -kPi * 0.5f, -kPi * 0.5f + 2.f * kPi * it.fill,
                         Segments(r));
            dl.PathFillConvex(Rgba(hue.r, hue.g, hue.b, a));
        }
        if (disk_.ready)
            DrawStamp(dl, disk_, c - glm::vec2(0, r * 0.45f), {r * 0.3f, 0.f}, {0.f, r * 0.3f},
                      Rgba(1.f, 1.f, 1.f, 0.18f * a));
        else
            dl.AddCircleFilled(V(c - glm::vec2(0, r * 0.45f)), r * 0.3f,
                               Rgba(1.f, 1.f, 1.f, 0.18f * a), Segments(r * 0.3f));
        dl.AddCircle(V(c), r, Rgba(1.f, 1.f, 1.f, 0.9f * a), Segments(r), 3.f * mapping_.scale);
    } else {
        dl.AddRectFilled(V(lo + glm::vec2(0, 4.f * mapping_.scale)),
                         V(hi + glm::vec2(0, 4.f * mapping_.scale)), Rgba(0, 0, 0, 0.35f * a),
                         round);
        const ImDrawListFlags smooth = dl.Flags;
        dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // under the rim, as a round one's body
        dl.AddRectFilled(V(lo), V(hi), Rgba(hue.r * 0.35f, hue.g * 0.35f, hue.b * 0.35f, a), round);
        dl.Flags = smooth;
        if (it.fill > 0.f)
            FillTo(dl, lo, hi, it.fill, Rgba(hue.r, hue.g, hue.b, a),
                   Rgba(hue.r * 0.7f, hue.g * 0.7f, hue.b * 0.7f, a), round);
        dl.AddRect(V(lo), V(hi), Rgba(1.f, 1.f, 1.f, 0.9f * a), round, 0, 3.f * mapping_.scale);
    }
}

void ImGuiCanvas::Draw(World& world, const Mapping& mapping) {
    if (!ready_) return;
    mapping_ = mapping;
    std::vector<Item> items;
    items_ = &items;
    targets_.clear();
    world.RootObjects(roots_);
    panel_ = -1;
    const glm::vec2 canvas(mapping.canvasWidth, mapping.canvasHeight);
    layer_ = 0;
    marker_ = -1;
    for (const GameObject* root : roots_) Visit(*root, 1.f, glm::vec2(0.f), canvas * 0.5f, canvas);
    items_ = nullptr;
    Declutter(items);
    // Layers in order, the hierarchy's order within one; the pointer tries the top layer first.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.layer < b.layer; });
    std::stable_sort(targets_.begin(), targets_.end(),
                     [](const Target& a, const Target& b) { return a.layer < b.layer; });
    drawn_.clear();
    for (const Item& it : items) {
        if (it.hidden) continue;
        Drawn d;
        d.layer = it.layer;
        d.marker = it.marker >= 0;
        if (it.kind == Item::Kind::Label) {
            if (it.text.empty()) continue;
            d.text = it.text;
            std::tie(d.centre, d.size) = LabelBox(it);
        } else {
            d.sprite = it.sprite;
            d.centre = it.centre;
            d.size = it.size;
            if (it.kind == Item::Kind::ButtonFace) d.text = it.text;
        }
        drawn_.push_back(std::move(d));
    }

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    if (solid_) dl.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(solid_)));
    for (const Item& item : items)
        if (!item.hidden) DrawItem(dl, item);
    // A full-screen ad covers the game and takes the input while it shows, as on a phone.
    if (const AdSdk* ads = world.FindModule<AdSdk>(); ads && ads->fullScreenShowing()) {
        DrawAdCard(dl, *ads);
        targets_.clear();
    }
    if (solid_) dl.PopTextureID();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiCanvas::DrawAdCard(ImDrawList& dl, const AdSdk& ads) {
    const float w = mapping_.canvasWidth, h = mapping_.canvasHeight;
    const glm::vec2 lo = mapping_.ToWindow({0.f, h}), hi = mapping_.ToWindow({w, 0.f});
    dl.AddRectFilledMultiColor(V(lo), V(hi), Rgba(0.1f, 0.08f, 0.2f, 1.f),
                               Rgba(0.1f, 0.08f, 0.2f, 1.f), Rgba(0.03f, 0.03f, 0.08f, 1.f),
                               Rgba(0.03f, 0.03f, 0.08f, 1.f));
    const bool rewarded = ads.fullScreenKind() == AdSdk::AdKind::Rewarded;
    // The ad's own picture: a badge in the middle of the card.
    const glm::vec2 badge = mapping_.ToWindow({w * 0.5f, h * 0.6f});
    const float r = 70.f * mapping_.scale;
    dl.AddCircleFilled(V(badge), r, Rgba(0.98f, 0.75f, 0.2f, 1.f), 48);
    dl.AddCircle(V(badge), r, Rgba(1.f, 1.f, 1.f, 1.f), 48, 4.f * mapping_.scale);
    DrawLabel(dl, "AD", {w * 0.5f, h * 0.6f}, 64.f, Rgba(0.2f, 0.1f, 0.02f, 1.f), 1.f);
    DrawLabel(dl, rewarded ? "Rewarded video ad" : "Advertisement", {w * 0.5f, h * 0.4f}, 44.f,
              Rgba(1.f, 1.f, 1.f, 1.f), 1.f);
    const int left = static_cast<int>(std::ceil(ads.fullScreenSecondsLeft()));
    DrawLabel(dl,
              std::string(rewarded ? "Your reward in " : "The game returns in ") +
                  std::to_string(left) + " s",
              {w * 0.5f, h * 0.3f}, 30.f, Rgba(1.f, 1.f, 1.f, 1.f), 1.f);
}

// Searches backwards because the last target added is the topmost. A blocker ends the search with
// nothing hit, instead of letting the pointer through to what it covers. The result points into
// targets_ and is good until the next Draw.
const ImGuiCanvas::Target* ImGuiCanvas::Hit(glm::vec2 at) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->widget && it->Contains(at))
            return it->kind == Target::Kind::Blocker ? nullptr : &*it;
    return nullptr;
}

// Compares addresses, so t must be an element of targets_ and not a copy. A button whose centre
// lies under an open panel is not reachable.
bool ImGuiCanvas::Reachable(const Target& t) const {
    return t.kind != Target::Kind::Blocker && Hit(t.centre) == &t;
}

void ImGuiCanvas::PointerDown(World& world, glm::vec2 at) {
    // A new press while one is held ends the old one at the new point, so it clicks if that point
    // is still on the same button.
    if (held_ != Held::None) Release(world, at);
    const Target* t = Hit(at);
    if (!t) return;
    heldTarget_ = *t;
    // Not null here, since Hit skips targets whose widget is gone.
    Component* w = t->widget.Get();
    switch (t->kind) {
        case Target::Kind::Button:
            held_ = Held::Button;
            world.Module<UiModule>().QueuePointerDown(static_cast<Button&>(*w));
            break;
        case Target::Kind::Slider:
            held_ = Held::Slider;
            // The slider jumps to the pressed point at once, without waiting for a move.
            PointerMove(world, at);
            break;
        case Target::Kind::Stick: {
            held_ = Held::Stick;
            auto& s = static_cast<TouchStick&>(*w);
            // Sample reads the axis names from here and so does not go back to the widget.
            stickH_ = s.horizontalAxis;
            stickV_ = s.verticalAxis;
            PointerMove(world, at);
            break;
        }
        case Target::Kind::TouchButton:
            held_ = Held::TouchButton;
            touchButton_ = static_cast<TouchButton&>(*w).buttonName;
            break;
        case Target::Kind::Blocker:
            break;
    }
}

void ImGuiCanvas::PointerMove(World& world, glm::vec2 at) {
    Component* w = heldTarget_.widget.Get();
    if (!w) return;
    if (held_ == Held::Slider) {
        auto& s = static_cast<Slider&>(*w);
        const float left = heldTarget_.centre.x - heldTarget_.size.x * 0.5f;
        // A slider 200 wide centred at 300 starts at 200, so a pointer at 250 gives 0.25; with a
        // range of 0 to 8 that queues 2. Rounding to whole numbers is left to the slider.
        const float t = std::clamp((at.x - left) / std::max(heldTarget_.size.x, 1.f), 0.f, 1.f);
        world.Module<UiModule>().QueueSliderValue(s,
                                                  s.minValue() + t * (s.maxValue() - s.minValue()));
    } else if (held_ == Held::Stick) {
        const float r = std::max(static_cast<TouchStick&>(*w).radius, 1.f);
        glm::vec2 d = (at - heldTarget_.centre) / r;
        // Limits the length and keeps the direction: with radius 50, an offset of (60, 80) becomes
        // (0.6, 0.8).
        if (glm::length(d) > 1.f) d = glm::normalize(d);
        stick_ = d;
    }
}

// Ends whatever is held. A button gets its up event first, then a click if the pointer is still
// inside the area it had when pressed; a destroyed one gets neither.
void ImGuiCanvas::Release(World& world, glm::vec2 at) {
    if (held_ == Held::Button) {
        if (auto* b = static_cast<Button*>(heldTarget_.widget.Get())) {
            world.Module<UiModule>().QueuePointerUp(*b);
            if (heldTarget_.Contains(at)) world.Module<UiModule>().QueueClick(*b);
        }
    }
    // Reset for each kind of hold, so the stick springs back to the centre and Sample reports
    // nothing more.
    held_ = Held::None;
    heldTarget_ = {};
    stick_ = glm::vec2(0.f);
    touchButton_.clear();
}

void ImGuiCanvas::PointerUp(World& world, glm::vec2 at) {
    if (held_ != Held::None) Release(world, at);
}

void ImGuiCanvas::KeyDown(World& world, Key key) {
    // A key works one button: the one in the open panel drawn last, else the last drawn, so a
    // back key closes the panel on top and not the screen under it as well.
    // Two keys that are one (Escape and Backspace, a pad's button and its key) held together
    // press once: the first down presses, the first up works it.
    for (const auto& held : keyHeld_)
        if (held.first == key) return;
    const Target* best = nullptr;
    for (const Target& t : targets_) {
        if (t.kind != Target::Kind::Button) continue;
        auto* b = static_cast<Button*>(t.widget.Get());
        if (!b || (b->shortcut != key && b->altShortcut != key) || !Reachable(t)) continue;
        // Layers first (targets are sorted by layer); within one, the panel opened last.
        if (!best || std::pair(t.layer, t.panel) >= std::pair(best->layer, best->panel)) best = &t;
    }
    if (!best) return;
    auto& b = static_cast<Button&>(*best->widget.Get());
    world.Module<UiModule>().QueuePointerDown(b);
    keyHeld_.emplace_back(key, Ref<Button>(b));
}

void ImGuiCanvas::KeyUp(World& world, Key key) {
    std::erase_if(keyHeld_, [&](const std::pair<Key, Ref<Button>>& held) {
        if (held.first != key) return false;
        // Unlike the pointer, a key has no place to slide off to, so its release clicks whenever
        // the button still exists. The events are only queued, so no listener runs while the list
        // is being erased.
        if (Button* b = held.second.Get()) {
            world.Module<UiModule>().QueuePointerUp(*b);
            world.Module<UiModule>().QueueClick(*b);
        }
        return true;
    });
}

// Writes only the held stick or touch button and leaves the rest of the snapshot as it came, so
// other input stays in it.
void ImGuiCanvas::Sample(InputSnapshot& out) const {
    if (held_ == Held::Stick) {
        out.SetAxis(stickH_, stick_.x);
        out.SetAxis(stickV_, stick_.y);
    } else if (held_ == Held::TouchButton) {
        out.SetButton(touchButton_, true);
    }
}

}  // namespace platform
