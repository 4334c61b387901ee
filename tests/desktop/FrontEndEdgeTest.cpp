// The window with small fixture worlds (under Xvfb in CI): what bad data does to the drawing.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/window/FrontEnd.hpp"
#include "tests/desktop/HiddenWindow.hpp"

namespace {

using namespace platform;

using FrontEndEdgeTest = desktop_test::HiddenWindow;

TEST_F(FrontEndEdgeTest, WidgetsWithoutFiniteGeometryAreSkippedAndLoggedOnce) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec2 size;
        float fontSize;
    };
    const Case cases[] = {
        {"NanImage", {300.f, 300.f, 0.f}, {kNaN, kNaN}, 20.f},
        {"InfButton", {400.f, 300.f, 0.f}, {kInf, kNaN}, 20.f},
        {"WideButton", {500.f, 300.f, 0.f}, {kInf, 80.f}, 20.f},
        {"NanLabel", {600.f, 300.f, 0.f}, {100.f, 100.f}, kNaN},
    };
    for (const Case& c : cases) {
        GameObject& o = world_->CreateObject(c.name);
        o.transform().SetPosition(c.at);
        o.AddComponent<Image>().size = c.size;
        o.AddComponent<Button>().size = c.size;
        auto& label = o.AddComponent<StyledText>();
        label.text = "Go";
        label.fontSize = c.fontSize;
    }
    GameObject& fine = world_->CreateObject("FineButton");
    fine.transform().SetPosition({640.f, 360.f, 0.f});
    fine.AddComponent<Button>().size = {200.f, 80.f};

    LogCapture log;
    for (int i = 0; i < 3; ++i) Frame();
    for (const Case& c : cases)
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            std::string("UI: ") + c.name +
                                " has a position or size that is not finite on screen; it is "
                                "not drawn."),
                  1u)
            << c.name;
    // Only the well-formed button answers the pointer.
    ASSERT_EQ(front_.canvas().targets().size(), 1u);
    EXPECT_EQ(front_.canvas().targets()[0].widget.Get(), fine.GetComponent<Button>());
}

// A screen nobody gave places: its panel's widgets stacked in a column inside the panel, numbered
// siblings in a row, a panel without an area of its own in the middle of the canvas; an open
// panel's picture keeps the pointer and keys from what lies under it.
TEST_F(FrontEndEdgeTest, WidgetsWithoutPlacesAreLaidOutInTheirPanel) {
    // A button drawn before the panel, under its picture.
    GameObject& under = world_->CreateObject("UnderButton");
    under.transform().SetPosition({1060.f, 480.f, 0.f});
    auto& hidden = under.AddComponent<Button>();
    hidden.size = {60.f, 40.f};
    GameObject& panel = world_->CreateObject("NewPanel");
    panel.transform().SetPosition({900.f, 300.f, 0.f});
    panel.AddComponent<Image>().size = {400.f, 500.f};
    std::vector<Button*> column;
    for (const char* name : {"OneButton", "TwoButton", "ThreeButton"}) {
        auto& b = world_->CreateObject(name, &panel.transform()).AddComponent<Button>();
        b.size = {200.f, 60.f};
        column.push_back(&b);
    }
    world_->CreateObject("Title", &panel.transform()).AddComponent<StyledText>().text = "New";
    GameObject& row = world_->CreateObject("Tiles", &panel.transform());
    row.transform().SetLocalPosition({0.f, -200.f, 0.f});  // placed: its own tiles go in a row
    std::vector<Button*> tiles;
    for (int i = 0; i < 3; ++i) {
        auto& b = world_->CreateObject("Tile" + std::to_string(i), &row.transform())
                      .AddComponent<Button>();
        b.size = {60.f, 60.f};
        tiles.push_back(&b);
    }
    GameObject& bare = world_->CreateObject("BarePanel");
    auto& lone = world_->CreateObject("LoneButton", &bare.transform()).AddComponent<Button>();
    Frame();

    auto centre = [&](const Component* w) {
        for (const auto& t : front_.canvas().targets())
            if (t.widget.Get() == w) return t.centre;
        ADD_FAILURE() << "not drawn: " << w->gameObject().name();
        return glm::vec2(-1.f);
    };
    // The column: inside the panel, top to bottom in the children's order, apart.
    for (size_t i = 0; i < column.size(); ++i) {
        const glm::vec2 c = centre(column[i]);
        EXPECT_NEAR(c.x, 900.f, 1.f) << i;
        EXPECT_GT(c.y, 50.f + 30.f) << i;
        EXPECT_LT(c.y, 550.f - 30.f) << i;
        if (i > 0) {
            EXPECT_LE(c.y, centre(column[i - 1]).y - 60.f) << i;
        }
    }
    // The row: side by side at the row's own place, inside the panel's width.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const glm::vec2 c = centre(tiles[i]);
        EXPECT_NEAR(c.y, 100.f, 1.f) << i;
        EXPECT_GT(c.x, 700.f) << i;
        EXPECT_LT(c.x, 1100.f) << i;
        if (i > 0) {
            EXPECT_GE(c.x, centre(tiles[i - 1]).x + 60.f) << i;
        }
    }
    EXPECT_EQ(centre(&lone), glm::vec2(640.f, 360.f)) << "not at the corner";
    for (const auto& t : front_.canvas().targets()) {
        if (t.widget.Get() == &hidden) {
            EXPECT_FALSE(front_.canvas().Reachable(t)) << "under the open panel";
        }
        if (t.widget.Get() == column[0]) {
            EXPECT_TRUE(front_.canvas().Reachable(t));
        }
    }
}

// A thumbnail is captioned with its number plus one, however long the number in its name.
TEST_F(FrontEndEdgeTest, AThumbnailsCaptionIsItsNumberPlusOneForAnyNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"Thumb0", "1"},
        {"Thumb11", "12"},
        {"Thumb009", "10"},
        {"Thumb2147483647", "2147483648"},
        {"Thumb99999999999999999999x", "100000000000000000000"}};
    float x = 100.f;
    for (const auto& [name, caption] : cases) {
        GameObject& o = world_->CreateObject(name);
        o.transform().SetPosition({x, 360.f, 0.f});
        o.AddComponent<Button>().size = {200.f, 60.f};
        x += 220.f;
    }
    Frame();
    for (const auto& [name, caption] : cases) {
        bool found = false;
        for (const auto& d : front_.canvas().drawn()) found = found || d.text == caption;
        EXPECT_TRUE(found) << name << " is captioned " << caption;
    }
}

}  // namespace
