// The window with small fixture worlds (under Xvfb in CI): what bad data does to the drawing.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/window/FrontEnd.hpp"

namespace {

using namespace platform;

class FrontEndEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FrontEnd::DisplayPresent()) GTEST_SKIP() << "no display (run under xvfb-run)";
        FrontEnd::Settings s;
        s.hidden = true;
        s.vsync = false;
        s.audio = false;
        std::string why;
        ASSERT_TRUE(front_.Open(s, why)) << why;
        world_ = std::make_unique<World>();
        front_.Attach(*world_);
    }
    void TearDown() override {
        if (world_) front_.Detach(*world_);
    }
    void Frame() {
        front_.HandleEvents(*world_);
        world_->Frame(1.f / 60.f);
        front_.Render(*world_);
    }

    FrontEnd front_;
    std::unique_ptr<World> world_;
};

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

}  // namespace
