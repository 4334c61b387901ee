#include "data/Roar.hpp"

#include <algorithm>
#include <string>

#include "data/Builders.hpp"
#include "data/DinosaurTables.hpp"
#include "menus/CameraPath.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "run/UIManager.hpp"

using namespace platform;

namespace game::data {

void FlashFade::OnEnable() {
    age_ = 0.f;
    Apply();
}

void FlashFade::OnUpdate() {
    age_ += gameObject().world().deltaTime();
    Apply();
}

void FlashFade::Apply() {
    Image* image = gameObject().GetComponent<Image>();
    if (!image) return;
    const float left = seconds > 0.f ? std::clamp(1.f - age_ / seconds, 0.f, 1.f) : 0.f;
    image->color.a = startAlpha * left;
    image->SetEnabled(left > 0.f);
}

namespace {

// The ability each dinosaur's button shows.
constexpr const char* kPowerSprites[kDinosaurCount] = {
    "PowerBabyRex",  "PowerInferno",    "PowerFrost",      "PowerRazor",
    "PowerBlaze",    "PowerRock",       "PowerElectro",    "PowerVortexjaw",
    "PowerAcidspit", "PowerBlazewrath", "PowerSolarflare", "PowerAlphaRex"};

// High over the level's middle, looking down on the hunt: left, centre, right.
constexpr glm::vec3 kRoarCameraPoints[3] = {
    {-18.f, 22.f, -26.f}, {0.f, 26.f, -30.f}, {18.f, 22.f, -26.f}};

GameObject& BuildRoarCamera(GameObject& game) {
    GameObject& points = Child(game, "RoarCameraPath");
    GameObject& cam = Child(game, "RoarCamera", false);
    cam.transform().SetPosition(kRoarCameraPoints[1]);
    auto& lens = cam.AddComponent<Camera>();
    lens.fieldOfView = 50.f;
    auto& path = cam.AddComponent<CameraPath>();
    for (int p = 0; p < 3; ++p) {
        GameObject& point = Child(points, "Point" + std::to_string(p));
        point.transform().SetPosition(kRoarCameraPoints[p]);
        path.Path.push_back(point.transform());
    }
    return cam;
}

}  // namespace

void BuildRoar(GameObject& game, TrexButtonController& controls, UIManager& hud) {
    GameObject& canvas = hud.gameObject();
    GameObject& roarCam = BuildRoarCamera(game);
    controls.RoarCam = roarCam;

    // Shown only while roaring: a warm see-through flash that fades within moments, so the
    // world and the HUD stay in view.
    GameObject& flash = Child(canvas, "RoarFlash", false);
    auto& picture = flash.AddComponent<Image>();
    picture.sprite = Sprite{"RoarFlare"};
    picture.color = Color{1.f, 0.95f, 0.85f, kFlashAlpha};
    auto& fade = flash.AddComponent<FlashFade>();
    fade.startAlpha = kFlashAlpha;
    fade.seconds = kFlashSeconds;
    controls.RoarObjects = {roarCam, flash};

    // Hidden while roaring: the cooldown ring and the ability buttons (the second one, as the
    // camera form of the roar start expects). On the touch rig, so a dead dinosaur shows none.
    GameObject* rig = hud.TouchRig.Get();
    GameObject& controlsParent = rig ? *rig : canvas;
    GameObject& ring = Child(controlsParent, "SuperPowerRing");
    ring.AddComponent<Image>().sprite = Sprite{"SuperPowerRing"};
    GameObject& panel = Child(controlsParent, "SuperPowers");
    controls.OrignalObjects = {ring, panel};

    auto& power = Child(game, "SuperPower").AddComponent<SuperPowerManager>();
    power.max = kSuperPowerCooldown;
    power.Current = kSuperPowerFirst;
    const Ref<Component> target(controls);
    for (int i = 0; i < kDinosaurCount; ++i) {
        GameObject& button = Child(panel, "SuperPower" + std::to_string(i), false);
        button.AddComponent<Image>().sprite = Sprite{kPowerSprites[i]};
        button.AddComponent<Button>().onClick.AddBinding(target, "OnRoarButtonEnter");
        power.superPowerButtons.push_back(button);
        power.ActiveForPlayer.push_back(i);
    }
}

}  // namespace game::data
