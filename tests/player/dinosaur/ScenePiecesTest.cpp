/*
 * Tests smaller parts of the dinosaur scene: the choice of a spawn point, the scale taken from a
 * size table, the choice of a skin texture, and the relay that starts the meters with upgrade
 * values. The helpers build each object from a template so that its children and fields are in
 * place before the result is read. Random choices are repeated over fixed seeds and collected in a
 * set, which shows both what can be drawn and what cannot. Bad input is expected to leave the
 * object as it was and to log one error line.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "player/PlayerScaler.hpp"
#include "player/PositionManager.hpp"
#include "player/PowerUpsManger.hpp"
#include "player/RexSkinController.hpp"
#include "state/PlayerSizeManager.hpp"
#include "tests/player/dinosaur/DinosaurScene.hpp"

namespace {

using dino_test::DinosaurTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

class ScenePiecesTest : public DinosaurTest {
  protected:
    // A spawn-point object with `children` points at x = 10, 20, ... that moves `player`.
    game::PositionManager& Points(int children, GameObject& player) {
        game::PositionManager* made = nullptr;
        tw->Instantiate(platform::Template{
            "SpawnPoints", [&](GameObject& root) {
                for (int i = 0; i < children; ++i)
                    tw->CreateObject("Point " + std::to_string(i), &root.transform())
                        .transform()
                        .SetPosition({10.f * static_cast<float>(i + 1), 0.f, 5.f});
                // Added after the points, so the children exist by the time it chooses. Callers
                // read the result as soon as this helper returns, without running a frame.
                made = &root.AddComponent<game::PositionManager>();
                made->player = player.transform();
            }});
        return *made;
    }
};

TEST_F(ScenePiecesTest, ASpawnPointIsNeverTheLastChild) {
    GameObject& player = testing_support::MakeObject("player");
    // A half turn about the y axis, set so that the check at the end can tell whether choosing a
    // point also turned the player.
    player.transform().SetRotation(glm::quat(0.f, 0.f, 1.f, 0.f));
    std::set<int> drawn;
    // The seeds are fixed, so the same points are drawn on every run, and sixty draws leave room
    // for all three possible points to appear.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        platform::Random::InitState(seed);
        LogCapture log;
        game::PositionManager& points = Points(4, player);
        const int k = points.Selected;
        drawn.insert(k);
        // The spawn objects of earlier rounds are not destroyed, so the newest one has to take
        // over the instance.
        EXPECT_EQ(game::PositionManager::instance.Get(), &points);
        EXPECT_EQ(player.transform().position(),
                  glm::vec3(10.f * static_cast<float>(k + 1), 0.f, 5.f));
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  std::vector<std::string>{"position type" + std::to_string(k)});
        EXPECT_EQ(points.ReturnSelected().Get(), &points.transform().GetChild(k));
    }
    // Of four children, numbers 0 to 2 come up and number 3 does not.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(player.transform().rotation(), glm::quat(0.f, 0.f, 1.f, 0.f));
}

TEST_F(ScenePiecesTest, OneChildIsAlwaysChosenAndNoChildrenMovesNothing) {
    GameObject& player = testing_support::MakeObject("player");
    // With a single child the rule against the last one gives way, as nothing else could be
    // chosen.
    EXPECT_EQ(Points(1, player).Selected, 0);
    EXPECT_EQ(player.transform().position(), glm::vec3(10.f, 0.f, 5.f));

    LogCapture log;
    player.transform().SetPosition({1.f, 2.f, 3.f});
    game::PositionManager& empty = Points(0, player);
    // 0 is also the value when there are no points, so Selected alone does not prove that a point
    // exists; the empty result of ReturnSelected does.
    EXPECT_EQ(empty.Selected, 0);
    EXPECT_EQ(player.transform().position(), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "PositionManager: no spawn points under SpawnPoints; the "
                        "player stays where it is."),
              1u);
    EXPECT_FALSE(empty.ReturnSelected());
}

TEST_F(ScenePiecesTest, TheScaleIsTheSizeLengthTimesAFactorWithinItsLimits) {
    auto& players = Make<game::PlayerManager>("players");
    auto& sizes = Make<game::PlayerSizeManager>("sizes");
    // The scale is a tenth of the vector's length, held between 0.5 and 2. Length 10 gives 1;
    // length 3 gives 0.3, raised to 0.5; length 25 gives 2.5, lowered to 2; (6, 8, 0) has length
    // 10 and gives 1 again.
    sizes.playerSizes.assign(12, glm::vec3(10.f, 0.f, 0.f));
    sizes.playerSizes[1] = {3.f, 0.f, 0.f};
    sizes.playerSizes[2] = {0.f, 25.f, 0.f};
    sizes.playerSizes[3] = {6.f, 8.f, 0.f};
    struct Case {
        int32_t level;
        float scale;  // 0.7: the template's own, unchanged
        bool error;
    };
    // Twelve entries make 0 to 11 the valid levels, so 12 is the first one past the end and -1
    // lies before the start.
    for (const Case& c : {Case{0, 1.f, false}, Case{1, 0.5f, false}, Case{2, 2.f, false},
                          Case{3, 1.f, false}, Case{12, 0.7f, true}, Case{-1, 0.7f, true}}) {
        SCOPED_TRACE(c.level);
        LogCapture log;
        players.playerLevel = c.level;
        auto& scaler = Make<game::PlayerScaler>("dinosaur");
        // Set before the first frame, so a refused level can be recognised by the 0.7 that
        // remains.
        scaler.transform().SetLocalScale(glm::vec3(0.7f));
        tw.Frame();
        EXPECT_FLOAT_EQ(scaler.transform().localScale().x, c.scale);
        EXPECT_EQ(scaler.transform().localScale().x, scaler.transform().localScale().z);
        EXPECT_EQ(log.Count(LogLevel::Error, "Invalid player number or player size not set."),
                  c.error ? 1u : 0u);
    }
}

TEST_F(ScenePiecesTest, WithoutASizeTableTheScaleStays) {
    LogCapture log;
    // No size manager is created here, and a missing table ends in the same error line as a bad
    // level.
    Make<game::PlayerManager>("players");
    auto& scaler = Make<game::PlayerScaler>("dinosaur");
    tw.Frame();
    EXPECT_EQ(scaler.transform().localScale(), glm::vec3(1.f));
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid player number or player size not set."), 1u);
}

// Builds models whose meshes start with a known texture, so that a changed skin and an untouched
// one can be told apart by comparing texture references.
class SkinTest : public DinosaurTest {
  protected:
    SkinTest() {
        for (int i = 0; i < 4; ++i)
            skins.push_back(std::make_shared<platform::Texture>(
                platform::Texture{"skin " + std::to_string(i), 4, 4}));
    }
    // A model with two skinned meshes, the second on a child.
    game::RexSkinController& Model(std::vector<platform::TextureRef> skin, int32_t level,
                                   bool random) {
        game::RexSkinController* made = nullptr;
        auto model = tw->Instantiate(platform::Template{
            "Model", [&](GameObject& root) {
                root.AddComponent<platform::SkinnedMeshRenderer>().material.mainTexture = original;
                tw->CreateObject("Tail", &root.transform())
                    .AddComponent<platform::SkinnedMeshRenderer>()
                    .material.mainTexture = original;
                made = &root.AddComponent<game::RexSkinController>();
                made->skin = std::move(skin);
                made->RexLevel = level;
                made->isRand = random;
            }});
        // The skin is looked at only after this frame. `first` and `second` then point at the
        // newest model, so a later call to Model() replaces them.
        tw.Frame();
        first = model->GetComponent<platform::SkinnedMeshRenderer>();
        second = model->transform()
                     .GetChild(0)
                     .gameObject()
                     .GetComponent<platform::SkinnedMeshRenderer>();
        return *made;
    }

    std::vector<platform::TextureRef> skins;
    platform::TextureRef original =
        std::make_shared<platform::Texture>(platform::Texture{"base", 4, 4});
    platform::SkinnedMeshRenderer* first = nullptr;
    platform::SkinnedMeshRenderer* second = nullptr;
};

TEST_F(SkinTest, AFixedSkinGoesOnTheFirstMeshOnly) {
    game::RexSkinController& c = Model(skins, 2, false);
    // Both renderers are collected, although only the first receives the skin.
    EXPECT_EQ(c.rend.size(), 2u);
    EXPECT_EQ(first->material.mainTexture, skins[2]);
    EXPECT_EQ(second->material.mainTexture, original);
}

// Three skins can give only 0 or 1. A list of one is the exception, and its single skin is used.
TEST_F(SkinTest, ARandomSkinIsNeverTheLast) {
    std::set<std::string> drawn;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        platform::Random::InitState(seed);
        Model({skins[0], skins[1], skins[2]}, 0, true);
        drawn.insert(first->material.mainTexture->name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"skin 0", "skin 1"}));
    Model({skins[3]}, 0, true);
    EXPECT_EQ(first->material.mainTexture, skins[3]);
}

TEST_F(SkinTest, NoSkinsOrASkinPastTheListChangesNothing) {
    struct Case {
        std::vector<platform::TextureRef> skin;
        int32_t level;
        const char* line;
    };
    const Case cases[] = {
        {{}, 0, "RexSkinController on Model: no skins; the skin is unchanged."},
        {{}, 0, "RexSkinController on Model: no skins; the skin is unchanged."},
        {{skins[0], skins[1], skins[2]},
         3,
         "RexSkinController on Model: skin 3 is past its 3 skins; the skin is unchanged."},
        {{skins[0]},
         -1,
         "RexSkinController on Model: skin -1 is past its 1 skins; the skin is unchanged."},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        LogCapture log;
        // Only the second case asks for a random skin, so the empty list is tried on both the
        // random and the fixed path. The other two use fixed levels just outside the list: 3 with
        // three skins, and -1.
        Model(cases[i].skin, cases[i].level, i == 1);
        EXPECT_EQ(first->material.mainTexture, original);
        EXPECT_EQ(log.Count(LogLevel::Error, cases[i].line), 1u);
    }
}

TEST_F(DinosaurTest, TheUpgradeRelayStartsTheMetersFromTheOlderLevels) {
    BuildScene();
    players->health = 80;
    players->boastTime = 3;
    auto& relay = Make<game::PowerUpsManger>("relay");
    tw.Frame();
    EXPECT_EQ(game::PowerUpsManger::instance.Get(), &relay);
    relay.hm = *meter;
    relay.bm = *boost;
    // The meter and boost references are already set here, so the missing player values alone are
    // what make this call do nothing.
    relay.StartHunger();  // no values yet: nothing
    EXPECT_EQ(meter->max, 100.f);
    relay.PlayerAssigner(*players);
    relay.StartHunger();
    relay.StartBoast();
    // Both maxima come from the player's fields, health for the hunger meter and boastTime for the
    // boost, and replace the values the scene was built with.
    EXPECT_EQ(meter->max, 80.f);
    EXPECT_EQ(boost->max, 3.f);
    relay.SetdinoLevel(7);
    EXPECT_EQ(relay.ReturndinoLevel(), 7);
}

}  // namespace
