#include "data/Garage.hpp"

#include <array>
#include <cctype>
#include <string>

#include "AdsManager/RewardedAdsButton.hpp"
#include "data/Builders.hpp"
#include "data/DinosaurTables.hpp"
#include "data/Dinosaurs.hpp"
#include "menus/AbilitiesManager.hpp"
#include "menus/BorrowHelper.hpp"
#include "menus/CameraPath.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/InfoPanelManger.hpp"
#include "menus/MenuManager.hpp"
#include "menus/MenuRoarHandler.hpp"
#include "menus/RexNameManger.hpp"
#include "menus/RexUpgradeManager.hpp"
#include "menus/SmoothRotation.hpp"
#include "menus/UIImageColorChanger.hpp"
#include "menus/UIParcitcleManager.hpp"
#include "menus/UnwantedHelper.hpp"
#include "menus/UpgradeHandler.hpp"
#include "menus/VertexJawAbilityUi.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "run/AchievementSettings.hpp"
#include "world/EnemyParticleManager.hpp"

using namespace platform;

namespace game::data {
namespace {

// Reward types of the garage's ad buttons.
constexpr int kFreeUpgradeReward = 1;
constexpr int kBorrowReward = 7;

// Sized by kDinosaurCount but not checked for missing entries: a shorter list would compile and
// leave null pointers, which the std::string conversions below cannot take.
constexpr const char* kTitles[kDinosaurCount] = {
    "Baby Rex",   "Inferno Rex", "Frost Rex",  "Razor Rex", "Blaze Rex", "Rock Rex",
    "Shadow Rex", "Electro Rex", "Vortex Rex", "Toxic Rex", "Solar Rex", "Alpha Rex"};

// A default headless run earns a few thousand coins, so the second dinosaur comes after two or
// three runs and the last ones are long-term goals.
constexpr PerDinosaur<int> kCoinPrices = {0,     12000, 20000,  30000,  42000,  56000,
                                          72000, 90000, 110000, 135000, 160000, 200000};
// The first dinosaur costs 0 in both currencies; from the second on, the lock text offers the two
// prices as alternatives.
constexpr PerDinosaur<int> kGemPrices = {0, 20, 30, 40, 55, 70, 90, 110, 135, 160, 190, 250};

// Upgrade prices of levels 0 to 4, scaled up per dinosaur.
constexpr std::array<int, 5> kUpgradeSteps = {500, 1000, 1800, 3000, 5000};

// Texts for the stats labels, copied as they stand. The meter a run starts with is a separate
// table, kMeterStart, so the two have to be edited separately.
constexpr PerDinosaur<const char*> kHealth = {"100", "120", "140", "160", "180", "200",
                                              "220", "240", "260", "280", "300", "350"};
constexpr PerDinosaur<const char*> kSizes = {"Small",  "Small", "Medium", "Medium",
                                             "Medium", "Large", "Large",  "Large",
                                             "Huge",   "Huge",  "Huge",   "Giant"};
constexpr PerDinosaur<const char*> kAbilities = {
    "Quick bite",  "Fire breath",  "Ice bite",    "Razor claws", "Blaze dash",  "Rock skin",
    "Shadow roar", "Electro roar", "Vortex jaws", "Acid spit",   "Blaze wrath", "Solar flare"};

// The stage, far from the level so the two never meet: left, centre and right path points.
constexpr glm::vec3 kStage{0.f, 0.f, 600.f};
// The camera looks at the stage from the front (a model that stops turns towards +z), so the
// screen's left is the stage's +x.
constexpr glm::vec3 kPathPoints[3] = {{9.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {-9.f, 0.f, 0.f}};
// Heights of the first and last dinosaurs on the stage, units.
constexpr float kGarageShortest = 1.6f;
constexpr float kGarageTallest = 4.4f;

// Stands in for an effect's own end: a stage effect clears itself after a while.
class ShortLived : public Component {
  public:
    float seconds = 2.f;
    // The countdown starts with the component's first start, not when the template is defined, so
    // each spawned copy gets its full time.
    void OnStart() override { Destroy(gameObject(), seconds); }
};

const Template& MenuRockTemplate() {
    // Static because the stage's effect list keeps this template's address, which must outlive the
    // call.
    static const Template rock{"MenuRock", [](GameObject& root) {
                                   root.AddComponent<ShortLived>();
                                   Child(root, "Rocks");
                               }};
    return rock;
}

// "Walk" and "Idle" switch the loops; "Roare" plays the roar, whose event lights the stage.
std::shared_ptr<const AnimatorController> GarageModelGraph() {
    // Built on the first call and then shared by all twelve models; it is const, so no model can
    // alter the graph under the others.
    static const std::shared_ptr<const AnimatorController> graph = [] {
        using Mode = AnimatorConditionMode;
        auto c = std::make_shared<AnimatorController>();
        c->name = "GarageModel";
        c->parameters = {AnimatorParameter::Trigger("Walk"), AnimatorParameter::Trigger("Idle"),
                         AnimatorParameter::Trigger("Roare")};
        AnimatorLayer layer;
        layer.name = "Base";
        layer.defaultState = "Idle";
        AnimatorState roar =
            State("Roar", 2.5f, false, {AnimationEvent::AtSeconds(0.3f, "TrexRoarplay")});
        AnimatorTransition done = To("Idle", {}, 0.2f);
        // The transition has no condition, so the exit time is what holds it back: 1.0 is the
        // whole clip, and the model returns to Idle after the full 2.5 seconds.
        done.hasExitTime = true;
        done.exitTime = 1.f;
        roar.transitions.push_back(done);
        layer.states = {State("Idle", 2.f, true), State("Walk", 1.f, true), roar};
        AnimatorTransition toRoar = To("Roar", {{Mode::If, "Roare", 0.f}});
        // Lets a new "Roare" trigger restart a roar that is still playing instead of being refused
        // because the state is already active.
        toRoar.canTransitionToSelf = true;
        // Leaving from any state means browsing can cut a roar short: "Walk" or "Idle" need not
        // wait for the clip to end.
        layer.anyStateTransitions = {To("Walk", {{Mode::If, "Walk", 0.f}}),
                                     To("Idle", {{Mode::If, "Idle", 0.f}}), toRoar};
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return graph;
}

// Adds a child button whose click calls `operation` on `target` with `arg`. The operation is a
// plain string, so a misspelt or renamed method is not caught by the compiler.
Button& ButtonOn(GameObject& parent, const std::string& name, Component& target,
                 const char* operation, MessageArg arg = {}) {
    Button& b = Child(parent, name).AddComponent<Button>();
    b.onClick.AddBinding(Ref<Component>(target), operation, std::move(arg));
    return b;
}

StyledText& Label(GameObject& parent, const std::string& name, std::string text = {}) {
    auto& t = Child(parent, name).AddComponent<StyledText>();
    t.text = std::move(text);
    return t;
}

// A bar of `segments` images, all black until painted.
UIImageColorChanger& Bar(GameObject& parent, const std::string& name, int segments) {
    GameObject& bar = Child(parent, name);
    auto& painter = bar.AddComponent<UIImageColorChanger>();
    for (int s = 0; s < segments; ++s) {
        auto& img = Child(bar, "Segment" + std::to_string(s)).AddComponent<Image>();
        img.color = Color{0.f, 0.f, 0.f, 1.f};
        // Pushed in creation order, so Segment0 is entry 0 and the painter's index matches the
        // position in the bar.
        painter.imageArray.push_back(img);
    }
    return painter;
}

// The upgrade screen shows fresh prices each time it opens.
class UpgradeScreenRefresh : public Component {
  public:
    // Runs on each activation of the panel that carries it. The handler is looked up each time,
    // and nothing happens if there is none.
    void OnEnable() override {
        if (UpgradeHandler* h = UpgradeHandler::instance.Get()) h->OnUpdateRequied();
    }
};

std::vector<UpgradeAbles> UpgradeTable() {
    std::vector<UpgradeAbles> table;
    for (int i = 0; i < kDinosaurCount; ++i) {
        // The underscore closes the index, so dinosaur 1 ("RexUpgrade1_Bite") and dinosaur 11
        // ("RexUpgrade11_Bite") get clearly separate keys.
        const std::string stem = "RexUpgrade" + std::to_string(i) + "_";
        UpgradeAbles u;
        u.BiteKey = stem + "Bite";
        u.SpeedKey = stem + "Speed";
        u.BoostKey = stem + "Boost";
        u.RadarKey = stem + "Radar";
        // Each dinosaur adds a quarter of the base price: the first step costs 500 for index 0,
        // 500 * 5 / 4 = 625 for index 1 and 500 * 15 / 4 = 1875 for index 11. Multiplying before
        // dividing matters, as (4 + i) / 4 alone would drop the fraction in integers.
        for (int step : kUpgradeSteps) u.upgradeCostsInCoins.push_back(step * (4 + i) / 4);
        table.push_back(std::move(u));
    }
    return table;
}

// The rules and the screen live on an object that is on from the start, so they are registered
// before the garage paints its first bars; the screen's widgets go into the info panel's
// upgrade sub-panel.
UpgradeHandler& BuildUpgrades(GameObject& canvas, InfoPanelManger& info) {
    GameObject& holder = Child(canvas, "Upgrades");
    auto& rules = holder.AddComponent<RexUpgradeManager>();
    // The rules get their table before the screen is given a reference to them.
    rules.rexUpgrades = UpgradeTable();
    auto& screen = holder.AddComponent<UpgradeHandler>();
    screen.rexUpgradeManager = rules;
    holder.AddComponent<UnwantedHelper>();
    const AchievementSettings& ids = AchievementSettings::Current();
    screen.PlayerUpgradAchivementKeysArray = {
        ids.BabyMax,         ids.MaxFrost,          ids.RazorEvolution,   ids.BlazeEvolution,
        ids.MightyEvolution, ids.ShadowEvolution,   ids.ElectroEvolution, ids.VortexEvolution,
        ids.ToxicEvolution,  ids.InfernalEvolution, ids.FlareEvolution,   ids.AlphaEvolution};

    GameObject& content = Child(holder, "LevelContant", false);
    ButtonOn(content, "CloseButton", screen, "ResetOnUpdateRequiedInGame");
    screen.LevelContant = content;

    // The info panel's sub-panel has to be set before this call. Without one the widgets go on the
    // holder, so the references below are filled either way.
    GameObject* panel = info.updatesPanel.Get();
    GameObject& at = panel ? *panel : holder;
    at.AddComponent<UpgradeScreenRefresh>();
    // One ability's widgets. The pointers aim at the screen's own fields, so the loop below fills
    // them in place, and `code` names the same ability to both the paid and the free button.
    struct Row {
        const char* name;
        int code;
        Ref<UIImageColorChanger>* bar;
        Ref<StyledText>* price;
        Ref<StyledText>* free;
    };
    const Row rows[] = {
        {"Bite", 1, &screen.biteBar, &screen.biteamountText, &screen.biteFreeText},
        {"Speed", 2, &screen.speedBar, &screen.speedAmountText, &screen.speedfreeText},
        {"Boost", 3, &screen.boostBar, &screen.boostamountText, &screen.boostfreeText},
        {"Radar", 4, &screen.radarBar, &screen.RadaramountText, &screen.RadarfreeText}};
    for (const Row& r : rows) {
        // Five segments, one for each price in kUpgradeSteps; change the two together.
        const std::string name = r.name;
        *r.bar = Bar(at, name + "Bar", 5);
        Button& buy = ButtonOn(at, name + "BuyButton", screen, "UpgradeAbility", r.code);
        *r.price = Label(buy.gameObject(), name + "Price");
        // The ad component and the button share one object, and the button's click is bound to its
        // neighbour.
        GameObject& freeButton = Child(at, name + "FreeButton");
        auto& ad = freeButton.AddComponent<RewardedAdsButton>();
        auto& click = freeButton.AddComponent<Button>();
        // The ability first: the reward reads it when the ad pays out.
        click.onClick.AddBinding(Ref<Component>(ad), "Upgradetype", r.code);
        click.onClick.AddBinding(Ref<Component>(ad), "ShowAd", kFreeUpgradeReward);
        *r.free = Label(freeButton, name + "FreeText", screen.FREEtext);
    }
    screen.menuBar = Bar(at, "LevelBar", 10);
    auto& slider = Child(at, "LevelSlider").AddComponent<Slider>();
    // Whole steps up to 10 match the ten segments of the level bar. The slider only displays the
    // level, so it is not interactable and the player cannot drag it.
    slider.SetWholeNumbers(true);
    slider.SetMaxValue(10.f);
    slider.SetInteractable(false);
    screen.menuslider = slider;
    screen.MenuRexLeveText = Label(at, "LevelText", "LVL1");
    info.upgradeHandler = screen;
    return screen;
}

// The info card's eats line, which the stats leave empty: what the shown dinosaur hunts, from its
// stats record, each time the card opens.
class EatsLine : public Component {
  public:
    void OnEnable() override {
        const AbilitiesManager* stats = AbilitiesManager::instance.Get();
        const CarGarageHandler* garage = CarGarageHandler::instance.Get();
        if (!stats || !garage || !stats->eatstxt) return;
        const auto i = static_cast<size_t>(garage->current);
        if (garage->current < 0 || i >= stats->RexAbilitiesList.size()) return;
        const RexStats& r = stats->RexAbilitiesList[i];
        std::string line = r.eats;
        if (!r.eats2.empty()) {
            std::string more = r.eats2;
            if (!line.empty()) {
                more[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(more[0])));
                line += ", ";
            }
            line += more;
        }
        stats->eatstxt->text = line;
    }
};

void BuildStats(GameObject& garage, InfoPanelManger& info) {
    auto& stats = garage.AddComponent<AbilitiesManager>();
    GameObject* inner = info.infoPaneliner.Get();
    GameObject& at = inner ? *inner : garage;
    stats.HealthText = Label(at, "HealthText");
    stats.Sizetxt = Label(at, "SizeText");
    stats.Ability = Label(at, "AbilityText");
    stats.imgAbility = Child(at, "AbilityImage").AddComponent<Image>();
    stats.eatstxt = Label(at, "EatsText");
    at.AddComponent<EatsLine>();
    stats.imgeats = Child(at, "EatsImage").AddComponent<Image>();
    stats.imgeats2 = Child(at, "Eats2Image").AddComponent<Image>();
    for (int i = 0; i < kDinosaurCount; ++i) {
        const auto k = static_cast<size_t>(i);
        RexStats r;
        r.Health = kHealth[k];
        r.Size = kSizes[k];
        r.Ability = kAbilities[k];
        r.imgAbility = Sprite{"Ability" + std::to_string(i)};
        // What it hunts: prey its size and, from the bigger ones on, other dinosaurs.
        r.eats = "Prey";
        r.imgeats = Sprite{"EatsPrey"};
        r.eats2 = i >= 4 ? "Dinosaurs" : "Small dinosaurs";
        r.imgeats2 = Sprite{i >= 4 ? "EatsDinosaurs" : "EatsSmallDinosaurs"};
        stats.RexAbilitiesList.push_back(std::move(r));
    }
}

// The stage: the camera on its turntable, the path points, the roar zone, the six ability areas
// and the twelve walking models.
void BuildStage(GameObject& content, CarGarageHandler& garage, GameObject& garageObject) {
    GameObject& stage = Child(content, "Stage");
    stage.transform().SetPosition(kStage);

    GameObject& pivot = Child(stage, "CameraPivot");
    auto& turntable = pivot.AddComponent<SmoothRotation>();
    garage.smoothRotation = turntable;
    GameObject& cam = Child(pivot, "GarageCamera");
    cam.AddComponent<Camera>().fieldOfView = 45.f;
    cam.transform().SetLocalPosition({8.f, 4.f, 11.5f});  // three quarters: head, back and tail
    cam.transform().LookAt(kStage + glm::vec3(0.f, 1.5f, 0.f));

    GameObject& points = Child(stage, "PathPoints");
    std::vector<Ref<Transform>> path;
    for (int p = 0; p < 3; ++p) {
        GameObject& point = Child(points, "Point" + std::to_string(p));
        point.transform().SetLocalPosition(kPathPoints[p]);
        path.push_back(point.transform());
    }

    GameObject& zone = Child(stage, "RoarZone");
    zone.SetTag("AbilityTime");
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {3.f, 6.f, 6.f};
    volume.center = {0.f, 3.f, 0.f};

    // The rock burst's own effect list: the level's is not there while the menu shows.
    GameObject& effects = Child(stage, "StageEffects");
    effects.AddComponent<EnemyParticleManager>().Particles = {&MenuRockTemplate()};

    auto& areas = garageObject.AddComponent<UIParcitcleManager>();
    GameObject& areaRoot = Child(stage, "AbilityAreas");
    Ref<GameObject>* fields[] = {&areas.ElectroArea,     &areas.VortexjawArea,
                                 &areas.AcidspitterArea, &areas.BlazewrathArea,
                                 &areas.SolarflareArea,  &areas.AlphaRexArea};
    const char* names[] = {"ElectroArea",    "VortexjawArea",  "AcidspitterArea",
                           "BlazewrathArea", "SolarflareArea", "AlphaRexArea"};
    for (int a = 0; a < 6; ++a) {
        GameObject& area = Child(areaRoot, names[a], false);
        *fields[a] = area;
    }
    {
        GameObject& vortex = *areas.VortexjawArea;
        auto& rocks = vortex.AddComponent<VertexJawAbilityUi>();
        rocks.particlenumber = 0;
        rocks.Point = vortex.transform();
        for (int p = 0; p < 3; ++p) {
            GameObject& at = Child(vortex, "MenuPoint" + std::to_string(p));
            at.transform().SetLocalPosition({-3.f + 3.f * static_cast<float>(p), 0.f, 2.f});
            rocks.MenuPoints.push_back(at.transform());
        }
    }

    GameObject& models = Child(stage, "Models");
    DinosaurPieces pieces;
    pieces.characterController = false;
    pieces.locomotion = false;
    pieces.animator = false;
    pieces.body = false;
    pieces.health = false;
    pieces.attackTrigger = false;
    pieces.headAim = false;
    pieces.ledgeClimber = false;
    pieces.abilityEffects = false;
    pieces.menuModel = true;
    for (int i = 0; i < kDinosaurCount; ++i) {
        GameObject& model = Child(models, "GarageDino" + std::to_string(i), false);
        BuildDinosaur(model, i, pieces);
        // Not the player: nothing that hunts by tag may find a model.
        model.SetTag("Untagged");
        // Each starts at the centre; the garage shows one and sends the others off as it browses.
        model.transform().SetPosition(kStage + kPathPoints[1]);
        // From the small ones to the giants, within the stage camera's view.
        const auto k = static_cast<size_t>(i);
        model.transform().SetLocalScale(glm::vec3(
            (kGarageShortest + (kGarageTallest - kGarageShortest) * static_cast<float>(i) /
                                   static_cast<float>(kDinosaurCount - 1)) /
            kColliders[k].height));
        model.AddComponent<Animator>(GarageModelGraph());
        auto& body = model.AddComponent<SphereCollider>();
        body.radius = 1.f;
        body.center = {0.f, 1.f, 0.f};
        auto& walker = model.AddComponent<CameraPath>();
        walker.Path = path;
        walker.isabilityrex = i >= 6;
        if (walker.isabilityrex) walker.abilityarea = Child(model, "ShowcaseEffect", false);
        auto& roar = model.AddComponent<MenuRoarHandler>();
        roar.sound = Child(model, "RoarSound");
        Cars car;
        car.Car = model;
        car.titile = kTitles[i];
        car.UnlockPrice = kCoinPrices[static_cast<size_t>(i)];
        car.UnlockPriceGems = kGemPrices[static_cast<size_t>(i)];
        car.CarKey = "GarageUnlocked" + std::to_string(i);
        garage.carlist.push_back(std::move(car));
    }
}

// Fills the garage's widget references as it goes. It needs the turntable from BuildStage, and the
// thumbnail row and the borrow helper at the end rely on objects made earlier in the function.
void BuildPanel(GameObject& panel, CarGarageHandler& garage, GameObject& garageObject,
                RexNameManger& names) {
    garage.TitleText = Label(panel, "TitleText");
    garage.PriceText = Label(panel, "PriceText");

    Button& unlock = ButtonOn(panel, "ButtonUnlock", garage, "UnlockButton");
    garage.ButtonUnlock = unlock.gameObject();
    Button& unlockGems = ButtonOn(panel, "ButtonUnlockGems", garage, "GemsUnlockButton");
    garage.ButtonUnlockGems = unlockGems.gameObject();
    garage.GemText = Label(unlockGems.gameObject(), "GemText");
    garage.nextButton = ButtonOn(panel, "NextButton", garage, "NextButton").gameObject();
    garage.PrevButton = ButtonOn(panel, "PrevButton", garage, "LoadPrev").gameObject();
    garage.ButtonPlay = ButtonOn(panel, "ButtonPlay", garage, "GamePlay").gameObject();
    ButtonOn(panel, "SelectButton", garage, "SelectButton");

    GameObject& borrow = Child(panel, "ButtonBorow");
    auto& ad = borrow.AddComponent<RewardedAdsButton>();
    // The reward type travels with the click, telling this ad apart from the free upgrade, which
    // uses the same component with type 1.
    borrow.AddComponent<Button>().onClick.AddBinding(Ref<Component>(ad), "ShowAd", kBorrowReward);
    Label(borrow, "BorrowText", "Try it for one run");
    garage.ButtonBorow = borrow;

    GameObject& lessCash = Child(panel, "PanelLessCash", false);
    Label(lessCash, "Message", "Not enough coins or gems.");
    ButtonOn(lessCash, "CloseButton", garage, "PanelCashFalse");
    garage.PanelLessCash = lessCash;

    auto& mark = Child(panel, "SelectedImage", false).AddComponent<Image>();
    mark.sprite = Sprite{"SelectedMark"};
    garage.SelectedImage = mark.gameObject();

    // With no turntable the two turn buttons are left out rather than bound to nothing.
    if (SmoothRotation* turntable = garage.smoothRotation.Get()) {
        turntable->NextButton =
            ButtonOn(panel, "TurnRightButton", *turntable, "NextRotation").gameObject();
        turntable->prevButton =
            ButtonOn(panel, "TurnLeftButton", *turntable, "PrevRotation").gameObject();
    }

    GameObject& thumbs = Child(panel, "Thumbnails");
    thumbs.transform().SetLocalPosition({0.f, -200.f, 0.f});
    for (int i = 0; i < kDinosaurCount; ++i) {
        Button& thumb = ButtonOn(thumbs, "Thumb" + std::to_string(i), garage, "ButtomRexButton", i);
        // Centres twelve thumbnails 60 apart: the first is at -330 and the last at -330 + 60 * 11
        // = 330. Another dinosaur count needs a new start value.
        thumb.transform().SetLocalPosition({-330.f + 60.f * static_cast<float>(i), 0.f, 0.f});
        thumb.gameObject().AddComponent<Image>().sprite = Sprite{"Thumb" + std::to_string(i)};
        // Stores world positions, so the row must already be in its place, as it is above. These
        // are copies: moving the row later would leave the indicator's stops behind.
        garage.pointsButtomImage.push_back(thumb.transform().position());
    }
    GameObject& indicator = Child(thumbs, "ThumbIndicator");
    indicator.AddComponent<Image>().sprite = Sprite{"ThumbIndicator"};
    indicator.transform().SetPosition(garage.pointsButtomImage.front());
    garage.buttomimage = indicator.transform();

    // The lock block shows what a locked dinosaur is; the title block marks an owned one.
    GameObject& lock = Child(panel, "LockTitle", false);
    Label(lock, "LockInfo");
    Child(lock, "LockPicture").AddComponent<Image>();
    names.LockTitle = lock;
    GameObject& owned = Child(panel, "UnlockTitle");
    Label(owned, "OwnedText", "Owned");
    names.UnlockTiltle = owned;
    // The name manager may be one already in the world with entries of its own. Clearing first
    // keeps entry i for dinosaur i instead of appending twelve more behind the old ones.
    names.RexInfo.clear();
    names.RexImage.clear();
    for (int i = 0; i < kDinosaurCount; ++i) {
        const auto k = static_cast<size_t>(i);
        // Index 1 reads "Inferno Rex: Fire breath. Unlock for 12000 coins or 20 gems." The prices
        // come from the same tables as the car list, so the text follows a price change.
        names.RexInfo.push_back(std::string(kTitles[i]) + ": " + kAbilities[k] + ". Unlock for " +
                                std::to_string(kCoinPrices[k]) + " coins or " +
                                std::to_string(kGemPrices[k]) + " gems.");
        names.RexImage.push_back(Sprite{"LockInfo" + std::to_string(i)});
    }
    // Unlike the two lists above, names that are already present are kept; the titles only fill an
    // empty list.
    if (names.RexNames.empty()) names.RexNames.assign(std::begin(kTitles), std::end(kTitles));

    // A borrow hides the ways to pay and shows play.
    auto& borrowHelper = garageObject.AddComponent<BorrowHelper>();
    // Copies references set earlier in this function, so it has to stay after the buttons and the
    // price label are made.
    borrowHelper.gameObjects = {garage.ButtonUnlock, garage.ButtonUnlockGems, garage.ButtonBorow,
                                garage.PriceText->gameObject()};
    borrowHelper.playButton = garage.ButtonPlay;
}

}  // namespace

// Entry point, called with the info panel's sub-panels already in place, since the upgrade and
// stats widgets are hung there. It hands the hidden stage and panel to the menu manager, which
// holds them from then on.
void BuildGarage(GameObject& menuContent, GameObject& canvas, MenuManager& menu,
                 InfoPanelManger& info) {
    BuildUpgrades(canvas, info);

    // The garage's managers stay on while its panel and stage are hidden.
    GameObject& garageObject = Child(menuContent, "Garage");
    auto& garage = garageObject.AddComponent<CarGarageHandler>();
    // Reuses a name manager that already exists in the world, so there are not two with different
    // lists; otherwise the garage object carries a new one. Either way the pointer is set before
    // BuildPanel dereferences it.
    RexNameManger* names = menuContent.world().FindObjectOfType<RexNameManger>();
    if (!names) names = &garageObject.AddComponent<RexNameManger>();
    BuildStats(garageObject, info);

    GameObject& content = Child(menuContent, "GarageContent", false);
    BuildStage(content, garage, garageObject);
    menu.GarageContent = content;

    GameObject& panel = Child(canvas, "GaragePanel", false);
    BuildPanel(panel, garage, garageObject, *names);
    menu.GaragePanel = panel;
}

}  // namespace game::data
