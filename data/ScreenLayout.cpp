#include "data/ScreenLayout.hpp"

#include <string_view>

#include "menus/CarGarageHandler.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Key.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"

using namespace platform;

namespace game::data {
namespace {

struct Place {
    const char* path;                 // from a root object, '/' between names
    float x, y;                       // centre, canvas pixels from the bottom-left
    float width = 0.f, height = 0.f;  // 0: keep the widget's own
    Key key = Key::Count;
    float fontSize = 0.f;     // labels; 0: keep
    Key altKey = Key::Count;  // a second key for the button
};

constexpr Place kPlaces[] = {
    // The menu.
    // The balances in a row along the top right, each after its icon, clear of the panels.
    {"MenuContent/Canvas/CoinsText", 858.f, 688.f, 0, 0, Key::Count, 28.f},
    {"MenuContent/Canvas/GemsText", 1012.f, 688.f, 0, 0, Key::Count, 28.f},
    {"MenuContent/Canvas/CashTotalText", 1130.f, 688.f},
    {"MenuContent/Canvas/CashButton", 1224.f, 688.f, 100.f, 44.f},
    {"MenuContent/Canvas/SettingsButton", 105.f, 684.f, 170.f, 48.f, Key::P},
    {"MenuContent/Canvas/SettingsPanel", 640.f, 360.f, 620.f, 400.f},
    {"MenuContent/Canvas/SettingsPanel/PushNotificationsSlider", 720.f, 450.f, 200.f, 30.f},
    {"MenuContent/Canvas/SettingsPanel/SoundSlider", 720.f, 385.f, 200.f, 30.f},
    {"MenuContent/Canvas/SettingsPanel/MusicSlider", 720.f, 320.f, 200.f, 30.f},
    {"MenuContent/Canvas/SettingsPanel/CloseButton", 640.f, 230.f, 200.f, 60.f, Key::Backspace, 0.f,
     Key::P},
    {"MenuContent/Canvas/MainPanel/PlayButton", 640.f, 150.f, 340.f, 100.f, Key::Return},
    {"MenuContent/Canvas/ResultPanel", 640.f, 360.f, 1280.f, 720.f},
    {"MenuContent/Canvas/ResultPanel/ScoreText", 800.f, 560.f, 0, 0, Key::Count, 44.f},
    {"MenuContent/Canvas/ResultPanel/SurvivalTimeText", 800.f, 500.f},
    {"MenuContent/Canvas/ResultPanel/SurvivalBonusText", 800.f, 460.f},
    {"MenuContent/Canvas/ResultPanel/CoinsCollectedText", 800.f, 420.f},
    {"MenuContent/Canvas/ResultPanel/ArtefactCoinsText", 800.f, 380.f},
    {"MenuContent/Canvas/ResultPanel/TotalCoinsText", 800.f, 340.f},
    {"MenuContent/Canvas/ResultPanel/KillsText", 800.f, 300.f},
    {"MenuContent/Canvas/ResultPanel/DoubleRewardButton", 640.f, 215.f, 300.f, 70.f, Key::D},
    {"MenuContent/Canvas/ResultPanel/BackButton", 640.f, 130.f, 240.f, 64.f, Key::Backspace},
    {"DistanceManager/DistanceText", 640.f, 28.f, 0, 0, Key::Count, 22.f},
    // The run's HUD: bars and counters along the top.
    {"GameContent/HUD/Mainpanel/HungerBar", 210.f, 680.f, 340.f, 30.f},
    {"GameContent/HUD/Mainpanel/BoostBar", 170.f, 640.f, 260.f, 18.f},
    {"GameContent/HUD/Mainpanel/ScoreText", 640.f, 682.f, 0, 0, Key::Count, 40.f},
    {"GameContent/HUD/Mainpanel/SurvivalClock", 640.f, 640.f, 0, 0, Key::Count, 28.f},
    {"GameContent/HUD/Mainpanel/BestTimeMargin", 640.f, 610.f, 0, 0, Key::Count, 20.f},
    {"GameContent/HUD/Mainpanel/TimedClock", 640.f, 575.f},
    {"GameContent/HUD/Mainpanel/TargetDistance", 640.f, 70.f, 0, 0, Key::Count, 24.f},
    {"GameContent/HUD/Mainpanel/CashText", 930.f, 688.f},
    {"GameContent/HUD/Mainpanel/KillText", 1080.f, 688.f},
    {"GameContent/HUD/Mainpanel/SaveText", 1080.f, 652.f},
    {"GameContent/HUD/Mainpanel/SettingButton", 1232.f, 672.f, 64.f, 64.f, Key::P},
    // The loading screen: its picture over the whole canvas, the records below the middle.
    {"LoaderCanvas/LoadingScreen/Title", 640.f, 620.f},
    {"LoaderCanvas/LoadingScreen/LoadingBar", 640.f, 548.f, 420.f, 16.f},
    {"LoaderCanvas/LoadingScreen/RecordsBacking", 640.f, 112.f, 720.f, 170.f},
    {"LoaderCanvas/LoadingScreen/HighScoreText", 800.f, 160.f},
    {"LoaderCanvas/LoadingScreen/SurvivalTimeText", 800.f, 112.f},
    {"LoaderCanvas/LoadingScreen/BestKillsText", 800.f, 64.f},
    // The main menu's buttons: the screens down the left, daily reward, sound and rating right.
    {"MenuContent/Canvas/MainPanel/InfoButton", 110.f, 520.f, 180.f, 60.f, Key::I},
    {"MenuContent/Canvas/MainPanel/UpgradeButton", 110.f, 440.f, 180.f, 60.f, Key::U},
    {"MenuContent/Canvas/MainPanel/GoalsButton", 110.f, 360.f, 180.f, 60.f, Key::O},
    {"MenuContent/Canvas/MainPanel/ShopButton", 110.f, 280.f, 180.f, 60.f, Key::B},
    {"MenuContent/Canvas/MainPanel/DailyRewardButton", 1170.f, 520.f, 180.f, 60.f, Key::Y},
    {"MenuContent/Canvas/MainPanel/DailyRewardNotice", 1170.f, 566.f, 0, 0, Key::Count, 20.f},
    {"MenuContent/Canvas/MainPanel/DailyRewardCountdown", 1170.f, 474.f, 0, 0, Key::Count, 20.f},
    {"MenuContent/Canvas/MainPanel/SoundOnButton", 1170.f, 400.f, 180.f, 60.f, Key::M},
    {"MenuContent/Canvas/MainPanel/SoundOffButton", 1170.f, 400.f, 180.f, 60.f, Key::M},
    {"MenuContent/Canvas/MainPanel/SoundButton", 1225.f, 400.f, 64.f, 64.f},
    {"MenuContent/Canvas/MainPanel/RateButton", 1170.f, 280.f, 180.f, 60.f},
    // Info, upgrades and goals share one panel with tabs along its top.
    {"MenuContent/Canvas/InfoPanel", 640.f, 360.f, 940.f, 580.f},
    {"MenuContent/Canvas/InfoPanel/InfoTab", 420.f, 610.f, 200.f, 56.f, Key::Alpha1},
    {"MenuContent/Canvas/InfoPanel/UpgradeTab", 640.f, 610.f, 200.f, 56.f, Key::Alpha2},
    {"MenuContent/Canvas/InfoPanel/GoalsTab", 860.f, 610.f, 200.f, 56.f, Key::Alpha3},
    {"MenuContent/Canvas/InfoPanel/BackButton", 100.f, 590.f, 160.f, 56.f, Key::Backspace},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/NameText", 640.f, 520.f, 0, 0, Key::Count, 40.f},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/HealthText", 560.f, 450.f},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/SizeText", 560.f, 390.f},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/AbilityText", 560.f, 330.f},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/AbilityImage", 800.f, 330.f, 52.f, 52.f},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/EatsText", 560.f, 270.f, 0, 0, Key::Count, 28.f},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/EatsImage", 800.f, 270.f, 52.f, 52.f},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/Eats2Image", 860.f, 270.f, 52.f, 52.f},
    {"MenuContent/Canvas/InfoPanel/GoalsPanel/GoalsText", 640.f, 420.f, 0, 0, Key::Count, 26.f},
    // The upgrade screen: a row per ability (bar, price button, free button), the level below.
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BiteBar", 480.f, 520.f, 300.f, 36.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/SpeedBar", 480.f, 445.f, 300.f, 36.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BoostBar", 480.f, 370.f, 300.f, 36.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/RadarBar", 480.f, 295.f, 300.f, 36.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/*Bar/Segment*", 0.f, 0.f, 52.f, 24.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BiteBuyButton", 740.f, 520.f, 170.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/SpeedBuyButton", 740.f, 445.f, 170.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BoostBuyButton", 740.f, 370.f, 170.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/RadarBuyButton", 740.f, 295.f, 170.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BiteFreeButton", 930.f, 520.f, 160.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/SpeedFreeButton", 930.f, 445.f, 160.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BoostFreeButton", 930.f, 370.f, 160.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/RadarFreeButton", 930.f, 295.f, 160.f, 56.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/LevelText", 640.f, 230.f, 0, 0, Key::Count, 30.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/LevelBar", 640.f, 180.f, 600.f, 30.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/LevelBar/Segment*", 0.f, 0.f, 54.f, 20.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/LevelSlider", 640.f, 140.f, 600.f, 14.f},
    {"MenuContent/Canvas/Upgrades/LevelContant/CloseButton", 640.f, 100.f, 200.f, 60.f},
    // The shop.
    {"MenuContent/Canvas/BiteBazarPanel", 640.f, 360.f, 940.f, 580.f},
    {"MenuContent/Canvas/BiteBazarPanel/GemsTab", 420.f, 610.f, 200.f, 56.f, Key::Alpha1},
    {"MenuContent/Canvas/BiteBazarPanel/CoinsTab", 640.f, 610.f, 200.f, 56.f, Key::Alpha2},
    {"MenuContent/Canvas/BiteBazarPanel/ForYouTab", 860.f, 610.f, 200.f, 56.f, Key::Alpha3},
    {"MenuContent/Canvas/BiteBazarPanel/BackButton", 100.f, 590.f, 160.f, 56.f, Key::Backspace},
    {"MenuContent/Canvas/BiteBazarPanel/NameText", 640.f, 520.f, 0, 0, Key::Count, 36.f},
    {"MenuContent/Canvas/BiteBazarPanel/*Panel/Icon", 640.f, 400.f, 96.f, 96.f},
    {"MenuContent/Canvas/BiteBazarPanel/*Panel/Offer", 640.f, 300.f},
    {"MenuContent/Canvas/BiteBazarPanel/*Panel/WatchAdButton", 640.f, 200.f, 260.f, 72.f},
    {"MenuContent/Canvas/BiteBazarPanel/ForYouPanel/GoalsText", 640.f, 380.f},
    // The garage: the name on top, the dinosaur on its stage, the thumbnails, price and buttons.
    {"MenuContent/Canvas/GaragePanel/TitleText", 640.f, 660.f, 0, 0, Key::Count, 44.f},
    {"MenuContent/Canvas/GaragePanel/UnlockTitle/OwnedText", 640.f, 612.f, 0, 0, Key::Count, 24.f},
    {"MenuContent/Canvas/GaragePanel/LockTitle/LockInfo", 640.f, 612.f, 0, 0, Key::Count, 20.f},
    {"MenuContent/Canvas/GaragePanel/LockTitle/LockPicture", 462.f, 660.f, 44.f, 44.f},
    {"MenuContent/Canvas/GaragePanel/SelectedImage", 640.f, 560.f, 48.f, 48.f},
    {"MenuContent/Canvas/GaragePanel/PrevButton", 90.f, 400.f, 110.f, 110.f, Key::Left},
    {"MenuContent/Canvas/GaragePanel/NextButton", 1190.f, 400.f, 110.f, 110.f, Key::Right},
    {"MenuContent/Canvas/GaragePanel/TurnLeftButton", 400.f, 330.f, 90.f, 56.f, Key::Z},
    {"MenuContent/Canvas/GaragePanel/TurnRightButton", 880.f, 330.f, 90.f, 56.f, Key::X},
    {"MenuContent/Canvas/GaragePanel/Thumbnails", 640.f, 232.f},
    {"MenuContent/Canvas/GaragePanel/Thumbnails/Thumb*", 0.f, 0.f, 54.f, 54.f},
    {"MenuContent/Canvas/GaragePanel/Thumbnails/ThumbIndicator", 0.f, 0.f, 62.f, 8.f},
    {"MenuContent/Canvas/GaragePanel/PriceText", 390.f, 180.f, 0, 0, Key::Count, 30.f},
    {"MenuContent/Canvas/GaragePanel/ButtonUnlock", 380.f, 120.f, 230.f, 76.f, Key::U},
    {"MenuContent/Canvas/GaragePanel/ButtonUnlockGems", 640.f, 120.f, 230.f, 76.f, Key::G},
    {"MenuContent/Canvas/GaragePanel/ButtonBorow", 900.f, 120.f, 230.f, 76.f, Key::T},
    {"MenuContent/Canvas/GaragePanel/ButtonBorow/BorrowText", 900.f, 120.f, 0, 0, Key::Count, 18.f},
    {"MenuContent/Canvas/GaragePanel/SelectButton", 1110.f, 215.f, 200.f, 60.f, Key::S},
    {"MenuContent/Canvas/GaragePanel/ButtonPlay", 1110.f, 110.f, 260.f, 96.f, Key::Return},
    {"MenuContent/Canvas/GaragePanel/GarageBackButton", 100.f, 590.f, 160.f, 56.f, Key::Backspace},
    {"MenuContent/Canvas/GaragePanel/PanelLessCash", 640.f, 360.f, 540.f, 240.f},
    {"MenuContent/Canvas/GaragePanel/PanelLessCash/Message", 640.f, 400.f},
    {"MenuContent/Canvas/GaragePanel/PanelLessCash/CloseButton", 640.f, 300.f, 200.f, 60.f,
     Key::Backspace},
    // The daily reward: the week's tiles in a row, the day's prize and its buttons below.
    {"MenuContent/Canvas/DailyRewardPanel", 640.f, 360.f, 1040.f, 560.f},
    {"MenuContent/Canvas/DailyRewardPanel/Days", 640.f, 470.f, 980.f, 190.f},
    {"MenuContent/Canvas/DailyRewardPanel/Days/Day*", 0.f, 0.f, 128.f, 176.f},
    {"MenuContent/Canvas/DailyRewardPanel/RewardText", 640.f, 340.f, 0, 0, Key::Count, 32.f},
    {"MenuContent/Canvas/DailyRewardPanel/TimeDueText", 640.f, 295.f},
    {"MenuContent/Canvas/DailyRewardPanel/ClaimButton", 520.f, 190.f, 230.f, 76.f, Key::Return},
    {"MenuContent/Canvas/DailyRewardPanel/ClaimButton/DoubleButton", 780.f, 190.f, 230.f, 76.f,
     Key::D},
    {"MenuContent/Canvas/DailyRewardPanel/OkButton", 640.f, 190.f, 200.f, 70.f, Key::Return},
    {"MenuContent/Canvas/DailyRewardPanel/BackButton", 200.f, 600.f, 160.f, 56.f, Key::Backspace},
    // The run's mission banner, level and tutorial, the super-power by the roar button.
    {"GameContent/HUD/MissionBanner", 640.f, 520.f, 600.f, 72.f},
    {"GameContent/HUD/MissionBanner/MissionImage", 380.f, 520.f, 56.f, 56.f},
    {"GameContent/HUD/MissionBanner/MissionText", 670.f, 520.f, 0, 0, Key::Count, 26.f},
    {"GameContent/HUD/PlayerLevel/ExperienceBar", 210.f, 606.f, 240.f, 16.f},
    {"GameContent/HUD/PlayerLevel/LevelText", 64.f, 606.f, 0, 0, Key::Count, 22.f},
    // The tutorial between the stick and the buttons, clear of the dinosaur in the middle.
    {"GameContent/HUD/TutorialPanel", 545.f, 152.f, 500.f, 130.f},
    {"GameContent/HUD/TutorialPanel/Step*/Text", 545.f, 182.f, 0, 0, Key::Count, 20.f},
    {"GameContent/HUD/TutorialPanel/Step*/NextButton", 545.f, 122.f, 150.f, 46.f, Key::N},
    {"GameContent/HUD/TutorialPanel/StepFight/Progress", 545.f, 140.f, 0, 0, Key::Count, 20.f},
    {"GameContent/HUD/TutorialPanel/StepFight/FightHint/Text", 640.f, 405.f, 0, 0, Key::Count,
     30.f},
    {"GameContent/HUD/TouchRig/SuperPowerRing", 840.f, 330.f, 126.f, 126.f},
    {"GameContent/HUD/TouchRig/SuperPowers/SuperPower*", 840.f, 330.f, 104.f, 104.f, Key::E, 0.f,
     Key::R},
    {"GameContent/HUD/RoarFlash", 640.f, 360.f, 1280.f, 720.f},
    // Pause: its button by the settings one, its panel's four ways out in a column.
    {"GameContent/HUD/Mainpanel/PauseButton", 1150.f, 672.f, 64.f, 64.f, Key::Tab, 0.f,
     Key::Backspace},
    {"GameContent/HUD/PausePanel", 640.f, 320.f, 480.f, 460.f},
    {"GameContent/HUD/PausePanel/ResumeButton", 640.f, 440.f, 280.f, 72.f, Key::Return, 0.f,
     Key::Backspace},
    {"GameContent/HUD/PausePanel/MainMenuButton", 640.f, 355.f, 280.f, 72.f},
    {"GameContent/HUD/PausePanel/ReplayButton", 640.f, 270.f, 280.f, 72.f},
    {"GameContent/HUD/PausePanel/NextButton", 640.f, 185.f, 280.f, 72.f},
    // The touch rig: the stick bottom-left, the buttons bottom-right.
    {"GameContent/HUD/TouchRig/Joystick", 170.f, 170.f, 220.f, 220.f},
    {"GameContent/HUD/TouchRig/JumpButton", 1170.f, 120.f, 140.f, 140.f},
    {"GameContent/HUD/TouchRig/BoostButton", 1020.f, 90.f, 110.f, 110.f, Key::LeftShift},
    {"GameContent/HUD/TouchRig/AttackButton", 1110.f, 290.f, 150.f, 150.f, Key::J},
    {"GameContent/HUD/TouchRig/AttackButton/AttackPrompt", 1110.f, 390.f, 170.f, 36.f},
    {"GameContent/HUD/TouchRig/RadarButton", 1210.f, 440.f, 100.f, 100.f, Key::Q},
    {"GameContent/HUD/TouchRig/RadarButton/RadarFill", 1210.f, 440.f, 100.f, 100.f},
    {"GameContent/HUD/TouchRig/FireButton", 860.f, 100.f, 100.f, 100.f, Key::F},
    // Panels the run opens.
    // The warnings and messages under the mission banner, one band each; the catches' pop-ups
    // beside the dinosaur, clear of them.
    {"GameContent/HUD/StarvingPanel/Warning", 640.f, 452.f, 0, 0, Key::Count, 40.f},
    // The save-me panel beside the dinosaur, so its fall stays in view.
    {"GameContent/HUD/TimePanel", 990.f, 340.f, 500.f, 280.f},
    {"GameContent/HUD/TimePanel/GemReviveButton", 870.f, 320.f, 200.f, 80.f, Key::G},
    {"GameContent/HUD/TimePanel/Title", 990.f, 450.f},
    {"GameContent/HUD/TimePanel/Countdown", 990.f, 400.f, 0, 0, Key::Count, 48.f},
    {"GameContent/HUD/TimePanel/GemReviveButton/PriceCaption", 830.f, 252.f},
    {"GameContent/HUD/TimePanel/GemReviveButton/GemPrice", 930.f, 252.f},
    {"GameContent/HUD/TimePanel/FreeReviveButton", 1110.f, 320.f, 200.f, 80.f, Key::V},
    {"GameContent/HUD/TimePanel/FreeReviveButton/PriceCaption", 1110.f, 252.f},
    // An enemy's life between the clocks and the mission banner.
    {"GameContent/HUD/FightPanel/EnemyLife", 640.f, 574.f, 420.f, 18.f},
    {"GameContent/HUD/CantEatPanel/DinosaurName", 640.f, 340.f, 0, 0, Key::Count, 34.f},
    {"GameContent/HUD/DoubleRewardPanel/Coins", 640.f, 420.f, 0, 0, Key::Count, 36.f},
    {"GameContent/HUD/DoubleRewardPanel/DoubleItButton", 640.f, 320.f, 260.f, 80.f},
    {"GameContent/HUD/PopupPanel/Message", 640.f, 395.f, 0, 0, Key::Count, 32.f},
    {"GameContent/HUD/PopUps", 990.f, 460.f},
    {"GameContent/HUD/SettingPanel", 640.f, 330.f, 520.f, 300.f},
    {"GameContent/HUD/SettingPanel/Title", 640.f, 440.f},
    {"GameContent/HUD/SettingPanel/SoundCaption", 520.f, 365.f},
    {"GameContent/HUD/SettingPanel/SoundSlider", 770.f, 365.f, 160.f, 34.f},
    {"GameContent/HUD/SettingPanel/CloseButton", 640.f, 270.f, 220.f, 70.f, Key::P, 0.f,
     Key::Backspace},
};

// How far under a garage thumbnail's middle its indicator sits: on its lower rim, clear of its
// number and of the price under the row.
constexpr float kIndicatorDrop = 31.f;

// A segment ending in '*' matches every name it starts; x and y 0 keep the place.
bool Matches(std::string_view pattern, std::string_view name) {
    // The trailing star is tested first, so a segment with a star at both ends would have its
    // leading one compared as an ordinary character. A lone "*" becomes an empty prefix and
    // matches every name.
    if (!pattern.empty() && pattern.back() == '*') {
        pattern.remove_suffix(1);
        // A name shorter than the prefix is no problem here: substr cuts at the name's end, and
        // the shorter piece compares unequal.
        return name.substr(0, pattern.size()) == pattern;
    }
    if (!pattern.empty() && pattern.front() == '*') {
        pattern.remove_prefix(1);
        // The length test has to come first: for a shorter name the subtraction below would wrap
        // around to a huge offset and substr would throw.
        return name.size() >= pattern.size() &&
               name.substr(name.size() - pattern.size()) == pattern;
    }
    // Without a star the whole name has to match, including upper and lower case.
    return name == pattern;
}

void FindAll(GameObject& at, std::string_view rest, std::vector<GameObject*>& out) {
    // Nothing left to match means that `at` is itself the target, which is also how a path naming
    // just a root ends.
    if (rest.empty()) {
        out.push_back(&at);
        return;
    }
    const size_t slash = rest.find('/');
    // With no slash left, find gives npos, and substr(0, npos) takes the whole remainder as the
    // last segment.
    const std::string_view segment = rest.substr(0, slash);
    // The last segment needs this case of its own: npos + 1 wraps to 0, so the tail would be the
    // whole path again and the search would look for the same name one level further down.
    const std::string_view tail = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    for (Transform* child : at.transform().children())
        if (Matches(segment, child->gameObject().name())) FindAll(child->gameObject(), tail, out);
}

// Resolves a table path to all objects it names, an empty list when there are none. Roots are
// compared by plain equality rather than through Matches, and every root bearing the name is
// searched. The pointers are borrowed from the world.
std::vector<GameObject*> FindEvery(const std::vector<GameObject*>& roots, std::string_view path) {
    std::vector<GameObject*> out;
    const size_t slash = path.find('/');
    for (GameObject* r : roots)
        if (r->name() == path.substr(0, slash))
            FindAll(*r, slash == std::string_view::npos ? "" : path.substr(slash + 1), out);
    // For "DistanceManager/DistanceText" the roots named DistanceManager are kept and their
    // children searched for DistanceText.
    return out;
}

// What the figures of the results and the dinosaur's card are, written beside them.
struct Caption {
    // Looked up with FindPath, so it has to be spelled out in full; a '*' would be taken as part
    // of a name.
    const char* path;
    // Shown as it stands, in a text object of its own, so code that rewrites the figure's text
    // leaves it alone.
    const char* text;
};

// Each of these figures also has a row in kPlaces. The caption is placed relative to the figure,
// so moving the figure there moves the caption with it and nothing here needs to change.
constexpr Caption kCaptions[] = {
    {"LoaderCanvas/LoadingScreen/HighScoreText", "Best score"},
    {"LoaderCanvas/LoadingScreen/SurvivalTimeText", "Longest survival"},
    {"LoaderCanvas/LoadingScreen/BestKillsText", "Most kills"},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/HealthText", "Health"},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/SizeText", "Size"},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/AbilityText", "Ability"},
    {"MenuContent/Canvas/InfoPanel/InfoPaneliner/EatsText", "Eats"},
    {"MenuContent/Canvas/ResultPanel/ScoreText", "Score"},
    {"MenuContent/Canvas/ResultPanel/SurvivalTimeText", "Survival time"},
    {"MenuContent/Canvas/ResultPanel/SurvivalBonusText", "Survival bonus"},
    {"MenuContent/Canvas/ResultPanel/CoinsCollectedText", "Coins collected"},
    {"MenuContent/Canvas/ResultPanel/ArtefactCoinsText", "Artefact coins"},
    {"MenuContent/Canvas/ResultPanel/TotalCoinsText", "Total coins"},
    {"MenuContent/Canvas/ResultPanel/KillsText", "Kills"},
};

// Panels that open over a screen, each drawn over everything of the screens beneath it: the
// menu's screens over its main panel and top bar, settings and pop-ups over those; the run's
// save-me and reward panels over the HUD (its banners, tutorial and radar), pause over all.
struct Layer {
    const char* path;
    int order;
};

constexpr Layer kLayers[] = {
    {"MenuContent/Canvas/InfoPanel", 10},
    {"MenuContent/Canvas/BiteBazarPanel", 10},
    {"MenuContent/Canvas/DailyRewardPanel", 10},
    {"MenuContent/Canvas/ResultPanel", 10},
    {"MenuContent/Canvas/SettingsPanel", 20},
    {"MenuContent/Canvas/GaragePanel/PanelLessCash", 20},
    {"GameContent/HUD/CantEatPanel", 5},
    {"GameContent/HUD/DoubleRewardPanel", 10},
    {"GameContent/HUD/PopupPanel", 10},
    {"GameContent/HUD/TimePanel", 10},
    {"GameContent/HUD/SettingPanel", 20},
    {"GameContent/HUD/PausePanel", 20},
};

// The names and icons of figures, bars and switches that would otherwise show bare: beside the
// figure (its sibling) or, `inside`, on it (its child), (dx, dy) from its centre.
struct Name {
    const char* path;
    const char* text;  // a caption; empty: none
    const char* icon;  // a sprite; empty: none
    float dx, dy;
    float size;  // an icon's side, a caption's font size
    bool inside = false;
};

constexpr Name kNames[] = {
    {"MenuContent/Canvas/CoinsText", "", "Coin", -64.f, 0.f, 36.f},
    {"MenuContent/Canvas/GemsText", "", "Gem", -56.f, 0.f, 36.f},
    {"MenuContent/Canvas/CashTotalText", "", "Cash", -44.f, 0.f, 34.f},
    {"GameContent/HUD/Mainpanel/CashText", "", "Cash", -40.f, 0.f, 32.f},
    {"GameContent/HUD/TimePanel/GemReviveButton/GemPrice", "", "Gem", -28.f, 0.f, 26.f},
    // The run's HUD: the bars named on them, the counters beside them.
    {"GameContent/HUD/Mainpanel/HungerBar", "Hunger", "", 0.f, 0.f, 18.f, true},
    {"GameContent/HUD/TouchRig/AttackButton/AttackPrompt", "Attack now!", "", 0.f, 0.f, 18.f, true},
    {"GameContent/HUD/FightPanel/EnemyLife", "Enemy", "", 0.f, 0.f, 13.f, true},
    {"GameContent/HUD/Mainpanel/BoostBar", "Boost", "", 0.f, 0.f, 14.f, true},
    {"GameContent/HUD/PlayerLevel/ExperienceBar", "Experience", "", 0.f, 0.f, 13.f, true},
    {"GameContent/HUD/Mainpanel/ScoreText", "Score", "", -110.f, 0.f, 20.f},
    {"GameContent/HUD/Mainpanel/SurvivalClock", "Time", "", -100.f, 0.f, 18.f},
    {"GameContent/HUD/Mainpanel/TargetDistance", "Enemy", "", -80.f, 0.f, 18.f},
    // On the ring, so that it goes with it while the roar plays.
    {"GameContent/HUD/TouchRig/SuperPowerRing", "Super power", "", 0.f, -80.f, 16.f, true},
    // The panels' titles.
    {"GameContent/HUD/PausePanel", "Paused", "", 0.f, 190.f, 34.f, true},
    {"MenuContent/Canvas/ResultPanel", "Run over", "", 0.f, 270.f, 40.f, true},
    {"MenuContent/Canvas/SettingsPanel", "Settings", "", 0.f, 150.f, 34.f, true},
    {"MenuContent/Canvas/SettingsPanel/PushNotificationsSlider", "Notifications", "", -255.f, 0.f,
     24.f},
    {"MenuContent/Canvas/SettingsPanel/PushNotificationsSlider", "OFF", "", -130.f, 0.f, 16.f},
    {"MenuContent/Canvas/SettingsPanel/PushNotificationsSlider", "ON", "", 128.f, 0.f, 16.f},
    {"MenuContent/Canvas/SettingsPanel/SoundSlider", "Sound", "", -255.f, 0.f, 24.f},
    {"MenuContent/Canvas/SettingsPanel/SoundSlider", "OFF", "", -130.f, 0.f, 16.f},
    {"MenuContent/Canvas/SettingsPanel/SoundSlider", "ON", "", 128.f, 0.f, 16.f},
    {"MenuContent/Canvas/SettingsPanel/MusicSlider", "Music volume", "", -255.f, 0.f, 24.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BiteBar", "Bite", "", -230.f, 0.f, 26.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/SpeedBar", "Speed", "", -230.f, 0.f, 26.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BoostBar", "Boost", "", -230.f, 0.f, 26.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/RadarBar", "Radar", "", -230.f, 0.f, 26.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BiteBuyButton", "", "Coin", -62.f, 0.f, 28.f, true},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/SpeedBuyButton", "", "Coin", -62.f, 0.f, 28.f,
     true},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/BoostBuyButton", "", "Coin", -62.f, 0.f, 28.f,
     true},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/RadarBuyButton", "", "Coin", -62.f, 0.f, 28.f,
     true},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/LevelBar", "Level", "", -390.f, 0.f, 24.f},
    {"MenuContent/Canvas/InfoPanel/UpdatesPanel/LevelSlider", "To MAX", "", -390.f, 0.f, 20.f},
    {"MenuContent/Canvas/GaragePanel/PriceText", "", "Coin", -72.f, 0.f, 32.f, true},
    {"MenuContent/Canvas/GaragePanel/SelectedImage", "Selected", "", 0.f, -38.f, 18.f, true},
    {"MenuContent/Canvas/MainPanel/DailyRewardCountdown", "until the next reward", "", 0.f, -22.f,
     16.f, true},
    {"MenuContent/Canvas/GaragePanel/ButtonUnlockGems", "", "Gem", -88.f, 0.f, 34.f, true},
};

// Finds one object by its exact path, or gives null as soon as a segment is missing. Unlike
// FindEvery it expands no wildcards and follows a single root; if several roots share the name,
// the last one in the list is used.
GameObject* FindPath(const std::vector<GameObject*>& roots, std::string_view path) {
    size_t slash = path.find('/');
    GameObject* at = nullptr;
    for (GameObject* r : roots)
        if (r->name() == path.substr(0, slash)) at = r;
    // Each round drops the segment just resolved and looks up the next. For "A/B/C" the root A is
    // already held; the first round leaves "B/C" and finds B, the second leaves "C" and finds C,
    // and then no slash remains. A null object ends the loop too.
    while (at && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        Transform* child = at->transform().Find(path.substr(0, slash));
        at = child ? &child->gameObject() : nullptr;
    }
    return at;
}

void Apply(const Place& p, GameObject& o) {
    if (p.x != 0.f || p.y != 0.f) o.transform().SetPosition({p.x, p.y, 0.f});
    const glm::vec2 size(p.width, p.height);
    const bool sized = p.width > 0.f && p.height > 0.f;
    auto* image = o.GetComponent<Image>();
    auto* button = o.GetComponent<Button>();
    auto* slider = o.GetComponent<Slider>();
    if (sized) {
        if (image) image->size = size;
        if (button) button->size = size;
        if (slider) slider->size = size;
        // A panel without a picture of its own gets a translucent backing.
        if (!image && !button && !slider) {
            auto& backing = o.AddComponent<Image>();
            backing.size = size;
            // One over the whole canvas hides what is behind it.
            backing.color = Color{0.08f, 0.1f, 0.16f, p.width >= 1280.f ? 0.94f : 0.82f};
        }
    }
    if (button && p.key != Key::Count) button->shortcut = p.key;
    if (button && p.altKey != Key::Count) button->altShortcut = p.altKey;
    if (p.fontSize > 0.f)
        if (auto* styled = o.GetComponent<StyledText>()) styled->fontSize = p.fontSize;
}

}  // namespace

void ApplyScreenLayout(World& world) {
    std::vector<GameObject*> roots;
    world.RootObjects(roots);
    for (const Place& p : kPlaces)
        for (GameObject* o : FindEvery(roots, p.path)) Apply(p, *o);
    // The garage's indicator moves to where the thumbnails are now, under the current one
    // rather than across its number.
    if (auto* garage = world.FindObjectOfType<game::CarGarageHandler>()) {
        if (GameObject* thumbs = FindPath(roots, "MenuContent/Canvas/GaragePanel/Thumbnails")) {
            garage->pointsButtomImage.clear();
            for (Transform* t : thumbs->transform().children())
                if (t->gameObject().name() != "ThumbIndicator")
                    garage->pointsButtomImage.push_back(t->position() -
                                                        glm::vec3(0.f, kIndicatorDrop, 0.f));
            if (Transform* mark = garage->buttomimage.Get();
                mark && !garage->pointsButtomImage.empty())
                mark->SetPosition(garage->pointsButtomImage.front());
        }
    }

    for (const Caption& c : kCaptions) {
        GameObject* figure = FindPath(roots, c.path);
        if (!figure || !figure->transform().parent()) continue;
        GameObject& caption =
            world.CreateObject(figure->name() + "Caption", figure->transform().parent());
        caption.AddComponent<Text>().text = c.text;
        const glm::vec3 at = figure->transform().position();
        caption.transform().SetPosition({at.x - 300.f, at.y, 0.f});
    }
    for (const Layer& l : kLayers)
        for (GameObject* panel : FindEvery(roots, l.path)) {
            auto* canvas = panel->GetComponent<Canvas>();
            if (!canvas) canvas = &panel->AddComponent<Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = l.order;
        }
    for (const Name& n : kNames) {
        GameObject* figure = FindPath(roots, n.path);
        Transform* parent =
            figure ? (n.inside ? &figure->transform() : figure->transform().parent()) : nullptr;
        if (!parent) continue;
        const glm::vec3 c = figure->transform().position();
        if (*n.icon) {
            GameObject& icon = world.CreateObject(figure->name() + "Icon", parent);
            auto& image = icon.AddComponent<Image>();
            image.sprite = Sprite{n.icon};
            image.size = glm::vec2(n.size);
            icon.transform().SetPosition({c.x + n.dx, c.y + n.dy, 0.f});
        }
        if (*n.text) {
            GameObject& caption = world.CreateObject(figure->name() + "Name", parent);
            auto& label = caption.AddComponent<StyledText>();
            label.text = n.text;
            label.fontSize = n.size;
            caption.transform().SetPosition({c.x + n.dx, c.y + n.dy, 0.f});
        }
    }
    // The touch kit's stick and jump button.
    if (GameObject* stick = FindPath(roots, "GameContent/HUD/TouchRig/Joystick"))
        stick->AddComponent<TouchStick>().radius = 90.f;
    if (GameObject* jump = FindPath(roots, "GameContent/HUD/TouchRig/JumpButton"))
        jump->AddComponent<TouchButton>().buttonName = "Jump";
    if (GameObject* warning = FindPath(roots, "GameContent/HUD/StarvingPanel/Warning"))
        if (auto* t = warning->GetComponent<Text>()) t->color = Color{1.f, 0.3f, 0.25f, 1.f};
}

// Gives the centre the table holds for a path, for example (1150, 672) for
// "GameContent/HUD/Mainpanel/PauseButton". The path is compared with the row's text as written: a
// wildcard row is found by its pattern, star included, and not by the name of an object it
// matches.
std::optional<glm::vec2> ScreenPlace(std::string_view path) {
    for (const Place& p : kPlaces)
        if (path == p.path && (p.x != 0.f || p.y != 0.f)) return glm::vec2(p.x, p.y);
    // Reached for an unknown path and also for rows such as "Thumb*" that keep the object's own
    // place, so an empty result does not mean that the path has no row.
    return std::nullopt;
}

}  // namespace game::data
