/*
 * Assembles the scene that the run tests play in and wires the game's components to one another by
 * hand. Build makes the services answer without delay, creates the always-on objects, the menu
 * content and the switched-off game content, then starts a run through the menu. Spawn adds the
 * player camera and the dinosaur afterwards and relies on the HUD that Build made. Both advance
 * the world by whole frames, so clocks and meters have already moved when they return. The tests
 * reach the objects through the fixture's pointers, and two helpers inspect the pop-ups created
 * during play.
 */
#include "tests/run/RunScene.hpp"

#include <memory>

namespace run_test {

using platform::GameObject;
using platform::Transform;

namespace {

// The text sits on a child of the pop-up's root, so code that looks for it has to search the
// children, as LastPopUpText does.
platform::Template LabelledPopUp(const std::string& name) {
    return {name, [](GameObject& root) {
                GameObject& child =
                    platform::World::Current().CreateObject("label", &root.transform());
                child.AddComponent<platform::Text>();
            }};
}

// Each trigger leads from any state to a state of its own name, so the state reached tells which
// trigger was set last.
std::shared_ptr<const platform::AnimatorController> Triggers(
    std::initializer_list<const char*> names) {
    auto c = std::make_shared<platform::AnimatorController>();
    // Idle is the starting state, so an animator that still reports Idle has had no trigger take
    // effect.
    platform::AnimatorLayer layer{"Base", {{"Idle", {}, 1.f, {}}}, {}, "Idle"};
    for (const char* t : names) {
        c->parameters.push_back(platform::AnimatorParameter::Trigger(t));
        layer.states.push_back({t, {t, 1.f, true, {}}, 1.f, {}});
        // Leaving from any state matters for sequences: BackToLife has to be reachable from Death
        // as well as from Idle.
        platform::AnimatorTransition to;
        to.destination = t;
        to.conditions.push_back({platform::AnimatorConditionMode::If, t, 0.f});
        layer.anyStateTransitions.push_back(to);
    }
    c->layers.push_back(std::move(layer));
    return c;
}

}  // namespace

GameObject& RunTest::Obj(const std::string& name, Transform* parent, bool active) {
    GameObject& o = testing_support::MakeObject(name, parent);
    // The active state is set before the object is handed back, so components that a caller adds
    // to a switched-off object join it while it is off.
    o.SetActive(active);
    return o;
}

platform::Text& RunTest::Label(const std::string& name, Transform* parent) {
    return Obj(name, parent).AddComponent<platform::Text>();
}

// Sets up one scene and starts its run. Preferences that components read at their start must be
// stored before this call. Fields changed after it, such as the tutorial's key, only affect what
// is read later.
void RunTest::Build(const SceneOptions& o) {
    platform::GamesService& games = platform::GamesService::Get();
    // No latency still does not mean an answer within the call: it comes with a following frame,
    // which lets tests look at the moment between request and answer.
    games.settings.latencySeconds = 0.f;
    games.settings.signInSucceeds = o.signedIn;
    platform::AdSdk::Get().settings.loadLatencySeconds = 0.f;
    // These scenes look at the game, not at how long a full-screen ad covers it.
    platform::AdSdk::Get().settings.fullScreenSeconds = 0.f;

    // The templates are fixture members because the HUD is given their addresses further down;
    // locals would be gone once Build returns.
    coinTemplate = LabelledPopUp("CoinPopUp");
    scoreTemplate = LabelledPopUp("ScorePopUp");
    gemTemplate = {"GemPopUp", [](GameObject&) {}};
    artefactTemplate = {"ArtefactPopUp", [](GameObject& root) {
                            GameObject& child =
                                platform::World::Current().CreateObject("image", &root.transform());
                            child.AddComponent<platform::Image>();
                        }};

    // Always-on part of the scene.
    GameObject& walletObj = Obj("Wallet", nullptr);
    wallet = &walletObj.AddComponent<game::FinancialManager>();
    cashShow = &walletObj.AddComponent<game::CashShow>();
    coinsLabel = &Obj("CoinsLabel", nullptr).AddComponent<platform::StyledText>();
    gemsLabel = &Obj("GemsLabel", nullptr).AddComponent<platform::StyledText>();
    cashShow->CoinsText = *coinsLabel;
    cashShow->gemsText = *gemsLabel;
    players = &Obj("PlayerManager", nullptr).AddComponent<game::PlayerManager>();
    // Set before the first frame, so components that choose an achievement by dinosaur find the
    // right index when they start. Index 11, for example, gives the survival clock its 20 s
    // threshold.
    players->playerLevel = o.dinosaur;

    GameObject& services = Obj("Services", nullptr);
    signIn = &services.AddComponent<game::GamesServiceAuthentication>();
    achievements = &services.AddComponent<game::AchivementManger>();

    GameObject& adsObj = Obj("Ads", nullptr);
    // Without this option Build leaves the interstitial pointer unset, so only tests that keep the
    // option may use it.
    if (o.withInterstitial) interstitial = &adsObj.AddComponent<platform::AdSdkInterstitial>();
    ads = &adsObj.AddComponent<game::AdsManager>();

    // Menu content.
    menuContent = &Obj("MenuContent", nullptr);
    GameObject& menuPanel = Obj("MenuMainPanel", &menuContent->transform());
    // Hidden from the start, so finding it active later proves that the results were handed over.
    resultPanel = &Obj("ResultPanel", &menuContent->transform(), false);
    menuCamera = &Obj("MenuCamera", &menuContent->transform());
    menuCamera->AddComponent<platform::Animator>(Triggers({"InfoCame", "MenuCamBack"}));
    info = &Obj("Info", &menuContent->transform()).AddComponent<game::InfoPanelManger>();
    info->Mainpanel = menuPanel;
    info->ResultPanel = *resultPanel;
    info->Camera = *menuCamera;
    bonusText = &Label("BonusText", &resultPanel->transform());
    totalText = &Label("TotalText", &resultPanel->transform());
    coinsText = &Label("CoinsText", &resultPanel->transform());
    artefactText = &Label("ArtefactText", &resultPanel->transform());
    timeText = &Label("TimeText", &resultPanel->transform());
    scoreText = &Label("ScoreText", &resultPanel->transform());
    killsText = &Label("KillsText", &resultPanel->transform());
    GameObject& doubleButton = Obj("ResultDoubleReward", &resultPanel->transform());

    menu = &Obj("SceneFlow", nullptr).AddComponent<game::MenuManager>();
    menu->MenuContant = *menuContent;

    // Game content, built switched off as the scene holds it.
    gameContent = &Obj("GameContent", nullptr, false);
    menu->GameContant = *gameContent;
    Transform* g = &gameContent->transform();
    GameObject& hudObj = Obj("HUD", g);
    hud = &hudObj.AddComponent<game::UIManager>();
    Transform* h = &hudObj.transform();
    hud->Mainpanel = Obj("Mainpanel", h);
    hud->TouchRig = Obj("TouchRig", h);
    // Mainpanel and MainPanel are two different fields that differ only in case. The first is the
    // play panel that is hidden on death; this one is the parent under which LastPopUpText looks
    // for pop-ups.
    hud->MainPanel = Obj("PopUpParent", h);
    hud->TimePanel = Obj("TimePanel", h, false);
    hud->SaveMePanel = Obj("SaveMePanel", h, false);
    hud->FreeReviveButton = Obj("FreeRevive", h);
    hud->starwingPanel = Obj("Starving", h, false);
    hud->DoubleRewardPanel = Obj("DoubleReward", h, false);
    GameObject& fight = Obj("FightPanel", h, false);
    Obj("Bar", &fight.transform()).AddComponent<platform::Slider>();
    hud->FightPanel = fight;
    GameObject& popup = Obj("PopupPanel", h, false);
    Obj("Message", &popup.transform()).AddComponent<platform::StyledText>();
    hud->PopupPanel = popup;
    hud->AttackButton = Obj("AttackButton", h, false);
    hud->CantEatPanel = Obj("CantEat", h, false);
    hud->levelcompleteplane = Obj("LevelComplete", h, false);
    hud->levelfaildplane = Obj("LevelFailed", h, false);
    GameObject& banner = Obj("LevelUp", h, false);
    banner.AddComponent<game::LevelUpContent>().time = 3.f;
    hud->UIPanelLevelUpContent = banner;
    // Rain and the menu camera stand outside the game content. The effect starts switched off at
    // the top level and becomes a child of the dinosaur when that registers with the HUD.
    hud->Rain = Obj("Rain", nullptr, false);
    hud->Maincam = Obj("MenuCam", nullptr);
    hud->gemtext = Label("GemText", h);
    hud->cashText = Label("CashText", h);
    hud->coinstext = Label("DoubleRewardCoins", h);
    hud->CantEatText = Label("CantEatText", h);
    hud->coinsImage = &coinTemplate;
    hud->daimondImage = &gemTemplate;
    hud->ArtifactImage = &artefactTemplate;
    hud->scoreImage = &scoreTemplate;

    // After the HUD, so a death in the meter's step starts the countdown from the next frame.
    meter = &Obj("Meter", g).AddComponent<game::HungerManger>();
    // The starting amount also sets the maximum that a revive builds on: with 40, a revived meter
    // reads 50. At one unit a second and 0.25 s a frame, an amount of 3 lasts 12 frames.
    meter->hungers = o.hunger;
    meter->isHungerRequired = true;
    // The starving warning belongs to amounts below 30. A test that wants it sets the meter lower,
    // for example to 20.
    meter->starwingAmount = 30.f;
    fire = &Obj("Fire", g).AddComponent<game::FireBotton>();
    GameObject& scoreObj = Obj("Score", g);
    score = &scoreObj.AddComponent<game::ScoreSystem>();
    score->ScoreText = Label("ScoreLabel", &scoreObj.transform());
    GameObject& clockObj = Obj("Clock", g);
    clock = &clockObj.AddComponent<game::SurvialTimer>();
    // The best time is stored under the hashed form of this name, and the tests hash the same
    // literal to find it. Change both together.
    clock->keyforsurvival = "SurvivalBest";
    clockText = &Obj("ClockLabel", &clockObj.transform()).AddComponent<platform::StyledText>();
    clock->timertext = *clockText;
    results = &Obj("Results", g).AddComponent<game::ResultManager>();
    // These labels hang under the menu's result panel, not under the game content, so they can
    // still be seen after the hand-over switches the game content off.
    results->survivalBonusText = *bonusText;
    results->totalCoinText = *totalText;
    results->CoinsCollectedText = *coinsText;
    results->artifactCoinText = *artefactText;
    results->survivalTimeText = *timeText;
    results->scoreText = *scoreText;
    results->killsText = *killsText;
    results->ResulDoubleRewardButton = doubleButton;
    tutorial = &Obj("Tutorial", g).AddComponent<game::TutorialManager>();
    // Outside the timed mode Build does not set timed and timedText, so other tests must not use
    // them.
    if (o.timedMode) {
        GameObject& timedObj = Obj("TimedClock", g);
        timed = &timedObj.AddComponent<game::Timer>();
        // The clock already runs in the last frame of Build: a start of 30 reads 29.75 on return,
        // and a start of 3 reads 2.5 once Spawn has added its own frame.
        timed->timer = o.timedStart;
        timedText = &Label("TimedLabel", &timedObj.transform());
        timed->timertext = *timedText;
    }

    // The game content is still off, so this frame starts the menu side alone. GamePlay then
    // switches the content on with its wiring complete, and the second frame starts it. Merging
    // the two frames would change the times that the tests count on.
    tw.Frame();  // the menu starts
    menu->GamePlay();
    tw.Frame();  // the game content starts
}

// Brings the dinosaur into a running scene. Call it after Build, since the camera is handed to the
// HUD straight away.
void RunTest::Spawn() {
    playerCamera = &Obj("PlayerCamera", nullptr);
    follow = &playerCamera->AddComponent<platform::FollowCamera>();
    // Switched off here so that a test can see the hand-over turn it on.
    follow->SetEnabled(false);
    hud->AssignPlayerCamera(*playerCamera);
    dino = &Obj("Dino", nullptr);
    dino->SetTag("Player");
    // A position away from the origin on all three axes shows whether the effect really follows:
    // 40 above this point is (4, 41, -2).
    dino->transform().SetPosition({4.f, 1.f, -2.f});
    dinoAnimator =
        &dino->AddComponent<platform::Animator>(Triggers({"Death", "BackToLife", "Attack"}));
    rex = &dino->AddComponent<game::RexController>();
    tw.Frame();  // the dinosaur starts and registers with the HUD
}

// Looks at direct children only and compares the whole name, so pop-ups nested deeper are not
// counted.
int RunTest::PopUpCount(const GameObject& parent, const std::string& name) const {
    int n = 0;
    for (Transform* c : parent.transform().children())
        if (c->gameObject().name() == name) ++n;
    return n;
}

std::string RunTest::LastPopUpText(const std::string& name) const {
    // The marker tells "no such pop-up" apart from a pop-up whose label is empty.
    std::string text = "<none>";
    // Later matches overwrite earlier ones, so the text of the last child in order remains. A
    // match without a text component, such as a gem pop-up, leaves the previous result standing.
    for (Transform* c : hud->MainPanel->transform().children())
        if (c->gameObject().name() == name)
            if (auto* t = c->gameObject().GetComponentInChildren<platform::Text>(true))
                text = t->text;
    return text;
}

}  // namespace run_test
