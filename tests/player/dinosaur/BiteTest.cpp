// The bite's two clip events: the grab takes a prey into the jaws and switches it off, the end of
// the bite deals the bite force; enemies are bitten without a grab, big prey are not carried.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Log.hpp"
#include "tests/player/dinosaur/HuntScene.hpp"
#include "world/DinoSpawner.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/PlayerFightController.hpp"

namespace {

using dino_test::Huntable;
using dino_test::HuntTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// The component is dereferenced without a check, so this only works on objects made with damage
// left on.
int32_t LifeOf(const GameObject& o) {
    return o.GetComponent<game::EnemyDemageHandler>()->Life;
}

// BuildHunt puts the AimController on the Head child and never assigns it to the body, so a set
// aim here means the body looked it up itself during the first frame.
TEST_F(HuntTest, TheBodyFindsItsHeadAimAtStart) {
    BuildHunt();
    ASSERT_TRUE(Body()->aim);
    EXPECT_EQ(Body()->aim->gameObject().name(), "Head");
}

// A level that keeps one prey, placed away from the dinosaur (its spare point is never drawn).
class GrabTest : public HuntTest {
  protected:
    game::DinoSpawner& Level() {
        GameObject& points = tw->CreateObject("Points");
        tw->CreateObject("P0", &points.transform()).transform().SetPosition(dino_test::kAway);
        tw->CreateObject("Spare", &points.transform()).transform().SetPosition({0.f, 1.f, 80.f});
        dinos = &tw->CreateObject("Dinos");
        GameObject& o = tw->CreateObject("Spawner");
        o.SetActive(false);
        auto& spawner = o.AddComponent<game::DinoSpawner>();
        spawner.TotalAllayDinos = 1;
        spawner.DinosSpawner = {&preyT, &preyT};
        spawner.Dinospoint = points.transform();
        spawner.DinoParent = dinos->transform();
        o.SetActive(true);
        return spawner;
    }
    // The level's prey that is not on its way out.
    std::vector<GameObject*> Placed() const {
        std::vector<GameObject*> out;
        for (platform::Transform* c : dinos->transform().children())
            if (!c->gameObject().destroyPending()) out.push_back(&c->gameObject());
        return out;
    }

    platform::Template preyT{"Ally", [](GameObject& root) {
                                 root.SetTag("Ally");
                                 root.AddComponent<platform::BoxCollider>();
                                 root.AddComponent<game::EnemyDeactivator>();
                                 root.AddComponent<game::EnemyDemageHandler>().Life = 50;
                             }};
    GameObject* dinos = nullptr;
};

TEST_F(GrabTest, GrabeHoldsThePreyInTheJawsAndEndAttackBitesIt) {
    BuildHunt();  // bite class 1: 20 a bite
    game::DinoSpawner& level = Level();
    ASSERT_EQ(Placed().size(), 1u);
    GameObject& prey = *Placed()[0];
    const platform::Ref<GameObject> held(prey);
    Reach(prey);
    Steps(2);
    ASSERT_EQ(Body()->Ally.Get(), &prey);
    platform::Transform& jaw = *Body()->jawPoint;

    // The attack clip calls both events by name.
    EXPECT_TRUE(tw->SendMessage(*Dinosaur(), "Grabe"));
    EXPECT_TRUE(Body()->isGrabed);
    EXPECT_EQ(prey.transform().parent(), &jaw);
    EXPECT_EQ(prey.transform().position(), jaw.position());
    EXPECT_TRUE(Dinosaur()->transform().Find("Jaw")->Find("Ally"));
    // It moves with the head.
    Dinosaur()->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(prey.transform().position(), jaw.position());

    EXPECT_TRUE(tw->SendMessage(*Dinosaur(), "EndAttack"));
    EXPECT_FALSE(Body()->isGrabed);
    EXPECT_EQ(LifeOf(prey), 30);

    // Switched off: gone 3 s after the grab. It outlived its bite, so it pays nothing, but the
    // level counts it gone as a prey death and places another at once.
    const int32_t coins = wallet->coins;
    tw.Seconds(2.9f);
    EXPECT_TRUE(held);
    EXPECT_EQ(Placed().size(), 0u);  // held in the jaws, not under the level
    tw.Seconds(0.2f);
    EXPECT_FALSE(held);
    EXPECT_FALSE(Body()->Ally);
    EXPECT_EQ(level.AllayDinos, 1);
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Placed()[0]->transform().position(), dino_test::kAway);
    EXPECT_EQ(wallet->coins, coins);
    EXPECT_EQ(results->kills, 0);
    EXPECT_EQ(game::ScoreSystem::instance->Score, 0);
    // A bite with nothing in the jaws does nothing.
    Body()->Grabe();
    Body()->EndAttack();
    EXPECT_FALSE(Body()->isGrabed);
}

// Bitten to death in the jaws: the death pays and replaces it, and its removal counts nothing
// more.
TEST_F(GrabTest, APreyKilledInTheJawsIsReplacedOnce) {
    BuildHunt();  // 20 a bite: three for a prey of 50
    game::DinoSpawner& level = Level();
    GameObject& prey = *Placed()[0];
    Reach(prey);
    Steps(2);
    Body()->Grabe();
    for (int i = 0; i < 3; ++i) Body()->EndAttack();
    tw.Frame();
    EXPECT_EQ(results->kills, 1);
    EXPECT_EQ(level.AllayDinos, 1);
    tw.Seconds(3.5f);
    EXPECT_EQ(level.AllayDinos, 1);
    EXPECT_EQ(Placed().size(), 1u);
    EXPECT_EQ(results->kills, 1);
}

TEST_F(HuntTest, AnEnemyIsBittenButNeverGrabbed) {
    BuildHunt();
    GameObject& enemy = Make({.tag = "Enemy", .life = 100, .enemy = true});
    Reach(enemy);
    Steps(2);
    ASSERT_TRUE(Body()->enemyfight);
    // The position is kept so that a grab which moved the enemy without parenting it would still
    // be noticed.
    const glm::vec3 at = enemy.transform().position();
    Body()->Grabe();
    EXPECT_FALSE(Body()->isGrabed);
    EXPECT_EQ(enemy.transform().parent(), nullptr);
    EXPECT_EQ(enemy.transform().position(), at);
    Body()->EndAttack();
    // 100 - 20 = 80. The bite lands although isGrabed stayed false, so for an enemy the damage
    // does not depend on a grab.
    EXPECT_EQ(LifeOf(enemy), 80);
    EXPECT_EQ(fightBar->value(), 80.f);  // each bite shows on the bar
    // Half a second longer than the 3 s after which a grabbed prey is gone.
    tw.Seconds(3.5f);
    EXPECT_TRUE(tw->FindWithTag("Enemy"));  // not switched off
}

TEST_F(HuntTest, AfterABigPreyGrabsLeavePreyWhereTheyStand) {
    BuildHunt();
    GameObject& big = Make({.tag = "Ally", .life = 100, .big = true});
    Reach(big);
    Steps(2);
    // Grabebig is set by contact with the big prey. Nothing in this test clears it, and it still
    // decides how the small prey is handled after the big one has left.
    ASSERT_TRUE(Body()->Grabebig);
    // The big prey: switched off by nothing, not carried, bitten.
    Body()->Grabe();
    // isGrabed does not mean that something hangs in the jaws: it is set here while the prey keeps
    // its place and has no parent.
    EXPECT_TRUE(Body()->isGrabed);
    EXPECT_EQ(big.transform().parent(), nullptr);
    Body()->EndAttack();
    EXPECT_EQ(LifeOf(big), 80);
    Leave(big);
    Steps(2);

    GameObject& small = Make({.tag = "Ally", .life = 50});
    // A plain reference would dangle once the prey is gone. The Ref turns false instead, which is
    // what the end of the test checks.
    const platform::Ref<GameObject> smallRef(small);
    Reach(small);
    Steps(2);
    ASSERT_EQ(Body()->Ally.Get(), &small);
    const glm::vec3 at = small.transform().position();
    Body()->Grabe();
    EXPECT_EQ(small.transform().parent(), nullptr);
    EXPECT_EQ(small.transform().position(), at);
    Body()->EndAttack();
    // Not being carried changes nothing about the damage: 50 - 20 = 30.
    EXPECT_EQ(LifeOf(small), 30);
    // Still switched off: gone 3 s after the grab; the big one stays.
    tw.Seconds(3.1f);
    EXPECT_FALSE(smallRef);
    // Both preys carry the tag Ally, so getting the big one back shows that it outlived its own
    // grab.
    EXPECT_EQ(tw->FindWithTag("Ally"), &big);
}

TEST_F(HuntTest, AMissionDinosaurIsReportedToItsFightBeforeItIsSwitchedOff) {
    BuildHunt();
    // The controller joins a dinosaur whose body has already started, so a lookup made only at
    // start would miss it.
    auto& fight = Dinosaur()->AddComponent<game::PlayerFightController>();
    GameObject& caught = Make({.tag = "Ally", .mission = true});
    GameObject& other = Make({.tag = "Ally", .mission = true});
    auto& manager =
        platform::World::Current().CreateObject("Fight").AddComponent<game::FightManager>();
    // The caught dinosaur goes in second, so that removing simply the first entry of the list
    // would fail the test.
    manager.enemyLive->push_back(other);
    manager.enemyLive->push_back(caught);
    fight.AssignFightManager(manager);
    fight.targetEnemy = caught;
    Reach(caught);
    Steps(2);
    Body()->Grabe();
    ASSERT_EQ(manager.enemyLive->size(), 1u);
    EXPECT_EQ((*manager.enemyLive)[0].Get(), &other);
    // The fight must also let go of its current target, or it would keep pointing at a dinosaur
    // that is about to go.
    EXPECT_FALSE(fight.targetEnemy);
    EXPECT_EQ(caught.transform().parent(), Body()->jawPoint.Get());
}

// One faulty target. The text in what becomes part of the generated test name, so it may hold only
// letters and digits; needs is the component name expected in the error line.
struct Gap {
    const char* what;
    Huntable target;
    const char* event;
    const char* needs;
};

void PrintTo(const Gap& c, std::ostream* os) {
    *os << c.what;
}

class BiteGaps : public HuntTest, public testing::WithParamInterface<Gap> {};

TEST_P(BiteGaps, ATargetWithoutWhatTheBiteReachesIsOneLineAndLeftAlone) {
    BuildHunt();
    GameObject& target = Make(GetParam().target);
    target.SetName("Faulty");
    // The target is assigned directly, without Reach, so the case depends only on the event and
    // not on what the attack trigger accepts.
    Body()->Ally = target;
    const glm::vec3 at = target.transform().position();
    LogCapture log;
    // Clips repeat their events, so five sends must still give a single error line.
    for (int i = 0; i < 5; ++i) tw->SendMessage(*Dinosaur(), GetParam().event);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("RexController on Dinosaur 1: bite target Faulty has no ") +
                             GetParam().needs + "; the bite leaves it alone.");
    EXPECT_EQ(target.transform().parent(), nullptr);
    EXPECT_EQ(target.transform().position(), at);
}

// Each case leaves out just the component its event relies on: the grab needs the deactivator, the
// bite needs the life.
INSTANTIATE_TEST_SUITE_P(Scene, BiteGaps,
                         testing::Values(Gap{"GrabWithoutDeactivator",
                                             {.tag = "Ally", .deactivator = false},
                                             "Grabe",
                                             "EnemyDeactivator"},
                                         Gap{"BiteWithoutLife",
                                             {.tag = "Ally", .damage = false},
                                             "EndAttack",
                                             "EnemyDemageHandler"}),
                         [](const testing::TestParamInfo<Gap>& i) {
                             return std::string(i.param.what);
                         });

TEST_F(HuntTest, AMissionCatchWithoutAFightControllerIsSaidOnceAndStillGrabbed) {
    BuildHunt();
    GameObject& caught = Make({.tag = "Ally", .mission = true});
    Body()->Ally = caught;
    LogCapture log;
    // Two grabs of the same catch share one error, and the missing controller does not stop the
    // prey from being parented to the jaw.
    Body()->Grabe();
    Body()->Grabe();
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(caught.transform().parent(), Body()->jawPoint.Get());
}

}  // namespace
