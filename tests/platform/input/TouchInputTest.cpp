#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/input/TouchInput.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/support/alloc/AllocationCounter.hpp"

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

// What each physics step and each frame callback saw of "Jump" and of the space key, one word
// per step or frame: d went down, u let go, h held, "." nothing.
class EdgeReader : public Component {
  public:
    std::string steps, frames, keySteps, keyFrames;
    void OnFixedUpdate() override { Read(steps, keySteps); }
    void OnUpdate() override { Read(frames, keyFrames); }

  private:
    static void Add(std::string& to, bool down, bool up, bool held) {
        if (!to.empty()) to += ' ';
        if (!down && !up && !held) to += '.';
        if (down) to += 'd';
        if (up) to += 'u';
        if (held) to += 'h';
    }
    void Read(std::string& buttons, std::string& keys) {
        Add(buttons, TouchInput::GetButtonDown("Jump"), TouchInput::GetButtonUp("Jump"),
            TouchInput::GetButton("Jump"));
        Add(keys, Keyboard::WentDown(Key::Space), Keyboard::WentUp(Key::Space),
            Keyboard::IsHeld(Key::Space));
    }
};

// One frame of a script: its time (0.01 makes no step after a step frame, 0.04 makes two) and
// what the player does before it: p a tap shorter than the frame, h hold, r let go, - nothing.
struct ScriptFrame {
    float dt;
    char input;
};

struct EdgeCase {
    const char* name;
    std::vector<ScriptFrame> script;
    const char* steps;   // what the physics steps saw, in order
    const char* frames;  // what the frame callbacks saw
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class StepEdges : public ::testing::TestWithParam<EdgeCase> {};

// Per-frame reads see an edge on its own frame; physics steps see it in the first step after it,
// once, so a press on a frame without a step is not lost.
TEST_P(StepEdges, ReachTheFirstStepAfterThemOnce) {
    TestWorld tw(0.02f);
    ScriptedInput script;
    tw->Module<InputModule>().SetSource(&script);
    auto& reader = testing_support::MakeObject().AddComponent<EdgeReader>();
    tw.Frame();  // start, one step
    reader.steps.clear();
    reader.frames.clear();
    reader.keySteps.clear();
    reader.keyFrames.clear();

    for (const ScriptFrame& f : GetParam().script) {
        if (f.input == 'p') {
            script.Press("Jump");
            script.PressKey(Key::Space);
        } else if (f.input == 'h') {
            script.Hold("Jump");
            script.SetKey(Key::Space, true);
        } else if (f.input == 'r') {
            script.Release("Jump");
            script.SetKey(Key::Space, false);
        }
        tw->Frame(f.dt);
    }
    EXPECT_EQ(reader.steps, GetParam().steps);
    EXPECT_EQ(reader.frames, GetParam().frames);
    EXPECT_EQ(reader.keySteps, reader.steps);  // keys follow the same rule
    EXPECT_EQ(reader.keyFrames, reader.frames);
    tw->Module<InputModule>().SetSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, StepEdges,
    ::testing::Values(
        EdgeCase{"OnAFrameWithAStep", {{0.02f, 'p'}, {0.02f, '-'}}, "dh u", "dh u"},
        // The tap is down and up again before any step sees it: the next step sees both.
        EdgeCase{"TapOnAFrameWithoutAStep",
                 {{0.01f, 'p'}, {0.01f, '-'}, {0.02f, '-'}},
                 "du .",
                 "dh u ."},
        EdgeCase{"HeldFromAFrameWithoutAStep",
                 {{0.01f, 'h'}, {0.01f, '-'}, {0.02f, '-'}},
                 "dh h",
                 "dh h h"},
        EdgeCase{"ReleaseOnAFrameWithoutAStep",
                 {{0.02f, 'h'}, {0.01f, 'r'}, {0.01f, '-'}},
                 "dh u",
                 "dh u ."},
        // Only the first of a frame's steps acts on the press.
        EdgeCase{"FrameWithTwoSteps", {{0.04f, 'p'}, {0.04f, '-'}}, "dh h u .", "dh u"},
        // Four 0.005 frames to one step: two taps before it read as one press there.
        EdgeCase{"TwoTapsBeforeAStep",
                 {{0.005f, 'p'}, {0.005f, '-'}, {0.005f, 'p'}, {0.005f, '-'}, {0.02f, '-'}},
                 "du .",
                 "dh u dh u ."}),
    [](const auto& info) { return std::string(info.param.name); });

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
