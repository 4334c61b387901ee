/*
 * Draws a set number of debug lines on each update and checks that they are kept while drawing is
 * on, and that each frame's lines replace those of the frame before.
 */
#include <gtest/gtest.h>

#include "platform/render/DebugLines.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;

namespace {

class Drawer : public Component {
  public:
    int lines = 1;
    void OnUpdate() override {
        for (int i = 0; i < lines; ++i) Debug::DrawRay({0, 0, 0}, {0, 1, 0}, Color::red);
    }
};

TEST(DebugLines, KeptForTheFrameThatDrewThemWhileOn) {
    testing_support::TestWorld tw(0.02f);
    auto& drawer = tw->CreateObject("d").AddComponent<Drawer>();
    Debug::SetEnabled(false);
    tw.Frames(2);
    EXPECT_TRUE(Debug::lines().empty());
    Debug::SetEnabled(true);
    tw.Frame();
    ASSERT_EQ(Debug::lines().size(), 1u);
    EXPECT_EQ(Debug::lines()[0].end, glm::vec3(0, 1, 0));
    EXPECT_EQ(Debug::lines()[0].color, Color::red);
    drawer.lines = 3;
    tw.Frame();
    EXPECT_EQ(Debug::lines().size(), 3u);
    drawer.lines = 0;
    tw.Frame();
    EXPECT_TRUE(Debug::lines().empty());
    // The switch is shared, not part of the test world, so it is turned off again for later tests.
    Debug::SetEnabled(false);
}

}  // namespace
