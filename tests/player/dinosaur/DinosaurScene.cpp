/*
 * Builds a small but complete run for the dinosaur tests. BuildScene first fills the camera and
 * dinosaur templates, then instantiates the game content as one object tree whose spawner points
 * to those templates, and finally runs one frame in which the spawner brings in the camera and the
 * dinosaur. Probes on both write to the shared handOff log what they could find when they started.
 * The accessors at the end go through the spawner's current player, so they need BuildScene to
 * have run.
 */
#include "tests/player/dinosaur/DinosaurScene.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/FollowCamera.hpp"
#include "platform/services/LedgeClimber.hpp"
#include "player/CamStarter.hpp"

namespace dino_test {

using platform::GameObject;

namespace {

// Goes on the camera ahead of CamStarter. It reads the controls' singleton unchecked, so it
// belongs only on cameras spawned into a scene that has the HUD.
class CameraProbe : public platform::Component {
  public:
    HandOffLog* log = nullptr;
    void OnStart() override {
        log->cameraSawDinosaur = gameObject().world().FindWithTag("Player") != nullptr;
        log->cameraSawCamMain = game::TrexButtonController::instance->CamMain.Get() != nullptr;
    }
};

class DinosaurProbe : public platform::Component {
  public:
    HandOffLog* log = nullptr;
    void OnStart() override {
        log->dinosaurSawHudCamera = game::UIManager::instance->PlayerCamera.Get() != nullptr;
        log->dinosaurSawCamMain = game::TrexButtonController::instance->CamMain.Get() != nullptr;
        // Counts starts over all dinosaur templates, since they share one log; a second spawned
        // dinosaur would show as 2.
        ++log->dinosaurStarts;
    }
};

platform::GameObject& Child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& o = parent.world().CreateObject(name, &parent.transform());
    o.SetActive(active);
    return o;
}

}  // namespace

DinosaurTest::DinosaurTest() {
    // The spawner keeps pointers to the elements of these vectors. Reserving the default count of
    // 12 keeps the elements in place while the templates are added.
    cameraTemplates.reserve(12);
    dinosaurTemplates.reserve(12);
}

std::shared_ptr<const platform::AnimatorController> DinosaurTest::BodyGraph() {
    auto graph = std::make_shared<platform::AnimatorController>();
    graph->name = "Body";
    platform::AnimatorLayer base;
    base.name = "Base";
    base.states.push_back({"Movement", {"Walk", 1.f, true, {}}, 1.f, {}});
    // Each trigger gets a parameter, a state of the same name and a transition from any state.
    // Setting "Death" thus leads to the state "Death" whatever was playing, and a test can compare
    // the state's name with the trigger's.
    for (const char* trigger : {"Attack", "Death", "BackToLife"}) {
        graph->parameters.push_back(platform::AnimatorParameter::Trigger(trigger));
        base.states.push_back({trigger, {trigger, 1.f, true, {}}, 1.f, {}});
        platform::AnimatorTransition to;
        to.destination = trigger;
        to.conditions = {{platform::AnimatorConditionMode::If, trigger, 0.f}};
        base.anyStateTransitions.push_back(to);
    }
    graph->layers.push_back(std::move(base));
    return graph;
}

// The order matters: the templates must be complete before the content is instantiated, because
// the spawner collects their addresses while it is being built.
void DinosaurTest::BuildScene(const SceneOptions& o) {
    auto graph = BodyGraph();
    for (int i = 0; i < o.cameraTemplates; ++i) {
        // The builder runs later, when the spawner instantiates the template, so it captures the
        // fixture and not locals of this function.
        cameraTemplates.push_back({"PlayerCamera " + std::to_string(i), [this](GameObject& root) {
                                       root.transform().SetPosition({0.f, 3.f, -6.f});
                                       root.AddComponent<platform::Camera>();
                                       root.AddComponent<platform::FollowCamera>();
                                       root.AddComponent<CameraProbe>().log = &handOff;
                                       root.AddComponent<game::CamStarter>();
                                   }});
    }
    for (int i = 0; i < o.dinosaurTemplates; ++i) {
        // The graph and the options are captured by value because the templates are members and
        // outlive this call. The shared graph is built once for all dinosaurs.
        dinosaurTemplates.push_back(
            {"Dinosaur " + std::to_string(i), [this, graph, o](GameObject& root) {
                 root.SetTag("Player");
                 root.AddComponent<platform::Animator>(graph);
                 // The locomotion runs in its own tests; here only its speed matters.
                 auto& legs = root.AddComponent<game::PlayerController>();
                 legs.movement.forwardSpeed = o.forwardSpeed;
                 // Disabled, the controller still holds the speed that the boost and the step
                 // counting work on, but does not move the dinosaur.
                 legs.SetEnabled(false);
                 root.AddComponent<platform::AudioSource>();
                 root.AddComponent<platform::LedgeClimber>().SetEnabled(false);
                 // Added before the body, so that its start records what the body is about to
                 // find. Moving it below would change what the log means.
                 root.AddComponent<DinosaurProbe>().log = &handOff;
                 auto& body = root.AddComponent<game::RexController>();
                 body.RexLevel = o.rexLevel;
                 root.AddComponent<game::PlayerHealth>();
                 GameObject& mesh = Child(root, "Mesh");
                 mesh.AddComponent<platform::SkinnedMeshRenderer>();
                 GameObject& jaw = Child(root, "Jaw");
                 body.jawPoint = jaw.transform();
                 // Runs last, so the extra pieces can build on the children made above; HuntTest
                 // moves the Jaw this way.
                 if (o.dinosaur) o.dinosaur(root);
             }});
    }

    // Capturing everything by reference is fine here: the template is local and is instantiated
    // before the function returns.
    platform::Template content{
        "GameContent", [&](GameObject& root) {
            GameObject& state = Child(root, "State");
            players = &state.AddComponent<game::PlayerManager>();
            players->playerLevel = o.playerLevel;

            GameObject& hudObject = Child(root, "HUD");
            GameObject& hungerBarObject = Child(hudObject, "HungerBar");
            hungerBar = &hungerBarObject.AddComponent<platform::Slider>();
            GameObject& boostBarObject = Child(hudObject, "BoastBar");
            boostBar = &boostBarObject.AddComponent<platform::Slider>();

            controls = &hudObject.AddComponent<game::TrexButtonController>();
            hud = &hudObject.AddComponent<game::UIManager>();
            hud->Mainpanel = Child(hudObject, "Mainpanel");
            hud->TouchRig = Child(hudObject, "TouchRig");
            // The starving, time and save-me panels begin switched off, so a test that finds one
            // active knows that the game code opened it.
            starvingPanel = &Child(hudObject, "StarvingPanel", false);
            hud->starwingPanel = *starvingPanel;
            timePanel = &Child(hudObject, "TimePanel", false);
            hud->TimePanel = *timePanel;
            hud->SaveMePanel = Child(hudObject, "SaveMePanel", false);

            meter = &hudObject.AddComponent<game::HungerManger>();
            meter->hungers = o.hungers;
            meter->starwingAmount = o.starwingAmount;
            meter->isHungerRequired = o.isHungerRequired;
            meter->HungerBar = *hungerBar;
            tint = &hudObject.AddComponent<game::StarvingEffect>();
            tint->originalColor = platform::Color::white;
            boost = &hudObject.AddComponent<game::BoastManger>();
            boost->BoastBar = *boostBar;
            fire = &hudObject.AddComponent<game::FireBotton>();

            GameObject& radar = Child(root, "RadarCanvas");
            arrowsText = &Child(radar, "TargetArrowsText").AddComponent<game::TargetArrowsText>();
            // The arrows and their text are disabled so that they do no work of their own; they
            // exist for the spawner's references.
            arrowsText->SetEnabled(false);
            GameObject& arrowObject = Child(root, "TargetArrows", false);
            arrows = &arrowObject.AddComponent<platform::TargetArrows>();
            arrows->SetEnabled(false);

            menuCamera = &Child(root, "MenuCamera");
            hud->Maincam = *menuCamera;

            spawner = &Child(root, "PlayerSpawner").AddComponent<game::PlayerSpawner>();
            // Addresses of the fixture's own templates, not copies. They must stay valid as long
            // as the spawner may use them.
            for (auto& t : cameraTemplates) spawner->PlayerCameras.push_back(&t);
            for (auto& t : dinosaurTemplates) spawner->reference.push_back(&t);
            spawner->targetArrows = *arrows;
            spawner->targetArrowsText = *arrowsText;
            // Called after the members above are filled, so a derived fixture can attach its
            // pieces to hud and the rest.
            if (o.content) o.content(root);
        }};
    tw->Instantiate(content);
    // One frame is enough for the spawner, the camera and the dinosaur to start, so tests can use
    // Dinosaur() as soon as this returns.
    tw.Frame();
}

// Gives an empty string both without a dinosaur and without an animator, so a failed comparison
// shows up as a mismatch and not as a crash.
std::string DinosaurTest::AnimState() const {
    GameObject* d = Dinosaur();
    const platform::Animator* a = d ? d->GetComponent<platform::Animator>() : nullptr;
    return a ? std::string(a->currentStateName()) : std::string();
}

// Null once the dinosaur is gone. The spawner itself is not checked, so calling this before
// BuildScene would dereference null; the same goes for Legs and Health.
game::RexController* DinosaurTest::Body() const {
    GameObject* d = Dinosaur();
    return d ? d->GetComponent<game::RexController>() : nullptr;
}

game::PlayerController* DinosaurTest::Legs() const {
    GameObject* d = Dinosaur();
    return d ? d->GetComponent<game::PlayerController>() : nullptr;
}

game::PlayerHealth* DinosaurTest::Health() const {
    GameObject* d = Dinosaur();
    return d ? d->GetComponent<game::PlayerHealth>() : nullptr;
}

}  // namespace dino_test
