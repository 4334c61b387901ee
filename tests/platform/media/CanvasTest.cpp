// The screen-space canvas: what it draws and where, canvas groups' alpha and interactable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/Screen.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/UiModule.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using testing_support::MakeObject;

namespace {

// The group sits on the canvas object itself, so its alpha applies to the widgets placed below it.
struct CanvasTest : testing::Test {
    testing_support::TestWorld tw;
    GameObject& root = MakeObject("Radar");
    Canvas& canvas = root.AddComponent<Canvas>();
    CanvasGroup& group = root.AddComponent<CanvasGroup>();

    // Takes a world position and sets it after parenting, so a widget under another one lands on
    // the given pixels and is not shifted by its parent. The sprite takes the object's name, which
    // Drawn() later reports.
    Image& ImageAt(const std::string& name, glm::vec3 at, Transform* parent = nullptr) {
        GameObject& o = MakeObject(name, parent ? parent : &root.transform());
        o.transform().SetPosition(at);
        auto& img = o.AddComponent<Image>();
        img.sprite = Sprite{name};
        return img;
    }
    // An item without a sprite is listed by its text, so images and labels can be compared in one
    // list that keeps the draw order.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const auto& d : canvas.Collect()) out.push_back(d.sprite ? d.sprite.name : d.text);
        return out;
    }
};

TEST_F(CanvasTest, CoversTheScreenInPixelsFromTheBottomLeft) {
    Screen::SetResolution(800, 600);
    const Canvas::Rect r = canvas.pixelRect();
    EXPECT_EQ(r.x, 0.f);
    EXPECT_EQ(r.y, 0.f);
    EXPECT_EQ(r.width, 800.f);
    EXPECT_EQ(r.height, 600.f);
    // A widget's place is its world position in pixels, wherever the canvas object stands.
    root.transform().SetPosition({400, 300, 0});
    // With y counted upwards, this is 15 px from the left edge and 600 - 585 = 15 px below the
    // top. The root's move to (400, 300) must not be added to it.
    Image& arrow = ImageAt("arrow", {15, 585, 0});
    arrow.size = {30, 30};
    arrow.transform().SetRotation(glm::angleAxis(glm::radians(270.f), glm::vec3(0, 0, 1)));
    const auto items = canvas.Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].widget, &arrow);
    EXPECT_EQ(items[0].position, glm::vec2(15, 585));
    EXPECT_EQ(items[0].size, glm::vec2(30, 30));
    // The angle about z comes back in degrees as 270, not as the equal turn of -90. The tolerance
    // covers the trip through a quaternion.
    EXPECT_NEAR(items[0].rotation, 270.f, 1e-3f);
}

TEST_F(CanvasTest, DrawsEnabledWidgetsOnActiveObjectsParentsFirst) {
    Image& a = ImageAt("a", {10, 10, 0});
    ImageAt("a-child", {10, 0, 0}, &a.transform());
    Image& b = ImageAt("b", {20, 20, 0});
    GameObject& label = MakeObject("label", &b.transform());
    label.AddComponent<StyledText>().text = "37M";
    // Each widget is followed by what lies under it before the next sibling comes.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "a-child", "b", "37M"}));

    // Active state passes down the hierarchy, while the enabled flag concerns one component. That
    // is why a-child vanishes with a, but the label outlives b.
    a.gameObject().SetActive(false);  // takes its child along
    b.SetEnabled(false);              // the label under it still draws
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"37M"}));

    // With a back on, the empty lists below can only come from the canvas or its object being off.
    a.gameObject().SetActive(true);
    canvas.SetEnabled(false);
    EXPECT_TRUE(Drawn().empty());
    canvas.SetEnabled(true);
    root.SetActive(false);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(CanvasTest, CanvasGroupsMultiplyAlphaAndZeroHidesTheSubtree) {
    Image& a = ImageAt("a", {10, 10, 0});
    a.color.a = 0.5f;
    GameObject& panel = MakeObject("panel", &root.transform());
    auto& inner = panel.AddComponent<CanvasGroup>();
    ImageAt("b", {0, 0, 0}, &panel.transform());
    group.SetAlpha(0.5f);
    inner.SetAlpha(0.5f);
    auto items = canvas.Collect();
    ASSERT_EQ(items.size(), 2u);
    // The image's own 0.5 times the root group's 0.5 gives 0.25. For b it is 1 * 0.5 * 0.5,
    // through the root group and then the panel's.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
    inner.SetEnabled(false);  // a switched-off group does nothing
    // Only the root group's 0.5 is left to act on b.
    EXPECT_FLOAT_EQ(canvas.Collect()[1].color.a, 0.5f);
    // At zero alpha the widgets are left out of the list, not returned as transparent items.
    group.SetAlpha(0.f);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(CanvasTest, AWidgetWhosePositionIsNotFiniteIsNotDrawn) {
    ImageAt("ok", {10, 10, 0});
    // A huge parent scale takes a child past the float range: its place is no place at all.
    GameObject& far = MakeObject("far", &root.transform());
    far.transform().SetPosition({1e38f, 0, 0});
    far.transform().SetLocalScale({1e38f, 1, 1});
    Image& child = ImageAt("far-child", {0, 0, 0}, &far.transform());
    // Replaces the world position that ImageAt set. The parent's scale turns this offset of 10
    // into 1e39, beyond the float maximum of about 3.4e38, so the world x becomes infinite.
    child.transform().SetLocalPosition({10, 0, 0});
    // Checks the premise first, so that a failure here points to the set-up and not to what the
    // canvas filters.
    ASSERT_FALSE(std::isfinite(child.transform().position().x));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ok"}));
}

TEST(CanvasGroupInteractable, SwitchesOffEveryControlBelowItWhileEnabled) {
    testing_support::TestWorld tw;
    GameObject& panel = MakeObject("panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    // The row has no group of its own, so the panel's setting has to reach the button across two
    // levels.
    GameObject& row = MakeObject("row", &panel.transform());
    auto& button = MakeObject("radar", &row.transform()).AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    auto& ui = tw->Module<UiModule>();

    group.interactable = false;
    // interactable() returns the button's own flag, while IsInteractable() also takes the groups
    // above it into account.
    EXPECT_TRUE(button.interactable());  // its own flag is untouched
    EXPECT_FALSE(button.IsInteractable());
    ui.QueueClick(button);
    tw.Frame();
    EXPECT_EQ(clicks, 0);

    group.SetEnabled(false);
    EXPECT_TRUE(button.IsInteractable());
    group.SetEnabled(true);
    group.interactable = true;
    ui.QueueClick(button);
    tw.Frame();
    // One click and not two: the click refused earlier was discarded, not held until the group
    // allowed input.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
