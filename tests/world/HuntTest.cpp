// Huntable dinosaurs: hits, the death road of each hunt kind, ability volumes, the world's edge and
// the predators' bite at the end of their attack clip.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

#include "data/Animals.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/GamesService.hpp"
#include "player/PlayerHealth.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/StringKeys.hpp"
#include "tests/world/WorldScene.hpp"
#include "world/EnemyPredators.hpp"

namespace {

using game::EnemyDemageHandler;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Prefs;
using platform::Ref;
using world_test::LevelOptions;
using world_test::WorldTest;

// The first list is taken by value and grown, so the caller's lists stay unchanged and the entries
// of the first come first.
std::vector<EnemyDemageHandler*> Join(std::vector<EnemyDemageHandler*> a,
                                      const std::vector<EnemyDemageHandler*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Drives the damage handler directly: Touch and Enter build the contact by hand and call the
// handler's callback, so the effect of a contact can be checked without waiting for a physics
// step.
class HuntTest : public WorldTest {
  protected:
    std::vector<EnemyDemageHandler*> AlivePrey() const {
        return Join(Join(Alive("Prey"), Alive("Prey2")), Alive("Prey3"));
    }
    std::vector<EnemyDemageHandler*> AliveEnemies() const {
        return Join(Alive("Enemy"), Alive("Enemy2"));
    }
    // Seen from the dinosaur: a collision with an object of that tag begins.
    void Touch(EnemyDemageHandler& h, const std::string& tag) {
        GameObject& other = Obj("Edge");
        other.SetTag(tag);
        platform::Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        // The handler reads the other object's tag from the collision, so only the object and
        // transform fields are filled in.
        h.OnCollisionEnter(c);
    }
    // A trigger volume of that tag is entered.
    void Enter(EnemyDemageHandler& h, const std::string& tag) {
        GameObject& volume = Obj(tag + "Volume");
        volume.SetTag(tag);
        auto& trigger = volume.AddComponent<platform::SphereCollider>();
        // Marked as a trigger to match what the callback would receive from a real volume.
        trigger.isTrigger = true;
        h.OnTriggerEnter(trigger);
    }
    // Reads the first skinned mesh found on the dinosaur or below it, so it is meant only for
    // templates that have one.
    platform::Color BodyColour(const EnemyDemageHandler& h) const {
        return h.gameObject()
            .GetComponentInChildren<platform::SkinnedMeshRenderer>()
            ->material.color;
    }
};

TEST_F(HuntTest, PreyKilledByBitesPaysCountsAndIsReplacedAtOnce) {
    Build({.prey = 3, .enemies = 0});
    AllowInterstitials();
    ASSERT_EQ(spawner->AllayDinos, 3);
    ASSERT_EQ(AlivePrey().size(), 3u);
    EnemyDemageHandler& prey = *AlivePrey().front();
    Ref<GameObject> body(prey.gameObject());

    prey.TakeDamage(15);  // 30 -> 15: a hit, no reward
    EXPECT_EQ(prey.Life, 15);
    EXPECT_FLOAT_EQ(prey.selfAI->currentHealth, 15.f);
    EXPECT_EQ(HitEffects(), 1);
    EXPECT_EQ(results->kills, 0);

    prey.TakeDamage(15);
    // The reward is drawn at random, so only its range of 100 to 299 is fixed; the results must
    // then show the same sum as the wallet.
    EXPECT_GE(wallet->coins, 100);
    EXPECT_LE(wallet->coins, 299);
    EXPECT_EQ(results->coinsCollected, wallet->coins);
    EXPECT_EQ(results->kills, 1);
    EXPECT_EQ(score->Score, 200);
    EXPECT_FLOAT_EQ(meter->Current, 60.f);  // fed by 10
    EXPECT_EQ(eats->eatCount, 1);
    EXPECT_EQ(Prefs::GetInt(game::StringKeys::Key_GamePlay_Complete), 1);
    // With the collider off, the body no longer takes part in contacts during the rest of its last
    // frame.
    EXPECT_FALSE(prey.gameObject().GetComponent<platform::BoxCollider>()->enabled());
    // Replaced in the same call: the level holds three living prey again.
    EXPECT_EQ(spawner->AllayDinos, 3);
    EXPECT_EQ(AlivePrey().size(), 3u);

    // A further bite before the body goes pays nothing.
    const int paid = wallet->coins;
    // The body still exists in this frame, so a late bite can reach it. The reward must depend on
    // the death having been handled already, not on life being at or below zero.
    prey.TakeDamage(15);
    EXPECT_EQ(wallet->coins, paid);
    EXPECT_EQ(results->kills, 1);
    EXPECT_EQ(eats->eatCount, 1);
    EXPECT_EQ(HitEffects(), 3);  // every hit still shows its effect

    tw.Frame();
    EXPECT_FALSE(body) << "removed at the end of the frame";
    // Longer than the two seconds after which an enemy kill asks for its interstitial, so a
    // delayed request would show up here.
    Seconds(3.f);
    EXPECT_EQ(InterstitialsShown(), 0u) << "a prey kill asks for no interstitial";
}

TEST_F(HuntTest, OneBiteFromFiveToMinusTenRunsTheDeathRoadOnce) {
    Build({.prey = 1, .enemies = 0});
    const platform::Template weak = MakeTemplate({.name = "Weak", .life = 5});
    EnemyDemageHandler& prey = *Spawn(weak).GetComponent<EnemyDemageHandler>();
    // Life jumps from 5 to -10 without stopping at 0, so a death check for exactly zero would miss
    // this kill.
    prey.TakeDamage(15);
    EXPECT_EQ(prey.Life, -10);
    EXPECT_TRUE(prey.dead());
    EXPECT_EQ(results->kills, 1);
    EXPECT_EQ(eats->eatCount, 1);
}

TEST_F(HuntTest, EnemyKillRefillsTheMeterAndAsksForAnInterstitialTwoSecondsLater) {
    Build({.prey = 0, .enemies = 2});
    AllowInterstitials();
    ASSERT_EQ(AliveEnemies().size(), 2u);
    EnemyDemageHandler& enemy = *AliveEnemies().front();
    Ref<GameObject> body(enemy.gameObject());

    // The first hit opens the fight panel and sets up the bar: its maximum is the full life of 40
    // and its value what is left, 30.
    enemy.TakeDamage(10);
    EXPECT_TRUE(hud->FightPanel->activeSelf());
    EXPECT_FLOAT_EQ(fightBar->maxValue(), 40.f);
    EXPECT_FLOAT_EQ(fightBar->value(), 30.f);

    // Switched on first, so that the check after the kill shows the death turning it off.
    hud->AttackOn();
    enemy.TakeDamage(30);
    EXPECT_FALSE(hud->isAttackButtonEnabled) << "the attack control goes with the enemy";
    // The kill fills the meter to its maximum and then feeds 10 on top, so the value may stand
    // above max.
    EXPECT_FLOAT_EQ(meter->Current, meter->max + 10.f);
    EXPECT_EQ(score->Score, 500);
    EXPECT_EQ(eats->enemyEatCount, 1);
    EXPECT_EQ(eats->eatCount, 0);
    EXPECT_EQ(results->kills, 1);
    EXPECT_FALSE(enemy.gameObject().GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(enemy.gameObject().GetComponent<platform::CapsuleCollider>()->enabled());
    // The kill lowers the count from 2 to 1 and the replacement raises it again within the same
    // call.
    EXPECT_EQ(spawner->EnemyDinos, 2);
    EXPECT_EQ(AliveEnemies().size(), 2u) << "replaced at once";

    Seconds(1.75f);
    // The last moment before the request: 1.75 s have passed, and one more frame of 0.25 s makes
    // the two seconds.
    EXPECT_EQ(InterstitialsShown(), 0u);
    tw.Frame();  // 2 s after the kill
    EXPECT_EQ(InterstitialsShown(), 1u);
    EXPECT_TRUE(body) << "the body stays for 3 s";
    Seconds(1.f);
    EXPECT_FALSE(body);
}

struct GemCase {
    int dinosaur;
    int needed;  // 0: no gem achievement for this dinosaur
};

void PrintTo(const GemCase& c, std::ostream* os) {
    *os << "dinosaur=" << c.dinosaur << " needed=" << c.needed;
}

// Each case selects one dinosaur and kills gem prey until one kill past its target, checking the
// stored progress and the unlock requests after every kill.
class GemKill : public HuntTest, public testing::WithParamInterface<GemCase> {};

TEST_P(GemKill, PaysOneGemAndCountsTowardsItsDinosaursAchievement) {
    const GemCase c = GetParam();
    Build({.dinosaur = c.dinosaur, .prey = 2, .enemies = 0});
    const std::string id = EnemyDemageHandler::GemAchievementId(c.dinosaur);
    EXPECT_EQ(id.empty(), c.needed == 0);
    auto unlocks = [&] {
        return platform::GamesService::Get().CountRequests(
            platform::GamesService::RequestKind::AchievementProgress, id);
    };
    const std::string line = "achivement for player is unlocked" + std::to_string(c.dinosaur);

    LogCapture log;
    // One kill beyond the target shows that the unlock is asked for again; without an achievement,
    // three kills are enough to check the gems.
    const int kills = c.needed == 0 ? 3 : c.needed + 1;
    for (int k = 1; k <= kills; ++k) {
        // The capture started before the loop and is not cleared, so the log counts below add up
        // over all kills so far.
        EnemyDemageHandler& gem = *Spawn(gemT).GetComponent<EnemyDemageHandler>();
        EXPECT_EQ(gem.PlayerAchivementGemScore, c.needed);
        Kill(gem);
        EXPECT_EQ(wallet->gems, k);
        if (c.needed == 0) continue;
        // Counted up to one short of the target, then every kill asks for the unlock.
        const int reported = std::max(0, k - c.needed + 1);
        // With a target of 4, the stored count runs 1, 2, 3, 3, 3 and the unlock line has appeared
        // 0, 0, 0, 1, 2 times. With a target of 1, the stored count stays 0 and the first kill
        // already asks.
        EXPECT_EQ(Prefs::GetInt(game::HashedStorageKey(id)), std::min(k, c.needed - 1)) << k;
        EXPECT_EQ(log.Count(LogLevel::Info, line), static_cast<size_t>(reported)) << k;
    }
    tw.Frame();
    if (c.needed > 0) {
        // Only a lower bound on what reached the service; the exact number of requests is pinned
        // by the log lines above.
        EXPECT_GE(unlocks(), 1u);
    }
    // Dinosaurs 0 to 3 are the ones with a gem achievement. Progress must not be written under
    // another one's key, nor under any of the four when the selected dinosaur has none.
    for (int i = 0; i < 4; ++i) {
        if (i == c.dinosaur) continue;
        EXPECT_FALSE(
            Prefs::HasKey(game::HashedStorageKey(EnemyDemageHandler::GemAchievementId(i))));
    }
    EXPECT_EQ(wallet->coins, 0) << "a gem dinosaur pays no coins";
    EXPECT_EQ(results->coinsCollected, 0);
    EXPECT_EQ(results->kills, kills);
    EXPECT_EQ(eats->eatCount, kills) << "it dies as prey";
    // Gem prey scores 100 per kill, half of what ordinary prey brings.
    EXPECT_EQ(score->Score, 100 * kills);
    // Not placed by the spawner: its death neither lowers the prey count nor brings a prey.
    EXPECT_EQ(spawner->AllayDinos, 2);
    EXPECT_EQ(AlivePrey().size(), 2u);
}

// The last two cases have no achievement, which covers the empty id.
INSTANTIATE_TEST_SUITE_P(ByDinosaur, GemKill,
                         testing::Values(GemCase{0, 1}, GemCase{1, 2}, GemCase{2, 4},
                                         GemCase{3, 10}, GemCase{6, 0}, GemCase{11, 0}));

// A stored gem counter at the int's limit is past the target: the kill asks for the unlock and
// the counter stays as it is.
TEST_F(HuntTest, AGemCounterAtItsLimitAsksForTheUnlock) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::string key = game::HashedStorageKey(EnemyDemageHandler::GemAchievementId(1));
    Prefs::SetInt(key, kMax);
    Build({.dinosaur = 1, .prey = 0, .enemies = 0});
    LogCapture log;
    Kill(*Spawn(gemT).GetComponent<EnemyDemageHandler>());
    EXPECT_EQ(wallet->gems, 1);
    EXPECT_EQ(Prefs::GetInt(key), kMax);
    EXPECT_EQ(log.Count(LogLevel::Info, "achivement for player is unlocked1"), 1u);
}

TEST_F(HuntTest, MissionMonsterStaysAndCompletesTheLevelOnce) {
    Build({.prey = 2, .enemies = 1});
    AllowInterstitials();
    EnemyDemageHandler& monster =
        *Spawn(MakeTemplate(
                   {.name = "Monster", .tag = "Enemy", .life = 50, .enemy = true, .mission = true}))
             .GetComponent<EnemyDemageHandler>();
    Ref<GameObject> body(monster.gameObject());
    Kill(monster);
    // A second hit on the dead monster, which must not run the completion or pay again.
    monster.TakeDamage(10);
    EXPECT_TRUE(hud->levelcompleteplane->activeSelf());
    EXPECT_EQ(hud->Cash, 50) << "the level-complete step ran once";
    EXPECT_EQ(levelStats->Kill, 1);
    EXPECT_EQ(results->kills, 1);
    EXPECT_GE(wallet->coins, 100);
    EXPECT_EQ(score->Score, 0);
    EXPECT_EQ(eats->eatCount + eats->enemyEatCount, 0);
    // Only the box goes off. An ordinary enemy loses its capsule as well, but this body stays in
    // the world.
    EXPECT_FALSE(monster.gameObject().GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_TRUE(monster.gameObject().GetComponent<platform::CapsuleCollider>()->enabled());
    // Past both the two seconds of an enemy's interstitial and the three seconds of its removal,
    // so either one would show if the mission death used them.
    Seconds(5.f);
    EXPECT_TRUE(body) << "its body stays in the world";
    EXPECT_EQ(InterstitialsShown(), 0u);
    // The monster was spawned by hand, so its death leaves both spawner counts alone and brings no
    // replacement.
    EXPECT_EQ(spawner->AllayDinos, 2);
    EXPECT_EQ(spawner->EnemyDinos, 1);
}

struct TagCase {
    int dinoLevel;
    int selected;
    const char* tag;
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << "dinoLevel=" << c.dinoLevel << " selected=" << c.selected;
}

class TooBig : public HuntTest, public testing::WithParamInterface<TagCase> {};

TEST_P(TooBig, ADinosaurAboveTheSelectedOneIsNotForMe) {
    const TagCase c = GetParam();
    Build({.dinosaur = c.selected, .withSpawner = false});
    GameObject& o = Spawn(MakeTemplate({.name = "Big", .level = c.dinoLevel}));
    // The tag depends on a strict comparison: level 8 against a selected 5 is too big, while 8
    // against 8 is not.
    EXPECT_EQ(o.tag(), c.tag);
}

INSTANTIATE_TEST_SUITE_P(Levels, TooBig,
                         testing::Values(TagCase{8, 5, "NotforMe"}, TagCase{8, 8, "Ally"},
                                         TagCase{6, 5, "NotforMe"}, TagCase{0, 0, "Ally"}));

TEST_F(HuntTest, AbilityRangeKillsAtOnceAndBlackensOnlyForDinosaurNine) {
    Build({.dinosaur = 9, .prey = 1, .enemies = 0});
    AllowInterstitials();
    EnemyDemageHandler& prey = *AlivePrey().front();
    Ref<GameObject> body(prey.gameObject());
    // The kill happens inside this call, with no frame in between, unlike the electro and vortex
    // volumes, which wait.
    Enter(prey, "AbilityRange");
    EXPECT_TRUE(prey.dead());
    EXPECT_TRUE(prey.deathbyror);
    EXPECT_EQ(BodyColour(prey), platform::Color::black);
    EXPECT_EQ(eats->eatCount, 1);
    // A prey killed by a bite goes at the end of the frame and asks for no interstitial; killed by
    // an ability, it follows the enemy's timing of 2 s and 3 s.
    Seconds(2.f);
    EXPECT_EQ(InterstitialsShown(), 1u) << "an ability kill asks for an interstitial after 2 s";
    EXPECT_TRUE(body);
    Seconds(1.f);
    EXPECT_FALSE(body) << "removed 3 s after the kill";
}

TEST_F(HuntTest, AbilityRangeKeepsTheColourForOtherDinosaurs) {
    Build({.dinosaur = 3, .prey = 1, .enemies = 0});
    EnemyDemageHandler& prey = *AlivePrey().front();
    Enter(prey, "AbilityRange");
    EXPECT_TRUE(prey.dead());
    // The death is the same as for dinosaur 9; only the colour differs.
    EXPECT_EQ(BodyColour(prey), platform::Color::white);
}

TEST_F(HuntTest, ElectroVolumeShowsItsEffectBlackensAndKillsAfterAFifthOfASecond) {
    Build({.prey = 1, .enemies = 0});
    EnemyDemageHandler& prey = *AlivePrey().front();
    Enter(prey, "ElectroRexAbility");
    EXPECT_EQ(BodyColour(prey), platform::Color::black) << "at once";
    EXPECT_FALSE(prey.dead());
    ASSERT_TRUE(prey.effect);
    EXPECT_EQ(prey.effect->name(), "AbilityA");
    EXPECT_EQ(prey.effect->transform().position(), prey.transform().position());
    // The count is the sign that InitEffect ran once, since one run takes two hand-outs.
    EXPECT_EQ(abilityEffects->max, 2) << "the effect and its rotation: two hand-outs";
    // A second volume within the 0.2 s: still one kill.
    Enter(prey, "VortexjawAbility");
    // One frame of 0.25 s passes the 0.2 s delay of both volumes, so both delayed kills come due
    // and only the first may count.
    tw.Frame();
    EXPECT_TRUE(prey.dead());
    EXPECT_EQ(results->kills, 1);
    EXPECT_EQ(eats->eatCount, 1);
    // Another frame, in case the second volume's kill were still waiting.
    tw.Frame();
    EXPECT_EQ(results->kills, 1);
}

// Whichever effect is made, it takes the rotation of effect 0's template.
TEST_F(HuntTest, AnEffectByIndexTakesTheRotationOfEffectZerosTemplate) {
    Build({.prey = 1, .enemies = 0});
    const glm::quat turnA = glm::angleAxis(0.5f, glm::vec3(0.f, 1.f, 0.f));
    const glm::quat turnB = glm::angleAxis(-1.2f, glm::vec3(1.f, 0.f, 0.f));
    int builtA = 0;
    platform::Template turnedA{"TurnedA", [&](GameObject& root) {
                                   ++builtA;
                                   root.transform().SetRotation(turnA);
                               }};
    platform::Template turnedB{"TurnedB",
                               [&](GameObject& root) { root.transform().SetRotation(turnB); }};
    abilityEffects->Particles = {&turnedA, &turnedB};
    EnemyDemageHandler& prey = *AlivePrey().front();
    prey.transform().SetPosition({4.f, 0.f, -3.f});

    prey.InitEffect(1);
    ASSERT_TRUE(prey.effect);
    EXPECT_EQ(prey.effect->name(), "TurnedB");
    EXPECT_EQ(prey.effect->transform().position(), prey.transform().position());
    const glm::quat made = prey.effect->transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(made, turnA)), 1.f, 1e-5f);
    EXPECT_EQ(abilityEffects->max, 2);
    tw.Frame();
    // Effect 0 was read, not placed: only the effect made is in the level.
    EXPECT_EQ(builtA, 1);
    for (GameObject* o : tw->FindGameObjectsWithTag("Untagged")) EXPECT_NE(o->name(), "TurnedA");
    ASSERT_TRUE(prey.effect);

    prey.InitEffect(0);
    ASSERT_TRUE(prey.effect);
    EXPECT_EQ(prey.effect->name(), "TurnedA");
    EXPECT_NEAR(std::abs(glm::dot(prey.effect->transform().rotation(), turnA)), 1.f, 1e-5f);
}

TEST_F(HuntTest, VortexVolumeKillsLaterWithoutAColourAndOtherVolumesDoNothing) {
    Build({.prey = 1, .enemies = 0});
    EnemyDemageHandler& prey = *AlivePrey().front();
    // Tags with no ability behind them must not even mark the prey, which deathbyror would show
    // before any delay has passed.
    Enter(prey, "AttackTrigger");
    Enter(prey, "Untagged");
    EXPECT_FALSE(prey.deathbyror);
    Enter(prey, "VortexjawAbility");
    EXPECT_TRUE(prey.deathbyror);
    EXPECT_FALSE(prey.dead());
    tw.Frame();
    EXPECT_TRUE(prey.dead());
    EXPECT_EQ(BodyColour(prey), platform::Color::white);
    // No hand-out was taken, so the vortex volume shows no ability effect.
    EXPECT_EQ(abilityEffects->max, 0);
}

TEST_F(HuntTest, TheWorldsEdgeRemovesWithoutRewardAndReportsItsOwnKind) {
    Build({.prey = 3, .enemies = 2});
    EnemyDemageHandler& enemy = *AliveEnemies().front();
    Ref<GameObject> enemyBody(enemy.gameObject());
    // The count drops from 2 to 1 and the replacement brings it back to 2. Enemies and prey are
    // counted apart, so the wrong kind being lowered would show in the next check.
    Touch(enemy, "Boundery");
    EXPECT_EQ(spawner->EnemyDinos, 2) << "lowered and replaced";
    EXPECT_EQ(spawner->AllayDinos, 3) << "the prey count is not touched";
    EXPECT_EQ(AliveEnemies().size(), 2u);
    EXPECT_EQ(AlivePrey().size(), 3u);
    EXPECT_EQ(wallet->coins, 0);
    EXPECT_EQ(results->kills, 0);
    EXPECT_EQ(eats->enemyEatCount, 0);
    // The object is still there until the frame ends, so the edge has to block the reward as a
    // death would.
    enemy.TakeDamage(1000);  // a bite in the same frame pays nothing
    EXPECT_EQ(results->kills, 0);

    EnemyDemageHandler& prey = *AlivePrey().front();
    // Checked before the real edge on the same prey, to show that an ordinary contact leaves it in
    // place.
    Touch(prey, "Ground");
    EXPECT_FALSE(prey.gameObject().destroyPending()) << "only the edge's tag removes";
    Touch(prey, "Boundery");
    EXPECT_EQ(spawner->AllayDinos, 3);
    EXPECT_EQ(AlivePrey().size(), 3u);
    tw.Frame();
    EXPECT_FALSE(enemyBody);
}

TEST_F(HuntTest, ABodyReachingTheEdgeAfterItsDeathIsNotCountedTwice) {
    Build({.prey = 3, .enemies = 2});
    EnemyDemageHandler& enemy = *AliveEnemies().front();
    Kill(enemy);
    ASSERT_EQ(spawner->EnemyDinos, 2);
    // The kill has already lowered the count and brought a replacement; lowering it again here
    // would bring in one enemy too many.
    Touch(enemy, "Boundery");  // the body lies on for 3 s
    EXPECT_EQ(spawner->EnemyDinos, 2);
    EXPECT_EQ(AliveEnemies().size(), 2u);
}

TEST_F(HuntTest, ATemplateShortOfPiecesSaysSoOncePerObjectAndStillDies) {
    Build({.prey = 1, .enemies = 0});
    // Leaves out every piece the handler can do without, so that each path below has to run
    // without it.
    const platform::Template bare = MakeTemplate({.name = "Bare",
                                                  .tag = "Enemy",
                                                  .enemy = true,
                                                  .box = false,
                                                  .capsule = false,
                                                  .ai = false,
                                                  .skin = false});
    LogCapture log;
    EnemyDemageHandler& a = *Spawn(bare).GetComponent<EnemyDemageHandler>();
    EnemyDemageHandler& b = *Spawn(bare).GetComponent<EnemyDemageHandler>();
    const std::string line =
        "EnemyDemageHandler on Bare: no box collider, capsule collider, animal AI, skinned mesh; "
        "what needs it is skipped.";
    // Two objects from one template give two lines: the warning is tied to the object, not to the
    // template.
    EXPECT_EQ(log.Count(LogLevel::Warning, line), 2u);
    // Emptied so that the final checks see only what the hits and deaths themselves log.
    log.Clear();
    a.TakeDamage(5);
    // The electro volume would blacken the skin, which is missing here, and must still kill after
    // its delay. The other object dies by plain hits, so both ways to die are covered.
    Enter(a, "ElectroRexAbility");
    // Two frames are 0.5 s, more than the 0.2 s delay.
    tw.Frames(2);
    Kill(b);
    EXPECT_TRUE(a.dead());
    EXPECT_TRUE(b.dead());
    EXPECT_EQ(eats->enemyEatCount, 2);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(HuntTest, PredatorBitesOnlyWithinFourUnitsAndFindsAPlayerThatCameLater) {
    Build({.withSpawner = false});
    // Made before any dinosaur exists, as the level's first predators are.
    auto& bite = Obj("Raptor").AddComponent<game::EnemyPredators>();
    // Empty because no object is tagged Player yet; the search has to be repeated at a bite for a
    // later player to be found.
    EXPECT_FALSE(bite.Player);
    bite.EndAttack();
    EXPECT_FLOAT_EQ(meter->Current, 50.f) << "no player: nothing";

    GameObject& player = Obj("Dino");
    player.SetTag("Player");
    struct Case {
        float distance;
        float meterAfter;
    };
    // The reach is strict: at 3.9 units the meter falls from 50 to 40, while at exactly 4 it stays
    // at 50.
    for (Case c : {Case{3.9f, 40.f}, Case{4.f, 50.f}, Case{10.f, 50.f}, Case{0.f, 40.f}}) {
        SCOPED_TRACE(c.distance);
        // Refilled for each case, so one bite's loss does not carry over into the next.
        meter->Current = 50.f;
        player.transform().SetPosition({0.f, 0.f, c.distance});
        bite.EndAttack();
        EXPECT_FLOAT_EQ(meter->Current, c.meterAfter);
    }

    // A new dinosaur (the old one gone) is found at the next bite.
    platform::Destroy(player);
    // The old player is gone only after this frame, which empties the predator's reference and
    // makes it search again.
    tw.Frame();
    GameObject& next = Obj("Dino2");
    next.SetTag("Player");
    next.transform().SetPosition({1.f, 0.f, 0.f});
    meter->Current = 50.f;
    // Changed after the component was made and still used by the next bite: 50 - 7 = 43.
    bite.DamageAmount = 7.f;
    bite.EndAttack();
    EXPECT_FLOAT_EQ(meter->Current, 43.f);
}

// With the game's own predator graph, the death fades in over a bite under way and the attack
// clip's end still comes: a dead predator takes nothing off the meter.
TEST_F(HuntTest, ADeadPredatorsAttackEndBitesNoMore) {
    Build({.withSpawner = false});
    GameObject& player = Obj("Dino");
    player.SetTag("Player");
    player.transform().SetPosition({0.f, 0.f, 2.f});

    struct Case {
        const char* what;
        bool killed;
        float bite;  // taken off the meter by the clip's end
    };
    for (Case c : {Case{"alive", false, 10.f}, Case{"killed mid-bite", true, 0.f}}) {
        SCOPED_TRACE(c.what);
        GameObject& raptor = Obj("Raptor");
        auto& animator =
            raptor.AddComponent<platform::Animator>(game::data::AnimalAnimatorGraph(true));
        auto& ai = raptor.AddComponent<platform::AnimalAI>();
        ai.species.predator = false;  // stands still: the bite is set by hand
        auto& life = raptor.AddComponent<EnemyDemageHandler>();
        life.Life = 30;
        life.isenemy = true;  // its body stays 3 s after its death
        raptor.AddComponent<game::EnemyPredators>();
        tw.Frame();
        meter->Current = 50.f;
        animator.SetTrigger("Attack");
        // Frames of 1/60 s into the bite, just short of its end at 0.8 s.
        constexpr float kStep = 1.f / 60.f;
        for (int i = 0; i < 120 && !(animator.currentStateName() == "Attack" &&
                                     animator.normalizedTime() >= 0.72f);
             ++i)
            tw->Frame(kStep);
        ASSERT_EQ(animator.currentStateName(), "Attack");
        ASSERT_LT(animator.normalizedTime(), 0.8f);
        if (c.killed) life.TakeDamage(life.Life);  // the kill refills the meter
        const float before = meter->Current;
        for (int i = 0; i < 60; ++i) tw->Frame(kStep);
        EXPECT_FLOAT_EQ(meter->Current, before - c.bite);
        platform::Destroy(raptor);
        tw.Frame();
    }
}

// The whole bite: the animal AI reaches the player, lands its damage through the player's health
// and sets its attack trigger; the attack clip's end event then takes the predator's own bite
// off the meter, but only while the player is still within reach.
TEST_F(HuntTest, APredatorsBiteLandsAndItsAttackEndBitesAgainOnlyWithinReach) {
    Build({.withSpawner = false});
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->parameters.push_back(platform::AnimatorParameter::Trigger("Attack"));
    platform::AnimatorLayer layer{"Base", {{"Idle", {}, 1.f, {}}}, {}, "Idle"};
    platform::AnimatorState attack{"Attack", {"Bite", 0.5f, false, {}}, 1.f, {}};
    // The event calls the predator's EndAttack by name, 0.4 s into a clip of 0.5 s, so the second
    // bite comes after the one the AI has already landed.
    attack.clip.events.push_back(platform::AnimationEvent::AtSeconds(0.4f, "EndAttack"));
    platform::AnimatorTransition back;
    back.destination = "Idle";
    // Leaves Attack once the clip has played through, so that the next trigger can start it again
    // and fire the event once more.
    back.hasExitTime = true;
    back.exitTime = 1.f;
    attack.transitions.push_back(back);
    // push_back stores a copy, so the event and the way back to Idle have to be in place before
    // this. The same holds for the layer when it is added to the controller.
    layer.states.push_back(attack);
    platform::AnimatorTransition to;
    // Taken from any state, so the trigger starts the attack without a link from Idle.
    to.destination = "Attack";
    to.conditions.push_back({platform::AnimatorConditionMode::If, "Attack", 0.f});
    layer.anyStateTransitions.push_back(to);
    controller->layers.push_back(layer);

    GameObject& player = Obj("Dino");
    player.SetTag("Player");
    player.AddComponent<game::PlayerHealth>();
    // Two units away: near enough for the AI to attack and within the predator's reach of 4.
    player.transform().SetPosition({0.f, 0.f, 2.f});

    GameObject& raptor = Obj("Raptor");
    raptor.AddComponent<platform::Animator>(controller);
    auto& ai = raptor.AddComponent<platform::AnimalAI>();
    ai.species.predator = true;
    ai.species.attackDamageMin = 5;
    ai.species.attackDamageMax = 6;
    // Three seconds between bites leave room to watch one clip end without a second bite changing
    // the meter.
    ai.species.attackInterval = 3.f;
    raptor.AddComponent<game::EnemyPredators>();

    meter->Current = 50.f;
    // Stops at the first attack, or after 8 frames (2 s) so that an AI that does not attack fails
    // the check instead of hanging the test.
    for (int i = 0; i < 8 && ai.attacksMade() == 0; ++i) tw.Frame();
    ASSERT_EQ(ai.attacksMade(), 1);
    const float afterBite = meter->Current;
    EXPECT_LE(afterBite, 45.f) << "the AI's bite went through DamagePlayer";
    // One second covers the event at 0.4 s but falls short of the next bite at 3 s, so the only
    // change to the meter is the predator's own 10.
    Seconds(1.f);
    EXPECT_FLOAT_EQ(meter->Current, afterBite - 10.f) << "the clip's end: 10 more within reach";

    // Next bite: the player steps out of reach before the clip ends.
    for (int i = 0; i < 16 && ai.attacksMade() == 1; ++i) tw.Frame();
    // The wait allowed 16 frames, or 4 s, which is more than the 3 s between attacks.
    ASSERT_EQ(ai.attacksMade(), 2);
    // Moved after the AI's bite has landed but before the clip reaches its event, so only the
    // second check of the distance is affected: 4.5 is beyond the reach of 4.
    player.transform().SetPosition({0.f, 0.f, 4.5f});
    // Read after the AI's own damage, so that an unchanged value means the clip's event took
    // nothing.
    const float second = meter->Current;
    Seconds(1.f);
    EXPECT_FLOAT_EQ(meter->Current, second);
}

}  // namespace
