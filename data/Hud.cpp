#include "data/Hud.hpp"
#include "data/Builders.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "menus/PauseManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "player/AttackImageController.hpp"
#include "player/BoastManger.hpp"
#include "player/HungerManger.hpp"
#include "player/RadarHelper.hpp"
#include "player/RadarManger.hpp"
#include "player/StarvingEffect.hpp"
#include "player/TargetArrowsText.hpp"
#include "player/TrexButtonController.hpp"
#include "run/DinoDistanceManager.hpp"
#include "run/FireBotton.hpp"
#include "run/LevelStatics.hpp"
#include "run/LevelUpContent.hpp"
#include "run/ScoreSystem.hpp"
#include "run/SurvialTimer.hpp"
#include "run/Timer.hpp"
#include "run/UIManager.hpp"
#include "state/GameSettings.hpp"

using namespace platform;

namespace game::data {

void SaveMeCountdown::Show() {
    StyledText* text = label.Get();
    const UIManager* hud = UIManager::instance.Get();
    if (!text || !hud) return;
    // Whole seconds, truncated as every on-screen count of seconds is.
    const float left =
        std::isfinite(hud->SaveMeTime) ? std::clamp(hud->SaveMeTime, 0.f, 999999.f) : 0.f;
    text->text = std::to_string(static_cast<int>(left));
}

void InRunSoundSwitch::OnCreate() {
    Slider* own = slider.Get();
    if (!own) return;
    own->onValueChanged.AddListener([](float v) {
        const GameSettings* settings = GameSettings::Instance.Get();
        if (Slider* menu = settings ? settings->soundSlider.Get() : nullptr) menu->SetValue(v);
    });
}

void InRunSoundSwitch::OnEnable() {
    Slider* own = slider.Get();
    const GameSettings* settings = GameSettings::Instance.Get();
    if (own && settings) own->SetValueWithoutNotify(settings->soundEnabled ? 1.f : 0.f);
}

namespace {

// A pop-up shows for this long and then removes itself.
constexpr float kPopUpSeconds = 1.5f;

// What the radar points at, each with its arrow.
constexpr std::pair<const char*, const char*> kRadarTargets[] = {
    {"Ally", "ArrowPrey"},
    {"GemDino", "ArrowGem"},
    {"Enemy", "ArrowEnemy"},
    {"Artefact", "ArrowArtefact"},
};

Text& Label(GameObject& parent, const char* name, const char* text = "") {
    auto& label = Child(parent, name).AddComponent<Text>();
    label.text = text;
    return label;
}

StyledText& StyledLabel(GameObject& parent, const char* name) {
    return Child(parent, name).AddComponent<StyledText>();
}

Slider& Bar(GameObject& parent, const char* name) {
    auto& bar = Child(parent, name).AddComponent<Slider>();
    bar.SetWholeNumbers(true);
    bar.SetInteractable(false);  // a display, not a control
    return bar;
}

Button& ButtonOn(GameObject& parent, const char* name, bool active = true) {
    GameObject& o = Child(parent, name, active);
    o.AddComponent<Image>().sprite = Sprite{name};
    return o.AddComponent<Button>();
}

Ref<GameObject> Panel(GameObject& parent, const char* name, bool active = false) {
    return Child(parent, name, active);
}

// An image with an amount under it, gone after a moment.
void AmountPopUp(GameObject& root, const char* sprite) {
    root.AddComponent<Image>().sprite = Sprite{sprite};
    Label(root, "Amount");
    Destroy(root, kPopUpSeconds);
}

void PicturePopUp(GameObject& root, const char* sprite) {
    root.AddComponent<Image>().sprite = Sprite{sprite};
    Destroy(root, kPopUpSeconds);
}

const Template& CoinPopUp() {
    static const Template t{"CoinPopUp", [](GameObject& r) { AmountPopUp(r, "Coin"); }};
    return t;
}
const Template& ScorePopUp() {
    static const Template t{"ScorePopUp", [](GameObject& r) { AmountPopUp(r, "Score"); }};
    return t;
}
const Template& GemPopUp() {
    static const Template t{"GemPopUp", [](GameObject& r) { PicturePopUp(r, "Gem"); }};
    return t;
}
const Template& ArtefactPopUp() {
    static const Template t{"ArtefactPopUp", [](GameObject& r) { PicturePopUp(r, "Artefact"); }};
    return t;
}

// The on-screen controls. The stick and the jump button are the touch-input kit's own (its
// virtual axes and "Jump"); the rest are buttons bound by name.
GameObject& BuildTouchRig(GameObject& hud, TrexButtonController& controls, UIManager& ui,
                          FireBotton& fire) {
    GameObject& rig = Child(hud, "TouchRig");
    Child(rig, "Joystick").AddComponent<Image>().sprite = Sprite{"Joystick"};
    Child(rig, "JumpButton").AddComponent<Image>().sprite = Sprite{"JumpButton"};
    const Ref<Component> target(controls);

    Button& boost = ButtonOn(rig, "BoostButton");
    boost.onPointerDown.AddBinding(target, "OnBoastButtonEnter");
    boost.onPointerUp.AddBinding(target, "OnBoastButtonExit");

    // Shown only while an enemy is in reach; the attack prompt runs under it.
    Button& attack = ButtonOn(rig, "AttackButton", false);
    attack.onPointerDown.AddBinding(target, "OnAttackButtonEnter");
    GameObject& prompt = Child(attack.gameObject(), "AttackPrompt");
    prompt.AddComponent<Image>().sprite = Sprite{"Prompt"};
    prompt.AddComponent<AttackImageController>();
    ui.AttackButton = attack.gameObject();

    Button& radar = ButtonOn(rig, "RadarButton");
    radar.onPointerDown.AddBinding(target, "OnRadarPreesed");
    radar.gameObject().AddComponent<AudioSource>().clip = AudioClip{"RadarReady", 0.6f};
    Child(radar.gameObject(), "RadarFill").AddComponent<Image>().sprite = Sprite{"RadarFill"};
    ButtonOn(rig, "FireButton").onPointerDown.AddBinding(Ref<Component>(fire), "FireStart");
    return rig;
}

// The radar: its timer on the HUD, bound to the rig's radar button, and its screen-space canvas
// whose child draws an arrow for every tracked target while the radar is on.
void BuildRadar(GameObject& hud, GameObject& rig) {
    auto& timer = hud.AddComponent<RadarManger>();
    Transform* button = rig.transform().Find("RadarButton");
    Button& press = *button->gameObject().GetComponent<Button>();
    press.onPointerDown.AddBinding(Ref<Component>(timer), "RadarPreesed");
    timer.RadarButton = press;
    timer.DinoImage = button->Find("RadarFill")->gameObject().GetComponent<Image>();

    GameObject& canvas = Child(hud, "RadarCanvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasGroup>();
    canvas.AddComponent<RadarHelper>();
    timer.RadarCanvas = canvas;
    auto& arrows = Child(canvas, "TargetArrowsText").AddComponent<TargetArrowsText>();
    for (const auto& [tag, sprite] : kRadarTargets) {
        arrows.tagsToFind.emplace_back(tag);
        arrows.arrowSprites.push_back(Sprite{sprite});
    }
    arrows.SetEnabled(false);  // the player spawner hands it the camera and switches it on
}

// The pause button on the in-run panel and the pause panel with its four ways out.
void BuildPause(GameObject& hud, GameObject& main) {
    auto& pause = hud.AddComponent<PauseManager>();
    const Ref<Component> target(pause);
    ButtonOn(main, "PauseButton").onClick.AddBinding(target, "Pausepanel");
    GameObject& panel = *Panel(hud, "PausePanel");
    pause.pausemenu = panel;
    ButtonOn(panel, "ResumeButton").onClick.AddBinding(target, "Resume");
    ButtonOn(panel, "MainMenuButton").onClick.AddBinding(target, "MainMenu");
    ButtonOn(panel, "ReplayButton").onClick.AddBinding(target, "Replay");
    Button& next = ButtonOn(panel, "NextButton");
    next.onClick.AddBinding(target, "next");
    pause.nextbutton = next.gameObject();
}

}  // namespace

UIManager& BuildHud(GameObject& parent, TrexButtonController& controls, GameObject& sceneCamera,
                    const HudOptions& options) {
    GameObject& hud = Child(parent, "HUD");
    // Update order: the countdown, then the clock, then the meter, so a run's survival time is
    // the frames the meter lasted, the frame of the death included.
    auto& ui = hud.AddComponent<UIManager>();
    auto& clock = hud.AddComponent<SurvialTimer>();
    auto& meter = hud.AddComponent<HungerManger>();
    auto& tint = hud.AddComponent<StarvingEffect>();
    auto& boost = hud.AddComponent<BoastManger>();
    auto& fire = hud.AddComponent<FireBotton>();
    auto& score = hud.AddComponent<ScoreSystem>();
    auto& stats = hud.AddComponent<LevelStatics>();
    auto& distance = hud.AddComponent<DinoDistanceManager>();

    // The in-run panel: bars, clocks and counters.
    GameObject& main = Child(hud, "Mainpanel");
    ui.Mainpanel = main;
    meter.HungerBar = Bar(main, "HungerBar");
    meter.hungers = options.meterStart;
    meter.starwingAmount = options.starvingThreshold;
    meter.isHungerRequired = true;
    tint.originalColor = Color::white;  // the dinosaurs' materials are untinted
    boost.BoastBar = Bar(main, "BoostBar");
    score.ScoreText = Label(main, "ScoreText", "0");
    clock.keyforsurvival = kBestSurvivalKey;
    clock.lessthenMax = true;
    clock.timertext = StyledLabel(main, "SurvivalClock");
    clock.maxText = StyledLabel(main, "BestTimeMargin");
    distance.distText = StyledLabel(main, "TargetDistance");
    stats.Killtext = Label(main, "KillText", "Kill:0");
    stats.MarkText = Label(main, "SaveText", "Save:0");
    ui.cashText = Label(main, "CashText", ":0");
    if (options.timedModeSeconds) {
        auto& timed = hud.AddComponent<Timer>();
        timed.timer = *options.timedModeSeconds;
        timed.timertext = Label(main, "TimedClock");
    }
    Button& settingsButton = ButtonOn(main, "SettingButton");
    settingsButton.onClick.AddBinding(Ref<Component>(ui), "ShowSettingPanel");
    ui.SettingButton = settingsButton.gameObject();

    BuildPause(hud, main);

    ui.TouchRig = BuildTouchRig(hud, controls, ui, fire);
    BuildRadar(hud, *ui.TouchRig);
    ui.MainPanel = Child(hud, "PopUps");
    ui.coinsImage = &CoinPopUp();
    ui.scoreImage = &ScorePopUp();
    ui.daimondImage = &GemPopUp();
    ui.ArtifactImage = &ArtefactPopUp();

    ui.starwingPanel = Panel(hud, "StarvingPanel");
    Label(*ui.starwingPanel, "Warning", "You are starving!");

    // The save-me panel of the countdown: the seconds left, a paid revive with its price and a
    // rewarded-ad one.
    ui.TimePanel = Panel(hud, "TimePanel");
    Label(*ui.TimePanel, "Title", "Revive before time runs out");
    ui.TimePanel->AddComponent<SaveMeCountdown>().label = StyledLabel(*ui.TimePanel, "Countdown");
    Button& gemRevive = ButtonOn(*ui.TimePanel, "GemReviveButton");
    gemRevive.onClick.AddBinding(Ref<Component>(ui), "PlayerGemRevive");
    Label(gemRevive.gameObject(), "PriceCaption", "Price");
    ui.gemtext = Label(gemRevive.gameObject(), "GemPrice", "1");
    ui.FreeReviveButton = ButtonOn(*ui.TimePanel, "FreeReviveButton").gameObject();
    Label(*ui.FreeReviveButton, "PriceCaption", "Watch an ad");

    ui.FightPanel = Panel(hud, "FightPanel");
    Bar(*ui.FightPanel, "EnemyLife");
    ui.CantEatPanel = Panel(hud, "CantEatPanel");
    ui.CantEatText = Label(*ui.CantEatPanel, "DinosaurName");
    ui.levelcompleteplane = Panel(hud, "LevelCompletePanel");
    ui.levelfaildplane = Panel(hud, "LevelFailedPanel");
    ui.DoubleRewardPanel = Panel(hud, "DoubleRewardPanel");
    ui.coinstext = Label(*ui.DoubleRewardPanel, "Coins");
    ButtonOn(*ui.DoubleRewardPanel, "DoubleItButton");
    ui.PopupPanel = Panel(hud, "PopupPanel");
    StyledLabel(*ui.PopupPanel, "Message");
    GameObject& banner = *Panel(hud, "LevelUpBanner");
    banner.AddComponent<LevelUpContent>().time = 3.f;
    ui.UIPanelLevelUpContent = banner;
    ui.SaveMePanel = Panel(hud, "SaveMePanel");
    // The in-run settings: the sound switch, and the way back to the run.
    ui.SettingPanel = Panel(hud, "SettingPanel");
    Label(*ui.SettingPanel, "Title", "Settings");
    Label(*ui.SettingPanel, "SoundCaption", "Sound (off / on)");
    Slider& sound = Child(*ui.SettingPanel, "SoundSlider").AddComponent<Slider>();
    sound.SetWholeNumbers(true);
    ui.SettingPanel->AddComponent<InRunSoundSwitch>().slider = sound;
    ButtonOn(*ui.SettingPanel, "CloseButton")
        .onClick.AddBinding(Ref<Component>(ui), "HideSettingPanel");

    ui.Maincam = sceneCamera;
    return ui;
}

}  // namespace game::data
