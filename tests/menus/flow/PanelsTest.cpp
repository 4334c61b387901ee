// The menu's panels: the info screen's three sub-panels with the camera's views, the garage's
// way in and out, and the shop's tabs over the main panel.
#include "menus/BiteBazarManager.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/InfoPanelManger.hpp"
#include "menus/RexNameManger.hpp"
#include "platform/anim/Animator.hpp"
#include "tests/menus/flow/FlowScene.hpp"

namespace {

// Each test starts in a freshly loaded main scene, taps buttons by name and reads back which
// objects are switched on. The helpers fetch the managers through their static instance on every
// call instead of caching them at set-up.
class PanelsTest : public menus_test::FlowScene {
  protected:
    // The frame after the load lets the scene's objects start before a test taps anything.
    void SetUp() override {
        tw->LoadSceneNow(game::data::kMainScene);
        tw.Frame();
    }
    game::InfoPanelManger& Info() { return *game::InfoPanelManger::instance; }
    game::BiteBazarManager& Shop() { return *game::BiteBazarManager::instance; }
    // Advances the world 16 frames before reading animator layer 0, so a call has side effects:
    // anything tied to the tap's own frame must be checked before it.
    bool CameraIn(const char* view) {
        tw.Frames(16);  // past the cross-fade
        return Info().Camera->GetComponent<platform::Animator>()->IsInState(0, view);
    }
    // Which of the info screen's sub-panels show: info, upgrades, goals.
    std::array<bool, 3> SubPanels() {
        // activeSelf is each sub-panel's own flag and ignores its parents, so one can read true
        // while the whole info screen is closed; the tests check infoPanel separately.
        return {Info().infoPaneliner->activeSelf(), Info().updatesPanel->activeSelf(),
                Info().GoalsPanel->activeSelf()};
    }
};

TEST_F(PanelsTest, TheInfoScreenOpensOnEachSubPanelAndGoesBack) {
    struct Case {
        const char* button;
        std::array<bool, 3> shown;
    };
    // Each pass must end back on the main panel, because the next pass taps its button there.
    for (const Case c :
         {Case{"InfoButton", {true, false, false}}, Case{"UpgradeButton", {false, true, false}},
          Case{"GoalsButton", {false, false, true}}}) {
        SCOPED_TRACE(c.button);
        Tap(*Menu().MainPanel, c.button);
        EXPECT_FALSE(Menu().MainPanel->activeSelf());
        EXPECT_TRUE(Info().infoPanel->activeInHierarchy());
        EXPECT_EQ(SubPanels(), c.shown);
        EXPECT_TRUE(CameraIn("InfoView"));
        Tap(*Info().infoPanel, "BackButton");
        EXPECT_TRUE(Menu().MainPanel->activeSelf());
        // activeSelf proves the panel's own flag went off, where activeInHierarchy would also be
        // false under a switched-off parent.
        EXPECT_FALSE(Info().infoPanel->activeSelf());
        EXPECT_TRUE(CameraIn("MenuView"));
    }
    // The tabs switch between the sub-panels in place.
    Tap(*Menu().MainPanel, "InfoButton");
    // No way back is taken between the taps, so each tab has to hide the sub-panel the previous
    // tap left open.
    Tap(*Info().infoPanel, "GoalsTab");
    EXPECT_EQ(SubPanels(), (std::array<bool, 3>{false, false, true}));
    Tap(*Info().infoPanel, "UpgradeTab");
    EXPECT_EQ(SubPanels(), (std::array<bool, 3>{false, true, false}));
}

TEST_F(PanelsTest, TheInfoPanelNamesTheGaragesDinosaur) {
    ASSERT_NE(game::CarGarageHandler::instance.Get(), nullptr);
    // Set before the tap, so the name is checked against the index in place when the screen opens.
    game::CarGarageHandler::instance->current = 4;
    Tap(*Menu().MainPanel, "InfoButton");
    EXPECT_EQ(Info().NameText->text, game::RexNameManger::instance->ReturnMyName(4));
    // Without this, an empty name on both sides would pass the comparison above.
    EXPECT_FALSE(Info().NameText->text.empty());
}

TEST_F(PanelsTest, ThePlayButtonOpensTheGarageAndItsBackButtonCloses) {
    Tap(*Menu().MainPanel, "PlayButton");
    EXPECT_FALSE(Menu().MainPanel->activeSelf());
    // Unlike the info screen, which changes the camera's view, the garage switches the main camera
    // object off.
    EXPECT_FALSE(Menu().MainCamera->activeSelf());
    // The next lines dereference the panel, so a null one has to end the test here.
    ASSERT_TRUE(Menu().GaragePanel);
    EXPECT_TRUE(Menu().GaragePanel->activeInHierarchy());
    EXPECT_TRUE(Menu().GarageContent->activeInHierarchy());
    Tap(*Menu().GaragePanel, "GarageBackButton");
    EXPECT_TRUE(Menu().MainPanel->activeSelf());
    EXPECT_TRUE(Menu().MainCamera->activeSelf());
    EXPECT_FALSE(Menu().GaragePanel->activeSelf());
    EXPECT_FALSE(Menu().GarageContent->activeSelf());
}

TEST_F(PanelsTest, TheShopOpensOnTheGemsTabAndSwitchesTabs) {
    Tap(*Menu().MainPanel, "ShopButton");
    platform::GameObject& shop = *Shop().BiteBazrPanel;
    EXPECT_TRUE(shop.activeInHierarchy());
    EXPECT_FALSE(Menu().MainPanel->activeSelf());
    // Reads the flags afresh on each call, in the order gems, coins, for you.
    auto tabs = [&] {
        return std::array<bool, 3>{Shop().GemsPaneliner->activeSelf(),
                                   Shop().CoinsPanel->activeSelf(),
                                   Shop().ForYouPanel->activeSelf()};
    };
    EXPECT_EQ(tabs(), (std::array<bool, 3>{true, false, false}));
    Tap(shop, "CoinsTab");
    EXPECT_EQ(tabs(), (std::array<bool, 3>{false, true, false}));
    Tap(shop, "ForYouTab");  // the goals operation shows the third tab only
    EXPECT_EQ(tabs(), (std::array<bool, 3>{false, false, true}));
    Tap(shop, "BackButton");
    EXPECT_FALSE(shop.activeSelf());
    EXPECT_TRUE(Menu().MainPanel->activeSelf());
    // Open again: the gems tab, whatever was left open.
    Tap(*Menu().MainPanel, "ShopButton");
    // The shop was closed on its third tab, so one that kept its last tab would give {false,
    // false, true} here.
    EXPECT_EQ(tabs(), (std::array<bool, 3>{true, false, false}));
}

// The shop hides the garage's models and shows the garage's dinosaur again when it closes.
TEST_F(PanelsTest, TheShopHidesTheGarageModelsAndShowsTheSameDinosaurAfter) {
    game::CarGarageHandler* garage = game::CarGarageHandler::instance.Get();
    ASSERT_NE(garage, nullptr);
    // Guarantees that index 4 exists and that the loops below do not pass on an empty list.
    ASSERT_EQ(garage->carlist.size(), 12u);
    Tap(*Menu().MainPanel, "PlayButton");
    garage->LoadContant(4);
    garage->current = 4;
    // The shop's button is tapped on the main panel, which the open garage hides, so the garage is
    // closed first.
    Tap(*Menu().GaragePanel, "GarageBackButton");
    Tap(*Menu().MainPanel, "ShopButton");
    // Each model's own flag is read, so a switched-off parent cannot make this pass.
    for (const game::Cars& car : garage->carlist) EXPECT_FALSE(car.Car->activeSelf());
    EXPECT_EQ(Shop().NameText->text, game::RexNameManger::instance->ReturnMyName(4));
    Tap(*Shop().BiteBazrPanel, "BackButton");
    // Only index 4 may be on and the other eleven must be off; the streamed index names the model
    // that fails.
    for (size_t i = 0; i < garage->carlist.size(); ++i)
        EXPECT_EQ(garage->carlist[i].Car->activeSelf(), i == 4) << i;
}

}  // namespace
