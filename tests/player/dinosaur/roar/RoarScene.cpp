/*
 * Builds a small world for the roar tests and offers helpers that drive and inspect it. Build
 * creates the player state, effects, cameras, controls and super power buttons from one template,
 * then the dinosaur, and runs a frame; it must come before the helpers, which read the pointers it
 * fills in. A test then usually waits with UntilReady, clicks with TapRoar and waits again with
 * UntilRoarEnds. The options leave out single pieces so that incomplete scenes can be tested with
 * the same code.
 */
#include "tests/player/dinosaur/roar/RoarScene.hpp"

#include "data/Dinosaurs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "world/ParticleSplash.hpp"

namespace roar_test {

using platform::GameObject;

namespace {

GameObject& Child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& o = parent.world().CreateObject(name, &parent.transform());
    o.SetActive(active);
    return o;
}

}  // namespace

// Both builders run once for each object made from their template. The rocks one captures this to
// count the objects and remember the latest, so the templates must not outlive the fixture.
RoarTest::RoarTest()
    : rocks{"VortexRocks",
            [this](GameObject& root) {
                ++rocksMade;
                lastRock = root;
                root.AddComponent<game::ParticleSplash>();
            }},
      sparks{"ElectroSparks", [](GameObject& root) { root.AddComponent<game::ParticleSplash>(); }} {
}

void RoarTest::Build(const RoarOptions& o) {
    platform::Template content{
        "GameContent", [&](GameObject& root) {
            players = &Child(root, "State").AddComponent<game::PlayerManager>();
            players->playerLevel = o.index;
            effects = &Child(root, "Effects").AddComponent<game::EnemyParticleManager>();
            // The position in this list is the effect number: sparks are 0, rocks are 1.
            effects->Particles = {&sparks, &rocks};

            GameObject& hud = Child(root, "Controls");
            controls = &hud.AddComponent<game::TrexButtonController>();
            mainCam = &Child(root, "PlayerCamera");
            mainCam->transform().SetPosition({1.f, 2.f, 3.f});
            // Without the option the camera object still exists and is just not given to the
            // controls, so a test can go on reading mainCam.
            if (o.mainCamera) controls->CamMain = *mainCam;
            roarCam = &Child(root, "RoarCamera", false);
            roarCam->transform().SetPosition({0.f, 20.f, 0.f});
            auto& path = roarCam->AddComponent<game::CameraPath>();
            for (int p = 0; p < 3; ++p) {
                GameObject& point = Child(root, "RoarPoint" + std::to_string(p));
                // The three points lie on a line at height 20, with x at -10, 0 and 10.
                point.transform().SetPosition({-10.f + 10.f * static_cast<float>(p), 20.f, 0.f});
                path.Path.push_back(point.transform());
            }
            if (o.roarCamera) controls->RoarCam = *roarCam;
            flash = &Child(hud, "RoarFlash", false);
            // The roar camera is listed here even when RoarCam is left unset, so it still switches
            // along with the flash.
            controls->RoarObjects = {*roarCam, *flash};
            panel = &Child(hud, "SuperPowers");
            const char* names[] = {"Ring", "SuperPowers", "Extra"};
            for (size_t i = 0; i < o.originals && i < 3; ++i) {
                // Entry 1 is the panel that holds the buttons, so hiding the originals hides the
                // buttons with it. With originals set to 1 only Ring is listed and the panel stays
                // out.
                GameObject* obj = i == 1 ? panel : &Child(hud, names[i]);
                originals.push_back(obj);
                controls->OrignalObjects.push_back(*obj);
            }

            power = &Child(root, "SuperPower").AddComponent<game::SuperPowerManager>();
            power->max = o.cooldown;
            // Current holds the first wait; the later ones start from max.
            power->Current = o.first;
            for (int32_t i = 0; i < 12; ++i) {
                power->ActiveForPlayer.push_back(i);
                // Skips the button but keeps the list entry. With 5 buttons, indices 0 to 4 get
                // one, while 8 is still listed and has none.
                if (static_cast<size_t>(i) >= o.buttons) continue;
                GameObject& b = Child(*panel, "SuperPower" + std::to_string(i), false);
                // The handler is bound by name, so a click takes the same route into the controls
                // as a button in a scene.
                b.AddComponent<platform::Button>().onClick.AddBinding(
                    platform::Ref<platform::Component>(*controls), "OnRoarButtonEnter");
                power->superPowerButtons.push_back(b);
            }
        }};
    tw->Instantiate(content);
    // The dinosaur comes after the content because it registers with the controls, which must
    // already exist.
    if (o.dinosaur) {
        game::data::DinosaurPieces pieces;
        // Without the controller, locomotion and climbing pieces, the tests can switch animator
        // states themselves.
        pieces.characterController = false;
        pieces.locomotion = false;
        pieces.ledgeClimber = false;
        const int32_t index = o.index;
        platform::Template t{"Dinosaur", [index, pieces](GameObject& root) {
                                 game::data::BuildDinosaur(root, index, pieces);
                             }};
        dinosaur = tw->Instantiate(t);
    }
    // One frame lets the new objects start before a test looks at them.
    tw.Frame();
}

// Tests the state before each frame, so an already ready power costs no frame. The limit of 3600
// frames turns a countdown that never ends into a false result instead of a hang.
bool RoarTest::UntilReady() {
    for (int i = 0; i < 60 * 60; ++i) {
        if (!power->isstart) return true;
        tw.Frame();
    }
    return !power->isstart;
}

// Needs a ready power, since the button must be active along with its parents. A failed assert
// leaves just this helper, and the calling test carries on. The click is queued and takes effect
// in the frame that follows.
void RoarTest::TapRoar() {
    GameObject* b = Button(static_cast<size_t>(players->playerLevel));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->activeInHierarchy());
    tw->Module<platform::UiModule>().QueueClick(*b->GetComponent<platform::Button>());
    tw.Frame();
}

// Returns true at once when no roar is running, so a roar must have been started for the result to
// mean anything. Gives up after 600 frames.
bool RoarTest::UntilRoarEnds() {
    for (int i = 0; i < 60 * 10; ++i) {
        if (!controls->abilityStatus) return true;
        tw.Frame();
    }
    return !controls->abilityStatus;
}

// An index past the list gives null, which covers scenes with fewer buttons than dinosaurs.
GameObject* RoarTest::Button(size_t i) const {
    return i < power->superPowerButtons.size() ? power->superPowerButtons[i].Get() : nullptr;
}

std::vector<size_t> RoarTest::ShownButtons() const {
    std::vector<size_t> shown;
    // Looks at each button's own flag, so a button left on is reported even while its panel is
    // hidden.
    for (size_t i = 0; i < power->superPowerButtons.size(); ++i)
        if (Button(i) && Button(i)->activeSelf()) shown.push_back(i);
    return shown;
}

// Null when the scene was built without a dinosaur, so callers with that option must check.
game::RexController* RoarTest::Body() const {
    return Dinosaur() ? Dinosaur()->GetComponent<game::RexController>() : nullptr;
}

game::TrexSoundManger* RoarTest::Sounds() const {
    return Dinosaur() ? Dinosaur()->GetComponent<game::TrexSoundManger>() : nullptr;
}

GameObject* RoarTest::Part(const std::string& name) const {
    if (!Dinosaur()) return nullptr;
    platform::Transform* t = Dinosaur()->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// Gives an empty string without a dinosaur or animator, so a comparison with a state name fails
// instead of dereferencing null.
std::string RoarTest::AnimState() const {
    const platform::Animator* a =
        Dinosaur() ? Dinosaur()->GetComponent<platform::Animator>() : nullptr;
    return a ? std::string(a->currentStateName()) : std::string();
}

}  // namespace roar_test
