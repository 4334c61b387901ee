/*
 * Covers the selected player index and its effect on the ambient light, the five upgrade levels,
 * and what happens when a second manager is created. The light switch records the ambient colour
 * when it is created, and the player manager later goes through the switch's shared instance to
 * darken or restore the scene. Creation order therefore matters in these tests: light first, then
 * the switch, then the calls on the manager.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/render/RenderSettings.hpp"
#include "state/ChangeLightColor.hpp"
#include "state/PlayerManager.hpp"
#include "state/PlayerSizeManager.hpp"
#include "tests/state/StateTest.hpp"

using game::ChangeLightColor;
using game::PlayerManager;
using platform::Color;
using platform::Prefs;
using platform::RenderSettings;

namespace {

// Differs from every other colour used here, so a restored light can't be mistaken for one of
// them.
const Color kSceneLight{0.5f, 0.4f, 0.3f, 1.f};

class PlayerTest : public state_test::StateTest {
  protected:
    // A scene whose lighting was set before its light switch was created.
    ChangeLightColor& LitScene() {
        // Must come before the switch is made, as the switch records whatever light is set at that
        // moment.
        RenderSettings::SetAmbientLight(kSceneLight);
        return Make<ChangeLightColor>("light");
    }
    // All five upgrades share one cap but have a key each, so a level loaded or saved under the
    // wrong key would show.
    PlayerManager& Manager(int32_t cap = 3) {
        PlayerManager* made = nullptr;
        // Keys are filled in by the builder because the levels are loaded from them during
        // creation; set afterwards, they would come too late.
        tw->Instantiate(platform::Template{"players", [&](platform::GameObject& root) {
                                               auto& m = root.AddComponent<PlayerManager>();
                                               m.healthkey = "h";
                                               m.biteForcekey = "b";
                                               m.runspeedkey = "r";
                                               m.radartimingkey = "t";
                                               m.boastTimekey = "s";
                                               m.maxhealth = m.maxbiteForce = m.maxrunspeed =
                                                   m.maxradartiming = m.maxboastTime = cap;
                                               made = &m;
                                           }});
        return *made;
    }
};

TEST_F(PlayerTest, IndexFivePlaysInTheDarkAndOthersRestoreTheRecordedLight) {
    LitScene();
    RenderSettings::SetAmbientLight(Color::red);  // later changes are not what is restored
    auto& m = Manager();
    m.SetPlayerLevel(5);
    EXPECT_EQ(RenderSettings::ambientLight(), (Color{0, 0, 0, 1}));
    // A second 5 in a row must not record black as the light to return to; the 4 that follows
    // still brings back the scene light.
    m.SetPlayerLevel(5);
    EXPECT_EQ(RenderSettings::ambientLight(), Color::black);
    m.SetPlayerLevel(4);
    EXPECT_EQ(RenderSettings::ambientLight(), kSceneLight);
    m.SetPlayerLevel(5);
    m.SetPlayerLevel(2);
    EXPECT_EQ(RenderSettings::ambientLight(), kSceneLight);
}

// There is no clamping: negative and very large indices are stored and returned unchanged, so code
// that uses the index for a lookup has to check the range itself.
TEST_F(PlayerTest, AnyIndexIsKeptAsGiven) {
    LitScene();
    auto& m = Manager();
    for (int32_t i : {0, 11, -3, 99}) {
        m.SetPlayerLevel(i);
        EXPECT_EQ(m.playerLevel, i);
        EXPECT_EQ(m.ReturnPlayerLevel(), i);
    }
}

TEST_F(PlayerTest, WithoutALightSwitchTheIndexIsStillSetAndAnErrorLogged) {
    platform::LogCapture log;
    auto& m = Manager();
    m.SetPlayerLevel(5);
    EXPECT_EQ(m.playerLevel, 5);
    // Even for index 5 the light stays at its default, since darkening needs the switch.
    EXPECT_EQ(RenderSettings::ambientLight(), RenderSettings::kDefaultAmbientLight);
    EXPECT_EQ(log.Count(platform::LogLevel::Error,
                        "PlayerManager: the scene has no ChangeLightColor; the ambient light is "
                        "unchanged."),
              1u);
}

TEST_F(PlayerTest, SecondLightSwitchRemovesItselfAndTheFirstIsUsed) {
    auto& first = LitScene();
    RenderSettings::SetAmbientLight(Color::blue);
    auto& second = Make<ChangeLightColor>("light 2");
    platform::Ref<ChangeLightColor> secondRef(second);
    EXPECT_EQ(second.originalAmbientLight, Color::blue);  // recorded all the same
    tw.Frame();
    // The duplicate goes with the frame, not at once, which is why its recorded colour could still
    // be read above.
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ChangeLightColor::instance.Get(), &first);
    auto& m = Manager();
    m.SetPlayerLevel(5);
    m.SetPlayerLevel(0);
    // Blue, which the duplicate recorded, is not used: the first switch restores its own colour.
    EXPECT_EQ(RenderSettings::ambientLight(), kSceneLight);
}

TEST_F(PlayerTest, UpgradeLevelsLoadAtCreationAndRiseOnlyBelowTheirCap) {
    using Op = void (PlayerManager::*)();
    struct Case {
        const char* key;
        Op op;
        int32_t PlayerManager::*level;
    };
    // Each row ties a key to its upgrade method and level field, so a method that raised a
    // different field would fail its row.
    const Case cases[] = {
        {"h", &PlayerManager::Upgradehealth, &PlayerManager::health},
        {"b", &PlayerManager::UpgradebiteForce, &PlayerManager::biteForce},
        {"r", &PlayerManager::UpgradeRunSpeed, &PlayerManager::runspeed},
        {"t", &PlayerManager::UpgradeRadarTiming, &PlayerManager::radartiming},
        {"s", &PlayerManager::UpgradeBoastTime, &PlayerManager::boastTime},
    };
    for (const Case& c : cases) {
        // Stored before the manager is created, which is when it is read.
        Prefs::SetInt(c.key, 2);
        auto& m = Manager(3);
        EXPECT_EQ(m.*c.level, 2) << c.key;
        (m.*c.op)();  // one below the cap: rises to it and is stored
        EXPECT_EQ(m.*c.level, 3) << c.key;
        EXPECT_EQ(Prefs::GetInt(c.key), 3) << c.key;
        // Removing the key makes a write visible: if the call at the cap stored 3 again, the key
        // would be back.
        Prefs::DeleteKey(c.key);
        (m.*c.op)();  // at the cap: nothing changes, nothing is stored
        EXPECT_EQ(m.*c.level, 3) << c.key;
        EXPECT_FALSE(Prefs::HasKey(c.key)) << c.key;
    }
    auto& fresh = Manager();
    // The first round deleted "h" and no later round wrote it again.
    EXPECT_EQ(fresh.health, 0);  // absent keys read 0
}

// Unlike the light switch and the size manager, a newer player manager takes over the instance and
// the older one stays alive.
TEST_F(PlayerTest, LatestPlayerManagerIsTheInstance) {
    auto& a = Manager();
    EXPECT_EQ(PlayerManager::instance.Get(), &a);
    auto& b = Manager();
    EXPECT_EQ(PlayerManager::instance.Get(), &b);
    tw.Frame();
    EXPECT_FALSE(a.gameObject().destroyPending());  // no duplicate check
}

// The first manager's list must survive the duplicate's creation and removal, so both of its
// entries are counted at the end.
TEST_F(PlayerTest, SecondSizeManagerRemovesItselfAndTheFirstKeepsItsSizes) {
    auto& first = Make<game::PlayerSizeManager>("sizes");
    first.playerSizes = {{1, 1, 1}, {2, 2, 2}};
    auto& second = Make<game::PlayerSizeManager>("sizes 2");
    platform::Ref<game::PlayerSizeManager> secondRef(second);
    tw.Frame();
    EXPECT_FALSE(secondRef);
    ASSERT_EQ(game::PlayerSizeManager::instance.Get(), &first);
    EXPECT_EQ(first.playerSizes.size(), 2u);
}

}  // namespace
