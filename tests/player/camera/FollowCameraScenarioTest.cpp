// The follow camera steering a real dinosaur: the stick held forward, sideways and released, at
// more than one frame rate. Steering is camera-relative, so what the camera does turns the
// dinosaur; these runs show the camera never spins it into a circle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/InputModule.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/FollowCamera.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using platform::DeltaAngle;
using platform::Transform;

float Heading(const Transform& t) {
    const glm::vec3 f = t.forward();
    return std::atan2(f.x, f.z) * platform::kRad2Deg;
}

float Flat(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Samples of one stretch of a run, taken every frame.
struct Stretch {
    float dinoTurn = 0;       // degrees the dinosaur's heading changed
    float fastestCamera = 0;  // degrees per second, the camera's fastest turn
    float fastestDino = 0;    // degrees per second, the dinosaur's fastest turn (over 0.1 s)
    glm::vec3 start{0.f}, end{0.f};
    float path = 0;  // metres walked
};

class FollowCameraScenario : public ::testing::TestWithParam<float> {
  protected:
    FollowCameraScenario() : tw_(GetParam()) {
        tw_->Module<platform::InputModule>().SetSource(&input_);
        platform::Template ground{
            "Ground", [](platform::GameObject& root) {
                root.AddComponent<platform::BoxCollider>().size = {800, 1, 800};
            }};
        tw_->Instantiate(ground, {0, -0.5f, 0}, glm::quat(1, 0, 0, 0));

        platform::Template camera{"PlayerCamera", [](platform::GameObject& root) {
                                      root.AddComponent<platform::Camera>();
                                      root.AddComponent<platform::FollowCamera>();
                                  }};
        camera_ = tw_->Instantiate(camera)->GetComponent<platform::FollowCamera>();
        platform::Template dino{"Dino", [](platform::GameObject& root) {
                                    root.SetTag("Player");
                                    auto& cc = root.AddComponent<platform::CharacterController>();
                                    cc.radius = 0.5f;
                                    cc.height = 2.f;
                                    cc.center = {0, 1, 0};
                                    root.AddComponent<game::PlayerController>();
                                }};
        dino_ = tw_->Instantiate(dino, {0, 0.05f, 0}, glm::quat(1, 0, 0, 0))
                    ->GetComponent<game::PlayerController>();
        // What the controls and the HUD do when the dinosaur registers.
        dino_->playerCamera = &camera_->transform();
        camera_->target = &dino_->transform();
        Stick(0, 0);
        tw_.Seconds(0.5f);  // lands and stands
    }
    ~FollowCameraScenario() override { tw_->Module<platform::InputModule>().SetSource(nullptr); }

    void Stick(float h, float v) {
        input_.SetAxis("Horizontal", h);
        input_.SetAxis("Vertical", v);
    }
    Transform& Dino() { return dino_->transform(); }
    // Heading of the dinosaur relative to the camera's view, degrees.
    float OffView() { return DeltaAngle(camera_->yaw(), Heading(Dino())); }

    Stretch Run(float seconds) {
        Stretch s;
        s.start = Dino().position();
        const float dt = tw_.frameTime();
        const int frames = static_cast<int>(std::lround(seconds / dt));
        const int window = std::max(1, static_cast<int>(std::lround(0.1f / dt)));
        std::vector<float> headings{Heading(Dino())};
        glm::vec3 last = s.start;
        float camYaw = camera_->yaw();
        for (int i = 0; i < frames; ++i) {
            tw_.Frame();
            headings.push_back(Heading(Dino()));
            s.dinoTurn += DeltaAngle(headings[headings.size() - 2], headings.back());
            s.fastestCamera =
                std::max(s.fastestCamera, std::abs(DeltaAngle(camYaw, camera_->yaw())) / dt);
            camYaw = camera_->yaw();
            if (static_cast<int>(headings.size()) > window) {
                const float turned =
                    DeltaAngle(headings[headings.size() - 1 - window], headings.back());
                s.fastestDino = std::max(s.fastestDino, std::abs(turned) / (window * dt));
            }
            s.path += Flat(Dino().position() - last);
            last = Dino().position();
        }
        s.end = last;
        return s;
    }

    testing_support::TestWorld tw_;
    platform::ScriptedInput input_;
    platform::FollowCamera* camera_ = nullptr;
    game::PlayerController* dino_ = nullptr;
};

// Held forward from a start facing away from the camera's view: the dinosaur and the camera meet,
// then it runs straight with the camera behind.
TEST_P(FollowCameraScenario, HeldForwardEndsStraightWithTheCameraBehind) {
    Dino().SetRotation(platform::Euler(0, 50, 0));  // 50 degrees off the camera's view
    Stick(0, 1);
    const Stretch turn = Run(2.f);
    EXPECT_LE(turn.fastestCamera, camera_->maxYawSpeed + 0.01f);
    EXPECT_NEAR(OffView(), 0.f, 1.f) << "camera behind";

    const Stretch straight = Run(3.f);
    EXPECT_NEAR(straight.dinoTurn, 0.f, 0.5f);
    EXPECT_NEAR(Flat(straight.end - straight.start), straight.path, 0.01f) << "a straight line";
    EXPECT_NEAR(straight.path, 3.f * dino_->movement.forwardSpeed, 0.1f);
    // Behind: the camera sits back along the heading, looking the way the dinosaur runs.
    const glm::vec3 back = camera_->transform().position() - Dino().position();
    EXPECT_LT(platform::Dot(glm::normalize(glm::vec3(back.x, 0, back.z)), Dino().forward()),
              -0.999f);
}

// Held sideways: the dinosaur turns to run across the view and then holds that heading, because
// the camera does not follow a heading 70 degrees or more off its view. Guaranteed: the camera
// never turns faster than maxYawSpeed (60 degrees a second), and once the dinosaur faces the stick
// its heading holds (less than half a degree a second), a straight run, not a circle.
TEST_P(FollowCameraScenario, HeldSidewaysRunsAcrossTheViewWithoutCircling) {
    const float cameraBefore = camera_->yaw();
    Stick(1, 0);
    const Stretch turn = Run(1.f);
    EXPECT_NEAR(OffView(), 90.f, 1.f) << "faces the stick's direction";
    EXPECT_LE(turn.fastestCamera, camera_->maxYawSpeed + 0.01f);

    const Stretch run = Run(5.f);
    EXPECT_LT(std::abs(run.dinoTurn), 2.5f) << "at most half a degree a second";
    EXPECT_NEAR(Flat(run.end - run.start), run.path, 0.05f) << "a straight run";
    EXPECT_NEAR(run.path, 5.f * dino_->movement.sideSpeed, 0.2f);
    EXPECT_LT(std::abs(DeltaAngle(cameraBefore, camera_->yaw())), 8.f)
        << "the camera only moved while the dinosaur was turning";
}

// A diagonal stick curves the run gently: the camera's follow is what turns the dinosaur, so its
// heading changes no faster than the camera may turn.
TEST_P(FollowCameraScenario, HeldDiagonallyCurvesNoFasterThanTheCameraTurns) {
    Stick(0.7f, 0.7f);
    Run(1.f);
    const Stretch curve = Run(6.f);
    EXPECT_GT(std::abs(curve.dinoTurn), 30.f) << "it does curve";
    EXPECT_LE(curve.fastestDino, camera_->maxYawSpeed + 1.f);
    EXPECT_LE(curve.fastestCamera, camera_->maxYawSpeed + 0.01f);
}

// Released after a sideways run: the dinosaur stops where it is, facing where it ran, and the
// camera swings in behind it and comes to rest.
TEST_P(FollowCameraScenario, ReleasedTheDinosaurStopsAndTheCameraSettlesBehind) {
    Stick(1, 0);
    Run(3.f);
    const float facing = Heading(Dino());
    Stick(0, 0);
    const Stretch stop = Run(1.f);
    EXPECT_LT(stop.path, 1.5f);
    const Stretch settle = Run(5.f);
    EXPECT_LT(settle.path, 1e-3f) << "stands";
    EXPECT_NEAR(DeltaAngle(facing, Heading(Dino())), 0.f, 0.5f) << "keeps its heading";
    EXPECT_NEAR(OffView(), 0.f, 0.5f) << "camera behind";
    const glm::vec3 rest = camera_->transform().position();
    Run(1.f);
    EXPECT_LT(glm::distance(rest, camera_->transform().position()), 0.01f) << "camera at rest";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FollowCameraScenario,
                         ::testing::Values(1.f / 60.f, 1.f / 30.f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::to_string(std::lround(1.f / info.param)) + "Hz";
                         });

}  // namespace
