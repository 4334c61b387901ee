// Ability upgrades: prices, buying for coins, free levels, bars, the overall level, the in-run
// screen and the short cost list.
#include "menus/CharacterChangeManager.hpp"
#include "menus/UIImageColorChanger.hpp"
#include "menus/UnwantedHelper.hpp"
#include "platform/core/Log.hpp"
#include "player/PlayerSpawner.hpp"
#include "run/AchivementManger.hpp"
#include "tests/menus/garage/GarageScene.hpp"

namespace garage_test {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using testing_support::MakeObject;

// Segment colours are compared exactly with these two values, so a bar must paint pure white or
// pure black and nothing in between.
const platform::Color kWhite{1.f, 1.f, 1.f, 1.f};
const platform::Color kBlack{0.f, 0.f, 0.f, 1.f};

// Gives a bar's filled length by counting its white images, wherever they stand in the array.
int WhiteSegments(const game::UIImageColorChanger& bar) {
    int n = 0;
    for (const auto& img : bar.imageArray) n += img->color == kWhite ? 1 : 0;
    return n;
}
// The button is looked up through the label's parents, so a label passed here must sit under a
// Button in the scene; otherwise there is nothing to ask.
bool Interactable(const platform::Ref<platform::StyledText>& t) {
    return t->gameObject().GetComponentInParent<platform::Button>()->interactable();
}

// Fixture for one dinosaur's row of upgrades. Ability codes follow the order used in StoreLevels:
// 1 is bite, 2 speed, 3 boost, 4 radar.
class UpgradeTest : public GarageScene {
  protected:
    const game::UpgradeAbles& Row(int i) { return Rules().rexUpgrades[static_cast<size_t>(i)]; }
    // Stores levels for dinosaur `i` before the scene loads them.
    void StoreLevels(int i, int bite, int speed, int boost, int radar) {
        // For dinosaur 4 the bite level goes under "RexUpgrade4_Bite", which must match the
        // BiteKey in that dinosaur's row or the stored level is not picked up.
        const std::string stem = "RexUpgrade" + std::to_string(i) + "_";
        Store(stem + "Bite", bite);
        Store(stem + "Speed", speed);
        Store(stem + "Boost", boost);
        Store(stem + "Radar", radar);
    }
    // The selection is stored before Launch so that the scene starts on dinosaur `i`; the explicit
    // refresh then brings the labels and bars up to date.
    void Show(int i) {
        Store(game::StringKeys::Key_PlayerSelected, i);
        Launch();
        Upgrades().OnUpdateRequied();
    }
};

TEST_F(UpgradeTest, AFreshStoreShowsTheFirstPricesFreeTextsAndLevelOne) {
    Show(0);
    game::UpgradeHandler& s = Upgrades();
    const auto& costs = Row(0).upgradeCostsInCoins;
    EXPECT_EQ(s.biteamountText->text, std::to_string(costs[0]));
    EXPECT_EQ(s.RadaramountText->text, std::to_string(costs[0]));
    EXPECT_EQ(s.speedfreeText->text, "FREE");
    for (auto* bar : {&s.biteBar, &s.speedBar, &s.boostBar, &s.radarBar, &s.menuBar})
        EXPECT_EQ(WhiteSegments(**bar), 0);
    // The label starts at one although the slider below stands at 0, so text and slider differ for
    // an unimproved dinosaur.
    EXPECT_EQ(s.MenuRexLeveText->text, "LVL1");
    EXPECT_EQ(s.menuslider->value(), 0.f);
    EXPECT_EQ(s.menuslider->maxValue(), 10.f);
    EXPECT_TRUE(Interactable(s.biteamountText));
    EXPECT_TRUE(Interactable(s.biteFreeText));
}

TEST_F(UpgradeTest, BuyingNeedsTheWholePriceAndIsStoredAtOnce) {
    Show(2);
    const int price = Row(2).upgradeCostsInCoins[0];
    // One coin short is the nearest balance that must still be refused.
    SetBalance(price - 1, 0);
    Upgrades().UpgradeAbility(2);
    EXPECT_EQ(Wallet().coins, price - 1);
    // The fallback of -1 can't be mistaken for a stored 0, so getting it back shows that the
    // refused purchase wrote nothing under this key.
    EXPECT_EQ(Committed(Row(2).SpeedKey, -1), -1);
    SetBalance(price, 0);
    LogCapture log;
    // Through the screen's button, as the player buys.
    tw->Module<platform::UiModule>().QueueClick(
        *Upgrades().speedAmountText->gameObject().GetComponentInParent<platform::Button>());
    // The click is only queued above; this frame delivers it to the button.
    tw.Frame();
    EXPECT_EQ(Wallet().coins, 0);
    EXPECT_EQ(Rules().GetUpgradeLevel(Row(2).SpeedKey), 1);
    EXPECT_EQ(Committed(Row(2).SpeedKey), 1);
    EXPECT_EQ(Committed(Row(2).BiteKey), 0);  // every key of every dinosaur is written
    // The price list is indexed by the current level: at level 0 entry 0 was paid, and at level 1
    // the label moves on to entry 1.
    EXPECT_EQ(Upgrades().speedAmountText->text, std::to_string(Row(2).upgradeCostsInCoins[1]));
    EXPECT_EQ(WhiteSegments(*Upgrades().speedBar), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "0 current is"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "2 index is"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "sucess statusTrue"));
}

TEST_F(UpgradeTest, TheFifthLevelShowsMaxAndLocksBothButtons) {
    // Bite starts at 4, so a single purchase reaches the top level.
    StoreLevels(4, 4, 0, 0, 0);
    Show(4);
    SetBalance(1000000, 0);
    Upgrades().UpgradeAbility(1);
    game::UpgradeHandler& s = Upgrades();
    EXPECT_EQ(WhiteSegments(*s.biteBar), 5);
    EXPECT_EQ(s.biteamountText->text, "MAX");
    EXPECT_EQ(s.biteFreeText->text, "MAX");
    EXPECT_FALSE(Interactable(s.biteamountText));
    EXPECT_FALSE(Interactable(s.biteFreeText));
    // Read after the successful purchase, so that the comparison below covers the two refused
    // attempts alone.
    const int coins = Wallet().coins;
    LogCapture log;
    // The rules must refuse by themselves here, because these calls go past the locked buttons.
    Upgrades().UpgradeAbility(1);
    Upgrades().UpgradeAbilityFree(1);
    EXPECT_EQ(Wallet().coins, coins);
    EXPECT_EQ(Rules().GetUpgradeLevel(Row(4).BiteKey), 5);
    // One line comes from the coin purchase and one from the free one, so both paths report the
    // refusal.
    EXPECT_EQ(log.Count(LogLevel::Info, "sucess statusFalse"), 2u);
    EXPECT_EQ(log.Count(LogLevel::Info, "Upgrade failed: Not enough coins or max level reached."),
              2u);
}

TEST_F(UpgradeTest, AFreeLevelCostsNothing) {
    // With radar at 4, one free level also covers the step to "MAX" without a coin in the balance.
    StoreLevels(3, 0, 0, 0, 4);
    Show(3);
    SetBalance(0, 0);
    Upgrades().UpgradeAbilityFree(4);
    EXPECT_EQ(Rules().GetUpgradeLevel(Row(3).RadarKey), 5);
    EXPECT_EQ(Committed(Row(3).RadarKey), 5);
    EXPECT_EQ(Wallet().coins, 0);
    EXPECT_EQ(Upgrades().RadaramountText->text, "MAX");
}

// The sum is halved and rounded down, and the label never falls below one. Levels 2, 2, 1 and 0
// add up to 5 and give slider 2 and "LVL2"; 5, 5, 5 and 4 add up to 19 and give 9; a single level
// gives slider 0 but still "LVL1".
TEST_F(UpgradeTest, TheOverallLevelIsHalfTheSumOfTheFour) {
    struct Case {
        int bite, speed, boost, radar;
        int slider;
        const char* text;
    };
    const Case cases[] = {{0, 0, 0, 0, 0, "LVL1"},
                          {1, 0, 0, 0, 0, "LVL1"},
                          {1, 1, 0, 0, 1, "LVL1"},
                          {2, 2, 1, 0, 2, "LVL2"},
                          {5, 5, 5, 4, 9, "LVL9"}};
    for (const Case& c : cases) {
        // Each case loads the scene again from an emptied store, so nothing saved in the round
        // before can reach it.
        platform::Prefs::DeleteAll();
        StoreLevels(6, c.bite, c.speed, c.boost, c.radar);
        // Capturing has to begin before Show, because the line checked at the end of the round is
        // logged while the screen refreshes.
        LogCapture log;
        Show(6);
        EXPECT_EQ(Upgrades().menuslider->value(), static_cast<float>(c.slider));
        EXPECT_EQ(WhiteSegments(*Upgrades().menuBar), c.slider);
        EXPECT_EQ(Upgrades().MenuRexLeveText->text, c.text);
        EXPECT_EQ(WhiteSegments(*Upgrades().boostBar), c.boost);
        // The logged number follows the label, not the slider: a slider of 0 is logged as
        // "1barsamountforRex is".
        EXPECT_TRUE(log.Contains(
            LogLevel::Info, std::to_string(c.slider == 0 ? 1 : c.slider) + "barsamountforRex is"));
    }
}

TEST_F(UpgradeTest, AllFourAtFiveWithoutAnAchievementManagerKeepsTheTextAndPaintsTheBars) {
    StoreLevels(7, 5, 5, 5, 5);
    Show(7);
    // No achievement manager in this scene: the report fails, so the text stays as the scene
    // data left it ("LVL1") rather than "MAX", and the bars still paint.
    EXPECT_EQ(Upgrades().menuslider->value(), 10.f);
    EXPECT_EQ(WhiteSegments(*Upgrades().menuBar), 10);
    EXPECT_EQ(Upgrades().MenuRexLeveText->text, "LVL1");
    EXPECT_EQ(WhiteSegments(*Upgrades().radarBar), 5);
}

TEST_F(UpgradeTest, AllFourAtFiveShowsMaxAndAsksForTheAchievement) {
    StoreLevels(9, 5, 5, 5, 5);
    Show(9);
    // Added after Show, so the first refresh ran without a manager; the frame lets the new
    // component start before the bars are updated again.
    MakeObject("Achievements").AddComponent<game::AchivementManger>();
    tw.Frame();
    LogCapture log;
    // Only this second pass can reach the manager, and it is the one that changes the label to
    // "MAX".
    Upgrades().UpdateBars();
    EXPECT_EQ(Upgrades().MenuRexLeveText->text, "MAX");
    // No sign-in service here: the manager says so, which shows the report was asked for.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "AchivementManger: no GamesServiceAuthentication in the scene."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "10barsamountforRex is"));
}

TEST_F(UpgradeTest, ABarClampsToItsSegments) {
    testing_support::TestWorld tw2;
    auto& bar = MakeObject("Bar").AddComponent<game::UIImageColorChanger>();
    for (int i = 0; i < 3; ++i)
        bar.imageArray.push_back(MakeObject("Seg").AddComponent<platform::Image>());
    // Asking for 5 of 3 segments fills all three and must not index past the end of the array.
    bar.ChangeImagesColor(5);
    EXPECT_EQ(WhiteSegments(bar), 3);
    // Going down repaints the segments above the count in black, so an earlier, longer fill leaves
    // no trace.
    bar.ChangeImagesColor(1);
    EXPECT_EQ(WhiteSegments(bar), 1);
    EXPECT_EQ(bar.imageArray[2]->color, kBlack);
}

TEST_F(UpgradeTest, AShortCostListLeavesTheMissingLevelsUnbuyable) {
    Launch();
    game::RexUpgradeManager& rules = Rules();
    // Three prices pay for the steps from levels 0, 1 and 2. At level 3 the lookup would need a
    // fourth entry, which this list lacks.
    rules.rexUpgrades[5].upgradeCostsInCoins = {10, 20, 30};
    // The loaded level is changed directly, since Launch has already read the store.
    rules.upgradeLevels[rules.rexUpgrades[5].BoostKey] = 3;
    SetBalance(100000, 0);
    LogCapture log;
    EXPECT_FALSE(rules.UpgradeAbilityForCoins(5, 3));
    EXPECT_EQ(Wallet().coins, 100000);
    EXPECT_EQ(rules.GetUpgradeLevel(rules.rexUpgrades[5].BoostKey), 3);
    // A missing price is reported as 0, yet the purchase above is refused, so 0 must not be taken
    // to mean free.
    EXPECT_EQ(rules.ReturnAmount(5, 3), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "RexUpgradeManager: dinosaur 5 has no price for level 3; that level "
                             "cannot be bought."));
    // The screen offers no price for it; the priced ones stay buyable.
    Garage().current = 5;
    Upgrades().OnUpdateRequied();
    EXPECT_EQ(Upgrades().boostamountText->text, "-");
    EXPECT_FALSE(Interactable(Upgrades().boostamountText));
    EXPECT_TRUE(Interactable(Upgrades().biteamountText));
    EXPECT_TRUE(rules.UpgradeAbilityForCoins(5, 1));
    // Bite is still at level 0 here and costs the first entry, 10, which shows that one unpriced
    // ability doesn't block the others.
    EXPECT_EQ(Wallet().coins, 100000 - 10);
}

TEST_F(UpgradeTest, CodesOutsideOneToFourAndUnknownIndicesSelectNothing) {
    Launch();
    game::RexUpgradeManager& rules = Rules();
    SetBalance(100000, 0);
    // 0 and 5 are the nearest codes on either side of the valid range; -1 covers negative input.
    for (int code : {0, 5, -1}) {
        EXPECT_FALSE(rules.GetabilityKey(0, code));
        EXPECT_EQ(rules.ReturnAmount(0, code), 0);
        EXPECT_EQ(rules.GetupgrablesLevel(0, code), 0);
        EXPECT_FALSE(rules.UpgradeAbilityForCoins(0, code));
        EXPECT_FALSE(rules.UpgradeAbilityForFree(0, code));
    }
    // The ability code is valid in these two calls, so the refusal comes from the dinosaur index
    // alone.
    EXPECT_FALSE(rules.UpgradeAbilityForCoins(12, 1));
    EXPECT_FALSE(rules.UpgradeAbilityForFree(-1, 1));
    // An unknown key reads as level 0, the same as an ability that was never improved.
    EXPECT_EQ(rules.GetUpgradeLevel("NoSuchKey"), 0);
    EXPECT_EQ(Wallet().coins, 100000);
}

// A level outside 0 to 5 in the store is read as the nearest end of that range.
TEST_F(UpgradeTest, StoredLevelsOutsideZeroToFiveAreReadAsTheNearestEnd) {
    StoreLevels(2, -3, 0, 0, 0);
    // Added up as they are, four of these would overflow an int. Each is limited to 5 first, so
    // the sum is 20 and the slider stands at 10.
    StoreLevels(3, 2147483647, 2147483647, 2147483647, 2147483647);
    LogCapture log;
    Show(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "RexUpgradeManager: level 2147483647 under RexUpgrade3_Bite is "
                             "outside 0 to 5; using 5."));
    EXPECT_EQ(Upgrades().menuslider->value(), 10.f);
    EXPECT_EQ(WhiteSegments(*Upgrades().menuBar), 10);
    EXPECT_FALSE(Rules().UpgradeAbilityForFree(3, 1));
    // A negative level buys its first level at the first price.
    game::RexUpgradeManager& rules = Rules();
    // Dinosaur 3 is the one on screen, so this also shows that loading covers the others.
    EXPECT_EQ(rules.GetUpgradeLevel(Row(2).BiteKey), 0);
    SetBalance(Row(2).upgradeCostsInCoins[0], 0);
    EXPECT_TRUE(rules.UpgradeAbilityForCoins(2, 1));
    EXPECT_EQ(Wallet().coins, 0);
    // The step counts from the corrected level 0, so 1 is stored; counting from the raw -3 would
    // give -2.
    EXPECT_EQ(Committed(Row(2).BiteKey), 1);
}

TEST_F(UpgradeTest, TwoDinosaursNamingOneKeyShareItsLevel) {
    Launch();
    game::RexUpgradeManager& rules = Rules();
    rules.rexUpgrades[1].BiteKey = rules.rexUpgrades[0].BiteKey;
    // Levels are held by key, so they are loaded again after the key changes.
    rules.LoadUpgradeLevels();
    EXPECT_TRUE(rules.UpgradeAbilityForFree(0, 1));
    EXPECT_EQ(rules.GetUpgradeLevel(rules.rexUpgrades[1].BiteKey), 1);
}

TEST_F(UpgradeTest, TheInRunScreenHidesThePlayerAndComesBackOnReset) {
    Launch();
    platform::GameObject& player = MakeObject("Player");
    platform::GameObject& camera = MakeObject("Camera");
    platform::GameObject& spawnerObject = MakeObject("Spawner");
    auto& spawner = spawnerObject.AddComponent<game::PlayerSpawner>();
    spawner.SetEnabled(false);  // no spawning here: only its hide and show
    spawner.currentPlayer = player;
    spawner.came = camera;
    platform::GameObject& hudPiece = MakeObject("HudPiece");
    // The empty entry checks that hiding and showing the list pass over a missing object.
    Upgrades().unwantedHelper->unwantedList = {hudPiece, {}};
    tw.Frame();
    // The spawner registers itself even while disabled; the hiding of player and camera below
    // depends on it.
    ASSERT_EQ(game::PlayerSpawner::instance.Get(), &spawner);

    Upgrades().ResetOnUpdateRequiedInGame();  // opened from the menu: nothing to undo
    EXPECT_TRUE(player.activeSelf());
    EXPECT_TRUE(hudPiece.activeSelf());

    Upgrades().OnUpdateRequiedInGame(true);
    EXPECT_TRUE(Upgrades().isForGame);
    EXPECT_FALSE(player.activeSelf());
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_FALSE(hudPiece.activeSelf());
    EXPECT_TRUE(Upgrades().LevelContant->activeSelf());

    // Leaving the info panel undoes it.
    game::InfoPanelManger::instance->Infortomenu();
    EXPECT_FALSE(Upgrades().isForGame);
    EXPECT_TRUE(player.activeSelf());
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_TRUE(hudPiece.activeSelf());
    EXPECT_FALSE(Upgrades().LevelContant->activeSelf());
}

TEST_F(UpgradeTest, TheSwitchShowsOneObjectAndHidesTheList) {
    Launch();
    platform::GameObject& root = MakeObject("Switch");
    auto& sw = root.AddComponent<game::CharacterChangeManager>();
    platform::GameObject& child = MakeObject("Helper", &root.transform());
    auto& helper = child.AddComponent<game::UnwantedHelper>();
    platform::GameObject& hidden = MakeObject("Hidden");
    // The helper sits on a child of the switch, and its list again holds an empty entry that must
    // be skipped.
    helper.unwantedList = {hidden, {}};
    tw.Frame();
    // Without a controlled object the list is left alone too, so the switch can't hide things
    // while showing nothing in return.
    sw.SetControlledObjectState(true);  // nothing controlled: nothing happens
    EXPECT_TRUE(hidden.activeSelf());
    platform::GameObject& shown = MakeObject("Shown");
    shown.SetActive(false);
    sw.controlledObject = shown;
    sw.SetControlledObjectState(true);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
    // The object and the list move in opposite directions, so switching off brings back what
    // switching on hid.
    sw.SetControlledObjectState(false);
    EXPECT_FALSE(shown.activeSelf());
    EXPECT_TRUE(hidden.activeSelf());
}

}  // namespace
}  // namespace garage_test
