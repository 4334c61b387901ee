// Effects and small world pieces: the two effect managers, the delayed self-destroy, the
// keyboard test weapon, the deactivator, and the event interstitial's cool-down.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "tests/world/WorldScene.hpp"
#include "world/Destroy5.hpp"
#include "world/DeveloperSettings.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/SelWeaponeSystem.hpp"

namespace world_test {

// Stands in for the mission fights' idle-loop player, which the deactivator finds by name.
class AnimationController : public platform::Component {};

}  // namespace world_test

namespace {

using game::EnemyDemageHandler;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Ref;
using platform::Template;
using world_test::WorldTest;

class EffectsTest : public WorldTest {
  protected:
    // Counts only objects that are staying: one already marked for destruction can still turn up
    // in the tag search until its frame ends.
    size_t Tagged(const char* tag) const {
        size_t n = 0;
        for (GameObject* o : platform::World::Current().FindGameObjectsWithTag(tag))
            if (!o->destroyPending()) ++n;
        return n;
    }
};

TEST_F(EffectsTest, IndexedEffectsOutsideTheListSayIndexOutOfRange) {
    Build({.withSpawner = false});
    GameObject& at = Obj("Caught");
    at.transform().SetPosition({3.f, 0.f, 4.f});
    LogCapture log;
    // One index below the list and one past its end. Both calls must refuse it: the first logs the
    // error, the second returns null.
    for (int bad : {-1, 2}) {
        particles->InstantiateParticle(bad, at.transform());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Index out of range: " + std::to_string(bad)));
        EXPECT_EQ(particles->ReturnParticle(bad), nullptr);
    }
    EXPECT_EQ(particles->ReturnParticle(0), &fightSpawn);
    // Neither the refused indices nor ReturnParticle, which hands back the template itself, may
    // leave an effect in the scene.
    EXPECT_EQ(Tagged("FightEffect"), 0u);
}

TEST_F(EffectsTest, AnIndexedEffectIsMadeAtTheTransformAndGoesTwoSecondsLater) {
    Build({.withSpawner = false});
    const Template death{"Death", [](GameObject& r) { r.SetTag("DeathEffect"); }};
    // The list holds bare pointers, so the local template has to outlive every use of the list in
    // this test.
    particles->indexedParticles = {&fightSpawn, &death};
    GameObject& at = Obj("Caught");
    // A position and a turn that both differ from the defaults, so an effect made without copying
    // either one would fail the comparisons below.
    at.transform().SetPositionAndRotation({3.f, 0.f, 4.f},
                                          glm::angleAxis(0.5f, glm::vec3(0.f, 1.f, 0.f)));
    particles->InstantiateParticle(1, at.transform());
    std::vector<GameObject*> made = tw->FindGameObjectsWithTag("DeathEffect");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->transform().position(), at.transform().position());
    EXPECT_EQ(made[0]->transform().rotation(), at.transform().rotation());
    // With no parent, the effect does not depend on the caught object, which may be removed before
    // the effect ends.
    EXPECT_EQ(made[0]->transform().parent(), nullptr);
    // The two checks bracket the two-second life: still there at 1.75 s, gone by 2.25 s.
    Seconds(1.75f);
    EXPECT_EQ(Tagged("DeathEffect"), 1u);
    Seconds(0.5f);
    EXPECT_EQ(Tagged("DeathEffect"), 0u);
}

TEST_F(EffectsTest, HitEffectsNeverHandOutTheLastTemplate) {
    Build({.withSpawner = false});
    std::set<const Template*> seen;
    // So many calls give both allowed templates ample chance to appear, and the last one ample
    // chance to show up if it could be chosen.
    for (int i = 0; i < 300; ++i) seen.insert(particles->ReturnParticles());
    EXPECT_EQ(seen, (std::set<const Template*>{&hitA, &hitB}));
    particles->Particles = {&hitC};
    EXPECT_EQ(particles->ReturnParticles(), &hitC) << "a list of one hands out its only entry";
    particles->Particles.clear();
    EXPECT_EQ(particles->ReturnParticles(), nullptr);
    // A hit with no effect list still lands.
    EnemyDemageHandler& prey = *Spawn(preyT).GetComponent<EnemyDemageHandler>();
    prey.TakeDamage(5);
    // Life drops from 30 to 25, so the full damage comes off even though there is no template to
    // show.
    EXPECT_EQ(prey.Life, 25);
}

TEST_F(EffectsTest, AbilityEffectsCountEveryHandOutUntilReset) {
    Build({.withSpawner = false});
    EXPECT_EQ(abilityEffects->GetParticle(1), &abilityB);
    EXPECT_EQ(abilityEffects->GetParticle(0), &abilityA);
    // Two GetParticle calls so far, so the count is 2; the index asked for plays no part in it.
    EXPECT_EQ(abilityEffects->ReturnMax(), 2);
    EnemyDemageHandler& prey = *Spawn(preyT).GetComponent<EnemyDemageHandler>();
    prey.InitEffect(0);
    // InitEffect takes two hand-outs, one for the effect and one for its rotation, which brings
    // the count from 2 to 4.
    EXPECT_EQ(abilityEffects->max, 4);
    abilityEffects->retsetMax();
    EXPECT_EQ(abilityEffects->max, 0);
    LogCapture log;
    EXPECT_EQ(abilityEffects->GetParticle(5), nullptr);
    // The count goes up before it is known whether the index exists: even a null result moves it
    // from 0 to 1.
    EXPECT_EQ(abilityEffects->max, 1);
}

TEST_F(EffectsTest, Destroy5RemovesItsObjectAfterItsDelay) {
    Build({.withSpawner = false});
    const Template popUp{"PopUp",
                         [](GameObject& r) { r.AddComponent<game::Destroy5>().delay = 1.5f; }};
    Ref<GameObject> made = platform::Instantiate(popUp);
    // Frames last 0.25 s here, so five of them stop one frame short of the 1.5 s delay and the
    // next one reaches it. The Ref turns false once the object is gone.
    Seconds(1.25f);
    EXPECT_TRUE(made);
    Seconds(0.25f);
    EXPECT_FALSE(made);
}

// Adds a scripted keyboard and a ready-made gun and target. Both the input source and the
// developer setting reach beyond one object, so the destructor puts them back.
class TestWeapon : public EffectsTest {
  protected:
    TestWeapon() { tw->Module<platform::InputModule>().SetSource(&input); }
    ~TestWeapon() override {
        // Runs before the member input is destroyed and while the base's world is still alive, so
        // the module is not left pointing at a dead source.
        tw->Module<platform::InputModule>().SetSource(nullptr);
        game::DeveloperSettings::Reset();
    }
    // A weapon at the origin looking down +z, and a target 5 units ahead.
    game::SelWeaponeSystem* Weapon() {
        GameObject& gun = Obj("Gun");
        auto& w = gun.AddComponent<game::SelWeaponeSystem>();
        w.RaycastHitEffect = &spark;
        // Looked up again rather than returned from w, because the weapon may already have removed
        // itself; callers have to allow for null.
        return gun.GetComponent<game::SelWeaponeSystem>();
    }
    GameObject& Target(const std::string& tag, bool withLife) {
        const Template t = MakeTemplate({.name = "Target", .tag = tag, .life = 100, .ai = false});
        GameObject& o = Spawn(t, {0.f, 0.f, 5.f});
        // The removal completes at the end of the frame, so a caller that wants a target without
        // life must step one frame before relying on it.
        if (!withLife) platform::Destroy(*o.GetComponent<EnemyDemageHandler>());
        return o;
    }
    void Hold(int frames) {
        // The key goes up only after the last frame has run, so the weapon sees it held for
        // exactly the given number of frames.
        input.SetKey(platform::Key::LeftControl, true);
        tw.Frames(frames);
        input.SetKey(platform::Key::LeftControl, false);
    }

    platform::ScriptedInput input;
    Template spark{"Spark", [](GameObject& r) { r.SetTag("Spark"); }};
};

TEST_F(TestWeapon, IsAbsentUnlessTheDeveloperSettingTurnsItOn) {
    Build({.withSpawner = false});
    EXPECT_FALSE(game::DeveloperSettings::Current().testWeapon);
    // A target the weapon would normally hit, so its untouched life shows that the weapon is
    // absent and not that the tag was wrong.
    GameObject& target = Target("Bullet", true);
    Ref<game::SelWeaponeSystem> gun(Weapon());
    tw.Frame();
    EXPECT_FALSE(gun) << "removed as soon as it is made";
    Hold(3);
    EXPECT_EQ(target.GetComponent<EnemyDemageHandler>()->Life, 100);
    EXPECT_EQ(Tagged("Spark"), 0u);
}

TEST_F(TestWeapon, HoldingLeftControlOnABulletTargetHitsItEveryFrame) {
    // Has to be set before the weapon is made, since with the setting off the weapon removes
    // itself at once.
    game::DeveloperSettings::Set({.testWeapon = true});
    Build({.withSpawner = false});
    GameObject& target = Target("Bullet", true);
    game::SelWeaponeSystem* gun = Weapon();
    ASSERT_NE(gun, nullptr);
    tw.Frame();
    input.SetKey(platform::Key::LeftControl, true);
    tw.Frame();
    std::vector<GameObject*> sparks = tw->FindGameObjectsWithTag("Spark");
    ASSERT_EQ(sparks.size(), 1u);
    // The target stands at z = 5 and the ray meets its near side one unit earlier.
    EXPECT_NEAR(sparks[0]->transform().position().z, 4.f, 1e-3f) << "at the hit point";
    tw.Frames(2);
    input.SetKey(platform::Key::LeftControl, false);
    // Three held frames at 10 damage each: 100 - 30 = 70.
    EXPECT_EQ(target.GetComponent<EnemyDemageHandler>()->Life, 70) << "three frames, three hits";
    EXPECT_EQ(HitEffects(), 3) << "each hit shows the target's hit effect too";
    tw.Frames(2);  // 0.5 s after the last
    EXPECT_EQ(Tagged("Spark"), 0u);
    tw.Frames(4);
    EXPECT_EQ(target.GetComponent<EnemyDemageHandler>()->Life, 70) << "released: no more";
}

TEST_F(TestWeapon, TargetsThatAreNotBulletsOrHaveNoLifeAreLeftAlone) {
    game::DeveloperSettings::Set({.testWeapon = true});
    Build({.withSpawner = false});
    GameObject& prey = Target("Ally", true);
    Weapon();
    tw.Frame();
    Hold(2);
    EXPECT_EQ(prey.GetComponent<EnemyDemageHandler>()->Life, 100);
    platform::Destroy(prey);
    // Lets the first target leave the world before another is placed on the same spot, where the
    // old one could still stop the ray.
    tw.Frame();
    GameObject& bare = Target("Bullet", false);
    tw.Frame();
    ASSERT_EQ(bare.GetComponent<EnemyDemageHandler>(), nullptr);
    LogCapture log;
    Hold(2);
    EXPECT_EQ(Tagged("Spark"), 0u) << "no effect on a target that cannot take damage";
    // A missing damage handler is an accepted case, so it must be passed over without an error in
    // the log.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(EffectsTest, TheDeactivatorSwitchesSteeringAndRemovesAllButBigDinosaurs) {
    Build({.withSpawner = false});
    const Template t{"Raptor", [](GameObject& r) {
                         r.AddComponent<platform::AnimalAI>();
                         r.AddComponent<platform::NavMeshAgent>();
                         // Starts switched off, the opposite of the AI and the agent, so that the
                         // first switch below is visible on all three.
                         r.AddComponent<world_test::AnimationController>().SetEnabled(false);
                         r.AddComponent<game::EnemyDeactivator>();
                     }};
    GameObject& a = *platform::Instantiate(t);
    auto* off = a.GetComponent<game::EnemyDeactivator>();
    auto* ai = a.GetComponent<platform::AnimalAI>();
    auto* agent = a.GetComponent<platform::NavMeshAgent>();
    auto* idle = a.GetComponent<world_test::AnimationController>();

    // The argument goes to the AI and the agent as it is, and to the idle loop inverted: false
    // stops the steering and starts the loop.
    off->DeactivateForMission(false);  // a waiting fight enemy: frozen in its idle loop
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(agent->enabled());
    EXPECT_TRUE(idle->enabled());
    off->DeactivateForMission(true);
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(agent->enabled());
    EXPECT_FALSE(idle->enabled());

    Ref<GameObject> body(a);
    // Unlike the mission switch, this one also removes the object after 3 s: it is present at 2.75
    // s and gone a frame later.
    off->Deactivate();
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(agent->enabled());
    Seconds(2.75f);
    EXPECT_TRUE(body);
    Seconds(0.25f);
    EXPECT_FALSE(body);

    GameObject& big = *platform::Instantiate(t);
    Ref<GameObject> bigBody(big);
    // Must be set before Deactivate, which then leaves both the AI and the body alone; 4 s is well
    // past the 3 s at which a smaller one goes.
    big.GetComponent<game::EnemyDeactivator>()->isBigDino = true;
    big.GetComponent<game::EnemyDeactivator>()->Deactivate();
    EXPECT_TRUE(big.GetComponent<platform::AnimalAI>()->enabled());
    Seconds(4.f);
    EXPECT_TRUE(bigBody);
    // Switched off by hand, because Deactivate left it on and Reactivate would otherwise have
    // nothing to show.
    big.GetComponent<platform::AnimalAI>()->SetEnabled(false);
    big.GetComponent<game::EnemyDeactivator>()->Reactivate();
    EXPECT_TRUE(big.GetComponent<platform::AnimalAI>()->enabled());
}

TEST_F(EffectsTest, EventInterstitialsKeepAThirtySecondCoolDown) {
    Build({.withSpawner = false});
    tw.Frame();  // the interstitial has loaded
    AllowInterstitials();
    ads->isMission = true;  // holds the play timer: only event interstitials here
    ads->ShowinterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1u);
    EXPECT_FALSE(ads->ISELIGIBLE);
    Seconds(10.f);
    ads->ShowinterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1u) << "within the cool-down";
    Seconds(20.f);
    // 10 + 20 = 30 s after the one that was shown. The refused call at 10 s did not restart the
    // wait, or this would still be false.
    EXPECT_TRUE(ads->ISELIGIBLE);
    ads->isAllowed = false;
    ads->ShowinterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1u) << "not while ads are disallowed";
    // A call refused because ads are disallowed does not use up the eligibility.
    EXPECT_TRUE(ads->ISELIGIBLE);
}

}  // namespace
