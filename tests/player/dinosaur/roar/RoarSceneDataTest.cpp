// The roar's scene pieces as the game builds them, and the autoplay's roar on them.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AutoPlayRoar.hpp"
#include "data/DinosaurTables.hpp"
#include "data/Roar.hpp"
#include "menus/CameraPath.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "player/RexController.hpp"
#include "player/SuperPowerManager.hpp"
#include "player/TrexButtonController.hpp"
#include "run/UIManager.hpp"
#include "state/PlayerManager.hpp"
#include "tests/state/StateTest.hpp"

namespace {

using platform::GameObject;

// Builds the player level, the controls and a HUD with its touch rig under one template root, then
// lets BuildRoar fill in the rest. The raw pointers are set while the template is instantiated, so
// a test may read them only after Build.
class RoarDataTest : public state_test::StateTest {
  protected:
    void Build(int32_t index) {
        platform::Template content{
            "GameContent", [&](GameObject& root) {
                players = &root.world()
                               .CreateObject("State", &root.transform())
                               .AddComponent<game::PlayerManager>();
                players->playerLevel = index;
                GameObject& c = root.world().CreateObject("Controls", &root.transform());
                controls = &c.AddComponent<game::TrexButtonController>();
                GameObject& h = root.world().CreateObject("HUD", &root.transform());
                hud = &h.AddComponent<game::UIManager>();
                rig = &root.world().CreateObject("TouchRig", &h.transform());
                // The rig has to be in place before BuildRoar gets the HUD, because the power's
                // buttons end up below it and must vanish with it.
                hud->TouchRig = *rig;
                game::data::BuildRoar(root, *controls, *hud);
            }};
        tw->Instantiate(content);
        tw.Frame();
        // BuildRoar returns nothing, so the power is taken from its static instance once the
        // content exists. The first test asserts that it isn't null before using it.
        power = game::SuperPowerManager::instance.Get();
    }

    game::PlayerManager* players = nullptr;
    game::TrexButtonController* controls = nullptr;
    game::UIManager* hud = nullptr;
    game::SuperPowerManager* power = nullptr;
    GameObject* rig = nullptr;
};

TEST_F(RoarDataTest, TheRoarCameraWalksAPathAndTheButtonsCoverEveryDinosaur) {
    Build(0);
    GameObject* cam = controls->RoarCam.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_NE(cam->GetComponent<platform::Camera>(), nullptr);
    const auto* path = cam->GetComponent<game::CameraPath>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Path.size(), 3u);
    for (const auto& p : path->Path) EXPECT_TRUE(p);
    // The camera must also be in the list of roar objects, so that whatever switches the list
    // switches the camera too.
    EXPECT_NE(
        std::find(controls->RoarObjects.begin(), controls->RoarObjects.end(), controls->RoarCam),
        controls->RoarObjects.end());
    // At rest the two lists are opposites: the roar's objects are off and the original ones on.
    for (const auto& o : controls->RoarObjects) EXPECT_FALSE(o->activeSelf()) << o->name();
    // The camera form of the roar start needs a second one.
    ASSERT_GE(controls->OrignalObjects.size(), 2u);
    for (const auto& o : controls->OrignalObjects) EXPECT_TRUE(o->activeSelf()) << o->name();

    ASSERT_NE(power, nullptr);
    // The first wait has a length of its own: max holds the cooldown for later countdowns, while
    // Current starts from the separate first value.
    EXPECT_EQ(power->max, game::data::kSuperPowerCooldown);
    EXPECT_NEAR(power->Current, game::data::kSuperPowerFirst, 0.05f);  // one frame counted
    // The two lists run in parallel: entry i of ActiveForPlayer is the dinosaur index that button
    // i belongs to. Each index below kDinosaurCount needs an entry, in whatever order.
    ASSERT_EQ(power->ActiveForPlayer.size(), power->superPowerButtons.size());
    for (int32_t i = 0; i < game::data::kDinosaurCount; ++i)
        EXPECT_NE(std::find(power->ActiveForPlayer.begin(), power->ActiveForPlayer.end(), i),
                  power->ActiveForPlayer.end())
            << i;
    for (const auto& b : power->superPowerButtons) {
        // Hidden, since the first countdown is still running.
        EXPECT_FALSE(b->activeSelf());
        EXPECT_TRUE(b->transform().IsChildOf(rig->transform()));  // gone with the rig
        EXPECT_NE(b->GetComponent<platform::Button>(), nullptr);
    }
}

TEST_F(RoarDataTest, EachButtonStartsTheRoar) {
    Build(0);
    for (size_t i = 0; i < power->superPowerButtons.size(); ++i) {
        SCOPED_TRACE(i);
        GameObject& b = *power->superPowerButtons[i];
        // The countdown has not run out, so the button is shown by hand.
        b.SetActive(true);
        // The click is only queued here; the next frame delivers it.
        tw->Module<platform::UiModule>().QueueClick(*b.GetComponent<platform::Button>());
        tw.Frame();
        EXPECT_TRUE(controls->abilityStatus);
        // Ends this roar before the next round. Otherwise abilityStatus would still be true, and a
        // button that does nothing would pass.
        controls->OnRoarButtonExit();
    }
}

// Holds back one condition at a time: the countdown, the rig, then the dinosaur. RoarWhenReady
// must refuse until all three are met.
TEST_F(RoarDataTest, TheAutoplayRoarsOnceThePowerIsReadyAndOnlyWithTheRigUp) {
    Build(5);
    EXPECT_FALSE(app::RoarWhenReady(tw.world()));  // counting down
    // The extra 0.1 s keeps frame rounding from leaving the countdown just short of its end.
    tw.Seconds(game::data::kSuperPowerFirst + 0.1f);
    rig->SetActive(false);  // dead: the thumb is off the screen
    EXPECT_FALSE(app::RoarWhenReady(tw.world()));
    rig->SetActive(true);
    EXPECT_FALSE(app::RoarWhenReady(tw.world()));  // no dinosaur at the controls yet
    controls->Player = Make<game::RexController>("Dinosaur");
    EXPECT_TRUE(app::RoarWhenReady(tw.world()));
    // The true result only tells that the roar was asked for; abilityStatus is checked after the
    // frame that handles it.
    tw.Frame();
    EXPECT_TRUE(controls->abilityStatus);
    EXPECT_FALSE(app::RoarWhenReady(tw.world()));  // roaring: nothing shown to tap
    controls->OnRoarButtonExit();
    // The roar is over, but its end has restarted the countdown, so the autoplay has to wait
    // again.
    EXPECT_FALSE(app::RoarWhenReady(tw.world()));
    EXPECT_TRUE(power->isstart);
}

}  // namespace
