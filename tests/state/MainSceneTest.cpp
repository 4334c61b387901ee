/*
 * Loads the real main scene in a test world and drives it through its own buttons and singletons.
 * The log capture starts before the scenes are registered, so it sees every message of the load.
 * The single test then follows three paths in turn: level index to ambient light, cash button to
 * stored total, and settings button to panel.
 */
#include <gtest/gtest.h>

#include "data/Scenes.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Button.hpp"
#include "state/CashPanelHandler.hpp"
#include "state/GameSettings.hpp"
#include "state/PlayerManager.hpp"
#include "state/StringKeys.hpp"
#include "tests/state/StateTest.hpp"

using platform::LogLevel;
using platform::RenderSettings;

namespace {

class MainSceneTest : public state_test::StateTest {
  protected:
    // The assertions here end only this helper, not the calling test, so a missing button is
    // reported and the test goes on.
    static void Click(const platform::GameObject& parent, std::string_view name) {
        platform::Transform* t = parent.transform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        auto* button = t->gameObject().GetComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }
};

TEST_F(MainSceneTest, LoadsCleanlyAndItsLightAndButtonsWork) {
    platform::LogCapture log;
    game::data::RegisterScenes(tw.world());
    tw->LoadSceneNow(game::data::kMainScene);
    tw.Frame();
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    // No catalogue address is set here: ads stay off, and that is all that is wrong.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Error getting games: no catalogue address is set",
                                        "Failed to fetch game."}));

    // Read before any level is set, because index 5 replaces it and index 0 must bring back this
    // same colour.
    const platform::Color sceneLight = RenderSettings::ambientLight();
    auto* player = game::PlayerManager::instance.Get();
    ASSERT_NE(player, nullptr);
    player->SetPlayerLevel(5);
    EXPECT_EQ(RenderSettings::ambientLight(), platform::Color::black);
    player->SetPlayerLevel(0);
    EXPECT_EQ(RenderSettings::ambientLight(), sceneLight);

    auto* cash = game::CashPanelHandler::instance.Get();
    ASSERT_NE(cash, nullptr);
    Click(cash->gameObject(), "CashButton");
    EXPECT_TRUE(cash->Cashpanel->activeSelf());
    // The store started empty, so one show adds 50 to 0.
    EXPECT_EQ(platform::Prefs::GetInt(game::StringKeys::Key_CashtOTAL), 50);

    auto* settings = game::GameSettings::Instance.Get();
    ASSERT_NE(settings, nullptr);
    platform::GameObject& panel = *settings->SettingsPanel;
    Click(settings->gameObject(), "SettingsButton");
    EXPECT_TRUE(panel.activeSelf());
    // The close button is looked up under the panel itself, while the opening one sits under the
    // settings object.
    Click(panel, "CloseButton");
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
