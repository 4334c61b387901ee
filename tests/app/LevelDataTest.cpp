// The level's data: the ground, the world's edge and the city; the twelve spawners with their
// totals and lists (each ending in the spare the picks never draw); templates that carry what
// the death road, the attack trigger and the radar read; and a level in play, populated, on
// its navigation mesh, with the radar's arrows and the services its kills pay into.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/AnimalTables.hpp"
#include "data/Animals.hpp"
#include "data/Level.hpp"
#include "menus/RexNameManger.hpp"
#include "platform/ai/AnimalAI.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "player/AimController.hpp"
#include "player/AttackImageController.hpp"
#include "player/BigDinoHandler.hpp"
#include "player/CoinScore.hpp"
#include "player/PlayerSpawner.hpp"
#include "player/RadarHelper.hpp"
#include "player/RadarManger.hpp"
#include "player/RexAtackController.hpp"
#include "player/RexController.hpp"
#include "player/TargetArrowsText.hpp"
#include "player/TargetReturn.hpp"
#include "run/AbilityKillCounter.hpp"
#include "run/EatCounter.hpp"
#include "run/UIManager.hpp"
#include "tests/app/MainSceneFixture.hpp"
#include "world/ArteFactSpawner.hpp"
#include "world/DinoLevel.hpp"
#include "world/DinoSpawner.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/EnemyDemageHandler.hpp"
#include "world/EnemyParticleManager.hpp"
#include "world/EnemyPredators.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/LevelContrller.hpp"
#include "world/ParticleManager.hpp"
#include "world/RandomCoinGenerator.hpp"

namespace {

using game::data::kEnemySpecies;
using game::data::kPreySpecies;
using platform::GameObject;
using platform::LogLevel;
using platform::Template;

class LevelDataTest : public app_test::MainSceneFixture {
  protected:
    // The level of `index` in play, populated, its dinosaur started.
    void PlayLevel(int index) {
        Load();
        Play(index);
        for (int i = 0; i < 10; ++i) Frame();
    }
    // The live, placed dinosaurs of a tag (the spawners' parent holds them; a mission fight's
    // prey are its own).
    static std::vector<GameObject*> Placed(const std::string& tag) {
        std::vector<GameObject*> out;
        for (GameObject* o : platform::World::Current().FindGameObjectsWithTag(tag))
            if (!o->destroyPending() && !o->GetComponentInParent<game::FightManager>())
                out.push_back(o);
        return out;
    }
};

// Whatever the kind, what the death road and the attack trigger read.
void ExpectHuntable(GameObject& o, const game::data::Species& s, const char* tag, bool enemy) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(o.CompareTag(tag));
    auto* box = o.GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    // Off the ground, so that a body does not rest on it (and touch it) every step.
    EXPECT_GE(box->center.y - box->size.y * 0.5f, 0.29f);
    EXPECT_EQ(o.GetComponent<platform::CapsuleCollider>() != nullptr, enemy);
    auto* body = o.GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);  // the world's edge reports contacts with a body
    EXPECT_TRUE(body->isKinematic);
    auto* ai = o.GetComponent<platform::AnimalAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->species.predator, enemy);
    EXPECT_EQ(ai->species.runSpeed, s.runSpeed);
    EXPECT_EQ(ai->species.sightDistance, s.sightDistance);
    EXPECT_NE(o.GetComponent<platform::NavMeshAgent>(), nullptr);
    auto* animator = o.GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller(), game::data::AnimalAnimatorGraph(enemy));
    EXPECT_NE(o.GetComponentInChildren<platform::SkinnedMeshRenderer>(), nullptr);
    auto* life = o.GetComponent<game::EnemyDemageHandler>();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->Life, s.life);
    EXPECT_EQ(life->lifetotal, s.life);
    EXPECT_EQ(life->ScorePoints, s.scorePoints);
    EXPECT_EQ(life->DinoLevel, s.dinoLevel);
    EXPECT_EQ(life->isenemy, enemy);
    EXPECT_TRUE(life->Blast);
    EXPECT_EQ(life->selfAI.Get(), ai);
    EXPECT_EQ(o.GetComponent<game::DinoLevel>()->levelNumber, s.dinoLevel);
    auto* switcher = o.GetComponent<game::EnemyDeactivator>();
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->isBigDino, s.big);
    EXPECT_EQ(o.GetComponent<game::BigDinoHandler>() != nullptr, s.big);
    if (s.big) {
        EXPECT_NE(o.GetComponentInChildren<game::AimController>(), nullptr);
    }
    auto* point = o.GetComponent<game::TargetReturn>();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->AttackPoint);
    EXPECT_EQ(o.GetComponent<game::EnemyPredators>() != nullptr, enemy);
}

TEST_F(LevelDataTest, EveryTemplateCarriesWhatTheHuntReads) {
    Load();
    game::PlayerManager::instance->playerLevel = 11;  // nothing is too big for it
    platform::LogCapture log;
    auto make = [](const Template& t) -> GameObject& {
        return *platform::Instantiate(t, {0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    };
    for (size_t i = 0; i < kPreySpecies.size(); ++i)
        ExpectHuntable(make(game::data::PreyTemplate(static_cast<int>(i))), kPreySpecies[i], "Ally",
                       false);
    for (size_t i = 0; i < kEnemySpecies.size(); ++i) {
        GameObject& o = make(game::data::EnemyTemplate(static_cast<int>(i)));
        ExpectHuntable(o, kEnemySpecies[i].body, "Enemy", true);
        const auto& ai = o.GetComponent<platform::AnimalAI>()->species;
        EXPECT_EQ(ai.attackRange, kEnemySpecies[i].attackRange);
        EXPECT_EQ(ai.attackDamageMax, kEnemySpecies[i].damageMax);
        EXPECT_EQ(o.GetComponent<game::EnemyPredators>()->DamageAmount,
                  kEnemySpecies[i].endAttackDamage);
    }
    GameObject& gem = make(game::data::GemDinosaurTemplate());
    ExpectHuntable(gem, game::data::kGemSpecies, "GemDino", false);
    EXPECT_TRUE(gem.GetComponent<game::EnemyDemageHandler>()->isgemdino);

    for (size_t i = 0; i < game::data::kArtefacts.size(); ++i) {
        GameObject& a = make(game::data::ArtefactTemplate(static_cast<int>(i)));
        EXPECT_TRUE(a.CompareTag("Artefact"));
        auto* pay = a.GetComponent<game::CoinScore>();
        ASSERT_NE(pay, nullptr);
        EXPECT_EQ(pay->coins, game::data::kArtefacts[i].coins);
        EXPECT_TRUE(pay->imag);
        // Two colliders (one pick-up), solid so that the attack trigger meets them, on a layer
        // the navigation mesh leaves out.
        EXPECT_FALSE(a.GetComponent<platform::BoxCollider>()->isTrigger);
        EXPECT_FALSE(a.GetComponent<platform::SphereCollider>()->isTrigger);
        EXPECT_EQ(a.layer(), game::data::kArtefactLayer);
        EXPECT_EQ(game::data::NavigationLayers() & (1 << a.layer()), 0);
    }
    // Prey die in two bites of the smallest dinosaur allowed to eat them (a grabbed one is
    // removed 3 s after the grab); a too-big one's name index is within the name table.
    constexpr int kBite[] = {15, 20, 30};
    for (const auto& s : kPreySpecies) {
        EXPECT_LE(s.life, 2 * kBite[game::data::kBiteClass[static_cast<size_t>(s.dinoLevel)]])
            << s.name;
        EXPECT_LT(s.dinoLevel, game::data::kDinosaurCount) << s.name;
    }
    // The predators' attack clip ends on the bite's event.
    const auto& graph = *game::data::AnimalAnimatorGraph(true);
    const auto& states = graph.layers[0].states;
    auto attack = std::find_if(states.begin(), states.end(),
                               [](const auto& st) { return st.name == "Attack"; });
    ASSERT_NE(attack, states.end());
    ASSERT_EQ(attack->clip.events.size(), 1u);
    EXPECT_EQ(attack->clip.events[0].functionName, "EndAttack");
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(Unexpected(log, LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(LevelDataTest, TwelveSpawnersWithTheirTotalsAndListsEndingInASpare) {
    Load();
    auto* level = InGame<game::LevelContrller>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->DinosList.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("dinosaur " + std::to_string(i));
        const auto k = static_cast<size_t>(i);
        GameObject& o = *level->DinosList[k];
        EXPECT_FALSE(o.activeSelf());
        auto* s = o.GetComponent<game::DinoSpawner>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->TotalAllayDinos, game::data::kPreyTotal[k]);
        EXPECT_EQ(s->TotalEnemyDinos, game::data::kEnemyTotal[k]);
        EXPECT_EQ(s->TotalGemsDinos, game::data::kGemTotal[k]);
        // Tens of animals, not hundreds.
        EXPECT_GE(s->TotalAllayDinos + s->TotalEnemyDinos + s->TotalGemsDinos, 20);
        EXPECT_LE(s->TotalAllayDinos + s->TotalEnemyDinos + s->TotalGemsDinos, 60);
        for (const auto* list : {&s->DinosSpawner, &s->EnemiesSpawner}) {
            ASSERT_GE(list->size(), 2u);
            EXPECT_EQ(list->back(), list->front());  // the spare
        }
        // Drawn prey: those it may eat and one species too big; drawn enemies: ones it can
        // fight, and several kinds from the middle of the game on.
        int tooBig = 0;
        for (size_t j = 0; j + 1 < s->DinosSpawner.size(); ++j)
            for (const auto& sp : kPreySpecies)
                if (s->DinosSpawner[j]->name == sp.name) tooBig += sp.dinoLevel > i;
        EXPECT_EQ(tooBig, i < kPreySpecies.back().dinoLevel ? game::data::kTooBigPreySpecies : 0);
        for (size_t j = 0; j + 1 < s->EnemiesSpawner.size(); ++j)
            for (const auto& sp : kEnemySpecies)
                if (s->EnemiesSpawner[j]->name == sp.body.name) {
                    EXPECT_LE(sp.body.dinoLevel, i);
                }
        if (i >= 4) {
            EXPECT_GE(s->EnemiesSpawner.size(), 4u);
        }
        ASSERT_NE(s->GemDino, nullptr);
        ASSERT_TRUE(s->Dinospoint);
        EXPECT_GE(s->Dinospoint->childCount(), 20);
        EXPECT_EQ(s->Dinospoint->children().back()->gameObject().name(), "Spare");
        EXPECT_TRUE(s->DinoParent);
    }
    auto* artefacts = InGame<game::ArteFactSpawner>();
    ASSERT_NE(artefacts, nullptr);
    EXPECT_EQ(artefacts->Totalartefacts, game::data::kArtefactTotal);
    EXPECT_EQ(artefacts->artefactsArray.back(), artefacts->artefactsArray.front());
    auto* hits = InGame<game::ParticleManager>();
    ASSERT_NE(hits, nullptr);
    EXPECT_GE(hits->Particles.size(), 3u);
    EXPECT_EQ(hits->Particles.back(), hits->Particles.front());
    EXPECT_EQ(hits->indexedParticles.size(), 2u);
    auto* ability = InGame<game::EnemyParticleManager>();
    ASSERT_NE(ability, nullptr);
    EXPECT_GE(ability->Particles.size(), 1u);
    EXPECT_NE(InGame<game::RandomCoinGenerator>(), nullptr);
}

TEST_F(LevelDataTest, TheGroundHasHillsAndFlatsAndTheWorldEndsAtAFence) {
    using game::data::GroundHeight;
    using game::data::kLevelHalfSize;
    EXPECT_EQ(GroundHeight(0.f, 0.f), 0.f);    // the centre, where the dinosaur starts
    EXPECT_EQ(GroundHeight(75.f, 15.f), 0.f);  // the city
    float highest = 0.f, steepest = 0.f;
    for (float x = -kLevelHalfSize; x < kLevelHalfSize; x += 2.f)
        for (float z = -kLevelHalfSize; z < kLevelHalfSize; z += 2.f) {
            highest = std::max(highest, GroundHeight(x, z));
            steepest = std::max(steepest,
                                std::fabs(GroundHeight(x + 0.5f, z) - GroundHeight(x, z)) / 0.5f);
        }
    EXPECT_GT(highest, 4.f);
    EXPECT_LT(steepest, 0.22f);  // about 12 degrees: every body passes, every dinosaur climbs

    Load();
    Play(0);
    Frame();
    int fences = 0;
    for (GameObject* f : tw->FindGameObjectsWithTag("Boundery")) {
        ++fences;
        auto* box = f->GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(f->GetComponent<platform::Rigidbody>());
        const glm::vec3 at = f->transform().position();
        EXPECT_NEAR(std::max(std::fabs(at.x), std::fabs(at.z)), kLevelHalfSize + 0.5f, 0.01f);
    }
    EXPECT_EQ(fences, 4);
}

TEST_F(LevelDataTest, ALevelInPlayIsPopulatedOnItsMeshWithRadarAndCounters) {
    platform::LogCapture log;
    PlayLevel(5);
    const auto k = size_t{5};
    auto* spawner = game::DinoSpawner::instance.Get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->AllayDinos, game::data::kPreyTotal[k]);
    EXPECT_EQ(spawner->EnemyDinos, game::data::kEnemyTotal[k]);
    // Prey too big for dinosaur 5 are marked so.
    EXPECT_EQ(Placed("Ally").size() + Placed("NotforMe").size(),
              static_cast<size_t>(game::data::kPreyTotal[k]));
    EXPECT_EQ(Placed("Enemy").size(), static_cast<size_t>(game::data::kEnemyTotal[k]));
    EXPECT_EQ(Placed("GemDino").size(), static_cast<size_t>(game::data::kGemTotal[k]));
    EXPECT_EQ(Placed("Artefact").size(), static_cast<size_t>(game::data::kArtefactTotal));
    for (GameObject* o : Placed("NotforMe"))
        EXPECT_GT(o->GetComponent<game::EnemyDemageHandler>()->DinoLevel, 5);

    // The mesh was built once, round the city, with every animal on it.
    auto& mesh = tw->Module<platform::NavMesh>();
    ASSERT_TRUE(mesh.isBuilt());
    const uint64_t version = mesh.version();
    EXPECT_EQ(mesh.agentCount(),
              static_cast<size_t>(game::data::kPreyTotal[k] + game::data::kEnemyTotal[k] +
                                  game::data::kGemTotal[k]));
    glm::vec3 onMesh;
    EXPECT_TRUE(mesh.Sample({0.f, 0.f, 0.f}, onMesh, 0.5f));  // the centre
    const float hill = game::data::GroundHeight(-70.f, 60.f);
    ASSERT_TRUE(mesh.Sample({-70.f, hill, 60.f}, onMesh, 0.5f));  // a hilltop
    EXPECT_NEAR(onMesh.y, hill, 0.5f);

    // The player's dinosaur: the attack trigger on a trigger volume, the head aim found by the
    // body; the radar on, its arrows following the tracked tags.
    GameObject& dino = *game::PlayerSpawner::instance->currentPlayer;
    auto* attack = dino.GetComponentInChildren<game::RexAtackController>();
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->gameObject().GetComponent<platform::SphereCollider>()->isTrigger);
    EXPECT_EQ(attack->rexController.Get(), dino.GetComponent<game::RexController>());
    EXPECT_TRUE(attack->BitePoint);
    EXPECT_EQ(dino.GetComponent<game::RexController>()->aim.Get(),
              dino.GetComponentInChildren<game::AimController>());
    EXPECT_TRUE(dino.GetComponentInChildren<game::AimController>()->aimIK);
    auto* radar = game::RadarManger::instance.Get();
    ASSERT_NE(radar, nullptr);
    EXPECT_TRUE(radar->RadarButton);
    EXPECT_TRUE(radar->DinoImage);
    auto* canvas = game::RadarHelper::instance.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isEnable);
    EXPECT_NE(canvas->GetComponent<platform::Canvas>(), nullptr);
    EXPECT_TRUE(canvas->uiElement);
    auto* arrows = canvas->gameObject().GetComponentInChildren<game::TargetArrowsText>();
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(arrows->errorless);
    ASSERT_EQ(arrows->arrows.size(), arrows->tagsToFind.size());
    for (size_t t = 0; t < arrows->tagsToFind.size(); ++t)
        EXPECT_EQ(arrows->arrows[t].size(),
                  tw->FindGameObjectsWithTag(arrows->tagsToFind[t]).size())
            << arrows->tagsToFind[t];
    EXPECT_NE(game::UIManager::instance->AttackButton
                  ->GetComponentInChildren<game::AttackImageController>(true),
              nullptr);

    // What the kills pay into and count with.
    EXPECT_TRUE(game::EatCounter::instance);
    EXPECT_TRUE(game::SpecialAbilityKillCounter::Instance);
    ASSERT_TRUE(game::RexNameManger::instance);
    EXPECT_EQ(game::RexNameManger::instance->RexNames.size(), 12u);

    // A while of play changes nothing of that: no more builds, nothing logged.
    for (int i = 0; i < 64 * 5; ++i) Frame();
    EXPECT_EQ(mesh.version(), version);
    for (const std::string& line : log.Texts(LogLevel::Warning))
        EXPECT_NE(line.find("is not an operation"), std::string::npos) << line;  // sound events
    EXPECT_TRUE(Unexpected(log, LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines());
}

}  // namespace
