/*
 * Builds small physics worlds for the movement tests and advances them by frames or physics steps.
 * The constructor wires scripted input and a per-step callback into the world. Scenery helpers
 * turn a wanted surface into a rotated box placed behind that surface, and Dino spawns the
 * character and stores it in dino_. The settling and landing helpers and State() read dino_, so
 * Dino must come before them. The stepping helpers compare the frame clock with the step count,
 * because one frame may run zero, one or two steps depending on the frame time.
 */
#include "tests/player/locomotion/LocomotionFixture.hpp"

#include <cmath>

namespace loco_test {

using platform::AngleAxis;
using platform::GameObject;

namespace {

// Calls the fixture's hook after every physics step's callbacks, whatever their order.
class StepHook : public platform::EngineModule {
  public:
    explicit StepHook(platform::World&) {}
    void PhysicsStep(float) override {
        // Two checks: the pointer is null until a fixture sets it, and the function it points to
        // is empty whenever no test has a hook set.
        if (callback && *callback) (*callback)();
    }
    const std::function<void()>* callback = nullptr;
};

}  // namespace

LocomotionTest::LocomotionTest(float frameTime) : tw_(frameTime) {
    // The module keeps the address of eachStep_, not a copy, so a later EachStep call takes effect
    // without registering again.
    world().Module<StepHook>().callback = &eachStep_;
    auto& in = world().Module<platform::InputModule>();
    in.SetSource(&input_);
    in.SetAxisRate(1e6f);  // the smoothed axes follow the stick at once unless a test says so
    Stick(0.0f, 0.0f);
    input_.Release("Jump");
    camera_ = &world().CreateObject("Camera").transform();
}

LocomotionTest::~LocomotionTest() {
    // input_ is declared after tw_ and so is destroyed first; detaching it here keeps the world
    // from holding a pointer to a dead source.
    world().Module<platform::InputModule>().SetSource(nullptr);
}

void LocomotionTest::Stick(float horizontal, float vertical) {
    input_.SetAxis("Horizontal", horizontal);
    input_.SetAxis("Vertical", vertical);
}

GameObject& LocomotionTest::Box(const glm::vec3& center, const glm::vec3& size,
                                const glm::quat& rotation, int layer) {
    // Size and layer are captured by value because the template stores the lambda.
    platform::Template t{"Box", [size, layer](GameObject& root) {
                             root.SetLayer(layer);
                             root.AddComponent<platform::BoxCollider>().size = size;
                         }};
    return *world().Instantiate(t, center, rotation);
}

void LocomotionTest::FlatGround(float height, int layer) {
    // The center sits half the thickness below `height`, which puts the top face exactly at
    // `height`.
    Box({0.0f, height - 0.5f, 0.0f}, {400.0f, 1.0f, 400.0f}, glm::quat(1, 0, 0, 0), layer);
}

void LocomotionTest::Slope(float degrees, float height, float z0, float extent) {
    const glm::quat rot = AngleAxis(-degrees, platform::Vec::right);
    const glm::vec3 top(0.0f, height, z0);
    // The half-thickness offset is rotated with the box, so the top face, not the center, passes
    // through `top`. At 30 degrees the center moves 0.433 down and 0.25 towards +z; a plain 0.5
    // down would shift the surface.
    Box(top + rot * glm::vec3(0.0f, -0.5f, 0.0f), {2.0f * extent, 1.0f, 2.0f * extent}, rot);
}

void LocomotionTest::Valley(float degreesA, float degreesB, bool alongZ, float yaw) {
    const glm::quat turn = AngleAxis(yaw, platform::Vec::up);
    // Each face starts at the crease and runs 10 units up its own side.
    auto face = [&](const glm::quat& tilt, const glm::vec3& along) {
        // The yaw is applied after the tilt, so it turns the crease about the vertical and leaves
        // each face's steepness as given.
        const glm::quat rot = turn * tilt;
        const glm::vec3 dir = rot * along;
        const glm::vec3 n = rot * platform::Vec::up;
        const glm::vec3 size =
            alongZ ? glm::vec3(40.0f, 1.0f, 10.0f) : glm::vec3(10.0f, 1.0f, 40.0f);
        // Moving 5 along the 10-long face puts its lower edge at the origin, and 0.5 against the
        // normal puts the top surface, not the box's middle, on the crease.
        Box(dir * 5.0f - n * 0.5f, size, rot);
    };
    // The two tilts have opposite signs because the faces run in opposite directions; with these
    // signs both rise away from the crease.
    if (alongZ) {
        face(AngleAxis(-degreesA, platform::Vec::right), platform::Vec::forward);
        face(AngleAxis(degreesB, platform::Vec::right), platform::Vec::back);
    } else {
        face(AngleAxis(degreesA, platform::Vec::forward), platform::Vec::right);
        face(AngleAxis(-degreesB, platform::Vec::forward), platform::Vec::left);
    }
}

void LocomotionTest::Wall(float faceZ, float tiltDegrees, float halfWidth, float xCenter,
                          float centerY) {
    const glm::quat rot = AngleAxis(tiltDegrees, platform::Vec::right);
    const glm::vec3 normal = rot * platform::Vec::back;
    const glm::vec3 faceCenter(xCenter, centerY, faceZ);
    // The box lies behind its face, half its thickness against the normal. With the default
    // centerY of 10, an upright wall spans y from -10 to 30, so it also reaches below ground at 0.
    Box(faceCenter - normal * 0.5f, {2.0f * halfWidth, 40.0f, 1.0f}, rot);
}

void LocomotionTest::Ceiling(float underside) {
    Box({0.0f, underside + 0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
}

game::PlayerController& LocomotionTest::Dino(const glm::vec3& feet, const DinoOptions& o) {
    platform::Template t{"Dino", [o](GameObject& root) {
                             root.SetTag("Player");
                             // Half the height up, so the collider's bottom is at the root's
                             // position and `feet` is where the dinosaur stands.
                             const glm::vec3 center(0.0f, o.height * 0.5f, 0.0f);
                             if (o.backend == Backend::Controller || o.backend == Backend::Both) {
                                 auto& cc = root.AddComponent<platform::CharacterController>();
                                 cc.radius = o.radius;
                                 cc.height = o.height;
                                 cc.center = center;
                             } else if (o.backend == Backend::Body) {
                                 auto& capsule = root.AddComponent<platform::CapsuleCollider>();
                                 capsule.radius = o.radius;
                                 capsule.height = o.height;
                                 capsule.center = center;
                                 auto& rb = root.AddComponent<platform::Rigidbody>();
                                 // Keeps contacts from tipping the capsule over.
                                 rb.freezeRotation = true;
                             }
                             if (o.backend == Backend::Both) {
                                 auto& rb = root.AddComponent<platform::Rigidbody>();
                                 rb.isKinematic = true;
                                 rb.useGravity = false;
                             }
                             root.AddComponent<game::PlayerController>();
                             if (o.animator)
                                 root.AddComponent<platform::Animator>(LocomotionAnimatorGraph());
                         }};
    auto ref = world().Instantiate(t, feet, o.rotation);
    // A second call replaces dino_, and State(), Controller() and the waiting helpers then refer
    // to the newer dinosaur.
    dino_ = ref->GetComponent<game::PlayerController>();
    dino_->playerCamera = camera_;
    return *dino_;
}

int LocomotionTest::Steps(int n) {
    const int start = StepCount();
    while (StepCount() - start < n) Frame();
    return StepCount() - start;
}

// Takes over the single step hook: a callback set earlier with EachStep is replaced, and none is
// left afterwards.
void LocomotionTest::AfterNextStep(const std::function<void()>& check) {
    bool done = false;
    EachStep([&] {
        // At 30 Hz the frame may run two steps; `done` limits `check` to the first.
        if (!done) check();
        done = true;
    });
    Steps(1);
    // The hook refers to locals of this call, so it must be cleared before returning.
    EachStep({});
}

float LocomotionTest::NextFrameWithoutAStep() {
    const double step = platform::World::kFixedDeltaTime;
    // The step time the world owes: its clock less the steps it ran.
    auto owed = [&] { return world().timeAsDouble() - StepCount() * step; };
    // The pattern of steps repeats after one period, so trying more frames would find nothing new.
    // The 1e-4 margin keeps rounding from passing off a frame that just completes a step as one
    // without.
    for (int i = 0; i < FramePeriod(); ++i) {
        if (owed() + FrameTime() < step - 1e-4) return FrameTime();
        Frame();
    }
    // Half of what is missing to the next step cannot complete it. With nothing owed and a step of
    // 0.02 this gives 0.01.
    return static_cast<float>((step - owed()) / 2);
}

int LocomotionTest::FramePeriod() const {
    const double steps = static_cast<double>(tw_.frameTime()) / platform::World::kFixedDeltaTime;
    for (int n = 1; n < 1000; ++n) {
        // Looks for the first n frames that hold a whole number of steps: at 60 Hz, 6 frames hold
        // 5 steps; at 144 Hz, 72 hold 25. The tolerance absorbs the rounding of the float frame
        // time.
        const double s = steps * n;
        if (std::abs(s - std::round(s)) < 1e-4) return n;
    }
    return 1;
}

// `since` must not lie ahead of the current frame count, as the subtraction is unsigned. With a
// period of 6, being 8 frames past `since` means running 4 more, to 12.
void LocomotionTest::FramesInPhaseWith(uint64_t since, int minFrames) {
    Frames(minFrames);
    const auto period = static_cast<uint64_t>(FramePeriod());
    while ((world().frameCount() - since) % period != 0) Frame();
}

bool LocomotionTest::Settle(int limit) {
    const int start = StepCount();
    while (StepCount() - start < limit) {
        Frame();
        // At least four steps must pass, so a grounded flag left from before the call does not end
        // the wait at once.
        if (dino_->grounded.currentlyGrounded && !State().inMidAirFromJump() &&
            StepCount() - start > 3)
            return true;
    }
    return false;
}

// The limit counts frames here, not physics steps as in Settle. A frame runs before the first
// check, so the result is 1 even if no jump was in the air, and -1 if the limit runs out.
int LocomotionTest::UntilLanded(int limit) {
    for (int i = 1; i <= limit; ++i) {
        Frame();
        if (!State().inMidAirFromJump()) return i;
    }
    return -1;
}

platform::Template LocomotionTest::CountedEffect(const std::string& tag) {
    // The tag is the link to Count, which finds the spawned objects by it.
    return platform::Template{"Effect", [tag](GameObject& root) { root.SetTag(tag); }};
}

size_t LocomotionTest::Count(const std::string& tag) {
    return world().FindGameObjectsWithTag(tag).size();
}

std::shared_ptr<const platform::AnimatorController> LocomotionAnimatorGraph() {
    auto graph = std::make_shared<platform::AnimatorController>();
    graph->name = "Locomotion";
    graph->parameters = {platform::AnimatorParameter::Float("speed"),
                         platform::AnimatorParameter::Float("jumpNumber"),
                         platform::AnimatorParameter::Float("wallState")};
    platform::AnimatorLayer base;
    base.name = "Base";
    for (const char* name : {"Movement", "Jump", "DoubleJump", "WallJump"}) {
        platform::AnimatorState s;
        s.name = name;
        s.clip.name = name;
        s.clip.length = 1.0f;
        s.clip.loop = true;
        base.states.push_back(s);
    }
    base.defaultState = "Movement";
    // push_back copies the layer, so its states and default state have to be filled in before
    // this.
    graph->layers.push_back(base);
    return graph;
}

}  // namespace loco_test
