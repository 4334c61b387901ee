/*
 * Covers widget operations that a heads-up display combines: finding a widget inside a panel,
 * feeding a slider, creating popups from a template and wiring touch buttons. Each test builds a
 * small hierarchy of its own, for the most part under the fixture's canvas object. The template
 * test relies on the search checked first, since it reaches the label and icon of an instance
 * through GetComponentInChildren. Controls records the operations that button bindings call, so
 * that presses and releases can be compared in order.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiModule.hpp"
#include "tests/support/TestWorld.hpp"

using platform::GameObject;
using testing_support::MakeObject;

namespace {

// Stands in for the controls' manager: press and release operations, one with a constant.
class Controls : public platform::Component {
  public:
    std::vector<std::string> calls;
    void Enter() { calls.push_back("Enter"); }
    void Exit() { calls.push_back("Exit"); }
    void Attack(int power) { calls.push_back("Attack(" + std::to_string(power) + ")"); }
    // The string keys are what the bindings below refer to; Attack is the one that needs a
    // constant.
    static void Messages(platform::MessageTable& t) {
        t.Add("Enter", &Controls::Enter);
        t.Add("Exit", &Controls::Exit);
        t.Add("Attack", &Controls::Attack);
    }
};

struct HudWidgetsTest : testing::Test {
    testing_support::TestWorld tw;
    // A bare object that serves only as a parent; it carries no Canvas component.
    GameObject& canvas = MakeObject("canvas");
};

TEST_F(HudWidgetsTest, FirstWidgetSearchTakesThePanelItselfThenDescendantsInHierarchyOrder) {
    GameObject& panel = MakeObject("panel", &canvas.transform());
    GameObject& a = MakeObject("a", &panel.transform());
    GameObject& a1 = MakeObject("a1", &a.transform());
    GameObject& b = MakeObject("b", &panel.transform());
    auto& deep = a1.AddComponent<platform::Text>();
    auto& later = b.AddComponent<platform::Text>();
    auto& styled = b.AddComponent<platform::StyledText>();
    // The Text on a1 lies two levels down and the one on b only one. A search level by level would
    // return later, so this result tells the two orders apart.
    EXPECT_EQ(panel.GetComponentInChildren<platform::Text>(), &deep);  // depth first, child order
    // Object b also holds a Text, which must not satisfy a search for StyledText.
    EXPECT_EQ(panel.GetComponentInChildren<platform::StyledText>(), &styled);  // kinds apart
    // Only a is switched off, yet a1 is passed over too because its parent is inactive.
    a.SetActive(false);  // hidden children are passed over
    EXPECT_EQ(panel.GetComponentInChildren<platform::Text>(), &later);
    // Added last, yet found first, because the search starts with the panel itself.
    auto& own = panel.AddComponent<platform::Text>();
    EXPECT_EQ(panel.GetComponentInChildren<platform::Text>(), &own);
}

TEST_F(HudWidgetsTest, FightSliderTakesItsMaximumBeforeItsValue) {
    auto& slider = MakeObject("fight", &canvas.transform()).AddComponent<platform::Slider>();
    // total and current go in; value is what the slider should hold afterwards.
    struct Case {
        float total, current, value;
    };
    // A new maximum below the old value pulls it down first; the value then lands as asked.
    for (Case c : {Case{100.f, 60.f, 60.f}, Case{50.f, 30.f, 30.f}, Case{80.f, 95.f, 80.f},
                   Case{80.f, -5.f, 0.f}}) {
        // One slider serves all cases, so each starts from the state the last one left. From 60 of
        // 100, a maximum of 50 first pulls the value to 50, and then 30 is set. Later 95 is cut to
        // 80 and -5 is raised to 0.
        slider.SetMaxValue(c.total);
        slider.SetValue(c.current);
        EXPECT_FLOAT_EQ(slider.maxValue(), c.total);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.total << " " << c.current;
    }
    // The other order would clamp the value to the old maximum.
    auto& fresh = MakeObject("other").AddComponent<platform::Slider>();
    // A new slider ends at 1, so 60 is cut to 1 here, and widening the range afterwards does not
    // bring it back.
    fresh.SetValue(60.f);
    fresh.SetMaxValue(100.f);
    EXPECT_FLOAT_EQ(fresh.value(), 1.f);
}

TEST_F(HudWidgetsTest, TemplateUnderAParentKeepsItsLocalLayoutAndEachInstanceItsOwnWidgets) {
    GameObject& mainPanel = MakeObject("MainPanel", &canvas.transform());
    mainPanel.transform().SetLocalPosition({200.f, 100.f, 0.f});
    mainPanel.transform().SetLocalScale({2.f, 2.f, 1.f});
    // The builder places the root and the label in local coordinates, which have to survive being
    // put under a parent that is itself moved and scaled.
    const platform::Template coinPopup{"coinsImage", [](GameObject& root) {
                                           root.transform().SetLocalPosition({10.f, -20.f, 0.f});
                                           root.transform().SetLocalScale({0.5f, 0.5f, 1.f});
                                           auto& icon = root.AddComponent<platform::Image>();
                                           icon.sprite = {"coin"};
                                           auto& label = MakeObject("amount", &root.transform());
                                           label.transform().SetLocalPosition({30.f, 0.f, 0.f});
                                           label.AddComponent<platform::Text>().text = "0";
                                       }};
    auto first = platform::Instantiate(coinPopup, &mainPanel.transform());
    auto second = platform::Instantiate(coinPopup, &mainPanel.transform());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform().parent(), &mainPanel.transform());
    EXPECT_EQ(first->transform().localPosition(), glm::vec3(10.f, -20.f, 0.f));
    EXPECT_EQ(first->transform().localScale(), glm::vec3(0.5f, 0.5f, 1.f));
    // The parent's scale applies to the offset before its position is added: 200 + 2 * 10 = 220
    // and 100 + 2 * -20 = 60.
    EXPECT_EQ(first->transform().position(), glm::vec3(220.f, 60.f, 0.f));
    EXPECT_EQ(first->transform().Find("amount")->localPosition(), glm::vec3(30.f, 0.f, 0.f));

    // One instance gets a new text and the other a new sprite, then each is checked for the value
    // it should have kept. A widget shared between them would fail one of the checks.
    first->GetComponentInChildren<platform::Text>()->text = "150";
    second->GetComponentInChildren<platform::Image>()->sprite = {"gem"};
    EXPECT_EQ(second->GetComponentInChildren<platform::Text>()->text, "0");
    EXPECT_EQ(first->GetComponentInChildren<platform::Image>()->sprite.name, "coin");
}

TEST_F(HudWidgetsTest, TouchControlsCallTheirOperationsOnPressAndRelease) {
    auto& controls = MakeObject("controller").AddComponent<Controls>();
    GameObject& rig = MakeObject("TouchRig", &canvas.transform());
    auto& boost = MakeObject("boost", &rig.transform()).AddComponent<platform::Button>();
    auto& attack = MakeObject("attack", &rig.transform()).AddComponent<platform::Button>();
    boost.onPointerDown.AddBinding(controls, "Enter");
    boost.onPointerUp.AddBinding(controls, "Exit");
    attack.onPointerDown.AddBinding(controls, "Attack", 3);
    auto& ui = tw->Module<platform::UiModule>();

    // Two buttons are pressed in the same frame and held together, as with two fingers. The calls
    // must follow the queue order, and each release must go to its own button.
    ui.QueuePointerDown(boost);
    ui.QueuePointerDown(attack);
    tw.Frame();
    ui.QueuePointerUp(boost);
    ui.QueuePointerUp(attack);  // no release binding: nothing
    tw.Frame();
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"Enter", "Attack(3)", "Exit"}));

    // A rig switched off takes no input; switched on again, it does.
    controls.calls.clear();
    // Switching off the rig, not the buttons, must be enough to block them.
    rig.SetActive(false);
    ui.QueuePointerDown(boost);
    tw.Frame();
    EXPECT_TRUE(controls.calls.empty());
    rig.SetActive(true);
    ui.QueuePointerDown(boost);
    tw.Frame();
    // A single "Enter" shows that the press made while the rig was off did not arrive late.
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"Enter"}));
}

}  // namespace
