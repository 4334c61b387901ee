#include "data/ScreenLayout.hpp"

#include <string_view>

#include "platform/core/GameObject.hpp"
#include "platform/input/Key.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"

using namespace platform;

namespace game::data {
namespace {

struct Place {
    const char* path;                 // from a root object, '/' between names
    float x, y;                       // centre, canvas pixels from the bottom-left
    float width = 0.f, height = 0.f;  // 0: keep the widget's own
    Key key = Key::Count;
    float fontSize = 0.f;  // labels; 0: keep
};

constexpr Place kPlaces[] = {
    // The menu.
    {"MenuContent/Canvas/CoinsText", 1010.f, 680.f, 0, 0, Key::Count, 32.f},
    {"MenuContent/Canvas/GemsText", 1180.f, 680.f, 0, 0, Key::Count, 32.f},
    {"MenuContent/Canvas/CashTotalText", 1010.f, 640.f},
    {"MenuContent/Canvas/CashButton", 1180.f, 625.f, 150.f, 48.f},
    {"MenuContent/Canvas/SettingsButton", 110.f, 670.f, 180.f, 56.f},
    {"MenuContent/Canvas/SettingsPanel", 640.f, 360.f, 620.f, 400.f},
    {"MenuContent/Canvas/SettingsPanel/PushNotificationsSlider", 640.f, 430.f, 300.f, 30.f},
    {"MenuContent/Canvas/SettingsPanel/SoundSlider", 640.f, 350.f, 300.f, 30.f},
    {"MenuContent/Canvas/SettingsPanel/CloseButton", 640.f, 230.f, 200.f, 60.f, Key::Backspace},
    {"MenuContent/Canvas/MainPanel/PlayButton", 640.f, 150.f, 340.f, 100.f, Key::Return},
    {"MenuContent/Canvas/ResultPanel", 640.f, 380.f, 520.f, 460.f},
    {"MenuContent/Canvas/ResultPanel/ScoreText", 640.f, 560.f, 0, 0, Key::Count, 44.f},
    {"MenuContent/Canvas/ResultPanel/SurvivalTimeText", 640.f, 500.f},
    {"MenuContent/Canvas/ResultPanel/SurvivalBonusText", 640.f, 460.f},
    {"MenuContent/Canvas/ResultPanel/CoinsCollectedText", 640.f, 420.f},
    {"MenuContent/Canvas/ResultPanel/ArtefactCoinsText", 640.f, 380.f},
    {"MenuContent/Canvas/ResultPanel/TotalCoinsText", 640.f, 340.f},
    {"MenuContent/Canvas/ResultPanel/KillsText", 640.f, 300.f},
    {"MenuContent/Canvas/ResultPanel/DoubleRewardButton", 640.f, 210.f, 300.f, 70.f, Key::D},
    {"DistanceManager/DistanceText", 640.f, 28.f, 0, 0, Key::Count, 22.f},
    // The run's HUD: bars and counters along the top.
    {"GameContent/HUD/Mainpanel/HungerBar", 210.f, 680.f, 340.f, 30.f},
    {"GameContent/HUD/Mainpanel/BoostBar", 170.f, 640.f, 260.f, 18.f},
    {"GameContent/HUD/Mainpanel/ScoreText", 640.f, 682.f, 0, 0, Key::Count, 40.f},
    {"GameContent/HUD/Mainpanel/SurvivalClock", 640.f, 640.f, 0, 0, Key::Count, 28.f},
    {"GameContent/HUD/Mainpanel/BestTimeMargin", 640.f, 610.f, 0, 0, Key::Count, 20.f},
    {"GameContent/HUD/Mainpanel/TimedClock", 640.f, 575.f},
    {"GameContent/HUD/Mainpanel/TargetDistance", 640.f, 70.f, 0, 0, Key::Count, 24.f},
    {"GameContent/HUD/Mainpanel/CashText", 930.f, 688.f},
    {"GameContent/HUD/Mainpanel/KillText", 1080.f, 688.f},
    {"GameContent/HUD/Mainpanel/SaveText", 1080.f, 652.f},
    {"GameContent/HUD/Mainpanel/SettingButton", 1232.f, 672.f, 64.f, 64.f, Key::P},
    // The touch rig: the stick bottom-left, the buttons bottom-right.
    {"GameContent/HUD/TouchRig/Joystick", 170.f, 170.f, 220.f, 220.f},
    {"GameContent/HUD/TouchRig/JumpButton", 1170.f, 120.f, 140.f, 140.f},
    {"GameContent/HUD/TouchRig/BoostButton", 1020.f, 90.f, 110.f, 110.f, Key::LeftShift},
    {"GameContent/HUD/TouchRig/AttackButton", 1110.f, 290.f, 150.f, 150.f, Key::J},
    {"GameContent/HUD/TouchRig/AttackButton/AttackPrompt", 1110.f, 390.f, 170.f, 36.f},
    {"GameContent/HUD/TouchRig/RoarButton", 960.f, 220.f, 100.f, 100.f, Key::R},
    {"GameContent/HUD/TouchRig/RadarButton", 1210.f, 440.f, 100.f, 100.f, Key::Q},
    {"GameContent/HUD/TouchRig/RadarButton/RadarFill", 1210.f, 440.f, 100.f, 100.f},
    {"GameContent/HUD/TouchRig/FireButton", 860.f, 100.f, 100.f, 100.f, Key::F},
    // Panels the run opens.
    {"GameContent/HUD/StarvingPanel/Warning", 640.f, 520.f, 0, 0, Key::Count, 40.f},
    {"GameContent/HUD/TimePanel", 640.f, 360.f, 560.f, 260.f},
    {"GameContent/HUD/TimePanel/GemReviveButton", 520.f, 340.f, 200.f, 80.f, Key::G},
    {"GameContent/HUD/TimePanel/GemReviveButton/GemPrice", 520.f, 300.f},
    {"GameContent/HUD/TimePanel/FreeReviveButton", 760.f, 340.f, 200.f, 80.f, Key::V},
    {"GameContent/HUD/FightPanel/EnemyLife", 640.f, 600.f, 420.f, 26.f},
    {"GameContent/HUD/CantEatPanel/DinosaurName", 640.f, 460.f, 0, 0, Key::Count, 34.f},
    {"GameContent/HUD/DoubleRewardPanel/Coins", 640.f, 420.f, 0, 0, Key::Count, 36.f},
    {"GameContent/HUD/DoubleRewardPanel/DoubleItButton", 640.f, 320.f, 260.f, 80.f},
    {"GameContent/HUD/PopupPanel/Message", 640.f, 420.f, 0, 0, Key::Count, 32.f},
    {"GameContent/HUD/PopUps", 640.f, 470.f},
    {"GameContent/HUD/SettingPanel", 640.f, 360.f, 520.f, 320.f},
    {"GameContent/HUD/SettingPanel/CloseButton", 640.f, 300.f, 220.f, 70.f, Key::P},
};

GameObject* FindPath(const std::vector<GameObject*>& roots, std::string_view path) {
    size_t slash = path.find('/');
    GameObject* at = nullptr;
    for (GameObject* r : roots)
        if (r->name() == path.substr(0, slash)) at = r;
    while (at && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        Transform* child = at->transform().Find(path.substr(0, slash));
        at = child ? &child->gameObject() : nullptr;
    }
    return at;
}

}  // namespace

void ApplyScreenLayout(World& world) {
    std::vector<GameObject*> roots;
    world.RootObjects(roots);
    for (const Place& p : kPlaces) {
        GameObject* o = FindPath(roots, p.path);
        if (!o) continue;
        o->transform().SetPosition({p.x, p.y, 0.f});
        const glm::vec2 size(p.width, p.height);
        const bool sized = p.width > 0.f && p.height > 0.f;
        auto* image = o->GetComponent<Image>();
        auto* button = o->GetComponent<Button>();
        auto* slider = o->GetComponent<Slider>();
        if (sized) {
            if (image) image->size = size;
            if (button) button->size = size;
            if (slider) slider->size = size;
            // A panel without a picture of its own gets a translucent backing.
            if (!image && !button && !slider) {
                auto& backing = o->AddComponent<Image>();
                backing.size = size;
                backing.color = Color{0.08f, 0.1f, 0.16f, 0.82f};
            }
        }
        if (button && p.key != Key::Count) button->shortcut = p.key;
        if (p.fontSize > 0.f)
            if (auto* styled = o->GetComponent<StyledText>()) styled->fontSize = p.fontSize;
    }
    // The touch kit's stick and jump button.
    if (GameObject* stick = FindPath(roots, "GameContent/HUD/TouchRig/Joystick"))
        stick->AddComponent<TouchStick>().radius = 90.f;
    if (GameObject* jump = FindPath(roots, "GameContent/HUD/TouchRig/JumpButton"))
        jump->AddComponent<TouchButton>().buttonName = "Jump";
    if (GameObject* warning = FindPath(roots, "GameContent/HUD/StarvingPanel/Warning"))
        if (auto* t = warning->GetComponent<Text>()) t->color = Color{1.f, 0.3f, 0.25f, 1.f};
}

}  // namespace game::data
