/*
 * Sets a Slider from code and by a drag, then checks the value it settles on and what its
 * listeners hear. Listen() is called only after the set-up, so earlier changes stay out of heard.
 * A new slider runs from 0 to 1, which is why some tests raise the maximum first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Slider.hpp"
#include "tests/support/TestWorld.hpp"

using platform::Slider;

namespace {

struct SliderTest : testing::Test {
    testing_support::TestWorld tw;
    Slider& slider = testing_support::MakeObject("slider").AddComponent<Slider>();
    std::vector<float> heard;
    void Listen() {
        slider.onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, ValueIsLimitedToRangeAndRoundedWhenWhole) {
    slider.SetMaxValue(10.f);
    struct Case {
        bool whole;
        float in, out;
    };
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
    const Case cases[] = {{false, -3.f, 0.f}, {false, 12.f, 10.f}, {false, 2.4f, 2.4f},
                          {true, 2.4f, 2.f},  {true, 2.6f, 3.f},   {true, 2.5f, 2.f},
                          {true, 3.5f, 4.f},  {true, 10.4f, 10.f}, {true, -0.4f, 0.f}};
    for (const Case& c : cases) {
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.in);
        EXPECT_FLOAT_EQ(slider.value(), c.out) << "in " << c.in << " whole " << c.whole;
    }
}

TEST_F(SliderTest, ListenersHearChangesFromCodeButNotRepeatsOrThePast) {
    slider.SetValue(0.5f);  // before anyone listens
    Listen();
    EXPECT_TRUE(heard.empty());
    slider.SetValue(0.5f);  // same value
    slider.SetValue(2.f);   // limited to 1
    slider.SetValue(7.f);   // limited to 1 again: no change
    // Moves the value from 1 to 0 unheard, so the 0.25 that follows is a real change and is
    // reported.
    slider.SetValueWithoutNotify(0.f);
    slider.SetValue(0.25f);
    EXPECT_EQ(heard, (std::vector<float>{1.f, 0.25f}));
}

TEST_F(SliderTest, ShrinkingTheRangeMovesTheValueAndNotifies) {
    slider.SetMaxValue(10.f);
    slider.SetValue(8.f);
    Listen();
    // The limit moves 8 to 5 and is heard once; a second entry would mean that an unchanged value
    // was announced.
    slider.SetMaxValue(5.f);
    slider.SetWholeNumbers(true);  // 5 is whole already
    EXPECT_FLOAT_EQ(slider.value(), 5.f);
    EXPECT_EQ(heard, (std::vector<float>{5.f}));
}

TEST_F(SliderTest, NotANumberIsIgnored) {
    slider.SetValue(0.75f);
    // Comparisons with NaN are false, so range checks alone may not stop it.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
}

TEST_F(SliderTest, DragFromThePlayerNeedsInteractable) {
    slider.SetInteractable(false);
    slider.Drag(1.f);
    EXPECT_FLOAT_EQ(slider.value(), 0.f);
    slider.SetValue(1.f);  // code still sets it
    EXPECT_FLOAT_EQ(slider.value(), 1.f);
}

}  // namespace
