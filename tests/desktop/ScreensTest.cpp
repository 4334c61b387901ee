// What the window's screens say and where they put it (under Xvfb in CI): radar markers that keep
// apart, open panels over the screens beneath them, a name or an icon on every figure and control,
// one sound switch, the daily reward's marks, the garage's dinosaurs told apart, the loader's
// picture, the fullscreen switch and the loop's pacing. The frames are kept as PNG artefacts.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Desktop.hpp"
#include "data/Loader.hpp"
#include "data/Scenes.hpp"
#include "data/ScreenLayout.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/window/FrontEnd.hpp"
#include "player/RadarManger.hpp"
#include "tests/desktop/ScreenChecks.hpp"
#include "tests/desktop/GameWindow.hpp"
#include "tests/desktop/XWindowSize.hpp"

namespace {

using platform::FrontEnd;
using platform::GameObject;
using platform::ImGuiCanvas;
using Drawn = ImGuiCanvas::Drawn;
using desktop_test::ExpectMarkersApart;
using desktop_test::Inside;

using desktop_test::Picture;

// The windowed game from an empty store, driven by SDL events as a player drives it; a test
// loads the scene it starts in.
class ScreensTest : public desktop_test::WindowedGame {
  protected:
    ScreensTest() : WindowedGame(false) {}

    // A click where the last drawn frame shows the named button.
    void ClickButton(const std::string& name) {
        front_.Render(*world_);
        const ImGuiCanvas::Target* t = Shown(name);
        ASSERT_NE(t, nullptr) << name << " is not on the screen";
        Click(t->centre);
        Frames(2);
    }
    // The reachable button of that name on the last drawn frame.
    const ImGuiCanvas::Target* Shown(const std::string& name) {
        for (const auto& t : front_.canvas().targets())
            if (t.kind == ImGuiCanvas::Target::Kind::Button && t.widget &&
                t.widget->gameObject().name() == name && front_.canvas().Reachable(t))
                return &t;
        return nullptr;
    }
    // From the first scene, the loader, to the main scene.
    void UntilMainScene() {
        world_->LoadSceneNow(world_->firstSceneIndex());
        WindowedGame::UntilMainScene();
    }
    const std::vector<Drawn>& DrawnNow() {
        front_.Render(*world_);
        return front_.canvas().drawn();
    }
    // The drawn label with this text, if one is.
    const ImGuiCanvas::Drawn* Label(const std::string& text) {
        return desktop_test::LabelDrawn(front_.canvas(), text);
    }

    // Every open panel of a layer above 0 lies over what the screens beneath it draw.
    void ExpectPanelsOnTop(const std::string& where) {
        DrawnNow();
        desktop_test::ExpectPanelsOnTop(front_.canvas(), where);
    }
};

// A small canvas of markers (an arrow with its distance), as the radar makes them, crowded at
// the left edge and near a screen label: the nearest of a crowded spot keeps it, the others go,
// labels stay inside the canvas, and a marker's label gives way to the screen's own.
TEST_F(ScreensTest, MarkersAtACrowdedEdgeKeepTheNearestAndStayApart) {
    GameObject& radar = world_->CreateObject("Radar");
    radar.AddComponent<platform::Canvas>();
    auto marker = [&](glm::vec2 at, const std::string& label) {
        GameObject& arrow = world_->CreateObject("Arrow", &radar.transform());
        arrow.transform().SetPosition({at.x, at.y, 0.f});
        auto& image = arrow.AddComponent<platform::Image>();
        image.sprite = platform::Sprite{"ArrowPrey"};
        image.size = {30.f, 30.f};
        GameObject& text = world_->CreateObject("DistanceText", &arrow.transform());
        text.transform().SetLocalPosition({0.f, -5.f, 0.f});
        auto& t = text.AddComponent<platform::StyledText>();
        t.text = label;
        t.fontSize = 20.f;
    };
    // Five at one spot of the left edge, the nearest in the middle of the list.
    for (const char* d : {"90M", "64M", "12M", "105M", "33M"}) marker({15.f, 300.f}, d);
    marker({15.f, 600.f}, "47M");   // alone higher up the edge
    marker({640.f, 15.f}, "58M");   // on the bottom edge, its label half off the canvas
    marker({400.f, 500.f}, "20M");  // on the screen's own label
    GameObject& own = world_->CreateObject("ScoreText");
    own.transform().SetPosition({400.f, 495.f, 0.f});
    own.AddComponent<platform::StyledText>().text = "Score 1200";

    const auto& drawn = DrawnNow();
    ExpectMarkersApart(drawn, "fixture");
    std::vector<std::string> labels, arrows;
    for (const auto& d : drawn) {
        if (d.marker && !d.text.empty()) labels.push_back(d.text);
        if (d.marker && d.sprite == "ArrowPrey") arrows.push_back(d.sprite);
    }
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"12M", "47M", "58M"}));
    EXPECT_EQ(arrows.size(), 4u) << "the crowded spot keeps one arrow; the one by the label stays";
    ASSERT_NE(Label("Score 1200"), nullptr);
    Shot("markers-fixture.png");
}

// A panel that overrides the sorting is drawn over what the hierarchy puts after it, and the
// buttons under it do not answer; without the override the later button lies on top.
TEST_F(ScreensTest, APanelOfAHigherLayerLiesOverWhatComesAfterIt) {
    GameObject& panel = world_->CreateObject("Panel");
    panel.transform().SetPosition({640.f, 360.f, 0.f});
    panel.AddComponent<platform::Image>().size = {400.f, 300.f};
    GameObject& close = world_->CreateObject("CloseButton", &panel.transform());
    close.transform().SetPosition({640.f, 300.f, 0.f});
    close.AddComponent<platform::Button>().size = {160.f, 60.f};
    GameObject& later = world_->CreateObject("PlayButton");
    later.transform().SetPosition({640.f, 300.f, 0.f});
    later.AddComponent<platform::Button>().size = {300.f, 90.f};

    DrawnNow();
    EXPECT_NE(Shown("PlayButton"), nullptr) << "same layer: the later one is on top";
    EXPECT_EQ(Shown("CloseButton"), nullptr);

    auto& sorting = panel.AddComponent<platform::Canvas>();
    sorting.overrideSorting = true;
    sorting.sortingOrder = 10;
    const auto& drawn = DrawnNow();
    EXPECT_NE(Shown("CloseButton"), nullptr);
    EXPECT_EQ(Shown("PlayButton"), nullptr);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().layer, 10) << "the panel's own widgets come last";
    EXPECT_EQ(drawn.front().sprite, "PlayButton");
}

// The menu's settings, the garage's short-balance pop-up, the daily reward and the pause panel
// in a run: each over everything of the screens beneath it, the menu's balances never under a
// panel.
TEST_F(ScreensTest, OpenPanelsLieOverTheScreensBeneathThem) {
    platform::Prefs::SetInt("TutorialCompleted", 0);  // the first run's tutorial box shows
    UntilMainScene();
    ClickButton("SettingsButton");
    ExpectPanelsOnTop("settings");
    EXPECT_NE(Shown("CloseButton"), nullptr) << "the settings panel's close button";
    Shot("panel-settings.png");
    ClickButton("CloseButton");

    ClickButton("DailyRewardButton");
    Frames(30);
    ExpectPanelsOnTop("daily reward");
    const auto& drawn = DrawnNow();
    for (const char* balance : {"MenuContent/Canvas/CoinsText", "MenuContent/Canvas/GemsText"}) {
        const glm::vec2 at = Place(balance);
        for (const auto& t : front_.canvas().targets())
            if (t.kind == ImGuiCanvas::Target::Kind::Blocker) {
                EXPECT_FALSE(Inside(at, t.centre, t.size))
                    << balance << " under " << t.widget->gameObject().name();
            }
    }
    (void)drawn;
    Shot("panel-daily.png");
    ClickButton("BackButton");
    Frames(30);

    ClickButton("PlayButton");  // the garage
    ClickButton("NextButton");  // a locked dinosaur, more than an empty wallet pays
    Frames(20);
    ClickButton("ButtonUnlock");
    ASSERT_TRUE(Find("MenuContent/Canvas/GaragePanel/PanelLessCash")->activeInHierarchy());
    ExpectPanelsOnTop("not enough coins");
    EXPECT_EQ(Shown("TurnLeftButton"), nullptr);
    EXPECT_EQ(Shown("TurnRightButton"), nullptr);
    Shot("panel-less-cash.png");
    ClickButton("CloseButton");
    ClickButton("PrevButton");
    Frames(20);

    ClickButton("ButtonPlay");
    Frames(120);
    if (GameObject* banner = Find("GameContent/HUD/MissionBanner")) banner->SetActive(true);
    ASSERT_NE(game::RadarManger::instance.Get(), nullptr);
    Frames(2);
    ExpectMarkersApart(DrawnNow(), "run");
    Shot("run-markers.png");
    ClickButton("PauseButton");
    ASSERT_TRUE(Find("GameContent/HUD/PausePanel")->activeInHierarchy());
    ExpectPanelsOnTop("pause");
    ExpectMarkersApart(DrawnNow(), "pause");
    for (const char* way : {"ResumeButton", "MainMenuButton", "ReplayButton", "NextButton"})
        EXPECT_NE(Shown(way), nullptr) << way;
    Shot("panel-pause.png");
}

// Every figure, bar and control of the menu, the upgrade screen, the settings, the shop and the
// HUD says what it is, by a caption beside it or an icon.
TEST_F(ScreensTest, FiguresAndControlsCarryNames) {
    UntilMainScene();
    DrawnNow();
    auto iconLeftOf = [&](const char* sprite, const char* figure) {
        const glm::vec2 at = Place(figure);
        for (const ImGuiCanvas::Drawn& d : front_.canvas().drawn())
            if (d.sprite == sprite && std::abs(d.centre.y - at.y) < 12.f && d.centre.x < at.x &&
                d.centre.x > at.x - 110.f)
                return true;
        return false;
    };
    EXPECT_TRUE(iconLeftOf("Coin", "MenuContent/Canvas/CoinsText"));
    EXPECT_TRUE(iconLeftOf("Gem", "MenuContent/Canvas/GemsText"));
    EXPECT_TRUE(iconLeftOf("Cash", "MenuContent/Canvas/CashTotalText"));
    Shot("names-menu.png");
    // A caption on the row of a bar or a switch, left of it.
    auto captionOnRow = [&](const std::string& text, const char* figure) {
        const glm::vec2 at = Place(figure);
        const ImGuiCanvas::Drawn* d = Label(text);
        EXPECT_NE(d, nullptr) << text;
        if (!d) return;
        EXPECT_NEAR(d->centre.y, at.y, 6.f) << text;
        EXPECT_LT(d->centre.x + d->size.x * 0.5f, at.x) << text;
    };

    // The dinosaur's card: what it eats, in words.
    ClickButton("InfoButton");
    Frames(30);
    DrawnNow();
    captionOnRow("Eats", "MenuContent/Canvas/InfoPanel/InfoPaneliner/EatsImage");
    EXPECT_NE(Label("Prey, small dinosaurs"), nullptr);
    Shot("names-info.png");
    ClickButton("BackButton");
    Frames(30);

    ClickButton("UpgradeButton");
    Frames(30);
    DrawnNow();
    const std::string bars = "MenuContent/Canvas/InfoPanel/UpdatesPanel/";
    for (const char* row : {"Bite", "Speed", "Boost", "Radar"}) {
        SCOPED_TRACE(row);
        captionOnRow(row, (bars + row + "Bar").c_str());
        // The price on its buy button goes with a coin.
        const glm::vec2 buy = Place((bars + row + "BuyButton").c_str());
        bool coin = false;
        for (const ImGuiCanvas::Drawn& d : front_.canvas().drawn())
            coin = coin || (d.sprite == "Coin" && Inside(d.centre, buy, {170.f, 56.f}));
        EXPECT_TRUE(coin);
    }
    captionOnRow("Level", (bars + "LevelBar").c_str());
    captionOnRow("To MAX", (bars + "LevelSlider").c_str());
    Shot("names-upgrades.png");
    ClickButton("BackButton");
    Frames(30);

    ClickButton("SettingsButton");
    DrawnNow();
    captionOnRow("Notifications", "MenuContent/Canvas/SettingsPanel/PushNotificationsSlider");
    captionOnRow("Sound", "MenuContent/Canvas/SettingsPanel/SoundSlider");
    captionOnRow("Music volume", "MenuContent/Canvas/SettingsPanel/MusicSlider");
    ClickButton("CloseButton");

    // Each of the shop's tabs shows what it offers, not just a name.
    ClickButton("ShopButton");
    for (const auto& [tab, icon] : {std::pair{"GemsTab", "Gem"}, std::pair{"CoinsTab", "Coin"}}) {
        SCOPED_TRACE(tab);
        ClickButton(tab);
        DrawnNow();
        EXPECT_NE(Shown("WatchAdButton"), nullptr);
        bool shown = false;
        for (const ImGuiCanvas::Drawn& d : front_.canvas().drawn())
            shown = shown || (d.sprite == icon && d.size.x >= 64.f);
        EXPECT_TRUE(shown);
        Shot(std::string("names-shop-") + tab + ".png");
    }
    ClickButton("ForYouTab");
    DrawnNow();
    EXPECT_NE(Label("Hunt prey, beat the mission monsters, outlive your best time."), nullptr);
    ClickButton("BackButton");

    // In a run: the run's cash (its older counter, 50 a mission won, added to the menu's cash
    // total) goes with the cash icon, not a coin; the bars are named on them, the score,
    // the clock and the enemy's distance beside them, the super power's place under it.
    ClickButton("PlayButton");
    ClickButton("ButtonPlay");
    Frames(30);
    DrawnNow();
    EXPECT_TRUE(iconLeftOf("Cash", "GameContent/HUD/Mainpanel/CashText"));
    captionOnRow("Score", "GameContent/HUD/Mainpanel/ScoreText");
    captionOnRow("Time", "GameContent/HUD/Mainpanel/SurvivalClock");
    captionOnRow("Enemy", "GameContent/HUD/Mainpanel/TargetDistance");
    for (const auto& [name, bar] :
         {std::pair{"Hunger", "GameContent/HUD/Mainpanel/HungerBar"},
          std::pair{"Boost", "GameContent/HUD/Mainpanel/BoostBar"},
          std::pair{"Experience", "GameContent/HUD/PlayerLevel/ExperienceBar"}}) {
        const ImGuiCanvas::Drawn* d = Label(name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_TRUE(Inside(d->centre, Place(bar), {400.f, 30.f})) << name << " on its bar";
    }
    const ImGuiCanvas::Drawn* power = Label("Super power");
    ASSERT_NE(power, nullptr);
    const glm::vec2 ring = Place("GameContent/HUD/TouchRig/SuperPowerRing");
    EXPECT_NEAR(power->centre.x, ring.x, 1.f);
    EXPECT_LT(power->centre.y, ring.y - 63.f) << "under the ring";
    Shot("names-run.png");
}

// A wide button's shaded face keeps inside its rounded rim: its corners show what lies beneath.
TEST_F(ScreensTest, WideButtonsShowNoSquareCornersOutsideTheirRims) {
    UntilMainScene();
    ClickButton("UpgradeButton");
    Frames(30);
    const Picture p = Shot("button-corners.png");
    int ww = 1, wh = 1;
    SDL_GetWindowSize(front_.window(), &ww, &wh);
    auto at = [&](glm::vec2 canvas) {
        const glm::vec2 w = front_.CanvasMapping().ToWindow(canvas);
        return p.At(static_cast<int>(w.x * static_cast<float>(p.width) / static_cast<float>(ww)),
                    static_cast<int>(w.y * static_cast<float>(p.height) / static_cast<float>(wh)));
    };
    // The face's orange, light at the top and darker below (what lies beneath is bluer).
    auto orange = [](glm::ivec3 c) { return c.r > 180 && c.g > 80 && c.b < 90; };
    int faces = 0;
    for (const Drawn& d : front_.canvas().drawn()) {
        if (d.sprite.empty() || d.text.empty() || d.size.x < 3.f * d.size.y) continue;
        ++faces;
        const glm::vec2 lo = d.centre - d.size * 0.5f, hi = d.centre + d.size * 0.5f;
        EXPECT_TRUE(orange(at(d.centre + glm::vec2(0.f, d.size.y * 0.3f)))) << d.text;
        for (const glm::vec2& corner :
             {glm::vec2(lo.x + 1.f, lo.y + 1.f), glm::vec2(hi.x - 2.f, lo.y + 1.f),
              glm::vec2(lo.x + 1.f, hi.y - 2.f), glm::vec2(hi.x - 2.f, hi.y - 2.f)}) {
            const glm::ivec3 c = at(corner);
            EXPECT_FALSE(orange(c)) << d.text << " at " << corner.x << "," << corner.y << ": " << c.r
                                    << " " << c.g << " " << c.b;
        }
    }
    EXPECT_GE(faces, 4);
}

// A bar filled barely at all or almost full keeps its fill inside the rim's rounded corners:
// the tips of its corners look the same as with nothing filled.
TEST_F(ScreensTest, BarsFilledNearEitherEndKeepInsideTheirRoundedRims) {
    GameObject& root = world_->CreateObject("Bars");
    root.AddComponent<platform::Canvas>();
    GameObject& slider = world_->CreateObject("HungerBar", &root.transform());
    slider.transform().SetPosition({640.f, 500.f, 0.f});
    auto& bar = slider.AddComponent<platform::Slider>();
    bar.size = {400.f, 60.f};
    GameObject& strip = world_->CreateObject("UpgradeBar", &root.transform());
    strip.transform().SetPosition({640.f, 250.f, 0.f});
    auto& image = strip.AddComponent<platform::Image>();
    image.sprite = platform::Sprite{"UpgradeBar"};
    image.size = {400.f, 60.f};
    const auto shot = [&](float fill, const std::string& name) {
        bar.SetValueWithoutNotify(fill);
        image.SetFillAmount(fill);
        Picture p;
        front_.Render(*world_, &p.rgb, &p.width, &p.height);
        platform::WritePng(desktop_test::ArtefactDir() / name, p.rgb, p.width, p.height);
        return p;
    };
    const Picture empty = shot(0.f, "bars-empty.png");
    for (const float fill : {0.01f, 0.5f, 0.995f, 1.f}) {
        SCOPED_TRACE(fill);
        const Picture p = shot(fill, "bars-" + std::to_string(fill) + ".png");
        for (const GameObject* o : {&slider, &strip}) {
            const glm::vec2 c(o->transform().position());
            const glm::ivec2 lo = Pixel(p, c - glm::vec2(200.f, 30.f)),
                             hi = Pixel(p, c + glm::vec2(200.f, 30.f));
            const glm::ivec2 a = glm::min(lo, hi), b = glm::max(lo, hi) - 1;
            // The six pixels at each corner's very tip, well outside any rounding.
            const glm::ivec2 tip[] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
            int differ = 0;
            for (const glm::ivec2& corner : {a, glm::ivec2(b.x, a.y), glm::ivec2(a.x, b.y), b}) {
                const glm::ivec2 in(corner.x == a.x ? 1 : -1, corner.y == a.y ? 1 : -1);
                for (const glm::ivec2& step : tip) {
                    const glm::ivec2 q = corner + in * step;
                    const glm::ivec3 d = glm::abs(p.At(q.x, q.y) - empty.At(q.x, q.y));
                    differ += d.r + d.g + d.b > 60;
                }
            }
            EXPECT_EQ(differ, 0) << o->name();
        }
    }
}

// The menu shows one sound switch, saying the state it holds; a press flips it and what it says.
TEST_F(ScreensTest, TheMenuShowsOneSoundSwitchWithItsState) {
    UntilMainScene();
    auto shownSwitches = [&] {
        DrawnNow();
        std::vector<std::string> out;
        for (const char* name : {"SoundOffButton", "SoundOnButton", "SoundButton"})
            if (Shown(name)) out.emplace_back(name);
        return out;
    };
    EXPECT_EQ(shownSwitches(), std::vector<std::string>{"SoundOffButton"});
    EXPECT_NE(Label("Sound: on"), nullptr);
    EXPECT_EQ(Label("Sound: off"), nullptr);
    ClickButton("SoundOffButton");
    EXPECT_EQ(shownSwitches(), std::vector<std::string>{"SoundOnButton"});
    EXPECT_NE(Label("Sound: off"), nullptr);
    EXPECT_EQ(Label("Sound: on"), nullptr);
    Shot("sound-off.png");
    ClickButton("SoundOnButton");
    EXPECT_EQ(shownSwitches(), std::vector<std::string>{"SoundOffButton"});
}

// The daily reward's tiles: today's marked until it is claimed, then marked claimed, with the
// countdown to the next day on the panel and the menu.
TEST_F(ScreensTest, TheDailyRewardMarksTodayAndTheClaimedDays) {
    UntilMainScene();
    ClickButton("DailyRewardButton");
    Frames(2);
    DrawnNow();
    auto tileOf = [&](const ImGuiCanvas::Drawn& mark) {
        for (int day = 1; day <= 7; ++day)
            if (const ImGuiCanvas::Drawn* title = Label("Day " + std::to_string(day));
                title && std::abs(mark.centre.x - title->centre.x) < 64.f)
                return day;
        return 0;
    };
    auto marked = [&](const std::string& text) {
        std::vector<int> days;
        for (const ImGuiCanvas::Drawn& d : front_.canvas().drawn())
            if (d.text == text && d.sprite.empty()) days.push_back(tileOf(d));
        return days;
    };
    EXPECT_EQ(marked("TODAY"), std::vector<int>{1});
    EXPECT_TRUE(marked("CLAIMED").empty());
    Shot("daily-today.png");
    ClickButton("ClaimButton");
    Frames(3 * 60);  // the panel closes a moment after the prize
    DrawnNow();
    EXPECT_NE(Label("until the next reward"), nullptr) << "the menu's countdown says what it is";
    ClickButton("DailyRewardButton");
    Frames(2);
    DrawnNow();
    EXPECT_EQ(marked("CLAIMED"), std::vector<int>{1});
    EXPECT_TRUE(marked("TODAY").empty());
    bool countdown = false;
    for (const ImGuiCanvas::Drawn& d : front_.canvas().drawn())
        countdown = countdown || d.text.rfind("Return in ", 0) == 0;
    EXPECT_TRUE(countdown) << "the waiting countdown";
    Shot("daily-claimed.png");
}

// Each of the twelve dinosaurs on the garage's stage: its own colour or its own size, the later
// ones bigger, none two alike.
TEST_F(ScreensTest, EachDinosaurOfTheGarageLooksItsOwn) {
    UntilMainScene();
    ClickButton("PlayButton");
    struct Look {
        glm::vec3 colour{0.f};
        float height = 0.f;
    };
    std::vector<Look> looks;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) ClickButton("Thumb" + std::to_string(i));
        Frames(45);  // walked in to the middle of the stage
        game::CarGarageHandler* garage = game::CarGarageHandler::instance.Get();
        ASSERT_NE(garage, nullptr);
        ASSERT_EQ(garage->current, i);
        GameObject* model = garage->carlist[static_cast<size_t>(i)].Car.Get();
        ASSERT_NE(model, nullptr);
        auto* body = model->GetComponentInChildren<platform::SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr);
        const Picture with = Shot("garage-dino" + std::to_string(i) + ".png");
        body->SetEnabled(false);
        Picture without;
        front_.Render(*world_, &without.rgb, &without.width, &without.height);
        body->SetEnabled(true);
        Look look;
        int count = 0, top = with.height, bottom = 0;
        for (int y = 0; y < with.height; ++y)
            for (int x = with.width / 4; x < 3 * with.width / 4; ++x) {
                const glm::ivec3 d = glm::abs(with.At(x, y) - without.At(x, y));
                if (d.r + d.g + d.b <= 30) continue;
                look.colour += glm::vec3(with.At(x, y));
                ++count;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        ASSERT_GT(count, 500) << "the dinosaur is on the stage";
        look.colour /= static_cast<float>(count);
        look.height = static_cast<float>(bottom - top);
        looks.push_back(look);
    }
    EXPECT_GT(looks.back().height, 1.8f * looks.front().height) << "the giants are bigger";
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            const glm::vec3 d = glm::abs(looks[a].colour - looks[b].colour);
            const float size = std::abs(looks[a].height - looks[b].height) /
                               std::max(looks[a].height, looks[b].height);
            EXPECT_TRUE(d.r + d.g + d.b > 40.f || size > 0.15f)
                << a << " and " << b << " look alike";
        }
}

// Back faces are left out of the picture: every mesh is wound outwards and closed, so the
// garage's dinosaurs close up and the level in play look the same with them and without.
TEST_F(ScreensTest, LeavingOutBackFacesChangesNothingSeen) {
    UntilMainScene();
    auto same = [&](const std::string& where) {
        SCOPED_TRACE(where);
        front_.renderer().cullBackFaces = true;
        const Picture culled = Shot("faces-culled-" + where + ".png");
        front_.renderer().cullBackFaces = false;
        const Picture full = Shot("faces-all-" + where + ".png");
        front_.renderer().cullBackFaces = true;
        ASSERT_EQ(culled.rgb.size(), full.rgb.size());
        int differ = 0;
        for (int y = 0; y < full.height; ++y)
            for (int x = 0; x < full.width; ++x) {
                const glm::ivec3 d = glm::abs(culled.At(x, y) - full.At(x, y));
                differ += d.r + d.g + d.b > 60;
            }
        // A few edge pixels where two faces meet may round either way.
        EXPECT_LT(differ, 50);
    };
    ClickButton("PlayButton");
    for (int i : {0, 5, 11}) {
        if (i > 0) ClickButton("Thumb" + std::to_string(i));
        Frames(45);
        same("garage-" + std::to_string(i));
    }
    world_->LoadSceneNow(game::data::kMainScene);
    Frames(3);
    game::data::PressPlay(*world_);
    Frames(120);
    same("run");
    // A mirrored block (a negative scale) in front of the camera shows its outside too.
    platform::Camera* camera = platform::GlRenderer::ViewCamera(*world_);
    ASSERT_NE(camera, nullptr);
    const platform::Transform& eye = camera->transform();
    GameObject& block = world_->CreateObject("Mirrored block");
    block.transform().SetPosition(eye.position() + eye.forward() * 6.f + eye.right() * 1.5f);
    block.transform().SetRotation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 1, 0))));
    block.transform().SetLocalScale({-1.5f, 1.f, 1.f});
    block.AddComponent<platform::BoxCollider>().size = glm::vec3(1.f);
    same("mirrored");
}

// The loader's pictures are scenes of the game (its dinosaurs drawn in 3D), under the game's
// name, with the wait's bar.
TEST_F(ScreensTest, TheLoaderShowsThePicturesOfTheGameAndItsName) {
    world_->LoadSceneNow(game::data::kLoaderScene);
    Frames(2);
    for (const char* name : game::data::kLoadingPictures) {
        SCOPED_TRACE(name);
        for (const char* other : game::data::kLoadingPictures)
            if (GameObject* p = Find(std::string("LoaderCanvas/LoadingScreen/") + other))
                p->SetActive(std::string_view(other) == name);
        Frames(1);
        const auto& drawn = DrawnNow();
        EXPECT_GE(front_.renderer().stats().creatures, 2) << "dinosaurs in the picture";
        for (const ImGuiCanvas::Drawn& d : drawn)
            EXPECT_FALSE(d.size.x >= 1200.f && d.size.y >= 700.f)
                << "a flat picture over the whole screen: " << d.sprite;
        const ImGuiCanvas::Drawn* title = Label(game::data::kGameTitle);
        ASSERT_NE(title, nullptr);
        EXPECT_GT(title->centre.y, 500.f);
        Shot(std::string("loader-") + name + ".png");
    }
}

// Without a window manager nobody resizes the window for a fullscreen switch: every switch still
// lays the canvas out for the window the drawing goes to, and back out restores its size.
TEST_F(ScreensTest, FullscreenLaysTheCanvasOutForTheWindowItGets) {
    world_->LoadSceneNow(game::data::kLoaderScene);
    glm::ivec2 real;
    if (!XWindowSize(front_.window(), real)) GTEST_SKIP() << "not an X11 window";
    SDL_SetWindowSize(front_.window(), 800, 450);
    Frames(3);
    auto laidOut = [&](const char* when, glm::ivec2 expected) {
        Frames(3);
        Picture p = Shot(std::string("fullscreen-") + when + ".png");
        ASSERT_TRUE(XWindowSize(front_.window(), real));
        EXPECT_EQ(real, expected) << when;
        EXPECT_EQ(front_.drawableSize(), real) << when << ": the drawing fits the window";
        EXPECT_EQ(glm::ivec2(p.width, p.height), real) << when;
        const ImGuiCanvas::Mapping m = front_.CanvasMapping();
        EXPECT_LE(m.offset.x * 2.f + 1280.f * m.scale, static_cast<float>(real.x) + 1.f) << when;
        EXPECT_LE(m.offset.y * 2.f + 720.f * m.scale, static_cast<float>(real.y) + 1.f) << when;
    };
    laidOut("windowed", {800, 450});
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    for (int round = 0; round < 2; ++round) {
        front_.ToggleFullscreen();
        ASSERT_TRUE(front_.fullscreen());
        laidOut("fullscreen", {display.w, display.h});
        front_.ToggleFullscreen();
        ASSERT_FALSE(front_.fullscreen());
        laidOut("back", {800, 450});
    }
}

// Without vsync the window's loop draws a picture only for a game frame and waits between them.
TEST(ScreensLoopTest, DrawsNoMorePicturesThanGameFrames) {
    if (!FrontEnd::DisplayPresent()) GTEST_SKIP() << "no display (run under xvfb-run)";
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dinogame-screens-loop-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    app::Options o;
    o.dataDir = dir;
    o.seconds = 1.0;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunWindow(o, out, err), 0) << err.str();
    const std::string text = out.str();
    const std::string head = "dinogame: ran 60 frames in the window (";
    const size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << text;
    const int drawn = std::atoi(text.c_str() + at + head.size());
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, 60) << text;
    std::filesystem::remove_all(dir);
}

}  // namespace
