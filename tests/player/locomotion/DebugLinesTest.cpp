// The probe display: the ground lines and wall detectors appear only when their switches are on.
#include <algorithm>

#include "platform/render/DebugLines.hpp"
#include "tests/player/locomotion/LocomotionFixture.hpp"

namespace loco_test {
namespace {

struct DisplayCase {
    bool groundRays;
    bool wallDetectors;
    size_t yellow;
    size_t cyan;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << std::boolalpha << "groundRays=" << c.groundRays << " wallDetectors=" << c.wallDetectors;
}

class ProbeDisplay : public LocomotionTest, public ::testing::WithParamInterface<DisplayCase> {
  protected:
    ProbeDisplay() { platform::Debug::SetEnabled(true); }
    ~ProbeDisplay() override {
        platform::Debug::Clear();
        platform::Debug::SetEnabled(false);
    }
};

TEST_P(ProbeDisplay, DrawsTheCastLinesOfOneFrame) {
    const DisplayCase c = GetParam();
    FlatGround();
    game::PlayerController& pc = Dino({0, 0, 0});
    pc.grounded.showGroundDetectionRays = c.groundRays;
    pc.wallJumping.showWallJumpDetectors = c.wallDetectors;
    Frames(5);
    const auto& lines = platform::Debug::lines();
    auto count = [&](const platform::Color& color) {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [&](const auto& l) { return l.color == color; }));
    };
    EXPECT_EQ(count(platform::Color::yellow), c.yellow);
    EXPECT_EQ(count(platform::Color::cyan), c.cyan);
    EXPECT_EQ(lines.size(), c.yellow + c.cyan);
    if (c.wallDetectors) {
        // The cyan line shows the space-below probe: 0.3 down from the position.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const auto& l) { return l.color == platform::Color::cyan; });
        const glm::vec3 p = DinoTransform().position();
        EXPECT_NEAR(platform::Distance(it->start, p), 0.0f, 1e-5f);
        EXPECT_NEAR(platform::Distance(it->end, p - glm::vec3(0, 0.3f, 0)), 0.0f, 1e-5f);
    }
}

// One physics step per frame: 17 ground lines per step, 21 + 1 detector lines per frame.
INSTANTIATE_TEST_SUITE_P(Switches, ProbeDisplay,
                         ::testing::Values(DisplayCase{false, false, 0, 0},
                                           DisplayCase{true, false, 17, 0},
                                           DisplayCase{false, true, 21, 1},
                                           DisplayCase{true, true, 38, 1}));

}  // namespace
}  // namespace loco_test
