// The radar: its timer shows and hides the radar canvas, and the canvas's arrows follow the
// tracked targets on screen and along the screen edge, labelled with their distance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "player/PowerUpsManger.hpp"
#include "player/RadarHelper.hpp"
#include "player/RadarManger.hpp"
#include "player/TargetArrowsText.hpp"
#include "state/PlayerManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// The defaults pass the arrows' setup checks. Sprites and tags are paired by index: list 0 holds
// the Enemy arrows and list 1 the Ally arrows.
struct RadarOptions {
    bool camera = true, underCanvas = true;
    std::vector<platform::Sprite> sprites{{"enemy-arrow"}, {"prey-arrow"}};
    std::vector<std::string> tags{"Enemy", "Ally"};
};

// 1280x720 screen; the player camera at the origin looking along +z; the player beside it.
struct RadarScene {
    testing_support::TestWorld tw;
    platform::Camera* cam = nullptr;
    GameObject* player = nullptr;
    GameObject* canvasObject = nullptr;
    platform::Canvas* canvas = nullptr;
    platform::CanvasGroup* group = nullptr;
    game::RadarHelper* helper = nullptr;
    game::RadarManger* radar = nullptr;
    game::TargetArrowsText* arrows = nullptr;
    platform::Button* button = nullptr;
    platform::AudioSource* ready = nullptr;
    platform::Image* fill = nullptr;

    // References and options are filled in while the template is being built, because the first
    // frame already checks them and draws from them. The closing frame means that a test starts
    // with the radar shown and its ten seconds just begun.
    explicit RadarScene(const RadarOptions& o = {}) {
        platform::Template content{
            "Game", [&](GameObject& root) {
                platform::World& w = root.world();
                GameObject& camObject = w.CreateObject("PlayerCamera", &root.transform());
                cam = &camObject.AddComponent<platform::Camera>();
                player = &w.CreateObject("Dinosaur", &root.transform());
                // The labels measure their distance to the object with this tag, so without it
                // they stay empty.
                player->SetTag("Player");

                canvasObject = &w.CreateObject("RadarCanvas", &root.transform());
                canvas = &canvasObject->AddComponent<platform::Canvas>();
                group = &canvasObject->AddComponent<platform::CanvasGroup>();
                helper = &canvasObject->AddComponent<game::RadarHelper>();
                GameObject& arrowObject =
                    w.CreateObject("TargetArrowsText",
                                   o.underCanvas ? &canvasObject->transform() : &root.transform());
                arrows = &arrowObject.AddComponent<game::TargetArrowsText>();
                arrows->arrowSprites = o.sprites;
                arrows->tagsToFind = o.tags;
                if (o.camera) arrows->cam = *cam;

                GameObject& buttonObject = w.CreateObject("RadarButton", &root.transform());
                button = &buttonObject.AddComponent<platform::Button>();
                ready = &buttonObject.AddComponent<platform::AudioSource>();
                ready->clip = platform::AudioClip{"radar-ready", 0.5f};
                fill =
                    &w.CreateObject("RadarFill", &root.transform()).AddComponent<platform::Image>();
                radar =
                    &w.CreateObject("Radar", &root.transform()).AddComponent<game::RadarManger>();
                radar->RadarButton = *button;
                radar->DinoImage = *fill;
            }};
        tw->Instantiate(content);
        tw.Frame();
    }

    // Arrows find their targets by tag, so a new target needs one frame before it has an arrow.
    GameObject& Target(const char* tag, glm::vec3 at) {
        GameObject& o = testing_support::MakeObject(tag);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        return o;
    }
    // Four separate switches make the radar visible, and they must agree.
    bool Shown() const {
        return helper->isEnable && canvas->enabled() && group->alpha() == 1.f &&
               arrows->gameObject().activeSelf();
    }
    // Stricter than the negation of Shown(): a radar with only some of its switches turned fails
    // both checks.
    bool Hidden() const {
        return !helper->isEnable && !canvas->enabled() && group->alpha() == 0.f &&
               !arrows->gameObject().activeSelf();
    }
    // The arrow objects of tag k and what the canvas draws.
    const std::vector<game::NArrow>& List(int k) const { return arrows->arrows[k]; }
    // One visible target gives two items, the arrow first and its label second. Tests rely on that
    // order and count.
    std::vector<platform::Canvas::DrawItem> Drawn() const { return canvas->Collect(); }
    // Must also work for a hidden arrow, since tests read the label's text while the label is
    // disabled.
    static const platform::StyledText* Label(const game::NArrow& a) {
        return a.sprite->GetComponentInChildren<platform::StyledText>(true);
    }
    static const platform::Image* ImageOf(const game::NArrow& a) {
        return a.sprite->GetComponent<platform::Image>();
    }
};

TEST(Radar, ARunStartsWithTheRadarOnForTenSecondsThenItRefillsAndIsReady) {
    RadarScene s;
    EXPECT_EQ(game::RadarManger::instance.Get(), s.radar);
    EXPECT_EQ(s.radar->max, 10.f);
    EXPECT_TRUE(s.Shown());
    EXPECT_FALSE(s.button->interactable());
    EXPECT_NEAR(s.fill->fillAmount(), 1.f, 0.01f);
    s.tw.Seconds(5.f);
    EXPECT_NEAR(s.fill->fillAmount(), 0.5f, 0.01f);
    EXPECT_TRUE(s.Shown());
    // 5 + 5.05 s is just past the ten-second run; the small surplus absorbs the frame steps.
    s.tw.Seconds(5.05f);
    EXPECT_TRUE(s.Hidden());
    EXPECT_FALSE(s.radar->isPressed);
    EXPECT_FALSE(s.button->interactable());  // only a full refill makes it usable

    // The refill takes ten seconds as well. It is checked on both sides: not ready after about 9.8
    // s, ready after about 10.2 s.
    s.tw.Seconds(9.8f);
    EXPECT_FALSE(s.button->interactable());
    EXPECT_EQ(s.ready->playCount(), 0u);
    s.tw.Seconds(0.4f);
    EXPECT_TRUE(s.button->interactable());
    EXPECT_FALSE(s.radar->isstart);
    EXPECT_EQ(s.ready->playCount(), 1u);
    s.tw.Seconds(3.f);
    EXPECT_EQ(s.ready->playCount(), 1u);  // once
    EXPECT_TRUE(s.Hidden());

    // The button calls it by name.
    EXPECT_TRUE(s.tw->CallOperation(*s.radar, "RadarPreesed"));
    s.tw.Frame();
    EXPECT_TRUE(s.Shown());
    EXPECT_FALSE(s.button->interactable());
    s.tw.Seconds(9.8f);
    EXPECT_TRUE(s.Shown());
    s.tw.Seconds(0.4f);
    EXPECT_TRUE(s.Hidden());
}

TEST(Radar, TheTutorialFreezesTheTimerWhereverItIs) {
    RadarScene s;
    s.tw.Seconds(2.f);
    s.radar->istuturial = true;
    const float current = s.radar->Current;
    const float shown = s.fill->fillAmount();
    s.tw.Seconds(20.f);
    EXPECT_EQ(s.radar->Current, current);
    EXPECT_EQ(s.fill->fillAmount(), shown);
    EXPECT_TRUE(s.Shown());
    s.radar->istuturial = false;
    // 2 s before the freeze and 8.1 s after it make up the ten-second run; the 20 s in between do
    // not count.
    s.tw.Seconds(8.1f);
    EXPECT_TRUE(s.Hidden());
}

TEST(Radar, StartRadarRunsTheUpgradeTimeWhileTheFillStillCountsTens) {
    RadarScene s;
    // Past the opening run but with the refill hardly begun, which shows that StartRadar does not
    // wait for a full refill.
    s.tw.Seconds(10.1f);
    ASSERT_TRUE(s.Hidden());
    auto& players = testing_support::MakeObject("players").AddComponent<game::PlayerManager>();
    players.radartiming = 3;
    auto& relay = testing_support::MakeObject("powerups").AddComponent<game::PowerUpsManger>();
    // The relay needs both the radar reference and the player values before StartRadar can pass
    // the upgrade time on.
    relay.rm = *s.radar;
    relay.PlayerAssigner(players);
    s.tw.Frame();
    EXPECT_TRUE(s.tw->CallOperation(relay, "StartRadar"));
    EXPECT_EQ(s.radar->max, 3.f);
    EXPECT_TRUE(s.Shown());
    s.tw.Frame();
    // The fill divides by ten and not by the new maximum: 3 / 10 = 0.3, so a three-second run
    // never looks full.
    EXPECT_NEAR(s.fill->fillAmount(), 0.3f, 0.01f);
    s.tw.Seconds(3.05f);
    EXPECT_TRUE(s.Hidden());
}

// --- arrows ---

struct SetupCase {
    // `what` becomes the test's name; `line` is the middle part of the log line the failed check
    // writes.
    const char* what;
    RadarOptions options;
    const char* line;
};

void PrintTo(const SetupCase& c, std::ostream* os) {
    *os << c.what;
}

class ArrowSetup : public testing::TestWithParam<SetupCase> {};

TEST_P(ArrowSetup, AFailedCheckIsOneLineAndNoArrowEver) {
    // Has to exist before the scene, because the setup check runs while the scene is being
    // constructed.
    LogCapture log;
    RadarScene s(GetParam().options);
    s.Target("Enemy", {0, 0, 10});
    s.Target("Ally", {0, 0, 10});
    // More frames with valid targets present show that the check neither repeats its line nor lets
    // an arrow through later.
    s.tw.Frames(5);
    EXPECT_FALSE(s.arrows->errorless);
    EXPECT_EQ(s.arrows->transform().childCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, std::string("TargetArrowsText on TargetArrowsText: ") +
                                            GetParam().line + "; no arrows."),
              1u);
}

// Each case changes one option and leaves the rest at their passing defaults. With no sprites or
// no tags the counts are unequal too, yet the line about the empty list is expected, so the
// emptiness checks must come before the count check.
INSTANTIATE_TEST_SUITE_P(
    Checks, ArrowSetup,
    testing::Values(
        SetupCase{"NoCamera", {.camera = false}, "a camera reference must be attached"},
        SetupCase{"NoCanvas", {.underCanvas = false}, "it must be the child of a canvas"},
        SetupCase{"NoSprites", {.sprites = {}}, "at least one arrow sprite is needed"},
        SetupCase{"NoTags", {.tags = {}}, "at least one tag to find is needed"},
        SetupCase{
            "Unequal", {.tags = {"Enemy"}}, "there must be exactly one sprite for every tag"}),
    [](const testing::TestParamInfo<SetupCase>& i) { return std::string(i.param.what); });

TEST(RadarArrows, AnOnScreenTargetGetsAnArrowJustAboveItWithItsDistance) {
    RadarScene s;
    // 37.9 units from the player, so the label has to cut the fraction: 37M, where rounding would
    // give 38M.
    s.Target("Ally", {0, 0, 37.9f});
    s.tw.Frame();
    ASSERT_EQ(s.List(1).size(), 1u);
    const game::NArrow& a = s.List(1)[0];
    EXPECT_EQ(a.sprite->name(), "Arrow 0");
    EXPECT_EQ(a.sprite->transform().parent(), &s.arrows->transform());
    EXPECT_EQ(RadarScene::Label(a)->text, "37M");
    EXPECT_EQ(RadarScene::Label(a)->fontSize, 20.f);
    // 1 unit above the target along the camera's up, then half an arrow higher.
    const glm::vec3 hover = s.cam->WorldToScreenPoint({0, 1, 37.9f});
    const auto drawn = s.Drawn();
    ASSERT_EQ(drawn.size(), 2u);  // the arrow and its label
    EXPECT_EQ(drawn[0].sprite.name, "prey-arrow");
    // The target is straight ahead, so the arrow sits at half of the 1280 pixel width.
    EXPECT_NEAR(drawn[0].position.x, 640.f, 0.01f);
    // 15 is half of the arrow's 30 pixel size.
    EXPECT_NEAR(drawn[0].position.y, hover.y + 15.f, 0.01f);
    EXPECT_EQ(drawn[0].size, glm::vec2(30, 30));
    // Adding a full turn before the remainder makes -90 and 270 compare as the same angle. 270
    // points down at the target.
    EXPECT_NEAR(std::fmod(drawn[0].rotation + 360.f, 360.f), 270.f, 0.01f);
    EXPECT_EQ(drawn[1].text, "37M");
    EXPECT_EQ(RadarScene::Label(a)->transform().localPosition(), glm::vec3(0, -5, 0));
}

TEST(RadarArrows, ArrowsFollowTheirTargetsAcrossTheScreenEdge) {
    RadarScene s;
    GameObject& enemy = s.Target("Enemy", {0, 0, 10});
    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    EXPECT_NEAR(s.Drawn()[0].position.x, 640.f, 0.01f);

    // A negative x or y means that this coordinate is not checked in the step. The edge positions
    // follow from the 15 pixel inset: 1280 - 15 = 1265 and 720 - 15 = 705.
    struct Step {
        glm::vec3 at;
        float x, y, turn;
        const char* what;
    };
    // From the hover point 1 above the target: off-screen arrows sit inset by half an arrow.
    const Step path[] = {
        {{100, 0, 10}, 1265.f, -1.f, 0.f, "right of the view: right edge"},
        {{-100, 0, 10}, 15.f, -1.f, 180.f, "left of the view: left edge"},
        {{0, 100, 10}, -1.f, 705.f, 90.f, "above the view: top edge"},
        {{2, 0, 10}, -1.f, -1.f, 270.f, "back in view: hovering again"},
    };
    for (const Step& p : path) {
        SCOPED_TRACE(p.what);
        enemy.transform().SetPosition(p.at);
        s.tw.Frame();
        const auto drawn = s.Drawn();
        ASSERT_EQ(drawn.size(), 2u);
        if (p.x >= 0.f) {
            EXPECT_NEAR(drawn[0].position.x, p.x, 0.01f);
        }
        if (p.y >= 0.f) {
            EXPECT_NEAR(drawn[0].position.y, p.y, 0.01f);
        }
        // The hover point is 1 unit above the target, so with the target 100 to the side the
        // direction is tilted by about 0.6 degrees. That is why a whole degree of tolerance is
        // allowed.
        EXPECT_NEAR(std::fmod(drawn[0].rotation + 720.f, 360.f), p.turn, 1.f);
        EXPECT_GE(drawn[0].position.x, 15.f - 0.01f);
        EXPECT_LE(drawn[0].position.x, 1265.f + 0.01f);
    }
    // Crossing an edge must move the existing arrow, not leave it behind and add another.
    EXPECT_EQ(s.List(0).size(), 1u);  // the same arrow all along
}

// What all arrows of a frame share (the camera, the screen, the player) is read again each frame.
TEST(RadarArrows, EachFrameTheArrowsFollowTheCameraTheScreenAndThePlayer) {
    RadarScene s;
    s.Target("Ally", {0, 0, 20});
    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    EXPECT_NEAR(s.Drawn()[0].position.x, 640.f, 0.01f);
    EXPECT_EQ(s.Drawn()[1].text, "20M");

    struct Step {
        std::function<void()> change;
        float x;  // the arrow's expected screen x
        const char* label;
        const char* what;
    };
    const Step steps[] = {
        {[&] {
             s.cam->transform().SetPosition({-2, 0, 0});
         },
         -1.f, "20M", "the camera moved"},
        {[&] {
             s.cam->transform().SetPosition({0, 0, 0});
         },
         640.f, "20M", "and back"},
        {[&] { platform::Screen::SetResolution(800, 600); }, 400.f, "20M", "the screen resized"},
        {[&] {
             s.player->transform().SetPosition({0, 0, 7.5f});
         },
         400.f, "12M", "the player moved"},
        {[&] { s.cam->fieldOfView = 30.f; }, 400.f, "12M", "the lens changed"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        s.tw.Frame();
        const auto drawn = s.Drawn();
        ASSERT_EQ(drawn.size(), 2u);
        // Exactly where a fresh reading of the camera puts the hover point.
        const glm::vec3 hover = s.cam->WorldToScreenPoint({0, 1, 20});
        if (step.x >= 0.f) {
            EXPECT_NEAR(drawn[0].position.x, step.x, 0.01f);
        } else {
            EXPECT_GT(drawn[0].position.x, 640.f + 1.f);
        }
        EXPECT_NEAR(drawn[0].position.x, hover.x, 0.01f);
        EXPECT_NEAR(drawn[0].position.y, hover.y + 15.f, 0.01f);
        EXPECT_EQ(drawn[1].text, step.label);
    }
}

TEST(RadarArrows, BehindTheCameraTheBlindSpotHidesAndTheRestPointFromTheEdge) {
    RadarScene s;
    // The band is on the negated viewport point of the hover spot (1 above the target).
    const auto negated = [&](glm::vec3 target) {
        const glm::vec3 v = s.cam->WorldToViewportPoint(target + glm::vec3(0, 1, 0));
        // Confirms that the point really is behind the camera, as the band has no meaning for
        // points in front.
        EXPECT_LT(v.z, 0.f);
        return glm::vec2(-v.x, -v.y);
    };
    const glm::vec3 blind{20.5f, -1.f, -10.f};
    const glm::vec2 nb = negated(blind);
    // One coordinate inside 0.25 to 0.75 is enough to be in the blind spot. The chosen position is
    // tested first, so a changed camera view stops the test here instead of looking like an arrow
    // error.
    ASSERT_TRUE((nb.x >= 0.25f && nb.x <= 0.75f) || (nb.y >= 0.25f && nb.y <= 0.75f));
    GameObject& enemy = s.Target("Enemy", blind);
    s.tw.Frame();
    ASSERT_EQ(s.List(0).size(), 1u);
    EXPECT_FALSE(RadarScene::ImageOf(s.List(0)[0])->enabled());
    EXPECT_FALSE(RadarScene::Label(s.List(0)[0])->enabled());
    EXPECT_TRUE(s.Drawn().empty());
    EXPECT_NE(RadarScene::Label(s.List(0)[0])->text, "");  // labelled even when hidden

    const glm::vec3 seen{5.f, -1.f, -10.f};
    const glm::vec2 ns = negated(seen);
    // To be shown, a point must lie outside the band on both axes.
    ASSERT_FALSE((ns.x >= 0.25f && ns.x <= 0.75f) || (ns.y >= 0.25f && ns.y <= 0.75f));
    enemy.transform().SetPosition(seen);
    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    const glm::vec2 p = s.Drawn()[0].position;
    // Which of the four edges it lands on is left open; it only has to sit on one of them, 15
    // pixels in.
    EXPECT_TRUE(std::fabs(p.x - 15.f) < 0.01f || std::fabs(p.x - 1265.f) < 0.01f ||
                std::fabs(p.y - 15.f) < 0.01f || std::fabs(p.y - 705.f) < 0.01f)
        << p.x << ", " << p.y;
}

TEST(RadarArrows, AGoneTargetLosesItsArrowAndSurplusArrowsGoOnePerFrame) {
    RadarScene s;
    GameObject& a = s.Target("Ally", {-2, 0, 10});
    GameObject& b = s.Target("Ally", {2, 0, 10});
    GameObject& c = s.Target("Ally", {0, 2, 10});
    s.tw.Frame();
    ASSERT_EQ(s.List(1).size(), 3u);
    // Arrow names count from 0, so the third one is Arrow 2.
    EXPECT_EQ(s.List(1)[2].sprite->name(), "Arrow 2");

    platform::Destroy(c);  // the last: removed on the next frame
    s.tw.Frames(2);
    EXPECT_EQ(s.List(1).size(), 2u);

    // Deactivated targets are not found; their arrows go one per frame.
    b.SetActive(false);
    a.SetActive(false);
    s.tw.Frame();
    EXPECT_EQ(s.List(1).size(), 1u);
    s.tw.Frame();
    EXPECT_EQ(s.List(1).size(), 0u);
    s.tw.Frame();  // destroyed arrow objects are freed at the end of their frame
    EXPECT_EQ(s.arrows->transform().childCount(), 0);
}

TEST(RadarArrows, WithNoPlayerTheLabelsShowNothing) {
    RadarScene s;
    s.Target("Enemy", {0, 0, 10});
    // Retagging hides the player from the lookup while the object itself stays in the scene.
    s.player->SetTag("Untagged");
    LogCapture log;
    s.tw.Frames(3);
    ASSERT_EQ(s.List(0).size(), 1u);
    EXPECT_EQ(RadarScene::Label(s.List(0)[0])->text, "");
    EXPECT_TRUE(RadarScene::ImageOf(s.List(0)[0])->enabled());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    s.player->SetTag("Player");
    // One frame after the tag returns the distance is back, so losing the player is not permanent.
    s.tw.Frame();
    EXPECT_EQ(RadarScene::Label(s.List(0)[0])->text, "10M");
}

TEST(RadarArrows, ATargetWithNoFiniteScreenPointHidesItsArrow) {
    RadarScene s;
    // A huge parent scale carries the target past the float range.
    GameObject& far = testing_support::MakeObject("far");
    // The child's x works out as 1e38 + 10 * 1e38, about 1.1e39, which is beyond the largest float
    // of about 3.4e38 and becomes infinite.
    far.transform().SetPosition({1e38f, 0, 10});
    far.transform().SetLocalScale({1e38f, 1, 1});
    GameObject& lost = s.Target("Enemy", {0, 0, 0});
    lost.transform().SetParent(&far.transform(), false);
    lost.transform().SetLocalPosition({10, 0, 0});
    ASSERT_FALSE(std::isfinite(lost.transform().position().x));
    // A normal target beside the lost one, to show that a single bad position does not stop the
    // other arrows.
    s.Target("Ally", {0, 0, 10});
    LogCapture log;
    s.tw.Frames(2);
    // The arrow still exists and keeps its place in the list. Unlike in the blind spot, its label
    // is emptied as well, because there is no distance to show.
    ASSERT_EQ(s.List(0).size(), 1u);
    EXPECT_FALSE(RadarScene::ImageOf(s.List(0)[0])->enabled());
    EXPECT_EQ(RadarScene::Label(s.List(0)[0])->text, "");
    const auto drawn = s.Drawn();
    ASSERT_EQ(drawn.size(), 2u);  // the prey's arrow only
    EXPECT_EQ(drawn[0].sprite.name, "prey-arrow");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(RadarArrows, AHiddenRadarDrawsNothingAndItsArrowsWait) {
    RadarScene s;
    GameObject& enemy = s.Target("Enemy", {0, 0, 10});
    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    s.tw.Seconds(10.1f);
    ASSERT_TRUE(s.Hidden());
    EXPECT_TRUE(s.Drawn().empty());
    // Moved while the radar is hidden, so the arrow's old position at 640 is out of date until the
    // radar returns.
    enemy.transform().SetPosition({100, 0, 10});
    s.tw.Frame();
    EXPECT_NEAR(s.List(0)[0].sprite->transform().position().x, 640.f, 0.01f);  // not updated
    // Called directly because the button cannot be used yet: the refill has only just begun.
    s.radar->RadarPreesed();
    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    // The first frame drawn again must already have the arrow at the right edge, not at its stale
    // position.
    EXPECT_NEAR(s.Drawn()[0].position.x, 1265.f, 0.01f);
}

}  // namespace

// The label's whole metres, truncated, at the ends of its range: a label that keeps its length
// is rewritten in place, one that grows or shrinks follows.
TEST(RadarArrows, TheLabelTruncatesWholeMetresAcrossItsRange) {
    RadarScene s;
    platform::GameObject& target = s.Target("Enemy", {0, 0, 0.99f});
    const struct {
        float z;
        const char* text;
    } cases[] = {{0.99f, "0M"},        {9.5f, "9M"},       {10.f, "10M"},     {99.9f, "99M"},
                 {123456.7f, "123456M"}, {2.0e9f, "2000000000M"}, {1.f, "1M"}, {0.f, "0M"}};
    for (const auto& c : cases) {
        target.transform().SetPosition({0, 0, c.z});
        s.tw.Frame();
        ASSERT_EQ(s.List(0).size(), 1u);
        EXPECT_EQ(RadarScene::Label(s.List(0)[0])->text, c.text) << c.z;
    }
}

// A target just below the view whose hover point is in it: from the hover point the arrow
// hovers; from the target itself it is pinned to the bottom edge. An on-screen target hovers
// either way.
TEST(RadarArrows, FromTheTargetItselfAnArrowGoesToTheEdgeWhenOnlyItsHoverPointIsInView) {
    RadarScene s;
    const float half = 10.f * std::tan(glm::radians(s.cam->fieldOfView / 2.f));
    GameObject& enemy = s.Target("Enemy", {0, -half - 0.5f, 10});
    ASSERT_LT(s.cam->WorldToViewportPoint(enemy.transform().position()).y, 0.f);
    const glm::vec3 hover = s.cam->WorldToScreenPoint({0, -half + 0.5f, 10});
    ASSERT_GT(hover.y, 0.f);

    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    EXPECT_NEAR(s.Drawn()[0].position.y, hover.y + 15.f, 0.01f);

    s.arrows->SetProjectFromHoverPoint(false);
    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    EXPECT_NEAR(s.Drawn()[0].position.y, 15.f, 0.01f);
    EXPECT_NEAR(s.Drawn()[0].position.x, 640.f, 0.01f);
    EXPECT_NEAR(std::fmod(s.Drawn()[0].rotation + 720.f, 360.f), 270.f, 1.f);
    EXPECT_EQ(s.Drawn()[1].text, "11M");

    enemy.transform().SetPosition({0, 0, 10});
    s.tw.Frame();
    ASSERT_EQ(s.Drawn().size(), 2u);
    EXPECT_NEAR(s.Drawn()[0].position.y, s.cam->WorldToScreenPoint({0, 1, 10}).y + 15.f, 0.01f);
}
