// Level populations: the level's start, the spawners' picks and counts, the roar's refused spawns,
// artefacts, the one-shot mission spawners, the spear mark and the city.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.hpp"
#include "platform/physics/Collision.hpp"
#include "player/RadarHelper.hpp"
#include "tests/world/WorldScene.hpp"
#include "world/AreaRapController.hpp"
#include "world/ArteFactSpawner.hpp"
#include "world/CarSpawner.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/MarkSpawner.hpp"
#include "world/SpawnCity.hpp"

namespace {

using game::EnemyDemageHandler;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Template;
using platform::Transform;
using world_test::WorldTest;

class SpawnerTest : public WorldTest {
  protected:
    // The result runs Prey first, then Prey2, then Prey3, so front() gives a "Prey" whenever one
    // lives, whatever the order of placing. The list can be empty, and callers that take front()
    // or back() need at least one alive.
    std::vector<EnemyDemageHandler*> AlivePrey() const {
        auto a = Alive("Prey");
        for (const char* n : {"Prey2", "Prey3"})
            for (auto* h : Alive(n)) a.push_back(h);
        return a;
    }
    std::vector<EnemyDemageHandler*> AliveEnemies() const {
        auto a = Alive("Enemy");
        for (auto* h : Alive("Enemy2")) a.push_back(h);
        return a;
    }
    // Kills through the death road and lets the bodies go.
    void KillPrey(int n) {
        for (int i = 0; i < n; ++i) Kill(*AlivePrey().front());
        tw.Frame();
    }
};

// Of the twelve spawner objects Build makes, number 4 alone carries a DinoSpawner. The totals are
// filled during Build, when the level is switched on, and the counts must match the bodies found
// under the parent.
TEST_F(SpawnerTest, TheSelectedDinosaursSpawnerFillsTheLevelAndSwitchesItselfOff) {
    Build({.dinosaur = 4, .prey = 3, .enemies = 2, .gems = 2});
    EXPECT_EQ(level->Dinospawner.Get(), spawnerObject);
    EXPECT_EQ(game::DinoSpawner::instance.Get(), spawner);
    EXPECT_EQ(level->Levelnumber, 0);
    EXPECT_EQ(spawner->AllayDinos, 3);
    EXPECT_EQ(spawner->EnemyDinos, 2);
    EXPECT_EQ(AlivePrey().size(), 3u);
    EXPECT_EQ(AliveEnemies().size(), 2u);
    EXPECT_EQ(Named("GemDino").size(), 2u);
    EXPECT_FALSE(spawnerObject->activeSelf()) << "off once its prey are placed";
    for (int i = 0; i < 12; ++i) {
        if (i == 4) continue;
        EXPECT_FALSE(level->DinosList[static_cast<size_t>(i)]->activeSelf()) << i;
    }

    // Switched off, it still replaces: a death lowers the count and places one at once.
    Kill(*AlivePrey().front());
    // No frame runs between the kill and these checks, so the count goes 3, 2, 3 inside the one
    // Kill call.
    EXPECT_EQ(spawner->AllayDinos, 3);
    EXPECT_EQ(AlivePrey().size(), 3u);
}

// Build leaves out its own level here, so the test makes a controller whose list holds one object,
// while the player's dinosaur is 7. The lookup runs past the list's end and must end in a log line
// and an empty Dinospawner.
TEST_F(SpawnerTest, ALevelWithNoSpawnerForTheSelectedDinosaurSaysSoAndStaysEmpty) {
    Build({.withSpawner = false});
    LogCapture log;
    // Created switched off, so that the list and playerLevel are in place before SetActive(true)
    // lets the controller act.
    GameObject& o = Obj("Level2", nullptr, false);
    auto& lc = o.AddComponent<game::LevelContrller>();
    lc.DinosList = {platform::Ref<GameObject>(Obj("Only", nullptr, false))};
    players->playerLevel = 7;
    o.SetActive(true);
    EXPECT_FALSE(lc.Dinospawner);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "LevelContrller: no spawner object for dinosaur 7; the level "
                             "stays empty."));
}

// The last entry of a longer list is a spare: Prey3, Enemy2 and the point at x = 20 must not turn
// up. The sets are compared whole, so each permitted entry must also be drawn at least once, which
// is why many rounds are played.
TEST_F(SpawnerTest, PicksNeverDrawTheLastTemplateOrPoint) {
    Build({.prey = 4, .enemies = 2, .points = 3});
    const Transform& spare = points->GetChild(2);
    std::set<std::string> names;
    std::set<float> xs;
    // Every round replaces one prey and one enemy, so the sets collect the first population and
    // then some sixty fresh picks of each kind.
    for (int round = 0; round < 60; ++round) {
        for (auto* h : AlivePrey()) {
            names.insert(h->gameObject().name());
            xs.insert(h->transform().position().x);
        }
        for (auto* h : AliveEnemies()) names.insert(h->gameObject().name());
        Kill(*AlivePrey().front());
        Kill(*AliveEnemies().front());
        tw.Frame();
    }
    EXPECT_EQ(names, (std::set<std::string>{"Prey", "Prey2", "Enemy"}));
    EXPECT_EQ(xs, (std::set<float>{0.f, 10.f}));
    EXPECT_EQ(xs.count(spare.position().x), 0u);
}

// With a single entry the last is also the first, so the rule that spares the last entry must not
// apply. The totals of 0 keep Build from placing anything; the list and total are then changed by
// hand.
TEST_F(SpawnerTest, ListsOfOneAlwaysDrawTheirOnlyEntry) {
    Build({.prey = 0, .enemies = 0, .points = 1});
    spawner->DinosSpawner = {&preyT};
    spawner->TotalAllayDinos = 2;
    // The count starts at 0 against a total of 2, so both requests are below the limit and each
    // places one prey at P0, the origin.
    spawner->SpawnADino();
    spawner->SpawnADino();
    ASSERT_EQ(Alive("Prey").size(), 2u);
    for (auto* h : Alive("Prey")) EXPECT_EQ(h->transform().position(), glm::vec3(0.f));
}

// The count is forced to 0 while three prey still live. DinoSub must hold it at 0 before the
// replacement raises it to 1; a count that went to -1 would end at 0 instead. The bodies go from 3
// to 4, as the count and not the bodies decides whether one is placed.
TEST_F(SpawnerTest, SubtractingAtZeroDoesNotGoNegativeAndStillPlacesOne) {
    Build({.prey = 3, .enemies = 0});
    spawner->AllayDinos = 0;
    const size_t before = AlivePrey().size();
    spawner->DinoSub();
    EXPECT_EQ(spawner->AllayDinos, 1);
    EXPECT_EQ(AlivePrey().size(), before + 1);
    // Above the total, a request does nothing.
    spawner->AllayDinos = 4;
    // The total is 3, so a count of 4 must turn the request down and leave both numbers as they
    // were.
    spawner->SpawnADino();
    EXPECT_EQ(spawner->AllayDinos, 4);
    EXPECT_EQ(AlivePrey().size(), before + 1);
}

// While abilityStatus is set, deaths still lower the counts but their replacements are refused and
// remembered. Two prey and one enemy die, so the counts fall from 3 to 1 and from 2 to 1, and the
// frame after the roar must bring back exactly those three.
TEST_F(SpawnerTest, TheRoarBlocksSpawnsAndTheyAreMadeUpWhenItEnds) {
    Build({.prey = 3, .enemies = 2});
    controls->abilityStatus = true;
    Kill(*AlivePrey().front());
    Kill(*AlivePrey().front());
    Kill(*AliveEnemies().front());
    EXPECT_EQ(spawner->AllayDinos, 1);
    EXPECT_EQ(spawner->EnemyDinos, 1);
    EXPECT_EQ(AlivePrey().size(), 1u) << "nothing placed during the roar";
    EXPECT_TRUE(spawner->CallSpawnAgain);
    EXPECT_FALSE(spawner->Spawncalled);
    // Eight frames pass with the roar still on, which shows that the refused spawns wait for its
    // end and not for a timer.
    Seconds(2.f);
    EXPECT_EQ(AlivePrey().size(), 1u);
    EXPECT_EQ(AliveEnemies().size(), 1u);

    controls->abilityStatus = false;
    tw.Frame();
    EXPECT_EQ(spawner->AllayDinos, 3);
    EXPECT_EQ(spawner->EnemyDinos, 2);
    EXPECT_EQ(AlivePrey().size(), 3u);
    EXPECT_EQ(AliveEnemies().size(), 2u);
    EXPECT_FALSE(spawner->CallSpawnAgain);
    EXPECT_TRUE(spawner->Spawncalled);
    // The tally of refused prey has to return to 0 once it is paid, or later frames would place
    // more.
    EXPECT_EQ(spawner->refusedPrey(), 0);
    // Nothing more on later frames.
    tw.Frames(3);
    EXPECT_EQ(AlivePrey().size(), 3u);
}

// Here the roar is already on when the spawner starts, so its whole first population is refused.
// More requests are refused than the total allows, and the make-up must stop at the total.
TEST_F(SpawnerTest, ARoarDuringTheLevelsStartIsMadeUpToTheTotalsOnly) {
    Build({.prey = 0, .enemies = 0, .withSpawner = false});
    controls->abilityStatus = true;
    GameObject& s = Obj("LateSpawner", nullptr, false);
    auto& late = s.AddComponent<game::DinoSpawner>();
    late.TotalAllayDinos = 2;
    late.DinosSpawner = {&preyT, &prey2T};
    late.Dinospoint = *points;
    late.DinoParent = *parent;
    s.SetActive(true);
    late.DinoSub();  // a stray report during the roar asks once more
    EXPECT_EQ(late.AllayDinos, 0);
    // The start asks for 2 and the stray DinoSub for 1 more, which makes 3 refused. The later fill
    // still ends at 2.
    EXPECT_EQ(late.refusedPrey(), 3);
    // Build made no level in this test, so a controller is added before the roar ends.
    GameObject& lv = Obj("Level", nullptr, false);
    lv.AddComponent<game::LevelContrller>();
    lv.SetActive(true);
    controls->abilityStatus = false;
    tw.Frame();
    EXPECT_EQ(late.AllayDinos, 2);
    // The list is Prey and Prey2, and the last one is a spare, so both made-up dinosaurs must be
    // named "Prey".
    EXPECT_EQ(Alive("Prey").size(), 2u);
}

// Spawn gives its dinosaurs no parent, so AlivePrey and AliveEnemies do not list them. Their
// deaths must not reach the spawner's counts: if they did, fifteen stray kills would lower the
// counts or place extra bodies.
TEST_F(SpawnerTest, DeathsOfDinosaursItDidNotPlaceLeaveItsCountsAlone) {
    Build({.prey = 3, .enemies = 2, .gems = 1});
    // Mission-fight prey and gem dinosaurs come from elsewhere.
    for (int i = 0; i < 5; ++i) {
        Kill(*Spawn(preyT).GetComponent<EnemyDemageHandler>());
        Kill(*Spawn(gemT).GetComponent<EnemyDemageHandler>());
        Kill(*Spawn(enemyT).GetComponent<EnemyDemageHandler>());
    }
    Kill(*Alive("GemDino").front());
    tw.Frame();
    EXPECT_EQ(spawner->AllayDinos, 3);
    EXPECT_EQ(spawner->EnemyDinos, 2);
    EXPECT_EQ(AlivePrey().size(), 3u);
    EXPECT_EQ(AliveEnemies().size(), 2u);
    // The 11 is 5 free prey, 5 free gem dinosaurs and the 1 placed gem dinosaur; the 5 enemies add
    // nothing.
    EXPECT_EQ(eats->eatCount, 11) << "they still pay as prey";
}

// Four kinds of event take turns: a placed prey dies, a placed enemy dies, a free Prey2 dies, and
// a placed dinosaur hits the boundary. After 200 rounds neither lost nor doubled replacements may
// have moved the counts.
TEST_F(SpawnerTest, ALongRunKeepsEveryPopulationAtItsTotal) {
    Build({.prey = 5, .enemies = 3});
    for (int round = 0; round < 200; ++round) {
        switch (round % 4) {
            case 0:
                Kill(*AlivePrey().front());
                break;
            case 1:
                Kill(*AliveEnemies().back());
                break;
            case 2:
                Kill(*Spawn(prey2T).GetComponent<EnemyDemageHandler>());
                break;
            default: {
                // A dinosaur wanders off the world's edge.
                GameObject& edge = Obj("Edge");
                edge.SetTag("Boundery");
                platform::Collision c;
                c.gameObject = &edge;
                // Round 3 sends a prey over the edge, round 7 an enemy, round 11 a prey again. The
                // handler is called by hand, so no physics step is needed.
                EnemyDemageHandler& h =
                    round % 8 == 3 ? *AlivePrey().back() : *AliveEnemies().front();
                h.OnCollisionEnter(c);
                platform::Destroy(edge);
            }
        }
        tw.Frame();
        // During the run just the upper limit is checked. The exact totals are asked for after
        // Seconds(3), which is twelve more frames.
        ASSERT_LE(spawner->AllayDinos, 5) << round;
        ASSERT_LE(spawner->EnemyDinos, 3) << round;
    }
    Seconds(3.f);
    EXPECT_EQ(spawner->AllayDinos, 5);
    EXPECT_EQ(spawner->EnemyDinos, 3);
    EXPECT_EQ(AlivePrey().size(), 5u);
    EXPECT_EQ(AliveEnemies().size(), 3u);
    // childCount includes dead bodies and those waiting for removal, which Named and Alive filter
    // out, so leftovers show up here. With no gem dinosaurs the limit is 8.
    EXPECT_LE(parent->childCount(), 5 + 3) << "no body outlives its removal";
}

// Grabs take a dinosaur away 3 s later, whether or not its bite killed it: either way the level
// keeps its populations, and only the deaths pay.
TEST_F(SpawnerTest, ALongRunOfGrabsKeepsEveryPopulationAtItsTotal) {
    Build({.prey = 5, .enemies = 3});
    int deaths = 0;
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(AlivePrey().size(), 5u) << round;
        ASSERT_EQ(AliveEnemies().size(), 3u) << round;
        switch (round % 5) {
            case 0:  // a prey grabbed that outlives its bite
            case 1: {
                EnemyDemageHandler& h = *AlivePrey()[static_cast<size_t>(round) % 5];
                h.GetComponent<game::EnemyDeactivator>()->Deactivate();
                h.TakeDamage(1);
                break;
            }
            case 2: {  // grabbed, then bitten to death in the jaws
                EnemyDemageHandler& h = *AlivePrey().back();
                h.GetComponent<game::EnemyDeactivator>()->Deactivate();
                Kill(h);
                ++deaths;
                break;
            }
            case 3:  // an enemy taken the same way
                AliveEnemies().front()->GetComponent<game::EnemyDeactivator>()->Deactivate();
                break;
            default:
                Kill(*AlivePrey().front());
                ++deaths;
        }
        tw.Frame();
        ASSERT_LE(spawner->AllayDinos, 5) << round;
        ASSERT_LE(spawner->EnemyDinos, 3) << round;
    }
    Seconds(3.25f);
    EXPECT_EQ(spawner->AllayDinos, 5);
    EXPECT_EQ(spawner->EnemyDinos, 3);
    EXPECT_EQ(AlivePrey().size(), 5u);
    EXPECT_EQ(AliveEnemies().size(), 3u);
    EXPECT_EQ(parent->childCount(), 5 + 3) << "every grabbed one went";
    EXPECT_EQ(eats->eatCount, deaths);
    EXPECT_EQ(eats->enemyEatCount, 0);
    EXPECT_EQ(results->kills, deaths);
}

// Each kill makes the spawner place a replacement, and that spawn is what acts on the radar. The
// arrow is created switched on, so finding it off after the first kill proves that the spawn hid
// it.
TEST_F(SpawnerTest, ASpawnWhileTheRadarIsHiddenHidesItAgain) {
    Build({.prey = 1, .enemies = 1});
    GameObject& canvas = Obj("Radar");
    auto& radar = canvas.AddComponent<game::RadarHelper>();
    GameObject& arrow = Obj("Arrow", &canvas.transform());
    ASSERT_FALSE(radar.isEnable);
    Kill(*AlivePrey().front());
    EXPECT_FALSE(arrow.activeSelf());
    radar.EnableAllChildObjects();
    Kill(*AliveEnemies().front());
    EXPECT_TRUE(arrow.activeSelf()) << "a shown radar stays shown";
}

struct BandCase {
    int dinosaur;
    float lift;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << "dinosaur=" << c.dinosaur << " lift=" << c.lift;
}

// Adds the band parameter to the spawner fixture, so each BandCase runs as its own test with a
// freshly built scene.
class ArtefactBand : public SpawnerTest, public testing::WithParamInterface<BandCase> {};

TEST_P(ArtefactBand, ArtefactsAreLiftedBySizeBand) {
    const BandCase c = GetParam();
    Build({.dinosaur = c.dinosaur, .points = 3, .withSpawner = false});
    // Skull comes first and Spare last in a list of two, so Skull is the one entry that may be
    // drawn. The templates are locals whose addresses the spawner holds, so they must live as long
    // as the test uses it.
    const Template skull{"Skull", [](GameObject& r) { r.SetTag("Artefact"); }};
    const Template spare{"Spare", [](GameObject&) {}};
    GameObject& o = Obj("Artefacts", nullptr, false);
    auto& a = o.AddComponent<game::ArteFactSpawner>();
    a.artefactsArray = {&skull, &spare};
    a.Dinospoint = *points;
    a.DinoParent = *parent;
    a.Totalartefacts = 4;
    a.AddY = 0.5f;  // the scene's value, kept outside 0..11
    o.SetActive(true);
    EXPECT_FLOAT_EQ(a.AddY, c.lift);
    EXPECT_EQ(a.artefacts, 4);
    ASSERT_EQ(Named("Skull").size(), 4u);
    EXPECT_TRUE(Named("Spare").empty());
    for (GameObject* s : Named("Skull")) {
        EXPECT_FLOAT_EQ(s->transform().position().y, c.lift);
        EXPECT_NE(s->transform().position().x, 20.f) << "the last point is a spare";
    }
    // A lost artefact is put back once.
    a.ArtefactSub();
    // ArtefactSub takes the count from 4 to 3 and the replacement brings it back to 4. No skull
    // was removed by the test, so five now stand under the parent.
    EXPECT_EQ(a.artefacts, 4);
    EXPECT_EQ(Named("Skull").size(), 5u);
}

// Dinosaurs 0 and 3 lift by 1, 4 and 7 by 2, 9 and 11 by 3. Number 12 lies outside the bands and
// keeps the 0.5 set in the test.
INSTANTIATE_TEST_SUITE_P(Bands, ArtefactBand,
                         testing::Values(BandCase{0, 1.f}, BandCase{3, 1.f}, BandCase{4, 2.f},
                                         BandCase{7, 2.f}, BandCase{9, 3.f}, BandCase{11, 3.f},
                                         BandCase{12, 0.5f}));

// Two different mission spawners are tried together. Both make their monster while being switched
// on and then switch themselves off, which is what lets the same object be switched on again for
// another one.
TEST_F(SpawnerTest, AMissionSpawnerPlacesOneFlaggedMonsterEachTimeItIsSwitchedOn) {
    Build({.withSpawner = false});
    const Template monster =
        MakeTemplate({.name = "Monster", .tag = "Enemy", .life = 80, .enemy = true});
    const Template spareMonster = MakeTemplate({.name = "SpareMonster"});
    GameObject& o = Obj("Cars", nullptr, false);
    auto& cars = o.AddComponent<game::CarSpawner>();
    cars.Cars = {&monster, &spareMonster};
    cars.monstersPoints = *points;
    GameObject& area = Obj("Area", nullptr, false);
    auto& rap = area.AddComponent<game::AreaRapController>();
    rap.Monsters = {&monster};
    rap.monstersPoints = *points;

    o.SetActive(true);
    EXPECT_FALSE(o.activeSelf()) << "switched off at the end of its act";
    o.SetActive(true);
    area.SetActive(true);
    EXPECT_FALSE(area.activeSelf());
    tw.Frame();
    // The monsters have no parent, so Named cannot find them and the tag search is used. Build
    // placed no enemies here, so the 3 are two from Cars and one from Area. A drawn SpareMonster,
    // tagged "Ally", would leave the number short.
    std::vector<GameObject*> made = tw->FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(made.size(), 3u);
    for (GameObject* m : made) {
        EXPECT_EQ(m->name(), "Monster");
        EXPECT_TRUE(m->GetComponent<EnemyDemageHandler>()->isMission);
        EXPECT_EQ(m->transform().parent(), nullptr);
    }
}

TEST_F(SpawnerTest, TheAreaCountdownEndsTheRoarWhenItIsSet) {
    Build({.withSpawner = false});
    GameObject& area = Obj("Area");
    auto& rap = area.AddComponent<game::AreaRapController>();  // no monsters: says so, goes off
    rap.SphereCam = Obj("SphereCam");
    rap.SphereCanvas = Obj("SphereCanvas");
    rap.IsTimer = true;
    // Driven directly: its object is off after every act, as in play.
    for (int i = 0; i < 15; ++i) rap.OnUpdate();
    EXPECT_TRUE(rap.IsTimer);
    rap.OnUpdate();
    EXPECT_FALSE(rap.IsTimer);
    EXPECT_FLOAT_EQ(rap.TimerGet, 4.f);
    EXPECT_FALSE(rap.SphereCam->activeSelf());
    EXPECT_FALSE(rap.SphereCanvas->activeSelf());
}

// The points are the spawner's own children at z = 5, 10 and 15, and the last is a spare. Thirty
// switches give both 5 and 10 ample chance to come up, while the spear must keep the rotation it
// had before.
TEST_F(SpawnerTest, TheSpearMarkMovesToAPointOfTheSpawnerAndShows) {
    Build({.withSpawner = false});
    GameObject& spear = Obj("Spear", nullptr, false);
    spear.transform().SetRotation(glm::angleAxis(1.f, glm::vec3(0.f, 1.f, 0.f)));
    const glm::quat turned = spear.transform().rotation();
    GameObject& o = Obj("Marks", nullptr, false);
    for (int i = 0; i < 3; ++i)
        Obj("M" + std::to_string(i), &o.transform())
            .transform()
            .SetPosition({0.f, 0.f, 5.f * static_cast<float>(i + 1)});
    auto& marks = o.AddComponent<game::MarkSpawner>();
    marks.Spear = spear;
    std::set<float> zs;
    for (int i = 0; i < 30; ++i) {
        o.SetActive(true);
        EXPECT_FALSE(o.activeSelf());
        EXPECT_TRUE(spear.activeSelf());
        zs.insert(spear.transform().position().z);
    }
    EXPECT_EQ(zs, (std::set<float>{5.f, 10.f}));
    EXPECT_EQ(spear.transform().rotation(), turned);
}

// A spawner whose list is empty says so in one line and places nothing (repeated requests of
// the level's spawners are counted, not logged again).
enum class Empty {
    PreyTemplates,
    EnemyTemplates,
    GemTemplate,
    SpawnPoints,
    ArtefactTemplates,
    ArtefactPoints,
    MonsterTemplates,
    MonsterPoints,
    MarkPoints,
    Spear
};

struct EmptyCase {
    const char* name;
    Empty what;
    const char* line;
};

class EmptyLists : public SpawnerTest, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyLists, SayWhatIsMissingOnceAndPlaceNothing) {
    Build({.prey = 0, .enemies = 0});
    spawner->TotalAllayDinos = 3;
    spawner->TotalEnemyDinos = 3;
    const Template skull{"Skull", [](GameObject& r) { r.SetTag("Artefact"); }};
    const Template monster = MakeTemplate({.name = "Monster"});
    GameObject& noPoints = Obj("NoPoints");
    LogCapture log;
    switch (GetParam().what) {
        case Empty::PreyTemplates:
            spawner->DinosSpawner.clear();
            for (int i = 0; i < 3; ++i) spawner->SpawnADino();
            break;
        case Empty::EnemyTemplates:
            spawner->EnemiesSpawner.clear();
            for (int i = 0; i < 3; ++i) spawner->SpawnAEnemy();
            break;
        case Empty::GemTemplate:
            spawner->GemDino = nullptr;
            for (int i = 0; i < 3; ++i) spawner->SpawnGemDino();
            break;
        case Empty::SpawnPoints:
            spawner->Dinospoint = noPoints.transform();
            for (int i = 0; i < 3; ++i) {
                spawner->SpawnADino();
                spawner->SpawnAEnemy();
            }
            break;
        case Empty::ArtefactTemplates:
        case Empty::ArtefactPoints: {
            GameObject& o = Obj("Artefacts", nullptr, false);
            auto& a = o.AddComponent<game::ArteFactSpawner>();
            a.Totalartefacts = 3;
            a.DinoParent = *parent;
            const bool noTemplates = GetParam().what == Empty::ArtefactTemplates;
            if (!noTemplates) a.artefactsArray = {&skull, &skull};
            a.Dinospoint = noTemplates ? *points : noPoints.transform();
            o.SetActive(true);
            EXPECT_EQ(a.artefacts, 0);
            break;
        }
        case Empty::MonsterTemplates:
        case Empty::MonsterPoints: {
            GameObject& o = Obj("Cars", nullptr, false);
            auto& cars = o.AddComponent<game::CarSpawner>();
            const bool noTemplates = GetParam().what == Empty::MonsterTemplates;
            if (!noTemplates) cars.Cars = {&monster, &monster};
            cars.monstersPoints = noTemplates ? *points : noPoints.transform();
            o.SetActive(true);
            EXPECT_FALSE(o.activeSelf()) << "off after its act all the same";
            break;
        }
        case Empty::MarkPoints:
        case Empty::Spear: {
            GameObject& spear = Obj("SpearMark", nullptr, false);
            GameObject& o = Obj("Marks", nullptr, false);
            if (GetParam().what == Empty::Spear)
                Obj("M0", &o.transform()).transform().SetPosition({0.f, 0.f, 5.f});
            auto& marks = o.AddComponent<game::MarkSpawner>();
            if (GetParam().what == Empty::MarkPoints) marks.Spear = spear;
            o.SetActive(true);
            EXPECT_FALSE(o.activeSelf());
            EXPECT_FALSE(spear.activeSelf());
            break;
        }
    }
    tw.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error, GetParam().line), 1u)
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(spawner->AllayDinos, 0);
    EXPECT_EQ(spawner->EnemyDinos, 0);
    EXPECT_TRUE(tw->FindGameObjectsWithTag("Artefact").empty());
    EXPECT_TRUE(Named("Monster").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Spawners, EmptyLists,
    testing::Values(
        EmptyCase{"PreyTemplates", Empty::PreyTemplates,
                  "DinoSpawner on Spawner0: no prey template to place; nothing is placed."},
        EmptyCase{"EnemyTemplates", Empty::EnemyTemplates,
                  "DinoSpawner on Spawner0: no enemy template to place; nothing is placed."},
        EmptyCase{"GemTemplate", Empty::GemTemplate,
                  "DinoSpawner on Spawner0: no gem dinosaur template to place; nothing is "
                  "placed."},
        EmptyCase{"SpawnPoints", Empty::SpawnPoints,
                  "DinoSpawner on Spawner0: no spawn point to place; nothing is placed."},
        EmptyCase{"ArtefactTemplates", Empty::ArtefactTemplates,
                  "ArteFactSpawner on Artefacts: no artefact template to place; nothing is "
                  "placed."},
        EmptyCase{"ArtefactPoints", Empty::ArtefactPoints,
                  "ArteFactSpawner on Artefacts: no point to place; nothing is placed."},
        EmptyCase{"MonsterTemplates", Empty::MonsterTemplates,
                  "CarSpawner on Cars: no monster template; no mission monster is placed."},
        EmptyCase{"MonsterPoints", Empty::MonsterPoints,
                  "CarSpawner on Cars: no point; no mission monster is placed."},
        EmptyCase{"MarkPoints", Empty::MarkPoints,
                  "MarkSpawner on Marks: no child point; no mark is shown."},
        EmptyCase{"Spear", Empty::Spear, "MarkSpawner on Marks: no spear; no mark is shown."}),
    [](const testing::TestParamInfo<EmptyCase>& i) { return std::string(i.param.name); });

// The templates set their positions themselves, and the spawner must not override them. The city
// object sits under a holder so that the null parent checked at the end means something.
TEST_F(SpawnerTest, TheCityIsBuiltAtItsTemplatesOwnPoses) {
    Build({.withSpawner = false});
    auto posed = [](const char* name, glm::vec3 at) {
        // The position is captured by copy because the template's function runs later, after posed
        // has returned.
        return Template{name, [at](GameObject& r) {
                            r.SetTag("City");
                            r.transform().SetPosition(at);
                        }};
    };
    const Template b1 = posed("Block1", {100.f, 0.f, 0.f});
    const Template b2 = posed("Block2", {-100.f, 0.f, 0.f});
    const Template borders = posed("Borders", {0.f, 0.f, 300.f});
    GameObject& o = Obj("City", &Obj("Holder").transform(), false);
    auto& city = o.AddComponent<game::SpawnCity>();
    city.CityBlock1 = &b1;
    city.CityBlock2 = &b2;
    city.CityBoarders = &borders;
    o.SetActive(true);
    std::vector<GameObject*> made = tw->FindGameObjectsWithTag("City");
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->transform().position(), glm::vec3(100.f, 0.f, 0.f));
    EXPECT_EQ(made[1]->transform().position(), glm::vec3(-100.f, 0.f, 0.f));
    EXPECT_EQ(made[2]->name(), "Borders");
    for (GameObject* m : made) EXPECT_EQ(m->transform().parent(), nullptr);
}

}  // namespace
