// The main scene's data: each dinosaur spawned from its tables and wired to its camera, the
// controls, the HUD and the arrows; the touch rig's and time panel's bindings; the timed mode.
#include <gtest/gtest.h>

#include <string>

#include "data/DinosaurTables.hpp"
#include "data/Hud.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/FollowCamera.hpp"
#include "platform/services/TargetArrows.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiModule.hpp"
#include "player/BoastManger.hpp"
#include "player/CamStarter.hpp"
#include "player/HungerManger.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerSpawner.hpp"
#include "player/PositionManager.hpp"
#include "player/RexController.hpp"
#include "player/StarvingEffect.hpp"
#include "player/TargetArrowsText.hpp"
#include "player/TrexButtonController.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "run/DinoDistanceManager.hpp"
#include "run/FireBotton.hpp"
#include "run/LevelStatics.hpp"
#include "run/LevelUpContent.hpp"
#include "run/ResultManager.hpp"
#include "run/ScoreSystem.hpp"
#include "run/SurvialTimer.hpp"
#include "run/Timer.hpp"
#include "run/UIManager.hpp"
#include "state/FinancialManager.hpp"
#include "tests/app/MainSceneFixture.hpp"

namespace {

using platform::GameObject;
using platform::LogLevel;

class SceneDataTest : public app_test::MainSceneFixture {
  protected:
    platform::Button& RigButton(const char* name) {
        return *Hud()
                    .TouchRig->transform()
                    .Find(name)
                    ->gameObject()
                    .GetComponent<platform::Button>();
    }
    platform::Button& Under(const platform::Ref<GameObject>& panel, const char* name) {
        return *panel->transform().Find(name)->gameObject().GetComponent<platform::Button>();
    }
    platform::UiModule& Ui() { return tw->Module<platform::UiModule>(); }
};

class EveryDinosaur : public SceneDataTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryDinosaur, SpawnsFromItsTablesWiredToItsCameraAndStands) {
    const int i = GetParam();
    const auto k = static_cast<size_t>(i);
    // Opened before Spawn, so that warnings from the loading, the building of the body and the
    // hand-off all count in the checks at the end.
    platform::LogCapture log;
    GameObject& dino = Spawn(i);
    game::PlayerSpawner& spawner = *game::PlayerSpawner::instance;
    GameObject& cam = *spawner.came;

    // The templates of this index.
    EXPECT_EQ(dino.name(), "Dinosaur" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    EXPECT_TRUE(dino.CompareTag("Player"));
    auto& legs = *dino.GetComponent<game::PlayerController>();
    EXPECT_EQ(legs.movement.forwardSpeed, game::data::kForwardSpeed[k]);
    // The table gives a count while the controller keeps one entry for each jump, so a count of 2
    // needs a list of length 2.
    EXPECT_EQ(legs.jumping.numberAndHeightOfJumps.size(),
              static_cast<size_t>(game::data::kJumps[k].count));
    EXPECT_EQ(legs.wallJumping.allowWallJumping, game::data::kWalls[k].allowWallJumping);
    auto& cc = *dino.GetComponent<platform::CharacterController>();
    EXPECT_EQ(cc.radius, game::data::kColliders[k].radius);
    EXPECT_EQ(cc.height, game::data::kColliders[k].height);
    EXPECT_FALSE(dino.GetComponent<game::PlayerHealth>()->destroyPlayerOnDeath);
    auto& body = *dino.GetComponent<game::RexController>();
    // Two lookups: the table gives the bite class, and the body's own rexl list turns it into a
    // force. Reordering rexl therefore changes the bite of the dinosaurs whose entry moved.
    EXPECT_EQ(body.BiteForce, body.rexl[static_cast<size_t>(game::data::kBiteClass[k])]);
    EXPECT_EQ(game::HungerManger::instance->max, game::data::kMeterStart[k]);
    // Asserted first, because without a Camera here the arrow checks below could compare null with
    // null and pass.
    ASSERT_NE(cam.GetComponent<platform::Camera>(), nullptr);
    ASSERT_NE(cam.GetComponent<game::CamStarter>(), nullptr);

    // The hand-off: controls, HUD, tint and both arrow components point at this camera and body.
    game::TrexButtonController& controls = *game::TrexButtonController::instance;
    EXPECT_EQ(controls.CamMain.Get(), &cam);
    EXPECT_EQ(controls.Player.Get(), &body);
    // The boost is worked out from the row's walking speed, so a row of 10 would give 15.
    EXPECT_EQ(controls.BoosTspeed, game::data::kForwardSpeed[k] + 5.f);
    EXPECT_EQ(legs.playerCamera.Get(), &cam.transform());
    EXPECT_EQ(cam.GetComponent<platform::FollowCamera>()->target.Get(), &dino.transform());
    EXPECT_EQ(Hud().PlayerCamera.Get(), &cam);
    EXPECT_EQ(Hud().Player.Get(), &dino.transform());
    EXPECT_FALSE(Hud().Maincam->activeSelf());
    EXPECT_EQ(game::StarvingEffect::instance->skinnedMeshRenderer.Get(),
              dino.GetComponentInChildren<platform::SkinnedMeshRenderer>());
    platform::TargetArrows& arrows = *spawner.targetArrows;
    EXPECT_TRUE(arrows.isActiveAndEnabled());
    EXPECT_EQ(arrows.camera.Get(), cam.GetComponent<platform::Camera>());
    EXPECT_TRUE(spawner.targetArrowsText->enabled());
    EXPECT_EQ(spawner.targetArrowsText->cam.Get(), cam.GetComponent<platform::Camera>());

    // At the chosen spawn point, standing on the ground.
    const glm::vec3 point = game::PositionManager::instance->ReturnSelected()->position();
    // Only x and z are compared here; the height depends on the landing and is checked after the
    // frames below.
    EXPECT_FLOAT_EQ(dino.transform().position().x, point.x);
    EXPECT_FLOAT_EQ(dino.transform().position().z, point.z);
    // Landing can take some frames, so the grounded state and the height are read only after these
    // 32. The ground is expected at height 0, with 0.1 as slack.
    tw.Frames(32);
    EXPECT_TRUE(legs.grounded.currentlyGrounded);
    EXPECT_NEAR(dino.transform().position().y, 0.f, 0.1f);
    // No warning at all is accepted, while errors first go through the fixture's Unexpected(). The
    // captured lines are printed on failure to show the cause.
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(Unexpected(log, LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines());
}

// The end of Range is excluded: the indices run from 0 to 11 and the expected names from
// Dinosaur00 to Dinosaur11, with the extra zero below 10.
INSTANTIATE_TEST_SUITE_P(Dinosaurs, EveryDinosaur, ::testing::Range(0, 12));

// Checks that the references are set, not that the widgets are visible, since a panel such as
// SettingPanel opens only when asked for. No run is started.
TEST_F(SceneDataTest, TheHudHoldsEveryPanelTemplateAndLabel) {
    Load();
    tw.Frame();
    auto& ui = *InGame<game::UIManager>();
    // The list holds the addresses of the fields, so no Ref is copied and *panel asks whether the
    // field itself is set. The popups further down are plain pointers already and are compared
    // with nullptr directly.
    for (const platform::Ref<GameObject>* panel :
         {&ui.levelcompleteplane, &ui.levelfaildplane, &ui.DoubleRewardPanel, &ui.PopupPanel,
          &ui.FreeReviveButton, &ui.UIPanelLevelUpContent, &ui.Maincam, &ui.starwingPanel,
          &ui.SaveMePanel, &ui.MainPanel, &ui.SettingPanel, &ui.SettingButton, &ui.TimePanel,
          &ui.TouchRig, &ui.Mainpanel, &ui.AttackButton, &ui.CantEatPanel, &ui.FightPanel,
          &ui.Rain})
        EXPECT_TRUE(*panel) << panel - &ui.levelcompleteplane;
    for (const platform::Ref<platform::Text>* label :
         {&ui.cashText, &ui.coinstext, &ui.CantEatText, &ui.gemtext})
        EXPECT_TRUE(*label);
    for (const platform::Template* popup :
         {ui.coinsImage, ui.ArtifactImage, ui.daimondImage, ui.scoreImage})
        EXPECT_NE(popup, nullptr);
    EXPECT_NE(ui.PopupPanel->GetComponentInChildren<platform::StyledText>(true), nullptr);
    EXPECT_NE(ui.FightPanel->GetComponentInChildren<platform::Slider>(true), nullptr);

    // These scripts hold their own references to their widgets, apart from those in UIManager, so
    // a HUD could contain the bar and still leave its script unconnected.
    EXPECT_TRUE(InGame<game::HungerManger>()->HungerBar);
    EXPECT_TRUE(InGame<game::BoastManger>()->BoastBar);
    EXPECT_TRUE(InGame<game::ScoreSystem>()->ScoreText);
    EXPECT_TRUE(InGame<game::SurvialTimer>()->timertext);
    EXPECT_TRUE(InGame<game::SurvialTimer>()->maxText);
    EXPECT_TRUE(InGame<game::LevelStatics>()->Killtext);
    EXPECT_TRUE(InGame<game::LevelStatics>()->MarkText);
    EXPECT_TRUE(InGame<game::DinoDistanceManager>()->distText);
    EXPECT_NE(InGame<game::StarvingEffect>(), nullptr);
    EXPECT_NE(InGame<game::FireBotton>(), nullptr);
    EXPECT_NE(InGame<game::LevelUpContent>(), nullptr);

    const game::ResultManager& results = *game::ResultManager::instance;
    for (const platform::Ref<platform::Text>* label :
         {&results.survivalBonusText, &results.totalCoinText, &results.CoinsCollectedText,
          &results.artifactCoinText, &results.survivalTimeText, &results.scoreText,
          &results.killsText})
        EXPECT_TRUE(*label);
    EXPECT_TRUE(results.ResulDoubleRewardButton);
}

// Drives the rig through the UI queue instead of calling the controls, so what is tested is the
// binding from each button to its operation.
TEST_F(SceneDataTest, TheRigsControlsActOnPressAndRelease) {
    platform::LogCapture log;
    GameObject& dino = Spawn(2);
    auto& legs = *dino.GetComponent<game::PlayerController>();
    game::TrexButtonController& controls = *game::TrexButtonController::instance;
    const float walk = game::data::kForwardSpeed[2];

    // Boost: held from the press, let go at the release.
    Ui().QueuePointerDown(RigButton("BoostButton"));
    tw.Frame();
    EXPECT_TRUE(controls.isBoosting);
    // The boost changes the walking speed field itself, so the release has to put the old value
    // back: walk + 5 while held, walk afterwards.
    EXPECT_EQ(legs.movement.forwardSpeed, walk + 5.f);
    EXPECT_FALSE(game::BoastManger::instance->isRelease);
    Ui().QueuePointerUp(RigButton("BoostButton"));
    tw.Frame();
    EXPECT_FALSE(controls.isBoosting);
    EXPECT_EQ(legs.movement.forwardSpeed, walk);
    EXPECT_TRUE(game::BoastManger::instance->isRelease);

    // Attack: hidden until an enemy is in reach; then a press bites.
    platform::Button& attack = RigButton("AttackButton");
    EXPECT_FALSE(attack.gameObject().activeSelf());
    // Called directly, as this test brings no enemy near.
    Hud().AttackOn();
    Ui().QueuePointerDown(attack);
    tw.Frames(10);  // past the cross-fade
    EXPECT_TRUE(dino.GetComponent<platform::Animator>()->IsInState(0, "Attack"));

    // Fire, radar and the settings panel.
    Ui().QueuePointerDown(RigButton("FireButton"));
    // Nothing below reads the radar's state; the press is here so that a binding that fails shows
    // up among the warnings checked at the end.
    Ui().QueuePointerDown(RigButton("RadarButton"));
    Ui().QueueClick(Under(Hud().Mainpanel, "SettingButton"));
    tw.Frame();
    EXPECT_TRUE(game::FireBotton::instance->fire);
    EXPECT_TRUE(Hud().SettingPanel->activeSelf());
    Ui().QueueClick(Under(Hud().SettingPanel, "CloseButton"));
    tw.Frame();
    EXPECT_FALSE(Hud().SettingPanel->activeSelf());

    // Every binding named an operation its target has.
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(SceneDataTest, TheTimePanelRevivesForGems) {
    platform::Prefs::SetInt("TutorialCompleted", 1);  // the tutorial holds the meter
    GameObject& dino = Spawn(0);
    game::FinancialManager::instance->AddGems(2);
    // An almost empty meter runs out within the 40 frames below, so the death comes through the
    // game's own path and not by setting isDead.
    game::HungerManger::instance->Current = 0.5f;
    tw.Frames(40);
    ASSERT_TRUE(Hud().isDead);
    ASSERT_TRUE(Hud().TimePanel->activeSelf());
    EXPECT_TRUE(Hud().FreeReviveButton->activeInHierarchy());

    platform::Button& revive = Under(Hud().TimePanel, "GemReviveButton");
    // The label shows the price, not the balance: with 2 gems added it reads 1, and after the
    // revive, with 1 gem left, it reads 2 for the next one.
    EXPECT_EQ(Hud().gemtext->text, "1");
    Ui().QueueClick(revive);
    tw.Frames(10);
    EXPECT_FALSE(Hud().isDead);
    EXPECT_FALSE(Hud().TimePanel->activeSelf());
    EXPECT_EQ(game::FinancialManager::instance->gems, 1);
    EXPECT_EQ(Hud().gemtext->text, "2");
    // Read from the dinosaur that died, so the revive must keep that object and not spawn another.
    EXPECT_TRUE(dino.GetComponent<platform::Animator>()->IsInState(0, "BackToLife"));
}

TEST_F(SceneDataTest, OnlyAHudBuiltForTheTimedModeHasItsClock) {
    Load();
    EXPECT_EQ(InGame<game::Timer>(), nullptr);

    // A second HUD is built beside the scene's own, with a bare controller and camera, since the
    // scene's HUD has no clock.
    GameObject& content = testing_support::MakeObject("TimedContent");
    auto& controls =
        testing_support::MakeObject("Controls").AddComponent<game::TrexButtonController>();
    GameObject& camera = testing_support::MakeObject("Camera");
    game::data::HudOptions timed;
    timed.timedModeSeconds = 30.f;
    game::data::BuildHud(content, controls, camera, timed);
    auto* clock = content.GetComponentInChildren<game::Timer>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->timer, 30.f);
    ASSERT_TRUE(clock->timertext);
    // One frame takes the clock just under 30 and the label drops the fraction, so a value such as
    // 29.98 reads 29.
    tw.Frame();
    EXPECT_EQ(clock->timertext->text, "TIME:29");
}

}  // namespace
