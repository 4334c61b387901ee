// The garage: its scene data, browsing, unlocking, selecting, playing and the reward roads.
#include <set>
#include <string>
#include <vector>

#include "menus/AbilitiesManager.hpp"
#include "menus/BorrowHelper.hpp"
#include "menus/UIParcitcleManager.hpp"
#include "platform/core/Log.hpp"
#include "tests/menus/garage/GarageScene.hpp"

namespace garage_test {
namespace {

using game::StringKeys;
using platform::LogCapture;
using platform::LogLevel;

// Runs the garage through the shared scene fixture: a test stores its starting values, loads the
// scene, then drives the handler by direct calls or by queued button clicks. Values that decide
// which dinosaur opens must be stored before Launch, because the load and its first frame read
// them. The checks then compare the shown index, models and buttons with the wallet, the
// preferences and the player manager. Those objects are reached through static instances, so after
// a reload they are looked up again. The store outlives a load, so loops that load several times
// overwrite or clear it in each round.
class GarageTest : public GarageScene {};

// Launch(false) loads the scene without opening the garage, so the last two checks see the panel
// and the content as the scene data leaves them, switched off.
TEST_F(GarageTest, SceneDataHoldsTwelveDinosaursWithModelsPricesKeysAndUpgrades) {
    Launch(false);
    ASSERT_EQ(Garage().carlist.size(), 12u);
    // A set drops repeats, so a size of 12 at the end proves that no two dinosaurs share a store
    // key. With a shared key, one purchase would mark both as unlocked.
    std::set<std::string> keys;
    for (size_t i = 0; i < 12; ++i) {
        const game::Cars& car = Garage().carlist[i];
        ASSERT_TRUE(car.Car) << i;
        game::CameraPath* walker = car.Car->GetComponent<game::CameraPath>();
        ASSERT_NE(walker, nullptr) << i;
        // The three points are the left side, the centre and the right side, in that order; the
        // thumbnail test relies on these indices.
        EXPECT_EQ(walker->Path.size(), 3u);
        // Ability dinosaurs are exactly the indices 6 to 11, the same six for which the stage has
        // an area.
        EXPECT_EQ(walker->isabilityrex, i >= 6) << i;
        EXPECT_FALSE(car.titile.empty());
        keys.insert(car.CarKey);
        // Index 0 has no predecessor to compare with. From 1 on, both prices must rise strictly,
        // so an equal neighbour fails as well.
        if (i >= 1) {
            EXPECT_GT(car.UnlockPrice, Garage().carlist[i - 1].UnlockPrice) << i;
            EXPECT_GT(car.UnlockPriceGems, Garage().carlist[i - 1].UnlockPriceGems) << i;
        }
    }
    EXPECT_EQ(keys.size(), 12u);
    // A default run earns a few thousand coins: the second dinosaur takes a few runs.
    EXPECT_GE(Garage().carlist[1].UnlockPrice, 8000);
    EXPECT_LE(Garage().carlist[1].UnlockPrice, 24000);
    // The marker takes its position from the entry at the current index, so the list needs one
    // entry for each dinosaur.
    EXPECT_EQ(Garage().pointsButtomImage.size(), 12u);

    ASSERT_EQ(Rules().rexUpgrades.size(), 12u);
    std::set<std::string> upgradeKeys;
    for (const game::UpgradeAbles& u : Rules().rexUpgrades) {
        EXPECT_GE(u.upgradeCostsInCoins.size(), 5u);
        // Four keys of each dinosaur go into one set: 12 x 4 = 48 is reached only if no key
        // repeats, neither within a dinosaur nor between two of them.
        upgradeKeys.insert({u.BiteKey, u.SpeedKey, u.BoostKey, u.RadarKey});
    }
    EXPECT_EQ(upgradeKeys.size(), 48u);
    EXPECT_EQ(game::RexNameManger::instance->RexInfo.size(), 12u);
    EXPECT_EQ(game::RexNameManger::instance->RexImage.size(), 12u);
    EXPECT_FALSE(game::BorrowHelper::Instance->gameObjects.empty());
    EXPECT_TRUE(Menu().GaragePanel);
    EXPECT_TRUE(Menu().GarageContent);
    EXPECT_FALSE(Menu().GaragePanel->activeSelf());
    EXPECT_FALSE(Menu().GarageContent->activeSelf());
}

// Nothing is stored here, so the defaults alone must give a playable garage: index 0 shows as
// owned and selected without any mark on disk.
TEST_F(GarageTest, EmptyStoreShowsDinosaurZeroUnlockedAndSelected) {
    Launch();
    EXPECT_EQ(Garage().current, 0);
    EXPECT_TRUE(ModelOn(0));
    EXPECT_FALSE(On(Garage().PrevButton));
    EXPECT_TRUE(On(Garage().ButtonPlay));
    EXPECT_FALSE(On(Garage().ButtonUnlock));
    EXPECT_FALSE(On(Garage().ButtonUnlockGems));
    EXPECT_FALSE(On(Garage().ButtonBorow));
    EXPECT_TRUE(On(Garage().SelectedImage));
    EXPECT_EQ(Garage().TitleText->text, Garage().carlist[0].titile);
    EXPECT_TRUE(game::RexNameManger::instance->UnlockTiltle->activeSelf());
    EXPECT_FALSE(game::RexNameManger::instance->LockTitle->activeSelf());
}

TEST_F(GarageTest, OnlyTheValueOneUnlocks) {
    struct Case {
        int stored;
        bool unlocked;
    };
    // The rounds share one store and overwrite the same two keys. The value 2 and the value -1
    // show that the test is for equality with 1, not for non-zero.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{-1, false}, Case{1, true}}) {
        Store("GarageUnlocked3", c.stored);
        // Storing 3 as the selected dinosaur makes the garage open on it, so its lock state shows
        // without browsing.
        Store(StringKeys::Key_PlayerSelected, 3);
        Launch();
        EXPECT_EQ(Garage().current, 3);
        EXPECT_EQ(Garage().IsUnlocked(3), c.unlocked) << c.stored;
        EXPECT_EQ(On(Garage().ButtonPlay), c.unlocked) << c.stored;
        EXPECT_EQ(On(Garage().ButtonUnlock), !c.unlocked) << c.stored;
        EXPECT_EQ(On(Garage().ButtonBorow), !c.unlocked) << c.stored;
        EXPECT_EQ(Garage().PriceText->gameObject().activeSelf(), !c.unlocked);
        // Index 3 is the stored selection in all four rounds, yet the mark appears only once it is
        // unlocked.
        EXPECT_EQ(On(Garage().SelectedImage), c.unlocked) << c.stored;
        EXPECT_EQ(game::RexNameManger::instance->LockTitle->activeSelf(), !c.unlocked);
        if (!c.unlocked) {
            EXPECT_EQ(game::RexNameManger::instance->LockTitle
                          ->GetComponentInChildren<platform::StyledText>(true)
                          ->text,
                      game::RexNameManger::instance->RexInfo[3]);
        }
    }
}

TEST_F(GarageTest, UnlockingForCoinsOrGemsNeedsTheWholePrice) {
    struct Case {
        bool gems;
        int price;
        int balance;
        bool unlocks;
    };
    // The cases lie around the limit: one short, the exact price, and for gems one above. A price
    // of 0 with a balance of 0 must also unlock.
    const Case cases[] = {
        {false, 500, 499, false}, {false, 500, 500, true}, {false, 0, 0, true},
        {true, 20, 19, false},    {true, 20, 20, true},    {true, 20, 21, true},
    };
    for (const Case& c : cases) {
        // An unlock from an earlier round is still on disk. Without this wipe dinosaur 2 would
        // load as owned and the purchase would not be tested.
        platform::Prefs::DeleteAll();
        Store(StringKeys::Key_PlayerSelected, 2);
        Launch();
        // The reference points into the garage of the current load, so it is taken after Launch,
        // and the price is set again in each round.
        game::Cars& car = Garage().carlist[2];
        (c.gems ? car.UnlockPriceGems : car.UnlockPrice) = c.price;
        // The currency that is not spent gets 7, so a charge to the wrong balance changes that
        // number and is noticed.
        SetBalance(c.gems ? 7 : c.balance, c.gems ? c.balance : 7);
        Click(c.gems ? Garage().ButtonUnlockGems : Garage().ButtonUnlock);
        const int left = c.gems ? Wallet().gems : Wallet().coins;
        EXPECT_EQ(Garage().IsUnlocked(2), c.unlocks) << c.price << " " << c.balance;
        EXPECT_EQ(On(Garage().PanelLessCash), !c.unlocks);
        // For example, 21 gems at a price of 20 leave 1, while 499 coins at a price of 500 stay
        // 499.
        EXPECT_EQ(left, c.unlocks ? c.balance - c.price : c.balance);
        EXPECT_EQ(c.gems ? Wallet().coins : Wallet().gems, 7);  // the other balance untouched
        // The paid-for mark is on disk at once, as the spend is.
        EXPECT_EQ(Committed(car.CarKey, 0), c.unlocks ? 1 : 0);
        EXPECT_EQ(On(Garage().ButtonPlay), c.unlocks);
        if (c.unlocks) {
            const game::CashShow& cash = *game::CashShow::instance;
            // The display has to follow the spend without a reload, in the same format the cash
            // view uses.
            EXPECT_EQ((c.gems ? cash.gemsText : cash.CoinsText)->text,
                      game::CashShow::FormatCurrency(left));
        }
    }
}

TEST_F(GarageTest, ASecondUnlockOfAnOwnedDinosaurChargesNothing) {
    Store(StringKeys::Key_PlayerSelected, 2);
    Launch();
    const int price = Garage().carlist[2].UnlockPrice;
    // The coins would pay for two purchases, so a second charge cannot hide behind a short
    // balance: 2 x price minus one price leaves exactly one price.
    SetBalance(2 * price, 0);
    auto& unlock = *Garage().ButtonUnlock->GetComponent<platform::Button>();
    tw->Module<platform::UiModule>().QueueClick(unlock);
    tw->Module<platform::UiModule>().QueueClick(unlock);  // two taps in one frame
    tw.Frame();
    Garage().UnlockButton();
    // With 0 gems this call would open the short-balance panel if the price were looked at first.
    // Ownership therefore has to be decided before the balance.
    Garage().GemsUnlockButton();
    EXPECT_TRUE(Garage().IsUnlocked(2));
    EXPECT_EQ(Wallet().coins, price);
    EXPECT_EQ(Wallet().gems, 0);
    EXPECT_FALSE(On(Garage().PanelLessCash));
}

TEST_F(GarageTest, AShortBalanceChangesNothingButThePanel) {
    Store(StringKeys::Key_PlayerSelected, 1);
    Launch();
    // The scene data test holds this dinosaur's coin price at 8000 or more, so 100 coins fall
    // short.
    SetBalance(100, 1);
    Garage().UnlockButton();
    Garage().GemsUnlockButton();
    EXPECT_TRUE(On(Garage().PanelLessCash));
    EXPECT_EQ(Wallet().coins, 100);
    EXPECT_EQ(Wallet().gems, 1);
    EXPECT_FALSE(Garage().IsUnlocked(1));
    EXPECT_TRUE(On(Garage().ButtonUnlock));
    // The click goes through the button's own binding, so this covers the wiring of the close
    // button as well as its effect.
    Click(Garage().PanelLessCash->transform().Find("CloseButton")->gameObject());
    EXPECT_FALSE(On(Garage().PanelLessCash));
}

TEST_F(GarageTest, BrowsingStopsAtBothEndsAndHidesTheButtons) {
    Launch();
    // At index 0, Prev hides the mark and the previous button and does not move.
    Garage().LoadPrev();
    EXPECT_EQ(Garage().current, 0);
    EXPECT_FALSE(On(Garage().SelectedImage));
    EXPECT_FALSE(On(Garage().PrevButton));

    Garage().NextButton();
    EXPECT_EQ(Garage().current, 1);
    EXPECT_TRUE(On(Garage().PrevButton));
    // Ten further steps lead from index 1 to 11, the last of twelve.
    for (int i = 2; i <= 11; ++i) Garage().NextButton();
    ASSERT_EQ(Garage().current, 11);
    EXPECT_TRUE(On(Garage().nextButton));  // tested before moving: still shown at the last
    // Selecting here turns the mark on, so that the following step has something to hide.
    Garage().SelectButton();
    ASSERT_TRUE(On(Garage().SelectedImage));
    // A step at the last index keeps the index but still hides the next button and the mark,
    // mirroring what Prev does at index 0.
    Garage().NextButton();
    EXPECT_EQ(Garage().current, 11);
    EXPECT_FALSE(On(Garage().nextButton));
    EXPECT_FALSE(On(Garage().SelectedImage));
    Garage().LoadPrev();
    EXPECT_EQ(Garage().current, 10);
    EXPECT_TRUE(On(Garage().nextButton));
    EXPECT_EQ(Garage().buttomimage->position(), Garage().pointsButtomImage[10]);
}

TEST_F(GarageTest, AThumbnailJumpWalksTheOldModelOffAndTheNewOneIn) {
    Launch();
    // Dinosaur 2 is brought in first and given 40 frames to arrive, so the jump under test starts
    // with its model at the centre.
    Garage().ButtomRexButton(2);
    tw.Frames(40);
    ASSERT_EQ(Garage().current, 2);
    const glm::vec3 left = Walker(2).Path[0]->position();
    const glm::vec3 centre = Walker(2).Path[1]->position();
    const glm::vec3 right = Walker(2).Path[2]->position();

    // A jump to a higher index sends the old model to point 0 on the left and places the new one
    // on the right, heading for point 1.
    Garage().ButtomRexButton(9);
    EXPECT_EQ(Garage().current, 9);
    EXPECT_EQ(Walker(2).Currentpoint, 0);
    EXPECT_EQ(Walker(9).Currentpoint, 1);
    EXPECT_EQ(Garage().carlist[9].Car->transform().position(), right);
    EXPECT_EQ(Garage().buttomimage->position(), Garage().pointsButtomImage[9]);
    // This includes dinosaur 0, shown at the start: its walk off ended during the earlier 40
    // frames.
    for (int i = 0; i < 12; ++i)
        if (i != 2 && i != 9) {
            EXPECT_FALSE(ModelOn(i)) << i;
        }
    tw.Frames(40);
    EXPECT_FALSE(ModelOn(2));  // arrived on the left and switched itself off
    EXPECT_TRUE(ModelOn(9));
    EXPECT_LT(glm::distance(Garage().carlist[9].Car->transform().position(), centre), 0.01f);

    // To a lower index the directions swap: 9 leaves towards point 2 on the right and 4 starts
    // from the left.
    Garage().ButtomRexButton(4);
    EXPECT_EQ(Walker(9).Currentpoint, 2);
    EXPECT_EQ(Garage().carlist[4].Car->transform().position(), left);
    EXPECT_EQ(Garage().buttomimage->position(), Garage().pointsButtomImage[4]);
    Garage().ButtomRexButton(4);  // the shown one: nothing happens
    EXPECT_EQ(Walker(4).Currentpoint, 1);
}

TEST_F(GarageTest, TheSelectedMarkComesBackWithTheSelectedDinosaur) {
    Unlock(1);
    Launch();
    Click(Garage().nextButton);
    EXPECT_EQ(Garage().current, 1);
    EXPECT_FALSE(On(Garage().SelectedImage));
    Click(Menu().GaragePanel->transform().Find("SelectButton")->gameObject());
    EXPECT_EQ(platform::Prefs::GetInt(StringKeys::Key_PlayerSelected, -1), 1);
    EXPECT_TRUE(On(Garage().SelectedImage));
    // The mark follows the stored selection and not the last press: it goes at 2, returns at 1,
    // and stays away at 0, which was selected before the change.
    Click(Garage().nextButton);
    EXPECT_FALSE(On(Garage().SelectedImage));
    Click(Garage().PrevButton);
    EXPECT_EQ(Garage().current, 1);
    EXPECT_TRUE(On(Garage().SelectedImage));
    Click(Garage().PrevButton);
    EXPECT_FALSE(On(Garage().SelectedImage));
}

TEST_F(GarageTest, PlayHandsTheShownDinosaurOverAndSwitchesToTheGame) {
    Unlock(1);
    Launch();
    Garage().NextButton();
    Garage().NextButton();  // dinosaur 2, locked and not selected: play still plays what shows
    Garage().GamePlay();
    // The scene builds the player manager with a level of -1, so a 2 can only come from the
    // hand-over.
    EXPECT_EQ(game::PlayerManager::instance->playerLevel, 2);
    EXPECT_FALSE(Menu().MenuContant->activeSelf());
    EXPECT_TRUE(Menu().GameContant->activeSelf());
    // Playing does not select: the store was empty for this key and still gives 0, not the 2 that
    // was played.
    EXPECT_EQ(platform::Prefs::GetInt(StringKeys::Key_PlayerSelected, 0), 0);
}

TEST_F(GarageTest, ThePlayButtonIsBoundToPlay) {
    Launch();
    Click(Garage().ButtonPlay);
    EXPECT_EQ(game::PlayerManager::instance->playerLevel, 0);
    EXPECT_TRUE(Menu().GameContant->activeSelf());
}

TEST_F(GarageTest, TheChangeToRoadPlaysTheStoredDinosaurAtOnce) {
    Store(StringKeys::Key_ChangeTo, 1);
    Store(StringKeys::Key_ChangeNumber, 7);
    // The switch to the game happens within the first frame. Launch then finds the menu content
    // off and returns without opening the garage.
    Launch();
    // The flag is spent by the load. If it stayed set, the next load would jump into the game
    // again.
    EXPECT_EQ(platform::Prefs::GetInt(StringKeys::Key_ChangeTo, -1), 0);
    EXPECT_EQ(Garage().current, 7);
    // The road plays a dinosaur without unlocking it, so the lock is not consulted here.
    EXPECT_FALSE(Garage().IsUnlocked(7));
    EXPECT_EQ(game::PlayerManager::instance->playerLevel, 7);
    EXPECT_TRUE(Menu().GameContant->activeSelf());
    EXPECT_FALSE(Menu().MenuContant->activeSelf());
}

TEST_F(GarageTest, AnyNonZeroChangeToTakesTheRoadAndZeroDoesNot) {
    for (const int flag : {2, -1, 0}) {
        platform::Prefs::DeleteAll();
        Store(StringKeys::Key_ChangeTo, flag);
        Store(StringKeys::Key_ChangeNumber, 4);
        Launch();
        EXPECT_EQ(Menu().GameContant->activeSelf(), flag != 0) << flag;
        // With the flag at 0 the stored number 4 is ignored and the garage opens on the default
        // index 0.
        EXPECT_EQ(Garage().current, flag != 0 ? 4 : 0) << flag;
    }
}

TEST_F(GarageTest, StoredIndicesOutsideTheTableFallBackToZeroWithALogLine) {
    struct Case {
        const std::string* key;
        int value;
        bool road;
    };
    const Case cases[] = {{&StringKeys::Key_ChangeNumber, 12, true},
                          {&StringKeys::Key_ChangeNumber, -1, true},
                          {&StringKeys::Key_PlayerSelected, 40, false},
                          {&StringKeys::Key_PlayerSelected, -3, false}};
    for (const Case& c : cases) {
        platform::Prefs::DeleteAll();
        if (c.road) Store(StringKeys::Key_ChangeTo, 1);
        Store(*c.key, c.value);
        // The warning is written while the scene starts, so the capture must exist before Launch.
        // A new one in each round keeps the count at one.
        LogCapture log;
        Launch();
        EXPECT_EQ(Garage().current, 0) << c.value;
        EXPECT_TRUE(ModelOn(0));
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            "CarGarageHandler: " +
                                std::string(c.road ? "Key_ChangeNumber" : "Key_PlayerSelected") +
                                " " + std::to_string(c.value) +
                                " is not a dinosaur of the garage (0 to 11); "
                                "showing dinosaur 0."),
                  1u);
        // Only the road cases hand a dinosaur over; there the fallback must reach the player
        // manager, so 12 becomes 0.
        if (c.road) {
            EXPECT_EQ(game::PlayerManager::instance->playerLevel, 0);
        }
    }
}

// Each operation says what it refused, once, and works on dinosaur 0 instead.
TEST_F(GarageTest, ACurrentOutsideTheTableIsRefusedByEveryOperation) {
    Launch();
    for (const int bad : {12, -5}) {
        SCOPED_TRACE(bad);
        const std::string refused =
            " " + std::to_string(bad) +
            " is not a dinosaur of the garage (0 to 11); showing dinosaur 0.";
        const std::string current = "CarGarageHandler: current" + refused;
        Garage().current = bad;
        LogCapture log;
        Garage().GamePlay();
        EXPECT_EQ(game::PlayerManager::instance->playerLevel, 0);
        Garage().current = bad;
        Garage().UnlockButton();  // dinosaur 0 is owned: nothing to pay
        EXPECT_TRUE(log.Contains(LogLevel::Info,
                                 "CarGarageHandler: dinosaur 0 is unlocked already; nothing to "
                                 "pay."));
        Garage().current = bad;
        Garage().NextButton();
        EXPECT_EQ(Garage().current, 1);
        Garage().current = bad;
        Garage().SelectButton();
        EXPECT_EQ(platform::Prefs::GetInt(StringKeys::Key_PlayerSelected, -1), 0);
        Garage().LoadContant(bad);
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  (std::vector<std::string>{current, current, current, current,
                                            "CarGarageHandler: dinosaur" + refused}));
    }
}

TEST_F(GarageTest, ABorrowShowsPlayForALockedDinosaurUntilTheNextShow) {
    Store(StringKeys::Key_PlayerSelected, 5);
    Launch();
    ASSERT_FALSE(Garage().IsUnlocked(5));
    game::BorrowHelper::Instance->ActivatePlayButtonAndDeactivateOthers();
    EXPECT_TRUE(On(Garage().ButtonPlay));
    EXPECT_FALSE(On(Garage().ButtonUnlock));
    EXPECT_FALSE(On(Garage().ButtonUnlockGems));
    EXPECT_FALSE(On(Garage().ButtonBorow));
    Garage().LoadContant(5);  // nothing was stored: the lock state is back
    EXPECT_FALSE(On(Garage().ButtonPlay));
    EXPECT_TRUE(On(Garage().ButtonUnlock));
    // The show just before took the borrowed state away, so it is needed again before the play
    // button can be clicked.
    game::BorrowHelper::Instance->ActivatePlayButtonAndDeactivateOthers();
    Click(Garage().ButtonPlay);
    EXPECT_EQ(game::PlayerManager::instance->playerLevel, 5);
    // The borrow lasts for one play: the dinosaur was handed over, but no unlock mark was written.
    EXPECT_FALSE(Garage().IsUnlocked(5));
}

TEST_F(GarageTest, ASecondBorrowHelperGoesAndAReloadRegistersAfresh) {
    Launch();
    game::BorrowHelper* first = game::BorrowHelper::Instance.Get();
    platform::GameObject& extra = testing_support::MakeObject("ExtraBorrow");
    extra.AddComponent<game::BorrowHelper>();
    // The frame lets the removal of the second helper finish before the world is searched.
    tw.Frame();
    EXPECT_EQ(game::BorrowHelper::Instance.Get(), first);
    EXPECT_EQ(first->gameObject().world().FindObjectOfType<game::BorrowHelper>(), first);
    // This load replaces the scene that `first` points into, so from here on the helper is reached
    // only through its static reference.
    Launch();
    ASSERT_TRUE(game::BorrowHelper::Instance);
    EXPECT_NE(game::BorrowHelper::Instance->gameObjects.size(), 0u);
}

TEST_F(GarageTest, TheStatsFollowTheShownDinosaur) {
    Unlock(3);
    Store(StringKeys::Key_PlayerSelected, 3);
    Launch();
    game::AbilitiesManager& stats = *game::AbilitiesManager::instance;
    stats.UpdatePlayerInfo();
    // The stats list uses the same index as the garage table, so entry 3 must match the texts of
    // the shown dinosaur.
    const game::RexStats& r = stats.RexAbilitiesList[3];
    EXPECT_EQ(stats.HealthText->text, r.Health);
    EXPECT_EQ(stats.Sizetxt->text, r.Size);
    EXPECT_EQ(stats.Ability->text, r.Ability);
    EXPECT_EQ(stats.imgAbility->sprite, r.imgAbility);
    EXPECT_EQ(stats.imgeats2->sprite, r.imgeats2);
    EXPECT_EQ(game::RexNameManger::instance->ReturnMyName(3), "Razor Rex");
}

}  // namespace
}  // namespace garage_test
