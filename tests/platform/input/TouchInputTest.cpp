#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/input/TouchInput.hpp"
#include "tests/support/alloc/AllocationCounter.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using testing_support::TestWorld;

namespace {

class InputTest : public ::testing::Test {
  protected:
    explicit InputTest(float frame = 0.1f) : tw(frame) {
        tw->Module<InputModule>().SetSource(&script);
    }
    TestWorld tw;
    ScriptedInput script;
};

TEST_F(InputTest, SmoothedAxisRampsAtTheFixedRateAndSnapsToZeroOnReversal) {
    script.SetAxis("Horizontal", 1.f);
    // 3 units/s over 0.1 s frames: 0.3, 0.6, 0.9, then held at 1.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.f, 1.f};
    for (float e : expected) {
        tw.Frame();
        EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), e, 1e-5f);
        EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Horizontal"), 1.f);  // raw is immediate
    }
    script.SetAxis("Horizontal", -1.f);
    tw.Frame();
    EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), -0.3f, 1e-5f);  // from 0, not from 1
    EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Horizontal"), -1.f);

    // Letting go returns towards 0 at the same rate, without overshoot.
    script.SetAxis("Horizontal", 0.f);
    tw.Frame();
    EXPECT_NEAR(TouchInput::GetAxis("Horizontal"), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, SmoothingUsesUnscaledTimeSoTheStickWorksWhilePaused) {
    tw->SetTimeScale(0.001f);
    script.SetAxis("Vertical", 0.5f);
    tw.Frame();
    EXPECT_NEAR(TouchInput::GetAxis("Vertical"), 0.3f, 1e-5f);
    tw.Frame();
    EXPECT_NEAR(TouchInput::GetAxis("Vertical"), 0.5f, 1e-5f);
}

TEST_F(InputTest, RawValuesAreClampedAndNaNReadsAsZero) {
    script.SetAxis("Horizontal", 7.f);
    script.SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    tw.Frame();
    EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Vertical"), 0.f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Vertical"), 0.f);
}

// Records what each physics step and the frame callback saw.
class JumpReader : public Component {
  public:
    std::vector<bool> fixedSeen;
    std::vector<bool> updateSeen;
    void OnFixedUpdate() override { fixedSeen.push_back(TouchInput::GetButtonDown("Jump")); }
    void OnUpdate() override { updateSeen.push_back(TouchInput::GetButtonDown("Jump")); }
};

class PressTest : public InputTest {
  protected:
    PressTest() : InputTest(0.05f) {}
};

TEST_F(PressTest, APressIsDownForExactlyOneFrameAndEveryPhysicsStepOfItSeesIt) {
    auto& reader = testing_support::MakeObject().AddComponent<JumpReader>();
    tw.Frame();  // start
    reader.fixedSeen.clear();
    reader.updateSeen.clear();

    script.Press("Jump");
    tw.Frame();
    ASSERT_GE(reader.fixedSeen.size(), 2u);  // 0.05 s makes 2 or 3 steps
    for (bool seen : reader.fixedSeen) EXPECT_TRUE(seen);
    EXPECT_EQ(reader.updateSeen, std::vector<bool>{true});
    EXPECT_TRUE(TouchInput::GetButton("Jump"));
    EXPECT_FALSE(TouchInput::GetButtonUp("Jump"));

    reader.fixedSeen.clear();
    reader.updateSeen.clear();
    tw.Frame();
    ASSERT_FALSE(reader.fixedSeen.empty());
    for (bool seen : reader.fixedSeen) EXPECT_FALSE(seen);
    EXPECT_EQ(reader.updateSeen, std::vector<bool>{false});
    EXPECT_FALSE(TouchInput::GetButton("Jump"));
    EXPECT_TRUE(TouchInput::GetButtonUp("Jump"));
    tw.Frame();
    EXPECT_FALSE(TouchInput::GetButtonUp("Jump"));
}

TEST_F(InputTest, AHeldButtonGoesDownOnceAndAPressWhileHeldIsNoNewPress) {
    script.Hold("Jump");
    tw.Frame();
    EXPECT_TRUE(TouchInput::GetButtonDown("Jump"));
    script.Press("Jump");
    tw.Frame();
    EXPECT_FALSE(TouchInput::GetButtonDown("Jump"));
    EXPECT_TRUE(TouchInput::GetButton("Jump"));
    script.Release("Jump");
    tw.Frame();
    EXPECT_TRUE(TouchInput::GetButtonUp("Jump"));
}

TEST_F(InputTest, ButtonsNamedByTheSourceAppearOnFirstUse) {
    script.Press("Fire");
    tw.Frame();
    EXPECT_TRUE(TouchInput::GetButtonDown("Fire"));
    tw.Frame();
    EXPECT_FALSE(TouchInput::GetButtonDown("Fire"));
}

TEST_F(InputTest, KeysHeldAndWentDown) {
    script.SetKey(Key::LeftControl, true);
    script.PressKey(Key::Escape);
    tw.Frame();
    EXPECT_TRUE(Keyboard::IsHeld(Key::LeftControl));
    EXPECT_TRUE(Keyboard::WentDown(Key::LeftControl));
    EXPECT_TRUE(Keyboard::WentDown(Key::Escape));
    EXPECT_FALSE(Keyboard::IsHeld(Key::Space));
    tw.Frame();
    EXPECT_TRUE(Keyboard::IsHeld(Key::LeftControl));
    EXPECT_FALSE(Keyboard::WentDown(Key::LeftControl));
    EXPECT_FALSE(Keyboard::IsHeld(Key::Escape));
    EXPECT_TRUE(Keyboard::WentUp(Key::Escape));
    script.SetKey(Key::LeftControl, false);
    tw.Frame();
    EXPECT_FALSE(Keyboard::IsHeld(Key::LeftControl));
    EXPECT_FALSE(Keyboard::IsHeld(static_cast<Key>(9999)));  // a bad cast is not a crash
}

TEST_F(InputTest, RemovingTheSourceZeroesEverything) {
    script.SetAxis("Horizontal", 1.f);
    script.Hold("Jump");
    script.SetKey(Key::Space, true);
    tw.Frames(5);
    tw->Module<InputModule>().SetSource(nullptr);
    tw.Frame();
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Horizontal"), 0.f);
    EXPECT_FALSE(TouchInput::GetButton("Jump"));
    EXPECT_FALSE(TouchInput::GetButtonUp("Jump"));
    EXPECT_FALSE(Keyboard::IsHeld(Key::Space));
}

TEST_F(InputTest, UnknownNamesReadAsZeroWithOneWarning) {
    LogCapture log;
    tw.Frame();
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontl"), 0.f);
    EXPECT_FALSE(TouchInput::GetButtonDown("Jmup"));
    EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Horizontl"), 0.f);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Input axis 'Horizontl' is not set up.",
                                        "Input button 'Jmup' is not set up."}));
}

TEST_F(InputTest, SteadySamplingAndReadsAllocateNothing) {
    script.SetAxis("Horizontal", 1.f);
    script.SetAxis("Vertical", 0.f);
    script.Hold("Fire");
    script.Press("Jump");
    tw.Frames(2);  // every name has been seen once
    testing_support::AllocationCounter counter;
    float sum = 0.f;
    for (int i = 0; i < 20; ++i) {
        script.SetAxis("Vertical", i % 2 ? 1.f : -1.f);
        script.Press("Jump");
        script.SetKey(Key::LeftControl, i % 2);
        tw.Frame();
        sum += TouchInput::GetAxis("Vertical") + TouchInput::GetAxisRaw("Horizontal");
        sum += TouchInput::GetButtonDown("Jump") + TouchInput::GetButton("Fire");
        sum += Keyboard::IsHeld(Key::LeftControl);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(sum, 0.f);
}

TEST(InputWithoutSourceTest, EveryReadIsZeroWithoutModuleOrSource) {
    auto readsAreZero = [] {
        EXPECT_FLOAT_EQ(TouchInput::GetAxis("Horizontal"), 0.f);
        EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw("Vertical"), 0.f);
        EXPECT_FALSE(TouchInput::GetButtonDown("Jump"));
        EXPECT_FALSE(TouchInput::GetButton("Jump"));
        EXPECT_FALSE(Keyboard::IsHeld(Key::LeftControl));
    };
    readsAreZero();  // no world at all
    TestWorld tw;
    tw.Frame();
    readsAreZero();  // no module
    LogCapture log;
    tw->Module<InputModule>();
    tw.Frame();
    readsAreZero();  // module without a source
    EXPECT_TRUE(log.Lines().empty());
}

// A source that fails is logged and the frame goes on.
class BrokenSource : public InputSource {
  public:
    void Sample(InputSnapshot& out) override {
        out.SetAxis("Horizontal", 1.f);
        throw std::runtime_error("device lost");
    }
};

TEST(InputFaultTest, AThrowingSourceIsLogged) {
    TestWorld tw;
    BrokenSource source;
    tw->Module<InputModule>().SetSource(&source);
    LogCapture log;
    tw.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in engine.input source: device lost"));
}

}  // namespace
