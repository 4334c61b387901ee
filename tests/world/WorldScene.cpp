/*
 * Builds the small game scene that the world tests run in and gives them ways to look into it. The
 * constructor prepares storage, ad timing and the templates; Build then creates the managers, the
 * spawn points and, if asked, a level whose start fills it. The order matters: managers and
 * spawners keep pointers to the fixture's templates, and the level is switched on last, once the
 * things it reads exist. Named and Alive look under the parent the spawner fills, so dinosaurs
 * made with Spawn stay out of their results.
 */
#include "tests/world/WorldScene.hpp"

#include "platform/physics/Physics.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/GamesService.hpp"
#include "platform/ui/Text.hpp"
#include "run/FireBotton.hpp"
#include "run/GamesServiceAuthentication.hpp"
#include "world/EnemyDeactivator.hpp"

namespace world_test {

using platform::GameObject;
using platform::Template;
using platform::Transform;

namespace {

// The text sits on a child and not on the root. The child is made each time the template is
// instantiated, in the world current at that moment.
Template Labelled(const std::string& name) {
    return {name, [](GameObject& root) {
                platform::World::Current()
                    .CreateObject("label", &root.transform())
                    .AddComponent<platform::Text>();
            }};
}

Template Plain(const std::string& name, const std::string& tag = "Untagged") {
    return {name, [tag](GameObject& root) { root.SetTag(tag); }};
}

}  // namespace

// The prefs file lies in tw's data directory, so tw has to be constructed first, as the
// initializer list ensures. The ad latency is set to 0 so that loading does not hold tests up.
WorldTest::WorldTest() : tw(kFrame) {
    platform::Prefs::Open(file());
    platform::AdSdk::Get().settings.loadLatencySeconds = 0.f;
    // These scenes look at the game, not at how long a full-screen ad covers it.
    platform::AdSdk::Get().settings.fullScreenSeconds = 0.f;
    coinPopUp = Labelled("CoinPopUp");
    scorePopUp = Labelled("ScorePopUp");
    gemPopUp = Plain("GemPopUp");
    hitA = Plain("HitA", "HitEffect");
    hitB = Plain("HitB", "HitEffect");
    hitC = Plain("HitC", "HitEffect");
    fightSpawn = Plain("FightSpawn", "FightEffect");
    fightDeath = Plain("FightDeath", "FightEffect");
    abilityA = Plain("AbilityA");
    abilityB = Plain("AbilityB");
    // The variants differ in name, so tests can tell which list entry was drawn, while both
    // enemies share a tag. The highest life here is 40, far below Kill's default bite of 1000, so
    // one bite is enough.
    preyT = MakeTemplate({});
    prey2T = MakeTemplate({.name = "Prey2"});
    prey3T = MakeTemplate({.name = "Prey3"});
    enemyT =
        MakeTemplate({.name = "Enemy", .tag = "Enemy", .life = 40, .score = 500, .enemy = true});
    enemy2T =
        MakeTemplate({.name = "Enemy2", .tag = "Enemy", .life = 40, .score = 500, .enemy = true});
    gemT =
        MakeTemplate({.name = "GemDino", .tag = "GemDino", .life = 20, .score = 100, .gem = true});
}

// Members are destroyed in reverse order of declaration. closer_ is declared before tw, so the
// world goes first and the prefs are closed after it.
WorldTest::~WorldTest() = default;

// With active false, components added afterwards sit on a switched-off object, so a test can fill
// in their fields before SetActive(true) sets them going.
GameObject& WorldTest::Obj(const std::string& name, Transform* parentT, bool active) {
    GameObject& o = testing_support::MakeObject(name, parentT);
    o.SetActive(active);
    return o;
}

// The Huntable is captured by copy, as callers pass temporaries that are gone before the template
// is instantiated. Clearing box, capsule, ai or skin leaves that piece out, while the Blast child,
// the handler and the deactivator are part of every one.
Template WorldTest::MakeTemplate(const Huntable& h) {
    return {h.name, [h](GameObject& root) {
                platform::World& w = platform::World::Current();
                root.SetTag(h.tag);
                if (h.box) root.AddComponent<platform::BoxCollider>().size = {1.f, 1.f, 2.f};
                if (h.capsule) root.AddComponent<platform::CapsuleCollider>();
                if (h.ai) root.AddComponent<platform::AnimalAI>().species.predator = h.enemy;
                if (h.skin)
                    w.CreateObject("Body", &root.transform())
                        .AddComponent<platform::SkinnedMeshRenderer>();
                GameObject& blast = w.CreateObject("Blast", &root.transform());
                blast.transform().SetLocalPosition({0.f, 1.f, 0.f});
                auto& life = root.AddComponent<game::EnemyDemageHandler>();
                life.Life = h.life;
                life.ScorePoints = h.score;
                life.DinoLevel = h.level;
                life.isenemy = h.enemy;
                life.isgemdino = h.gem;
                life.isMission = h.mission;
                life.Blast = blast;
                root.AddComponent<game::EnemyDeactivator>();
            }};
}

// glm takes w first, so this quaternion means no rotation. No parent is given, which keeps the
// object out of Named and Alive.
GameObject& WorldTest::Spawn(const Template& t, glm::vec3 at) {
    return *platform::Instantiate(t, at, glm::quat(1.f, 0.f, 0.f, 0.f));
}

// May be called with withSpawner false, in which case level, spawner and spawnerObject stay null
// while the managers, points and parent still exist.
void WorldTest::Build(const LevelOptions& o) {
    players = &Obj("PlayerManager").AddComponent<game::PlayerManager>();
    // Set well before the level is switched on, because the controller picks its spawner by this
    // number.
    players->playerLevel = o.dinosaur;

    GameObject& walletObj = Obj("Wallet");
    wallet = &walletObj.AddComponent<game::FinancialManager>();
    walletObj.AddComponent<game::CashShow>();

    GameObject& hudObj = Obj("HUD");
    hud = &hudObj.AddComponent<game::UIManager>();
    Transform* h = &hudObj.transform();
    hud->MainPanel = Obj("PopUps", h);
    hud->Mainpanel = Obj("Mainpanel", h);
    GameObject& fight = Obj("FightPanel", h, false);
    fightBar = &Obj("Bar", &fight.transform()).AddComponent<platform::Slider>();
    hud->FightPanel = fight;
    hud->AttackButton = Obj("AttackButton", h, false);
    hud->levelcompleteplane = Obj("LevelComplete", h, false);
    hud->UIPanelLevelUpContent = Obj("LevelUp", h, false);
    hud->cashText = Obj("Cash", h).AddComponent<platform::Text>();
    hud->coinsImage = &coinPopUp;
    hud->daimondImage = &gemPopUp;
    hud->scoreImage = &scorePopUp;
    Obj("Fire").AddComponent<game::FireBotton>();

    meter = &Obj("Meter").AddComponent<game::HungerManger>();
    meter->hungers = 50.f;
    GameObject& scoreObj = Obj("Score");
    score = &scoreObj.AddComponent<game::ScoreSystem>();
    score->ScoreText = Obj("ScoreLabel", &scoreObj.transform()).AddComponent<platform::Text>();
    results = &Obj("Results").AddComponent<game::ResultManager>();
    levelStats = &Obj("LevelStatics").AddComponent<game::LevelStatics>();
    platform::GamesService& games = platform::GamesService::Get();
    // Sign-in is made instant and successful before the authentication component is added, so its
    // outcome does not depend on waiting.
    games.settings.latencySeconds = 0.f;
    games.settings.signInSucceeds = true;
    GameObject& services = Obj("Services");
    services.AddComponent<game::GamesServiceAuthentication>();
    achievements = &services.AddComponent<game::AchivementManger>();
    GameObject& adsObj = Obj("Ads");
    interstitial = &adsObj.AddComponent<platform::AdSdkInterstitial>();
    ads = &adsObj.AddComponent<game::AdsManager>();
    eats = &Obj("EatCounter").AddComponent<game::EatCounter>();
    controls = &Obj("Controls").AddComponent<game::TrexButtonController>();

    GameObject& effects = Obj("Effects");
    particles = &effects.AddComponent<game::ParticleManager>();
    particles->Particles = {&hitA, &hitB, &hitC};
    particles->indexedParticles = {&fightSpawn, &fightDeath};
    abilityEffects = &effects.AddComponent<game::EnemyParticleManager>();
    abilityEffects->Particles = {&abilityA, &abilityB};
    coins = &effects.AddComponent<game::RandomCoinGenerator>();

    // The points stand 10 apart along x: four of them lie at 0, 10, 20 and 30. A point's x
    // therefore tells a test which one was drawn.
    GameObject& pointsObj = Obj("Points");
    points = &pointsObj.transform();
    for (int i = 0; i < o.points; ++i)
        Obj("P" + std::to_string(i), points)
            .transform()
            .SetPosition({10.f * static_cast<float>(i), 0.f, 0.f});
    parent = &Obj("Dinos").transform();

    if (o.withSpawner) {
        // Built switched off, as the scene holds every dinosaur's spawner until play starts.
        // Switched on once its list is set, as scene data comes before creation.
        GameObject& levelObj = Obj("Level", nullptr, false);
        std::vector<platform::Ref<GameObject>> list;
        // Each index gets an object so that the position in the list equals the dinosaur's number,
        // but just the selected one gets a DinoSpawner. A dinosaur number outside 0 to 11 would
        // leave spawner null.
        for (int i = 0; i < 12; ++i) {
            GameObject& s = Obj("Spawner" + std::to_string(i), nullptr, false);
            list.emplace_back(s);
            if (i != o.dinosaur) continue;
            spawnerObject = &s;
            spawner = &s.AddComponent<game::DinoSpawner>();
            spawner->TotalAllayDinos = o.prey;
            spawner->TotalEnemyDinos = o.enemies;
            spawner->TotalGemsDinos = o.gems;
            // The last entry of each list serves as the spare: with these lists Prey3 and Enemy2
            // are not drawn.
            spawner->DinosSpawner = {&preyT, &prey2T, &prey3T};
            spawner->EnemiesSpawner = {&enemyT, &enemy2T};
            spawner->GemDino = &gemT;
            spawner->Dinospoint = *points;
            spawner->DinoParent = *parent;
        }
        level = &levelObj.AddComponent<game::LevelContrller>();
        level->DinosList = list;
        // This starts the chain: the controller switches on the selected spawner, which places its
        // dinosaurs before the call returns. Fields set after this point come too late for the
        // first population.
        levelObj.SetActive(true);
    }
    tw.Frame();
}

// Looks at direct children of the parent, in child order. Before Build the parent is null and the
// result is empty. Objects already marked for destruction are skipped, though they stay children
// until they are removed.
std::vector<GameObject*> WorldTest::Named(const std::string& name) const {
    std::vector<GameObject*> out;
    for (Transform* root : {parent}) {
        if (!root) continue;
        for (Transform* c : root->children())
            if (c->gameObject().name() == name && !c->gameObject().destroyPending())
                out.push_back(&c->gameObject());
    }
    return out;
}

// Narrows Named to objects with a handler that is not dead, so a killed dinosaur drops out at
// once, even while its body still lies there. The pointers are good only while those objects
// exist, so fetch a new list after frames have run.
std::vector<game::EnemyDemageHandler*> WorldTest::Alive(const std::string& name) const {
    std::vector<game::EnemyDemageHandler*> out;
    for (GameObject* o : Named(name))
        if (auto* life = o->GetComponent<game::EnemyDemageHandler>(); life && !life->dead())
            out.push_back(life);
    return out;
}

// Searches the whole world by tag and not just under the parent. The fight effects carry another
// tag and are not counted.
int WorldTest::HitEffects() const {
    int n = 0;
    for (GameObject* o : platform::World::Current().FindGameObjectsWithTag("HitEffect"))
        if (!o->destroyPending()) ++n;
    return n;
}

// Needs Build first, as ads is null until then.
void WorldTest::AllowInterstitials() {
    ads->isAllowed = true;
    ads->ISELIGIBLE = true;
}

}  // namespace world_test
