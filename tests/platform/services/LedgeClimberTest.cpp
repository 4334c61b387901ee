#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/services/LedgeClimber.hpp"
#include "tests/support/TestWorld.hpp"

using platform::LedgeClimber;

namespace {

// A block 4 wide and 1 deep whose face towards the climber (at the origin, facing +z) is at z.
platform::Ref<platform::GameObject> Block(float top, float faceZ = 0.5f) {
    platform::Template t{"Block", [top](platform::GameObject& root) {
                             root.AddComponent<platform::BoxCollider>().size = {4, top, 1};
                         }};
    return platform::World::Current().Instantiate(t, {0, top * 0.5f, faceZ + 0.5f},
                                                  glm::quat(1, 0, 0, 0));
}

class LedgeClimberTest : public ::testing::Test {
  protected:
    LedgeClimber& Climber() {
        return testing_support::MakeObject("dino").AddComponent<LedgeClimber>();
    }
    // Frames until the ledge is found, or -1.
    int FramesToFind(LedgeClimber& c, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            tw_.Frame();
            if (c.ledgeFound()) return i;
        }
        return -1;
    }
    testing_support::TestWorld tw_;
};

TEST_F(LedgeClimberTest, FindsTheTopOfALedgeInReachFasterAtAHigherMoveSpeed) {
    Block(2.0f);
    LedgeClimber& slow = Climber();
    slow.moveSpeed = 2;
    const int slowFrames = FramesToFind(slow);
    ASSERT_GT(slowFrames, 0);
    EXPECT_NEAR(slow.ledgePoint().y, 2.0f, 1e-3f) << "on the top face";
    EXPECT_GT(slow.ledgePoint().z, 0.5f) << "just beyond the wall face";
    EXPECT_LT(slow.ledgePoint().z, 0.6f);

    LedgeClimber& fast = Climber();
    fast.moveSpeed = 8;  // what the boost event sets
    const int fastFrames = FramesToFind(fast);
    ASSERT_GT(fastFrames, 0);
    EXPECT_NEAR(fast.ledgePoint().y, 2.0f, 1e-3f);
    // The detector climbs 1.5 m from the bottom of the sweep to the edge.
    EXPECT_NEAR(slowFrames / 60.f, 1.5f / 2, 0.05f);
    EXPECT_NEAR(fastFrames / 60.f, 1.5f / 8, 0.05f);
}

TEST(LedgeClimber, NoLedgeForATallWallOpenGroundOrAWallOutOfReach) {
    struct Case {
        float top, faceZ;
        const char* what;
    };
    for (Case c : {Case{5.f, 0.5f, "taller than the sweep"}, Case{0.f, 0.f, "nothing there"},
                   Case{2.f, 1.5f, "beyond reach"}}) {
        testing_support::TestWorld tw;
        if (c.top > 0) Block(c.top, c.faceZ);
        auto& climber = testing_support::MakeObject("dino").AddComponent<LedgeClimber>();
        tw.Seconds(3);
        EXPECT_FALSE(climber.ledgeFound()) << c.what;
    }
}

TEST_F(LedgeClimberTest, ALedgeGoneIsForgottenOnceAWholeSweepMissesIt) {
    auto block = Block(2.0f);
    LedgeClimber& climber = Climber();
    ASSERT_GT(FramesToFind(climber), 0);
    tw_->Destroy(block);
    tw_.Frame();
    EXPECT_TRUE(climber.ledgeFound()) << "kept until a whole sweep has looked again";
    // Up and down the 2.5 m sweep at 4 m/s takes 1.25 s; the sweep under way may still count
    // the find made before the wall went.
    tw_.Seconds(2.55f);
    EXPECT_FALSE(climber.ledgeFound());
}

TEST_F(LedgeClimberTest, ABadSweepWarnsOnceAndStandsStill) {
    LedgeClimber& climber = Climber();
    climber.minHeight = 3;
    climber.maxHeight = 1;
    platform::LogCapture log;
    tw_.Frames(10);
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(climber.ledgeFound());
}

}  // namespace
