#include <cmath>
#include <cstdio>
#include <iterator>

#include "AdsManager/AdsManager.hpp"
#include "AdsManager/RewardedAdsButton.hpp"
#include "data/Ads.hpp"
#include "data/DailyReward.hpp"
#include "data/DinosaurTables.hpp"
#include "data/Dinosaurs.hpp"
#include "data/Garage.hpp"
#include "data/Hud.hpp"
#include "data/Level.hpp"
#include "data/Loader.hpp"
#include "data/Missions.hpp"
#include "data/NextScene.hpp"
#include "data/Roar.hpp"
#include "data/Scenes.hpp"
#include "data/ScreenLayout.hpp"
#include "menus/BiteBazarManager.hpp"
#include "menus/InfoPanelManger.hpp"
#include "menus/MenuManager.hpp"
#include "menus/RexNameManger.hpp"
#include "menus/SoundController.hpp"
#include "menus/SoundManager.hpp"
#include "menus/VideoHelper.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/services/AdSdkInterstitial.hpp"
#include "platform/services/GamesService.hpp"
#include "platform/services/TargetArrows.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/SoundButton.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiModule.hpp"
#include "player/HungerManger.hpp"
#include "player/PlayerSpawner.hpp"
#include "player/TargetArrowsText.hpp"
#include "player/TrexButtonController.hpp"
#include "run/AbilityKillCounter.hpp"
#include "run/AchievementSettings.hpp"
#include "run/AchivementManger.hpp"
#include "run/DistanceManager.hpp"
#include "run/EatCounter.hpp"
#include "run/GamesServiceAuthentication.hpp"
#include "run/ResultManager.hpp"
#include "run/UIManager.hpp"
#include "state/CashPanelHandler.hpp"
#include "state/CashShow.hpp"
#include "state/ChangeLightColor.hpp"
#include "state/FinancialManager.hpp"
#include "state/GameSettings.hpp"
#include "state/PlayerManager.hpp"
#include "state/PlayerSizeManager.hpp"
#include "state/StringKeys.hpp"
#include "world/TutorialManager.hpp"

using namespace platform;

namespace game::data {
namespace {

constexpr Color kMainSceneAmbient{0.42f, 0.45f, 0.5f, 1.f};

// What the shop's rewarded ads pay.
constexpr int32_t kOneGemReward = 4;
constexpr int32_t kHundredCoinsReward = 5;

// The twelve dinosaurs' names, in garage order; the cannot-eat panel shows them.
constexpr const char* kDinosaurNames[kDinosaurCount] = {
    "Baby Rex",   "Inferno Rex", "Frost Rex",  "Razor Rex", "Blaze Rex", "Rock Rex",
    "Shadow Rex", "Electro Rex", "Vortex Rex", "Toxic Rex", "Solar Rex", "Alpha Rex"};

// Lengths of the twelve dinosaurs' size vectors, in garage order; the scale is a tenth of it.
constexpr float kSizeLengths[12] = {9.f,  10.f, 11.f, 12.f, 13.f, 14.f,
                                    15.f, 16.f, 17.f, 18.f, 19.f, 20.f};

// Takes no active flag, so whatever has to start hidden is switched off afterwards with
// SetActive(false).
GameObject& Child(World& w, GameObject& parent, const char* name) {
    return w.CreateObject(name, &parent.transform());
}

void BuildManagers(World& w) {
    // A root object of its own: switching the menu or the game content off leaves these managers
    // running.
    GameObject& managers = w.CreateObject("GameManagers");
    managers.AddComponent<FinancialManager>();

    auto& player = managers.AddComponent<PlayerManager>();
    player.healthkey = "HealthUpgrade";
    player.biteForcekey = "BiteForceUpgrade";
    player.runspeedkey = "RunSpeedUpgrade";
    player.radartimingkey = "RadarTimingUpgrade";
    player.boastTimekey = "BoostTimeUpgrade";
    // All five upgrades share the same top value, 5.
    player.maxhealth = player.maxbiteForce = player.maxrunspeed = 5;
    player.maxradartiming = player.maxboastTime = 5;

    auto& sizes = managers.AddComponent<PlayerSizeManager>();
    for (float len : kSizeLengths) {
        // A vector with three equal parts c has the length c times the root of 3, so dividing by
        // that root gives the wanted length. For 9 each part is about 5.196, and the root of 3 *
        // 5.196 * 5.196 is 9 again; a tenth of it makes the scale 0.9.
        const float c = len / std::sqrt(3.f);
        sizes.playerSizes.emplace_back(c, c, c);
    }

    // The position in this list is the garage index, as it is in playerSizes above. Reordering one
    // table without the other would give a dinosaur another one's name or size.
    managers.AddComponent<RexNameManger>().RexNames.assign(std::begin(kDinosaurNames),
                                                           std::end(kDinosaurNames));
    w.CreateObject("Environment").AddComponent<ChangeLightColor>();
}

// The menu's canvas: balances, the older cash panel, settings, the main panel with the play
// button, and the results panel the run's end opens.
GameObject& BuildCanvas(World& w, GameObject& menu) {
    GameObject& canvas = Child(w, menu, "Canvas");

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
        // With whole numbers only, the handle cannot rest at a fraction, which lets the slider
        // serve as a switch.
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
    // The value bound after the operation's name is its argument: this button passes true to open
    // the panel, and the close button passes false to the same method.
    Child(w, canvas, "SettingsButton")
        .AddComponent<Button>()
        .onClick.AddBinding(Ref<Component>(settings), "SettingsPanelActive", true);
    Child(w, settingsPanel, "CloseButton")
        .AddComponent<Button>()
        .onClick.AddBinding(Ref<Component>(settings), "SettingsPanelActive", false);
    return canvas;
}

// The menu camera's two views.
std::shared_ptr<const AnimatorController> MenuCameraGraph() {
    // A static local, so the graph is built at the first call and the same constant object is
    // handed out from then on. Changing it for one animator would change it for all its users,
    // hence the const.
    static const std::shared_ptr<const AnimatorController> graph = [] {
        auto g = std::make_shared<AnimatorController>();
        g->name = "MenuCamera";
        g->parameters = {AnimatorParameter::Trigger("InfoCame"),
                         AnimatorParameter::Trigger("MenuCamBack")};
        AnimatorLayer base;
        base.name = "Base";
        for (const char* view : {"MenuView", "InfoView"}) {
            AnimatorState s;
            s.name = view;
            // The clip carries the state's own name, so renaming a view means renaming its clip as
            // well.
            s.clip = {view, 1.f, true, {}};
            base.states.push_back(std::move(s));
        }
        auto to = [](const char* state, const char* trigger) {
            AnimatorTransition t;
            t.destination = state;
            t.conditions = {{AnimatorConditionMode::If, trigger, 0.f}};
            t.duration = 0.5f;
            return t;
        };
        // The transitions start from any state, so each trigger leads to its view without the
        // graph having to list where the camera comes from. The trigger names must match the two
        // parameters declared above.
        base.anyStateTransitions = {to("InfoView", "InfoCame"), to("MenuView", "MenuCamBack")};
        g->layers.push_back(std::move(base));
        return g;
    }();
    return graph;
}

// Sign-in, achievements, the ad scheduler, the distance walked and the run's results: present
// from the scene's start, whichever content is shown.
ResultManager& BuildServices(World& w) {
    GameObject& services = w.CreateObject("GameServices");
    services.AddComponent<GamesServiceAuthentication>();
    services.AddComponent<AchivementManger>();
    services.AddComponent<EatCounter>();
    // Kept across scene loads, like the distance walked.
    w.CreateObject("SpecialAbilityKillCounter").AddComponent<SpecialAbilityKillCounter>();

    BuildAds(w);

    // Kept across scene loads with its own label.
    GameObject& walked = w.CreateObject("DistanceManager");
    // The label hangs under the kept object. On the menu's canvas it would go away with the scene,
    // and the component would be left without its text.
    walked.AddComponent<DistanceManager>().distanceText =
        Child(w, walked, "DistanceText").AddComponent<StyledText>();

    // The results live on a root object too, outside the menu and the game content, so they stay
    // active while either is off. The reference is returned because the labels do not exist yet:
    // BuildMenu makes them on its canvas and fills them in.
    return w.CreateObject("RunResults").AddComponent<ResultManager>();
}

// Makes a button whose click calls `operation` on `target`. The operation is found by its name as
// a string, so the compiler does not notice when the method is renamed; the spelling here has to
// follow the target's, odd ones included. The button is returned so that a caller can bind a
// second operation to the same click.
Button& MenuButton(World& w, GameObject& parent, const char* name, Component& target,
                   const char* operation) {
    Button& b = Child(w, parent, name).AddComponent<Button>();
    b.onClick.AddBinding(Ref<Component>(target), operation);
    return b;
}

// The music player on its own object, present in the menu and in play, with its volume slider
// in the settings panel.
SoundManager& BuildMusic(World& w, GameObject& settingsPanel) {
    GameObject& music = w.CreateObject("Music");
    music.AddComponent<AudioSource>();
    auto& player = music.AddComponent<SoundManager>();
    player.backgroundMusic = {"BackgroundMusic", 96.f};
    player.fightSound = {"FightMusic", 64.f};
    player.menuSound = {"MenuClick", 0.4f};
    auto& slider = Child(w, settingsPanel, "MusicSlider").AddComponent<Slider>();
    // Set before the listener is attached and without a notification, so building the scene does
    // not count as a change of volume and SwitchSound is not called.
    slider.SetValueWithoutNotify(1.f);
    player.m_soundSlider = slider;
    // The listener keeps a Ref and asks it at each change, so a change that comes after the player
    // is gone does nothing. A plain reference would reach a destroyed object. The slider's value
    // is ignored here, as SwitchSound takes no argument.
    slider.onValueChanged.AddListener([self = Ref<SoundManager>(player)](float) {
        if (SoundManager* m = self.Get()) m->SwitchSound();
    });
    return player;
}

// The main panel's sound controls: the switch's two buttons, each saying the state it shows,
// and the UI kit's sound button, which the music slider's changes flip too. The switch is the
// menu's one sound control: the kit's button keeps its own key and is not shown beside it, so
// the menu never shows two states at once.
void BuildSoundControls(World& w, GameObject& mainPanel, SoundManager& music) {
    auto& sound = mainPanel.AddComponent<SoundController>();
    sound.soundoff = MenuButton(w, mainPanel, "SoundOffButton", sound, "OnSoundOFF").gameObject();
    sound.soundon = MenuButton(w, mainPanel, "SoundOnButton", sound, "OnSoundON").gameObject();
    Child(w, *sound.soundoff, "State").AddComponent<Text>().text = "Sound: on";
    Child(w, *sound.soundon, "State").AddComponent<Text>().text = "Sound: off";
    GameObject& kit = Child(w, mainPanel, "SoundButton");
    kit.AddComponent<CanvasGroup>().SetAlpha(0.f);
    kit.AddComponent<Image>();
    auto& button = kit.AddComponent<SoundButton>();
    button.onSprite = Sprite{"SoundOn"};
    button.offSprite = Sprite{"SoundOff"};
    kit.AddComponent<Button>().onClick.AddListener([self = Ref<SoundButton>(button)] {
        if (SoundButton* b = self.Get()) b->Toggle();
    });
    music.m_soundButton = kit;
}

// The info screen: its three sub-panels with their tabs and the way back to the menu.
void BuildInfo(World& w, GameObject& canvas, InfoPanelManger& info) {
    // The panel is still active when this function returns; BuildMenu hides it after everything
    // else on the canvas is made.
    GameObject& panel = Child(w, canvas, "InfoPanel");
    info.infoPanel = panel;
    GameObject& inner = Child(w, panel, "InfoPaneliner");
    info.infoPaneliner = inner;
    info.NameText = Child(w, inner, "NameText").AddComponent<StyledText>();
    info.updatesPanel = Child(w, panel, "UpdatesPanel");
    GameObject& goals = Child(w, panel, "GoalsPanel");
    Child(w, goals, "GoalsText").AddComponent<StyledText>().text =
        "Hunt prey, beat the mission monsters, outlive your best time.";
    info.GoalsPanel = goals;
    // The tabs and the back button all call the one InfoPanelManger, which was given the three
    // sub-panels above, so a further tab needs both a panel field and an operation there.
    MenuButton(w, panel, "InfoTab", info, "infpanelinerShow");
    MenuButton(w, panel, "UpgradeTab", info, "updatesPanelShow");
    MenuButton(w, panel, "GoalsTab", info, "GoalsPanelShow");
    MenuButton(w, panel, "BackButton", info, "Infortomenu");
}

// The shop: three tabs over the main panel.
void BuildShop(World& w, GameObject& canvas, GameObject& mainPanel) {
    GameObject& panel = Child(w, canvas, "BiteBazarPanel");
    auto& shop = canvas.AddComponent<BiteBazarManager>();
    shop.BiteBazrPanel = panel;
    shop.Mainpanel = mainPanel;
    // Each tab offers what a rewarded ad pays in its currency; the third holds the goals.
    auto offer = [&](const char* tab, const char* icon, const char* what, int32_t reward) {
        GameObject& t = Child(w, panel, tab);
        Child(w, t, "Icon").AddComponent<Image>().sprite = Sprite{icon};
        Child(w, t, "Offer").AddComponent<Text>().text = what;
        GameObject& watch = Child(w, t, "WatchAdButton");
        auto& ad = watch.AddComponent<RewardedAdsButton>();
        watch.AddComponent<Button>().onClick.AddBinding(Ref<Component>(ad), "ShowAd", reward);
        return Ref<GameObject>(t);
    };
    shop.GemsPaneliner = offer("GemsPanel", "Gem", "Watch a short ad: +1 gem", kOneGemReward);
    shop.CoinsPanel =
        offer("CoinsPanel", "Coin", "Watch a short ad: +100 coins", kHundredCoinsReward);
    GameObject& forYou = Child(w, panel, "ForYouPanel");
    forYou.AddComponent<VideoHelper>();
    Child(w, forYou, "GoalsText").AddComponent<Text>().text =
        "Hunt prey, beat the mission monsters, outlive your best time.";
    shop.ForYouPanel = forYou;
    shop.NameText = Child(w, panel, "NameText").AddComponent<StyledText>();
    MenuButton(w, panel, "GemsTab", shop, "GemspanelinerShow");
    MenuButton(w, panel, "CoinsTab", shop, "CoinsPanelShow");
    MenuButton(w, panel, "ForYouTab", shop, "GoalsPanelShow");
    MenuButton(w, panel, "BackButton", shop, "BiiteBazarToMenu");
    Button& open = MenuButton(w, mainPanel, "ShopButton", shop, "MenuToBiiteBazar");
    open.onClick.AddBinding(Ref<Component>(shop), "UpdateText");
    panel.SetActive(false);
}

struct Menu {
    GameObject* canvas = nullptr;
    GameObject* mainPanel = nullptr;
    InfoPanelManger* info = nullptr;
};

Menu BuildMenu(World& w, GameObject& menu, MenuManager& switcher, ResultManager& figures) {
    GameObject& camera = Child(w, menu, "MenuCamera");
    camera.AddComponent<Camera>();
    camera.AddComponent<Animator>(MenuCameraGraph());
    camera.transform().SetPosition({0.f, 3.f, -10.f});
    switcher.MainCamera = camera;

    GameObject& canvas = BuildCanvas(w, menu);
    SoundManager& music = BuildMusic(w, *canvas.GetComponent<GameSettings>()->SettingsPanel);
    GameObject& mainPanel = Child(w, canvas, "MainPanel");
    switcher.MainPanel = mainPanel;
    MenuButton(w, mainPanel, "PlayButton", switcher, "PlayButton");
    MenuButton(w, mainPanel, "RateButton", switcher, "RateUs");
    BuildSoundControls(w, mainPanel, music);

    auto& info = menu.AddComponent<InfoPanelManger>();
    menu.AddComponent<InfoPaneManger>();
    info.Mainpanel = mainPanel;
    info.Camera = camera;
    MenuButton(w, mainPanel, "InfoButton", info, "MenuToInfoPanelinfo");
    MenuButton(w, mainPanel, "UpgradeButton", info, "MenuToInfoPanelupGrade");
    MenuButton(w, mainPanel, "GoalsButton", info, "MenuToInfoPanelGoals");
    BuildInfo(w, canvas, info);
    BuildGarage(menu, canvas, switcher, info);
    if (GameObject* garage = switcher.GaragePanel.Get())
        MenuButton(w, *garage, "GarageBackButton", switcher, "GrageBackButton");
    BuildShop(w, canvas, mainPanel);
    BuildDailyReward(canvas, mainPanel);

    GameObject& results = Child(w, canvas, "ResultPanel");
    info.ResultPanel = results;
    auto label = [&](const char* name) -> Ref<Text> {
        auto& text = Child(w, results, name).AddComponent<Text>();
        text.text = "0";
        return text;
    };
    figures.scoreText = label("ScoreText");
    figures.survivalTimeText = label("SurvivalTimeText");
    figures.survivalBonusText = label("SurvivalBonusText");
    figures.CoinsCollectedText = label("CoinsCollectedText");
    figures.artifactCoinText = label("ArtefactCoinsText");
    figures.totalCoinText = label("TotalCoinsText");
    figures.killsText = label("KillsText");
    // Hidden: the run's coins are paid as they are earned, and no reward doubles them at the
    // results (the hunt's double reward doubles only a pending hunt, never one here).
    GameObject& doubleIt = Child(w, results, "DoubleRewardButton");
    doubleIt.AddComponent<Button>();
    doubleIt.SetActive(false);
    figures.ResulDoubleRewardButton = doubleIt;
    // Leaving the results: the menu's clip over the way back through the loader.
    Button& back = MenuButton(w, results, "BackButton", info, "Resultomenu");
    back.onClick.AddBinding(Ref<Component>(music), "PlayMenuSound");
    results.SetActive(false);
    info.infoPanel->SetActive(false);
    return {&canvas, &mainPanel, &info};
}

// On the game content's root: what entering play needs, whichever road enters it (the garage's
// play button, the restart road, the next loop).
class PlayEntry : public Component {
  public:
    Ref<HungerManger> meter;

    // Before the content's starts: the chosen dinosaur's meter start reaches the meter first.
    void OnEnable() override {
        // Runs each time the content is switched on, so every entry into play sets the meter
        // again. Without a meter or a player manager nothing is written, and the meter keeps the
        // value it has.
        const PlayerManager* players = PlayerManager::instance.Get();
        HungerManger* m = meter.Get();
        if (!m || !players) return;
        const int i = players->playerLevel;
        // The range is checked before the cast: an index of -1 would otherwise become a huge
        // size_t and read far outside the table. An index outside the range leaves the meter as it
        // is.
        if (i >= 0 && i < kDinosaurCount) m->hungers = kMeterStart[static_cast<size_t>(i)];
    }
    // The level is on now, its city built: its navigation mesh is made once, here.
    void OnStart() override { BuildNavigation(World::Current()); }
};

void BuildGameContent(World& w, GameObject& game) {
    GameObject& sceneCamera = Child(w, game, "LevelCamera");
    sceneCamera.AddComponent<Camera>();
    sceneCamera.transform().SetPosition({0.f, 30.f, -40.f});
    sceneCamera.transform().LookAt({0.f, 0.f, 0.f});

    // The off-screen arrows point the way to the fights' beacons, over the view (the radar's
    // own arrows point at the prey and the enemies).
    GameObject& arrows = Child(w, game, "TargetArrows");
    arrows.AddComponent<Canvas>();
    auto& offScreen = arrows.AddComponent<TargetArrows>();
    offScreen.tags = {kTutorialBeaconTag, kBeaconTag};
    offScreen.sprites = {Sprite{"ArrowFightGoal"}, Sprite{"ArrowBeacon"}};
    offScreen.arrowSize = 72.f;
    offScreen.edgeInset = 60.f;
    offScreen.SetEnabled(false);
    arrows.SetActive(false);

    auto& controls = Child(w, game, "Controls").AddComponent<TrexButtonController>();
    Child(w, game, "Tutorial").AddComponent<TutorialManager>();

    UIManager& hud = BuildHud(game, controls, sceneCamera, HudOptions{});
    BuildRoar(game, controls, hud);
    // After the HUD: the level's first spawns find the radar in place.
    BuildLevel(game);
    BuildMissions(game, hud);
    game.AddComponent<PlayEntry>().meter = hud.GetComponent<HungerManger>();
    GameObject& rain = Child(w, game, "Rain");
    rain.SetActive(false);
    hud.Rain = rain;

    auto& spawner = Child(w, game, "PlayerSpawner").AddComponent<PlayerSpawner>();
    spawner.PlayerCameras = PlayerCameraTemplates();
    spawner.reference = DinosaurTemplates();
    spawner.targetArrows = offScreen;
    spawner.targetArrowsText = hud.gameObject().GetComponentInChildren<TargetArrowsText>(true);
}

}  // namespace

// Puts the scene together. The services come before the menu because BuildMenu writes its labels
// into the results component, and the switcher knows both content roots before any button that
// calls it is made.
void BuildMainScene(World& w) {
    RenderSettings::SetAmbientLight(kMainSceneAmbient);
    BuildManagers(w);
    ResultManager& results = BuildServices(w);
    auto& switcher = w.CreateObject("MenuManager").AddComponent<MenuManager>();
    GameObject& menu = w.CreateObject("MenuContent");
    GameObject& game = w.CreateObject("GameContent");
    switcher.MenuContant = menu;
    switcher.GameContant = game;
    const Menu m = BuildMenu(w, menu, switcher, results);
    (void)m;
    BuildGameContent(w, game);
    // Gets the finished game tree, so anything that adds a button there has to run before this
    // line.
    BindRewardedButtons(game);
    // The game content waits for the garage's play button.
    game.SetActive(false);
    // Last, when every object this function makes exists; one added after it would miss the
    // layout.
    ApplyScreenLayout(w);
}

// The builders are passed as functions, so registering builds nothing by itself.
void RegisterScenes(World& world) {
    world.RegisterScene(kLoaderScene, "Loader", BuildLoaderScene);
    world.RegisterScene(kMainScene, "Main", BuildMainScene);
    world.RegisterScene(kNextScene, "Next", BuildNextScene);
}

// Gives the selected dinosaur as an index that can be used for the tables, 0 to 11. With nothing
// stored the default 0 comes back silently; a stored -1 or 12 is logged and answered with 0, while
// the stored value itself is left unchanged.
int StoredSelection() {
    const int i = Prefs::GetInt(StringKeys::Key_PlayerSelected, 0);
    if (i >= 0 && i < kDinosaurCount) return i;
    Log::Error("The stored selected dinosaur " + std::to_string(i) +
               " is not a dinosaur index; dinosaur 0 is used.");
    return 0;
}

// Enters play by calling the switcher directly instead of through a button. It acts only while the
// menu content's own switch is on, so a call during play, or in a scene without a MenuManager,
// returns false and changes nothing. True means that GamePlay was called.
bool PressPlay(World& world) {
    (void)world;
    MenuManager* menu = MenuManager::instance.Get();
    if (!menu || !menu->MenuContant || !menu->MenuContant->activeSelf()) return false;
    menu->GamePlay();
    return true;
}

bool ResultsShown() {
    const InfoPanelManger* info = InfoPanelManger::instance.Get();
    const GameObject* panel = info ? info->ResultPanel.Get() : nullptr;
    // The results panel lies under the menu's canvas and can keep its own switch on while the menu
    // content is off. Asking for the whole hierarchy counts it as shown only when its parents are
    // on too.
    return panel && panel->activeInHierarchy();
}

void DescribeResults(std::ostream& out) {
    const ResultManager* r = ResultManager::instance.Get();
    if (!r) {
        out << "results: none in this scene\n";
        return;
    }
    // Pairs each printed name with its label so that one loop writes all the lines. A missing
    // label still gets its line, marked as such, which keeps the number and order of lines the
    // same whenever a ResultManager exists.
    for (const auto& [what, label] :
         {std::pair{"score", r->scoreText}, std::pair{"survival time", r->survivalTimeText},
          std::pair{"survival bonus", r->survivalBonusText},
          std::pair{"coins collected", r->CoinsCollectedText},
          std::pair{"artefact coins", r->artifactCoinText},
          std::pair{"total coins", r->totalCoinText}, std::pair{"kills", r->killsText}}) {
        out << "results: " << what << " ";
        if (const Text* t = label.Get())
            out << "\"" << t->text << "\"\n";
        else
            out << "(no label)\n";
    }
}

void DescribeGamesService(std::ostream& out) {
    const GamesService& service = GamesService::Get();
    using Kind = GamesService::RequestKind;
    size_t reports = 0, accepted = 0, scores = 0;
    for (const GamesService::Request& r : service.requests()) {
        if (r.kind == Kind::AchievementProgress) {
            ++reports;
            // Adds 1 for a request that succeeded and 0 for one that did not: three reports with
            // one refused print as 3 reports, 2 accepted.
            accepted += r.succeeded;
        } else if (r.kind == Kind::Score) {
            ++scores;
        }
    }
    out << "games service: " << (service.localUserAuthenticated() ? "signed in" : "signed out")
        << ", " << reports << " achievement reports (" << accepted << " accepted), " << scores
        << " score reports\n";
    const AchievementSettings& ids = AchievementSettings::Current();
    // The table describes the settings' fields, and `ids.*f.member` reads the described field from
    // the current settings. The leaderboard id stands in the same table but is no achievement, so
    // it is passed over by name.
    for (const AchievementSettings::Field& f : AchievementSettings::Fields())
        if (f.name != "leaderboardId" && service.achievementUnlocked(ids.*f.member))
            out << "games service: achievement " << f.name << " unlocked\n";
    int64_t best = 0;
    // The score is passed out through `best`, and the result tells whether there is one. Without
    // one the line is left out, so the initial 0 is never printed as a score.
    if (service.bestScore(ids.leaderboardId, best))
        out << "games service: best score " << best << "\n";
}

void DescribeState(std::ostream& out) {
    if (auto* wallet = FinancialManager::instance.Get()) {
        out << "wallet: " << wallet->coins << " coins, " << wallet->gems << " gems";
        // The labels' text is printed beside the wallet's own figures, so a label that has not
        // caught up can be seen. Both labels must exist; if either is missing, the balances stand
        // alone.
        if (auto* show = CashShow::instance.Get(); show && show->CoinsText && show->gemsText)
            out << " (labels \"" << show->CoinsText->text << "\" and \"" << show->gemsText->text
                << "\")";
        out << "\n";
    } else {
        out << "wallet: none in this scene\n";
    }
    // Read from the stored preferences and not from a component, so this line appears in any
    // scene, with 0 when nothing is stored.
    out << "legacy cash total: " << Prefs::GetInt(StringKeys::Key_CashtOTAL, 0) << "\n";
    if (auto* player = PlayerManager::instance.Get())
        out << "dinosaur index: " << player->playerLevel << "\n";
    // Left out altogether when the component is absent, like the dinosaur index and the settings;
    // only the wallet says that it is missing.
    if (auto* walked = DistanceManager::Instance.Get()) {
        char line[96];
        // The size given to snprintf keeps the text inside the buffer and ends it with a null
        // whatever the distances are. The fixed words take 39 of the 95 usable characters, which
        // leaves 56 for the two figures; longer text would be cut and lose its line break.
        std::snprintf(line, sizeof line, "distance walked: %.2f this launch, %.2f in all\n",
                      static_cast<double>(walked->currentDistance),
                      static_cast<double>(walked->totalDistance));
        out << line;
    }
    if (auto* settings = GameSettings::Instance.Get()) {
        // The listener's volume stands next to the sound switch so that the stored choice and what
        // is really applied can be compared.
        out << "settings: sound " << (settings->soundEnabled ? "on" : "off")
            << ", push notifications " << (settings->pushNotificationsEnabled ? "on" : "off")
            << ", listener volume " << AudioListener::volume() << "\n";
    }
    const Color a = RenderSettings::ambientLight();
    char line[96];
    std::snprintf(line, sizeof line, "ambient light: %.2f %.2f %.2f\n", static_cast<double>(a.r),
                  static_cast<double>(a.g), static_cast<double>(a.b));
    out << line;
    DescribeMissions(out);
}

}  // namespace game::data
