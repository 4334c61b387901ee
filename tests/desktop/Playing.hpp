// A player at the window's controls who goes where the screen points: the gold or purple arrow to
// a fight's beacon, then the radar's arrows to the prey close by; the tutorial's next buttons;
// the ad card and the super power's flash as the player sees them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/ScreenLayout.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/services/TargetArrows.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "player/HungerManger.hpp"
#include "run/UIManager.hpp"
#include "tests/desktop/GameWindow.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/TutorialManager.hpp"

namespace desktop_test {

class PlayingWindow : public GameWindow {
  protected:
    // What the screen shows of a way to go: an arrow's place on the canvas and where it
    // points (degrees counter-clockwise from +x; 270 points down at a target in view).
    struct Pointer {
        glm::vec2 at{0.f};
        float angle = 0.f;
        float metres = 0.f;  // its distance label, where it has one
    };
    static bool ArrowShown(const platform::GameObject& o, const char* sprite) {
        const auto* image = o.GetComponent<platform::Image>();
        return o.activeInHierarchy() && image && image->enabled() && image->sprite.name == sprite;
    }
    static Pointer PointerOf(const platform::GameObject& o) {
        const glm::vec3 p = o.transform().position();
        return {{p.x, p.y}, o.transform().eulerAngles().z, 0.f};
    }
    // The arrow to a fight's beacon, as drawn this frame: "ArrowFightGoal" (gold) for the
    // tutorial's, "ArrowBeacon" (purple) for a mission's.
    std::optional<Pointer> BeaconArrow(const char* sprite = "ArrowFightGoal") {
        const platform::GameObject* arrows = Find("GameContent/TargetArrows");
        if (!arrows) return std::nullopt;
        for (const platform::Transform* t : arrows->transform().children())
            if (ArrowShown(t->gameObject(), sprite)) return PointerOf(t->gameObject());
        return std::nullopt;
    }
    // The radar's prey arrow with the shortest distance label, of those `wanted` lets through.
    std::optional<Pointer> NearestPreyArrow(
        const std::function<bool(const Pointer&)>& wanted = nullptr) {
        const platform::GameObject* radar = Find("GameContent/HUD/RadarCanvas/TargetArrowsText");
        if (!radar) return std::nullopt;
        std::optional<Pointer> best;
        for (const platform::Transform* t : radar->transform().children()) {
            const platform::GameObject& arrow = t->gameObject();
            if (!ArrowShown(arrow, "ArrowPrey")) continue;
            const auto* label = arrow.GetComponentInChildren<platform::StyledText>();
            if (!label || label->text.empty()) continue;
            Pointer p = PointerOf(arrow);
            p.metres = static_cast<float>(std::atof(label->text.c_str()));
            if (wanted && !wanted(p)) continue;
            if (!best || p.metres < best->metres) best = p;
        }
        return best;
    }
    // Holds the stick so that the dinosaur goes where the arrow shows: one in view hovers
    // `above` metres over its target, which the view puts on the ground of the level; one at
    // the edge sends it where the player last saw that target (`seen`), or round towards it.
    void SteerBy(const Pointer& p, float above, std::optional<glm::vec3>& seen) {
        if (std::abs(p.angle - 270.f) < 1.f && p.at.y > 60.f) {
            if (const auto ground = OnTheGround(p.at, above)) seen = ground;
        } else if (seen && p.metres > 0.f) {
            // The arrow's distance says whether it still points at the target last seen.
            const platform::GameObject* dinosaur = world_->FindWithTag("Player");
            if (!dinosaur ||
                std::abs(glm::distance(dinosaur->transform().position(), *seen) - p.metres) > 4.f)
                seen.reset();
        }
        if (seen) {
            SteerTowards(*seen);
            return;
        }
        const float a = glm::radians(p.angle);
        HoldTowards(std::cos(a), std::sin(a));
    }
    // The level's point under a place of the view, at `above` metres over the dinosaur's feet.
    std::optional<glm::vec3> OnTheGround(glm::vec2 at, float above) {
        const platform::GameObject* arrows = Find("GameContent/TargetArrows");
        const auto* kit = arrows ? arrows->GetComponent<platform::TargetArrows>() : nullptr;
        const platform::Camera* cam = kit ? kit->camera.Get() : nullptr;
        const platform::GameObject* dinosaur = world_->FindWithTag("Player");
        if (!cam || !dinosaur) return std::nullopt;
        const platform::Ray ray = cam->ViewportPointToRay({at.x / 1280.f, at.y / 720.f, 0.f});
        const float height = dinosaur->transform().position().y + above;
        if (!(std::abs(ray.direction.y) > 1e-4f)) return std::nullopt;
        const float t = (height - ray.origin.y) / ray.direction.y;
        if (!(t > 0.f) || !std::isfinite(t)) return std::nullopt;
        return ray.GetPoint(t);
    }
    // The on-screen stick, held with the mouse as a thumb holds it: dragged from its middle
    // towards (right, ahead) as the follow camera looks, all the way out.
    void HoldTowards(float right, float ahead) {
        const glm::vec2 centre = game::data::ScreenPlace("GameContent/HUD/TouchRig/Joystick")
                                     .value_or(glm::vec2(170.f, 170.f));
        auto mouse = [&](Uint32 type, glm::vec2 canvas) {
            const glm::vec2 w = front_.CanvasMapping().ToWindow(canvas);
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.state = SDL_BUTTON_LMASK;
                e.motion.x = static_cast<int>(w.x);
                e.motion.y = static_cast<int>(w.y);
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = static_cast<int>(w.x);
                e.button.y = static_cast<int>(w.y);
            }
            Push(e);
        };
        if (!stickHeld_) {
            mouse(SDL_MOUSEBUTTONDOWN, centre);
            stickHeld_ = true;
        }
        glm::vec2 way(right, ahead);
        const float len = glm::length(way);
        if (len > 1e-3f) way /= len;
        mouse(SDL_MOUSEMOTION, centre + way * 100.f);
    }
    void LetGoOfTheStick() {
        if (!stickHeld_) return;
        stickHeld_ = false;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_RELEASED;
        const glm::vec2 w = front_.CanvasMapping().ToWindow(
            game::data::ScreenPlace("GameContent/HUD/TouchRig/Joystick")
                .value_or(glm::vec2(170.f, 170.f)));
        e.button.x = static_cast<int>(w.x);
        e.button.y = static_cast<int>(w.y);
        Push(e);
    }
    void LetGo() { LetGoOfTheStick(); }
    bool stickHeld_ = false;
    // How far over their targets the arrows hover: the radar's by a metre, the off-screen
    // arrows' at the top of a fight's beacon.
    static constexpr float kRadarHover = 1.f;
    static constexpr float kBeaconHeight = 6.f;

    // What a walk by the screen saw.
    struct Walk {
        int frames = 0;
        int steps = 0;           // tutorial steps moved on by their next button
        bool sawBeacon = false;  // the arrow to the fight's beacon
        bool sawFight = false;   // the beacon went out: the dinosaur stands at the fight
        bool done = false;
        std::string fault;  // what the screen failed to show, if anything
        std::vector<std::vector<std::string>> stepLabels;  // each next step's labels, as drawn
        int turnsToHeart = 0;
    };
    static constexpr int kHeadwaySeconds = 4, kHomeSeconds = 10;
    // Plays as a player who looks at the screen ten times a second and goes where it points:
    // the tutorial's next button when it shows, else the beacon's arrow, and at the beacon the
    // prey sleeping close by; until `done` or `mostFrames`. Frames named `shots` + "-step1.png",
    // "-fight-way.png", "-beacon.png" and "-fight.png" are kept.
    // With `heart` (the fight's place on the level), a dinosaur that makes no headway for a
    // while (stuck, or circling an edge arrow it cannot bring into view: the follow camera keeps
    // its bearing, so one behind it points up or down) heads there until its beacon goes out,
    // as a lost player makes for the beacon seen before; `turnsToHeart` counts those times.
    Walk FollowTheScreen(const char* beaconSprite, const std::function<bool()>& done,
                         int mostFrames, const std::string& shots,
                         std::optional<glm::vec3> heart = std::nullopt) {
        Walk w;
        glm::vec3 lastPlace(0.f);
        int lastCheck = 0, headingHome = 0;
        bool beaconInView = false;
        int away = 0;                                   // frames out of the fight's area
        std::optional<glm::vec3> seenBeacon, seenPrey;  // where the player last saw them
        constexpr int kLongAway = 4 * 60;
        game::TutorialManager* tutorial = game::TutorialManager::instance.Get();
        for (; w.frames < mostFrames && !(w.done = done()); w.frames += 6) {
            if (tutorial && tutorial->gameObject().activeInHierarchy() && !TutorialCaptioned()) {
                w.fault = "a tutorial step without a caption after " + std::to_string(w.frames) +
                          " frames";
                break;
            }
            if (Reachable("NextButton") && tutorial && tutorial->gameObject().activeInHierarchy()) {
                LetGo();
                Shot(shots + "-step" + std::to_string(++w.steps) + ".png");
                w.stepLabels.emplace_back();
                for (const auto& d : front_.canvas().drawn())
                    if (d.sprite.empty() && !d.text.empty()) w.stepLabels.back().push_back(d.text);
                Tap(SDL_SCANCODE_N);
                continue;
            }
            if (Fought()) continue;
            if (const platform::GameObject* d = world_->FindWithTag("Player"); d && heart) {
                const glm::vec3 at = d->transform().position();
                if (w.frames - lastCheck >= kHeadwaySeconds * 60) {
                    if (lastCheck > 0 && glm::distance(at, lastPlace) < 2.f) {
                        headingHome = kHomeSeconds * 60;
                        ++w.turnsToHeart;
                    }
                    lastPlace = at;
                    lastCheck = w.frames;
                }
                // Until at the fight, where its beacon goes out.
                if (headingHome > 0 && BeaconArrow(beaconSprite)) {
                    headingHome -= 6;
                    SteerTowards(*heart);
                    Play(6);
                    continue;
                }
                headingHome = 0;
            }
            const auto beacon = BeaconArrow(beaconSprite);
            // At the fight, the prey asleep round its beacon: others about the level run off.
            const auto prey = NearestPreyArrow([&](const Pointer& p) {
                if (!w.sawFight || !seenBeacon) return true;
                if (!(std::abs(p.angle - 270.f) < 1.f && p.at.y > 60.f)) return false;
                const auto ground = OnTheGround(p.at, kRadarHover);
                return ground && glm::distance(glm::vec2(ground->x, ground->z),
                                               glm::vec2(seenBeacon->x, seenBeacon->z)) < 12.f;
            });
            // Out of the fight's area (its beacon shows again) for long, a chase goes nowhere:
            // the prey that flee outrun it, the sleeping ones lie round the beacon.
            away = beacon ? away + 6 : 0;
            if (w.sawBeacon && !beacon && !w.sawFight) {
                w.sawFight = true;
                Shot(shots + "-fight.png");
            }
            if (prey && w.sawFight && prey->metres < 20.f && away < kLongAway) {
                SteerBy(*prey, kRadarHover, seenPrey);
            } else if (beacon) {
                if (!w.sawBeacon) Shot(shots + "-fight-way.png");
                if (!beaconInView && std::abs(beacon->angle - 270.f) < 1.f) {
                    beaconInView = true;
                    Shot(shots + "-beacon.png");
                }
                w.sawBeacon = true;
                SteerBy(*beacon, kBeaconHeight, seenBeacon);
            } else if (prey) {
                SteerBy(*prey, kRadarHover, seenPrey);
            } else {
                HoldTowards(0.f, 1.f);  // nothing pointed at: on, looking round
            }
            Play(6);
        }
        LetGo();
        return w;
    }
    // Holds the stick along the way from the dinosaur to a point of the level, as seen from
    // behind the follow camera.
    void SteerTowards(glm::vec3 goal) {
        const platform::GameObject* dinosaur = world_->FindWithTag("Player");
        const game::UIManager* hud = game::UIManager::instance.Get();
        const platform::GameObject* cam = hud ? hud->PlayerCamera.Get() : nullptr;
        if (!dinosaur || !cam) return;
        const glm::vec3 to = goal - dinosaur->transform().position();
        const glm::vec3 ahead = cam->transform().forward();
        const float rel = std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z);
        HoldTowards(std::sin(rel), std::cos(rel));
    }
    // A mission fight as a player fights it: where the purple arrow points, to the herd asleep
    // round the fight's beacon, and after its prey the nearest first, going round the fight's
    // area while they sleep (stepping in wakes them all); fighting back when an enemy bites and
    // pressing the radar when it is ready; until the fight is won or `mostFrames`.
    Walk ChaseFight(platform::Ref<game::FightManager> fight, int mostFrames,
                    const std::string& shots) {
        Walk w;
        auto done = [&] { return !fight || fight->ended(); };
        for (; w.frames < mostFrames && !(w.done = done()); w.frames += 6) {
            if (Fought()) continue;
            // The purple arrow points the way to the fight's beacon.
            if (BeaconArrow("ArrowBeacon") && !w.sawBeacon) {
                w.sawBeacon = true;
                Shot(shots + "-fight-way.png");
            }
            const platform::GameObject* dinosaur = world_->FindWithTag("Player");
            if (!dinosaur) {
                Play(6);
                continue;
            }
            const glm::vec3 from = dinosaur->transform().position();
            glm::vec3 goal = fight->transform().position();
            float best = std::numeric_limits<float>::infinity();
            for (const platform::Ref<platform::GameObject>& entry : *fight->enemyLive)
                if (const platform::GameObject* prey = entry.Get();
                    prey && prey->activeInHierarchy() && !prey->destroyPending())
                    if (const float d = glm::distance(from, prey->transform().position());
                        d < best) {
                        best = d;
                        goal = prey->transform().position();
                    }
            const glm::vec3 heart = fight->transform().position();
            if (!w.sawFight && glm::distance(from, heart) < 12.f) {
                w.sawFight = true;
                Shot(shots + "-fight.png");
            }
            SteerTowards(RoundTheArea(from, goal, heart));
            Play(6);
        }
        LetGo();
        Frames(1);
        return w;
    }

    // What the HUD asks for first: J while the attack button shows (an enemy bites), the radar
    // once it is ready again (it shows the prey about). True when a key was tapped.
    bool Fought() {
        for (const auto& [button, key] :
             {std::pair{"AttackButton", SDL_SCANCODE_J}, std::pair{"RadarButton", SDL_SCANCODE_Q}})
            if (Reachable(button)) {
                Tap(key);
                return true;
            }
        return false;
    }

    // The way to `goal` from `from` past a fight's area round `heart` rather than through it:
    // a point beside the area while the straight way would cross it.
    static glm::vec3 RoundTheArea(glm::vec3 from, glm::vec3 goal, glm::vec3 heart) {
        constexpr float kClear = 6.f, kBeside = 8.f;
        const glm::vec2 f(from.x, from.z), g(goal.x, goal.z), h(heart.x, heart.z);
        if (glm::distance(f, h) < kClear || glm::distance(g, h) < kClear) return goal;
        const glm::vec2 fg = g - f;
        const float t =
            std::clamp(glm::dot(h - f, fg) / std::max(glm::dot(fg, fg), 1e-6f), 0.f, 1.f);
        const glm::vec2 near = f + fg * t;
        if (glm::distance(near, h) >= kClear) return goal;
        glm::vec2 out = near - h;
        if (glm::length(out) < 1e-3f) out = glm::vec2(-fg.y, fg.x);
        const glm::vec2 beside = h + glm::normalize(out) * kBeside;
        return {beside.x, goal.y, beside.y};
    }

    // The tutorial's shown step has its own caption on the panel.
    bool TutorialCaptioned() {
        const platform::GameObject* panel = Find("GameContent/HUD/TutorialPanel");
        if (!panel) return false;
        for (const platform::Transform* t : panel->transform().children())
            if (t->gameObject().activeInHierarchy() && t->gameObject().name().rfind("Step", 0) == 0)
                if (const auto* text =
                        t->gameObject().GetComponentInChildren<platform::StyledText>();
                    text && !text->text.empty())
                    return true;
        return false;
    }

    game::HungerManger& Meter() { return *world_->FindObjectOfType<game::HungerManger>(); }

    // White glyphs in a box around a canvas point.
    int Glyphs(const Picture& p, glm::vec2 at, int halfWidth, int halfHeight) {
        int white = 0;
        for (int dy = -halfHeight; dy <= halfHeight; ++dy)
            for (int dx = -halfWidth; dx <= halfWidth; ++dx) {
                const glm::ivec3 c =
                    ColourAt(p, at + glm::vec2(static_cast<float>(dx), static_cast<float>(dy)));
                if (c.r > 225 && c.g > 225 && c.b > 225) ++white;
            }
        return white;
    }
    // While an ad shows, the window draws its card: the gold badge in the middle, its caption,
    // nothing of the game to press; the ad's seconds run down and the game returns.
    void ExpectAdCard(const std::string& name) {
        platform::AdSdk& ads = platform::AdSdk::Get();
        ASSERT_TRUE(ads.fullScreenShowing()) << name << ": no ad shows";
        const Picture card = Shot(name + ".png");
        const glm::ivec3 badge = ColourAt(card, {640.f, 432.f - 40.f});
        EXPECT_GT(badge.r, 200) << name;
        EXPECT_GT(badge.g, 140) << name;
        EXPECT_LT(badge.b, 110) << name;
        const glm::ivec3 corner = ColourAt(card, {40.f, 40.f});
        EXPECT_LT(corner.r + corner.g + corner.b, 120) << name << ": the card covers the screen";
        EXPECT_GT(Glyphs(card, {640.f, 288.f}, 200, 18), 80) << name << ": the card's caption";
        EXPECT_GT(Glyphs(card, {640.f, 216.f}, 250, 14), 40) << name << ": the seconds left";
        EXPECT_TRUE(front_.canvas().targets().empty()) << name << ": the game takes no input";
        const float left = ads.fullScreenSecondsLeft();
        EXPECT_GT(left, 4.f) << name;
        EXPECT_LE(left, 5.f) << name;
        Play(60);
        EXPECT_NEAR(ads.fullScreenSecondsLeft(), left - 1.f, 0.05f) << name;
        for (int i = 0; i < 6 * 60 && ads.fullScreenShowing(); i += 6) Play(6);
        EXPECT_FALSE(ads.fullScreenShowing()) << name;
        Frames(3);
        EXPECT_FALSE(front_.canvas().targets().empty()) << name << ": the game is back";
    }
    // The super power's flash as drawn now: a see-through wash whose picture, taken away, leaves
    // every pixel within the wash's strength of what the world and the HUD show under it.
    void ExpectSeeThroughFlash(platform::Image& flash, const std::string& name) {
        const float alpha = flash.color.a;
        EXPECT_GT(alpha, 0.1f) << name;
        EXPECT_LT(alpha, 0.6f) << name;
        const Picture with = Shot(name + ".png");
        flash.SetEnabled(false);
        Picture without;
        front_.Render(*world_, &without.rgb, &without.width, &without.height);
        flash.SetEnabled(true);
        int kept = 0, total = 0;
        double moved = 0;
        for (int y = 0; y < with.height; y += 2)
            for (int x = 0; x < with.width; x += 2) {
                const glm::ivec3 d = glm::abs(with.At(x, y) - without.At(x, y));
                const int most = std::max({d.r, d.g, d.b});
                kept += most <= static_cast<int>(alpha * 255.f) + 8;
                moved += most;
                ++total;
            }
        EXPECT_GT(kept, total * 97 / 100) << name << ": the world and the HUD show through";
        EXPECT_GT(moved / total, 4.0) << name << ": the flash is seen";
    }
};

}  // namespace desktop_test
