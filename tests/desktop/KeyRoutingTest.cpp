// The window with small fixture worlds (under Xvfb in CI): which button a key works, the keys a
// desktop player presses for the phone's, the arrows' direction and the full-screen ad's card.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/window/FrontEnd.hpp"
#include "tests/desktop/HiddenWindow.hpp"

namespace {

using namespace platform;

class KeyRoutingTest : public desktop_test::HiddenWindow {
  protected:
    void Tap(SDL_Scancode sc, uint16_t mod = KMOD_NONE) {
        Key(sc, true, mod);
        Frame();
        Key(sc, false, mod);
        Frame();
    }
    // A button at a canvas place that counts its clicks.
    std::shared_ptr<int> CountedButton(GameObject& o, glm::vec2 at, platform::Key key,
                                       platform::Key alt = platform::Key::Count) {
        o.transform().SetPosition({at.x, at.y, 0.f});
        auto& b = o.AddComponent<Button>();
        b.size = {120.f, 60.f};
        b.shortcut = key;
        b.altShortcut = alt;
        auto clicks = std::make_shared<int>(0);
        b.onClick.AddListener([clicks] { ++*clicks; });
        return clicks;
    }
    // An open panel: a picture with children, which takes the pointer.
    GameObject& Panel(glm::vec2 at, glm::vec2 size) {
        GameObject& p = world_->CreateObject("Panel");
        p.transform().SetPosition({at.x, at.y, 0.f});
        p.AddComponent<Image>().size = size;
        return p;
    }
    glm::ivec3 Colour(const std::vector<uint8_t>& rgb, int width, glm::vec2 canvas) const {
        const glm::vec2 w = front_.CanvasMapping().ToWindow(canvas);
        const size_t i =
            (static_cast<size_t>(w.y) * static_cast<size_t>(width) + static_cast<size_t>(w.x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Like a click, a key works one button: the one in the open panel on top, else the one drawn
// last; a button's second key works it as its first does.
TEST_F(KeyRoutingTest, AKeyWorksOneButtonTheOneInTheOpenPanelOnTop) {
    // The panel is made (and drawn) first; the screen's own button with the same key after it.
    GameObject& panel = Panel({640.f, 360.f}, {400.f, 300.f});
    const auto close = CountedButton(world_->CreateObject("Close", &panel.transform()),
                                     {640.f, 300.f}, platform::Key::Backspace, platform::Key::P);
    const auto open = CountedButton(world_->CreateObject("Open"), {100.f, 650.f}, platform::Key::P);
    const auto backOnScreen =
        CountedButton(world_->CreateObject("Back"), {1180.f, 650.f}, platform::Key::Backspace);
    Frame();
    Tap(SDL_SCANCODE_P);
    EXPECT_EQ(*close, 1) << "the panel's button, by its second key";
    EXPECT_EQ(*open, 0) << "not the screen's under the panel as well";
    Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(*close, 2);
    EXPECT_EQ(*backOnScreen, 0);
    // Escape is the desktop's back key.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(*close, 3);
    // With the panel shut, the screen's buttons take their keys; of two, the last drawn.
    panel.SetActive(false);
    const auto later =
        CountedButton(world_->CreateObject("Later"), {640.f, 100.f}, platform::Key::P);
    Frame();
    Tap(SDL_SCANCODE_P);
    EXPECT_EQ(*later, 1);
    EXPECT_EQ(*open, 0);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(*backOnScreen, 1);
}

// Escape and Backspace (and the pad's B) are one back key: held together, they work its button
// once, not once for each of them.
TEST_F(KeyRoutingTest, TwoKeysForOneBackKeyHeldTogetherClickItsButtonOnce) {
    const auto back =
        CountedButton(world_->CreateObject("Back"), {640.f, 360.f}, platform::Key::Backspace);
    Frame();
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    Key(SDL_SCANCODE_BACKSPACE, true);
    Frame();
    Key(SDL_SCANCODE_BACKSPACE, false);
    Frame();
    Key(SDL_SCANCODE_ESCAPE, false);
    Frame();
    EXPECT_EQ(*back, 1);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(*back, 2) << "and the next press works it again";
}

// The phone's back key, which quits, is Ctrl+Q on a desktop: neither Escape nor Q alone, and the
// chord does not reach Q (the radar).
TEST_F(KeyRoutingTest, ThePhonesBackKeyIsCtrlQ) {
    bool escape = false, q = false;
    auto sample = [&] {
        escape =
            Keyboard::IsHeld(platform::Key::Escape) || Keyboard::WentDown(platform::Key::Escape);
        q = Keyboard::IsHeld(platform::Key::Q) || Keyboard::WentDown(platform::Key::Q);
    };
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    sample();
    EXPECT_FALSE(escape);
    EXPECT_TRUE(Keyboard::IsHeld(platform::Key::Backspace));
    Key(SDL_SCANCODE_ESCAPE, false);
    Frame();
    Key(SDL_SCANCODE_Q, true);
    Frame();
    sample();
    EXPECT_FALSE(escape);
    EXPECT_TRUE(q);
    Key(SDL_SCANCODE_Q, false);
    Frame();
    Key(SDL_SCANCODE_Q, true, KMOD_LCTRL);
    Frame();
    sample();
    EXPECT_TRUE(escape);
    EXPECT_FALSE(q);
    EXPECT_TRUE(Keyboard::WentDown(platform::Key::Escape));
    Key(SDL_SCANCODE_Q, false, KMOD_LCTRL);
    Frame();
    sample();
    EXPECT_FALSE(escape);
    EXPECT_FALSE(q) << "the chord's release is not Q's";
}

// An arrow sprite points along its turn as the arrow components give it: counter-clockwise from
// the screen's +x, so 0 points right and 90 up.
TEST_F(KeyRoutingTest, AnArrowPointsAlongItsTurnFromTheScreensX) {
    GameObject& arrow = world_->CreateObject("Arrow");
    arrow.transform().SetPosition({640.f, 360.f, 0.f});
    auto& image = arrow.AddComponent<Image>();
    image.sprite = Sprite{"ArrowTest"};
    image.size = {120.f, 120.f};
    for (const auto& [turn, tipAt, baseAt] :
         {std::tuple{0.f, glm::vec2(690.f, 360.f), glm::vec2(640.f, 410.f)},
          std::tuple{90.f, glm::vec2(640.f, 410.f), glm::vec2(690.f, 360.f)},
          std::tuple{270.f, glm::vec2(640.f, 310.f), glm::vec2(690.f, 360.f)}}) {
        SCOPED_TRACE(turn);
        arrow.transform().SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 0, 1)));
        Frame();
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        front_.Render(*world_, &rgb, &w, &h);
        const glm::ivec3 background = Colour(rgb, w, {100.f, 100.f});
        EXPECT_NE(Colour(rgb, w, tipAt), background) << "the tip";
        EXPECT_EQ(Colour(rgb, w, baseAt), background) << "nothing beside it";
    }
}

// While a full-screen ad shows, the window draws a card over the game, which takes no input.
TEST_F(KeyRoutingTest, AFullScreenAdIsDrawnAsACardOverTheGame) {
    const auto clicks =
        CountedButton(world_->CreateObject("Play"), {640.f, 150.f}, platform::Key::Return);
    AdSdk& ads = AdSdk::Get();
    ads.settings.fullScreenSeconds = 1.f;
    Frame();
    ASSERT_FALSE(front_.canvas().targets().empty());
    ads.ShowFullScreen(AdSdk::AdKind::Interstitial, "unit", {});
    Frame();
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    front_.Render(*world_, &rgb, &w, &h);
    const glm::ivec3 badge = Colour(rgb, w, {640.f, 392.f});
    EXPECT_GT(badge.r, 200);
    EXPECT_LT(badge.b, 110);
    EXPECT_TRUE(front_.canvas().targets().empty());
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(*clicks, 0) << "the game under the ad takes no keys";
    for (int i = 0; i < 90 && ads.fullScreenShowing(); ++i) Frame();
    Frame();
    EXPECT_FALSE(front_.canvas().targets().empty()) << "the game is back";
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(*clicks, 1);
}

}  // namespace
