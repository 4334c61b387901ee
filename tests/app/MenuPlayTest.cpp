// The runner's thumb on the menus, where it cannot have the dinosaur it was given.
#include <gtest/gtest.h>

#include <sstream>

#include "app/MenuPlay.hpp"
#include "menus/CarGarageHandler.hpp"
#include "platform/services/AdSdk.hpp"
#include "state/StringKeys.hpp"
#include "tests/app/MainSceneFixture.hpp"

namespace {

class MenuPlayTest : public app_test::MainSceneFixture {};

// A stored selection that is locked, with too little in the wallet to unlock it and no ad to
// borrow it through: the thumb plays a dinosaur it owns instead, well before it would give up.
TEST_F(MenuPlayTest, ALockedSelectionItCannotUnlockOrBorrowPlaysAnOwnedOne) {
    platform::Prefs::SetInt(game::StringKeys::Key_PlayerSelected, 3);
    tw->Module<platform::AdSdk>().settings.rewardedFills = false;
    Load();
    tw.Frame();
    ASSERT_TRUE(game::CarGarageHandler::instance && game::MenuManager::instance);
    ASSERT_FALSE(game::CarGarageHandler::instance->IsUnlocked(3));
    std::ostringstream out;
    app::MenuPlay thumb(tw.world(), std::nullopt, out);
    platform::LogCapture log;
    const game::MenuManager& menu = *game::MenuManager::instance;
    bool playing = false;
    for (int i = 0; i < 60 * 64 && !playing; ++i) {
        thumb.BeforeFrame();
        tw.Frame();
        ASSERT_FALSE(thumb.stalled());
        playing = !menu.MenuContant->activeInHierarchy();
    }
    ASSERT_TRUE(playing) << out.str();
    EXPECT_EQ(platform::Prefs::GetInt(game::StringKeys::Key_PlayerSelected, -1), 0);
    int fallbacks = 0;
    for (const std::string& line : log.Texts(platform::LogLevel::Warning))
        fallbacks += line == "dinogame: dinosaur 3 is locked and cannot be unlocked or borrowed; "
                             "playing dinosaur 0";
    EXPECT_EQ(fallbacks, 1);
}

}  // namespace
