/*
 * Drives the HUD of a run scene and checks what each call leaves in the wallet, score, hunger
 * meter, timer and panels. The scene and the pointers to its parts come from the RunTest fixture,
 * and Build has to run before a test touches them. Calls on the HUD are mostly checked straight
 * away, while countdowns and per-frame effects show only after time is advanced with Seconds or
 * tw.Frame. Pop-ups are counted by name under their parent object, so a test can tell one payment
 * from two.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/services/AdSdk.hpp"
#include "run/DinoDistanceManager.hpp"
#include "run/LevelStatics.hpp"
#include "state/StringKeys.hpp"
#include "tests/run/RunScene.hpp"

using platform::GameObject;
using platform::Prefs;
using run_test::RunTest;

namespace {

// No frame passes in this test: the pop-up, the wallet and the label must all be up to date when
// AddCoins or AddGems returns.
TEST_F(RunTest, KillCoinsPopUpAndPayIntoTheWallet) {
    Build();
    GameObject& parent = *hud->MainPanel;
    hud->AddCoins(150);
    EXPECT_EQ(PopUpCount(parent, "CoinPopUp"), 1);
    EXPECT_EQ(LastPopUpText("CoinPopUp"), "150");
    EXPECT_EQ(wallet->coins, 150);
    EXPECT_EQ(coinsLabel->text, "150");

    hud->AddGems();
    EXPECT_EQ(PopUpCount(parent, "GemPopUp"), 1);
    EXPECT_EQ(wallet->gems, 1);
    EXPECT_EQ(gemsLabel->text, "1");

    // Under another parent when one is given.
    GameObject& other = Obj("OtherParent", nullptr);
    hud->AddCoins(7, other);
    EXPECT_EQ(PopUpCount(other, "CoinPopUp"), 1);
    // Still one here, so the second pop-up went only to the other parent, while its 7 coins
    // reached the same wallet (150 + 7 = 157).
    EXPECT_EQ(PopUpCount(parent, "CoinPopUp"), 1);
    EXPECT_EQ(wallet->coins, 157);
}

TEST_F(RunTest, ArtefactShowsThreePopUps) {
    Build();
    // Only the sprite and the 40 coins are passed in; the 1000 points checked below are added by
    // the call itself.
    hud->AddArtifact(platform::Sprite{"Skull"}, 40);
    GameObject& parent = *hud->MainPanel;
    EXPECT_EQ(PopUpCount(parent, "ArtefactPopUp"), 1);
    // The coin and score pop-ups may hang under the same parent, so the artefact one is picked by
    // name. The count above matters, since without a match this loop would check nothing.
    for (platform::Transform* c : parent.transform().children()) {
        if (c->gameObject().name() == "ArtefactPopUp") {
            EXPECT_EQ(c->gameObject().GetComponentInChildren<platform::Image>(true)->sprite.name,
                      "Skull");
        }
    }
    EXPECT_EQ(LastPopUpText("CoinPopUp"), "40");
    EXPECT_EQ(LastPopUpText("ScorePopUp"), "1000");
    EXPECT_EQ(wallet->coins, 40);
    EXPECT_EQ(score->Score, 1000);
}

TEST_F(RunTest, PreyFeedsTheMeterAndScores) {
    Build();
    // Starting at 95 shows that feeding is not cut off at 100: the prey adds 10 and the meter
    // reads 105.
    meter->Current = 95.f;
    hud->OnDinoHunt(300);
    EXPECT_FLOAT_EQ(meter->Current, 105.f);
    EXPECT_EQ(score->Score, 300);
    EXPECT_EQ(LastPopUpText("ScorePopUp"), "300");
}

TEST_F(RunTest, FightPanelSliderAndAttackButton) {
    Build();
    // The first argument becomes the slider's maximum and the second its current value.
    hud->FightpanelShow(100, 60);
    ASSERT_TRUE(hud->FightPanel->activeSelf());
    auto* slider = hud->FightPanel->GetComponentInChildren<platform::Slider>();
    EXPECT_FLOAT_EQ(slider->maxValue(), 100.f);
    EXPECT_FLOAT_EQ(slider->value(), 60.f);
    hud->FightpanelHide();
    EXPECT_FALSE(hud->FightPanel->activeSelf());

    hud->AttackOn();
    EXPECT_TRUE(hud->AttackButton->activeSelf());
    EXPECT_TRUE(hud->isAttackButtonEnabled);
    hud->AttackOff();
    EXPECT_FALSE(hud->AttackButton->activeSelf());
    EXPECT_FALSE(hud->isAttackButtonEnabled);
}

TEST_F(RunTest, MissedAttackReachesTheDinosaur) {
    Build();
    Spawn();
    GameObject& prey = Obj("Prey", nullptr);
    rex->Ally = prey;
    rex->ObjectNear = true;
    rex->isGrabed = true;
    hud->AttackOn();
    hud->AttackMiss();
    EXPECT_FALSE(hud->isAttackButtonEnabled);
    EXPECT_FALSE(rex->isGrabed);
    // The button flag and the grab are cleared within AttackMiss itself; the dinosaur's target is
    // checked only after a frame.
    tw.Frame();
    EXPECT_FALSE(rex->Ally);
}

// A second message inside the 2 s replaces the text; the first hide still fires on time.
TEST_F(RunTest, MessagePopUpHidesAfterTwoSeconds) {
    Build();
    auto* label = hud->PopupPanel->GetComponentInChildren<platform::StyledText>(true);
    hud->PopupMessage("Level Complete");
    EXPECT_TRUE(hud->PopupPanel->activeSelf());
    EXPECT_EQ(label->text, "Level Complete");
    Seconds(1.f);
    hud->PopupMessage("Level Up");
    EXPECT_EQ(label->text, "Level Up");
    // Two seconds after the first message, though the second has been up for only one.
    Seconds(1.f);
    EXPECT_FALSE(hud->PopupPanel->activeSelf());
}

TEST_F(RunTest, CantEatAndStarvingPanels) {
    Build();
    hud->ShowCantEat("Spino");
    EXPECT_EQ(hud->CantEatText->text, "Spino");
    EXPECT_TRUE(hud->CantEatPanel->activeSelf());
    hud->ShowstarwingPanel();
    EXPECT_TRUE(hud->starwingPanel->activeSelf());
    hud->HidestarwingPanel();
    EXPECT_FALSE(hud->starwingPanel->activeSelf());
}

// Opened with 200: after 4 s the single reward; an ad paying out at 3 s pays double at once, once.
TEST_F(RunTest, DoubleRewardPanelPaysOnceAfterFourSeconds) {
    Build({.hunger = 100.f});
    // From 50 the meter reaches 110 as the panel opens, so opening it feeds the dinosaur before
    // any coins are paid.
    meter->Current = 50.f;
    hud->DoubleRewarPanelShow(200);
    EXPECT_TRUE(hud->DoubleRewardPanel->activeSelf());
    EXPECT_EQ(hud->coinstext->text, "200");
    EXPECT_FLOAT_EQ(meter->Current, 110.f);
    EXPECT_EQ(hud->hunCompleteReward, 200);
    Seconds(3.75f);
    EXPECT_EQ(wallet->coins, 0);
    Seconds(0.25f);
    EXPECT_EQ(wallet->coins, 200);
    EXPECT_EQ(LastPopUpText("CoinPopUp"), "200");
    EXPECT_FALSE(hud->DoubleRewardPanel->activeSelf());
    EXPECT_FALSE(hud->islevelendDoubleReward);
    EXPECT_FLOAT_EQ(hud->levelendDoubleRewardTime, 4.f);
    // Longer than a whole 4 s countdown, so a panel that kept counting after paying would show up
    // as a second 200.
    Seconds(5.f);
    EXPECT_EQ(wallet->coins, 200);
}

TEST_F(RunTest, DoubleRewardAdAtThreeSecondsPaysDoubleOnce) {
    Build();
    hud->DoubleRewarPanelShow(200);
    Seconds(3.f);
    hud->DoubleRewarAward();
    EXPECT_EQ(wallet->coins, 400);
    // The doubled amount is one payment with one pop-up, not two of 200.
    EXPECT_EQ(PopUpCount(*hud->MainPanel, "CoinPopUp"), 1);
    EXPECT_FALSE(hud->DoubleRewardPanel->activeSelf());
    EXPECT_FLOAT_EQ(hud->levelendDoubleRewardTime, 4.f);
    // Runs past the 4 s mark, where the single reward would have made it 600 had the ad not
    // cancelled the countdown.
    Seconds(5.f);
    EXPECT_EQ(wallet->coins, 400);
    // A second pay-out of the same ad finds nothing pending.
    hud->DoubleRewarAward();
    EXPECT_EQ(wallet->coins, 400);
    EXPECT_EQ(hud->hunCompleteReward, 0);
}

TEST_F(RunTest, DoubleRewardPanelAsksForTheMenuInterstitial) {
    Prefs::SetInt(game::StringKeys::Key_GamePlay_Complete, 1);
    Build();
    ads->isAllowed = true;
    tw.Frame();  // the preloaded interstitial arrives
    ASSERT_TRUE(interstitial->IsLoaded());
    hud->DoubleRewarPanelShow(50);
    EXPECT_EQ(platform::AdSdk::Get().CountShown(platform::AdSdk::AdKind::Interstitial), 1u);
}

TEST_F(RunTest, MissionCompletion) {
    Build({.timedMode = true, .timedStart = 30.f});
    fire->FireStart();
    // Read after Build, so the check holds however much of the 30 s has already run off.
    // Completion adds 50 to the cash and 50 s to the timer.
    const float before = timed->timer;
    hud->OnLevelComplete();
    EXPECT_EQ(hud->Cash, 50);
    EXPECT_EQ(hud->cashText->text, ":50");
    EXPECT_FLOAT_EQ(timed->timer, before + 50.f);
    EXPECT_FALSE(fire->fire);
    EXPECT_TRUE(hud->levelcompleteplane->activeSelf());
    EXPECT_TRUE(hud->UIPanelLevelUpContent->activeSelf());
}

TEST_F(RunTest, MissionCompletionWithoutTimedMode) {
    Build();
    // Cash and the panel must not depend on the timed mode being there.
    hud->OnLevelComplete();
    EXPECT_EQ(hud->Cash, 50);
    EXPECT_TRUE(hud->levelcompleteplane->activeSelf());
}

TEST_F(RunTest, LevelFailedPanel) {
    Build();
    hud->OnLevelFaild();
    // Mainpanel is a different member from MainPanel, the parent of the pop-ups in the tests
    // above.
    EXPECT_FALSE(hud->Mainpanel->activeSelf());
    EXPECT_FALSE(hud->TouchRig->activeSelf());
    EXPECT_TRUE(hud->levelfaildplane->activeSelf());
}

// The banner's first showing lasts the scene's 3 s, every later one 2 s.
TEST_F(RunTest, LevelUpBannerHidesItself) {
    Build();
    GameObject& banner = *hud->UIPanelLevelUpContent;
    // Each pair is the time the banner must still show and the extra step that hides it: visible
    // at 3 s, gone at 3.25 s. The third showing proves that 2 s stays the length.
    const std::pair<float, float> showings[] = {{3.f, 0.25f}, {2.f, 0.25f}, {2.f, 0.25f}};
    for (auto [lasts, step] : showings) {
        banner.SetActive(true);
        Seconds(lasts);
        EXPECT_TRUE(banner.activeSelf()) << lasts;  // at exactly 0 it still shows
        Seconds(step);
        EXPECT_FALSE(banner.activeSelf()) << lasts;
    }
}

TEST_F(RunTest, OlderCashAndSaveMeOperations) {
    Build({.timedMode = true});
    hud->CashAdd(50);
    hud->CashAdd(50);
    EXPECT_EQ(hud->Cash, 100);
    EXPECT_EQ(hud->cashText->text, ":100");

    // One short of the price of 50: nothing is taken and the offer stays open.
    hud->Cash = 49;
    hud->ShowTimePanel();
    hud->ResetTimeCash();
    EXPECT_EQ(hud->Cash, 49);
    EXPECT_TRUE(hud->issaveme);

    // Enough this time: 60 - 50 leaves 10, the timer is set to 300 and the run is no longer over.
    hud->Cash = 60;
    timed->isover = true;
    hud->ResetTimeCash();
    EXPECT_EQ(hud->Cash, 10);
    EXPECT_EQ(hud->cashText->text, ":10");
    EXPECT_FLOAT_EQ(timed->timer, 300.f);
    EXPECT_FALSE(timed->isover);
    EXPECT_FALSE(hud->issaveme);
    EXPECT_FALSE(hud->TimePanel->activeSelf());

    hud->OnSaveMe();
    EXPECT_TRUE(hud->SaveMePanel->activeSelf());
    EXPECT_TRUE(game::UIManager::dieall);
    // Exactly the price is enough, leaving 0.
    hud->Cash = 50;
    hud->SaveMeCash();
    EXPECT_EQ(hud->Cash, 0);
    EXPECT_FALSE(hud->SaveMePanel->activeSelf());
    hud->SaveMeHadler();
    EXPECT_FALSE(game::UIManager::dieall);

    // Refuelling sets the time to 300 and does not add to the 3 left.
    hud->FuelTime = 3.f;
    hud->isfuelOver = true;
    hud->RefuelFree();
    EXPECT_FLOAT_EQ(hud->FuelTime, 300.f);
    EXPECT_FALSE(hud->isfuelOver);
}

TEST_F(RunTest, FireFlagAndLevelCounters) {
    Build();
    fire->FireStart();
    EXPECT_TRUE(fire->fire);
    fire->FireStop();
    EXPECT_FALSE(fire->fire);

    auto& stats = Obj("Stats", nullptr).AddComponent<game::LevelStatics>();
    stats.Killtext = Label("Kills", nullptr);
    stats.MarkText = Label("Saves", nullptr);
    // Gives the new component a frame before anything is counted.
    tw.Frame();
    stats.AddKills(1);
    stats.AddKills(1);
    stats.AddSave(3);
    EXPECT_EQ(stats.Killtext->text, "Kill:2");
    EXPECT_EQ(stats.MarkText->text, "Save:3");
}

TEST_F(RunTest, DistanceToTheFirstTaggedTarget) {
    Build();
    auto& d = Obj("Distance", nullptr).AddComponent<game::DinoDistanceManager>();
    auto& label = Obj("DistLabel", nullptr).AddComponent<platform::StyledText>();
    d.distText = label;
    label.text = "keep";
    tw.Frame();
    EXPECT_EQ(label.text, "keep");  // nothing tagged yet

    GameObject& player = Obj("P", nullptr);
    player.SetTag("Player");
    GameObject& enemy = Obj("E", nullptr);
    enemy.SetTag("Enemy");
    // The distance is cut to whole metres, not rounded: (3, 4, 0) is exactly 5 away, 5.9 also
    // reads "5M" and 37.8 reads "37M".
    const std::pair<glm::vec3, const char*> cases[] = {
        {{3.f, 4.f, 0.f}, "5M"}, {{5.9f, 0.f, 0.f}, "5M"}, {{0.f, 0.f, 37.8f}, "37M"}};
    for (auto [at, text] : cases) {
        enemy.transform().SetPosition(at);
        tw.Frame();
        EXPECT_EQ(label.text, text);
    }
    d.AssignNewTag("Ally");
    tw.Frame();
    EXPECT_EQ(label.text, "37M");  // no "Ally": the text stays
    d.DisableuiText();
    // A single space, not an empty string.
    EXPECT_EQ(label.text, " ");
}

}  // namespace
