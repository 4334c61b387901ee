#include <cmath>
#include <cstdio>

#include "data/Scenes.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "state/CashPanelHandler.hpp"
#include "state/CashShow.hpp"
#include "state/ChangeLightColor.hpp"
#include "state/FinancialManager.hpp"
#include "state/GameSettings.hpp"
#include "state/PlayerManager.hpp"
#include "state/PlayerSizeManager.hpp"
#include "state/StringKeys.hpp"

using namespace platform;

namespace game::data {
namespace {

constexpr Color kMainSceneAmbient{0.42f, 0.45f, 0.5f, 1.f};

// Lengths of the twelve dinosaurs' size vectors, in garage order; the scale is a tenth of it.
constexpr float kSizeLengths[12] = {9.f,  10.f, 11.f, 12.f, 13.f, 14.f,
                                    15.f, 16.f, 17.f, 18.f, 19.f, 20.f};

GameObject& Child(World& w, GameObject& parent, const char* name) {
    return w.CreateObject(name, &parent.transform());
}

void BuildManagers(World& w) {
    GameObject& managers = w.CreateObject("GameManagers");
    managers.AddComponent<FinancialManager>();

    auto& player = managers.AddComponent<PlayerManager>();
    player.healthkey = "HealthUpgrade";
    player.biteForcekey = "BiteForceUpgrade";
    player.runspeedkey = "RunSpeedUpgrade";
    player.radartimingkey = "RadarTimingUpgrade";
    player.boastTimekey = "BoostTimeUpgrade";
    player.maxhealth = player.maxbiteForce = player.maxrunspeed = 5;
    player.maxradartiming = player.maxboastTime = 5;

    auto& sizes = managers.AddComponent<PlayerSizeManager>();
    for (float len : kSizeLengths) {
        const float c = len / std::sqrt(3.f);
        sizes.playerSizes.emplace_back(c, c, c);
    }

    w.CreateObject("Environment").AddComponent<ChangeLightColor>();
}

void BuildCanvas(World& w) {
    GameObject& canvas = w.CreateObject("Canvas");

    auto& cash = canvas.AddComponent<CashShow>();
    cash.CoinsText = Child(w, canvas, "CoinsText").AddComponent<StyledText>();
    cash.gemsText = Child(w, canvas, "GemsText").AddComponent<StyledText>();

    auto& legacy = canvas.AddComponent<CashPanelHandler>();
    legacy.CastTotalText = Child(w, canvas, "CashTotalText").AddComponent<Text>();
    GameObject& cashPanel = Child(w, canvas, "CashPanel");
    cashPanel.SetActive(false);
    legacy.Cashpanel = cashPanel;
    Child(w, canvas, "CashButton")
        .AddComponent<Button>()
        .onClick.AddBinding(Ref<Component>(legacy), "CashPanelShow");

    GameObject& settingsPanel = Child(w, canvas, "SettingsPanel");
    auto makeSwitch = [&](const char* name) -> Slider& {
        auto& s = Child(w, settingsPanel, name).AddComponent<Slider>();
        s.SetWholeNumbers(true);
        return s;
    };
    auto& push = makeSwitch("PushNotificationsSlider");
    auto& sound = makeSwitch("SoundSlider");
    settingsPanel.SetActive(false);
    // On the canvas, not the panel: the panel starts hidden and the switches apply at once.
    auto& settings = canvas.AddComponent<GameSettings>();
    settings.pushNotificationsSlider = push;
    settings.soundSlider = sound;
    settings.SettingsPanel = settingsPanel;
    Child(w, canvas, "SettingsButton")
        .AddComponent<Button>()
        .onClick.AddBinding(Ref<Component>(settings), "SettingsPanelActive", true);
    Child(w, settingsPanel, "CloseButton")
        .AddComponent<Button>()
        .onClick.AddBinding(Ref<Component>(settings), "SettingsPanelActive", false);
}

}  // namespace

void BuildMainScene(World& w) {
    RenderSettings::SetAmbientLight(kMainSceneAmbient);
    BuildManagers(w);
    BuildCanvas(w);
}

void RegisterScenes(World& world) {
    world.RegisterScene(kMainScene, "Main", BuildMainScene);
}

void DescribeState(std::ostream& out) {
    if (auto* wallet = FinancialManager::instance.Get()) {
        out << "wallet: " << wallet->coins << " coins, " << wallet->gems << " gems";
        if (auto* show = CashShow::instance.Get(); show && show->CoinsText && show->gemsText)
            out << " (labels \"" << show->CoinsText->text << "\" and \"" << show->gemsText->text
                << "\")";
        out << "\n";
    } else {
        out << "wallet: none in this scene\n";
    }
    out << "legacy cash total: " << Prefs::GetInt(StringKeys::Key_CashtOTAL, 0) << "\n";
    if (auto* player = PlayerManager::instance.Get())
        out << "dinosaur index: " << player->playerLevel << "\n";
    if (auto* settings = GameSettings::Instance.Get()) {
        out << "settings: sound " << (settings->soundEnabled ? "on" : "off")
            << ", push notifications " << (settings->pushNotificationsEnabled ? "on" : "off")
            << ", listener volume " << AudioListener::volume() << "\n";
    }
    const Color a = RenderSettings::ambientLight();
    char line[96];
    std::snprintf(line, sizeof line, "ambient light: %.2f %.2f %.2f\n", static_cast<double>(a.r),
                  static_cast<double>(a.g), static_cast<double>(a.b));
    out << line;
}

}  // namespace game::data
