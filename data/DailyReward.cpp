#include "data/DailyReward.hpp"

#include <string>

#include "AdsManager/RewardedAdsButton.hpp"
#include "data/Builders.hpp"
#include "menus/DailyRewardHandler.hpp"
#include "platform/core/World.hpp"
#include "platform/services/DailyRewards.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"

using namespace platform;

namespace game::data {

namespace {

// The rewarded ad that pays the day's prize twice.
constexpr int32_t kDoubleDailyReward = 0;
// From one day's tile to the next, canvas units.
constexpr float kTileStep = 140.f;

Button& ButtonTo(GameObject& parent, const std::string& name, Component& target,
                 const char* operation) {
    auto& button = Child(parent, name).AddComponent<Button>();
    button.onClick.AddBinding(Ref<Component>(target), operation);
    return button;
}

bool IsGemDay(size_t day) {
    return day == 5 || day == 7;
}

std::string PrizeLabel(size_t day, int32_t prize) {
    return std::to_string(prize) + (IsGemDay(day) ? " gems" : " coins");
}

}  // namespace

DailyRewardHandler& BuildDailyReward(GameObject& canvas, GameObject& mainPanel) {
    World& w = canvas.world();
    // At the top of the scene: the kit keeps itself across loads, and a later scene's own copy
    // gives way to it.
    w.CreateObject("DailyRewards")
        .AddComponent<DailyRewards>()
        .rewards.assign(kDailyPrizes.begin(), kDailyPrizes.end());

    // On an object that stays on with the menu: the panel starts hidden, the countdown and the
    // menu's notice run from here.
    GameObject& holder = Child(canvas, "DailyReward");
    auto& handler = holder.AddComponent<DailyRewardHandler>();
    handler.MainPanel = mainPanel;

    GameObject& panel = Child(canvas, "DailyRewardPanel", false);
    handler.panelReward = panel;

    GameObject& tiles = Child(panel, "Days");
    for (size_t i = 0; i < kDailyPrizes.size(); ++i) {
        const size_t day = i + 1;
        GameObject& tileObject = Child(tiles, "Day" + std::to_string(day));
        // In a row, the week's middle day in the middle.
        tileObject.transform().SetLocalPosition(
            {kTileStep *
                 (static_cast<float>(i) - 0.5f * static_cast<float>(kDailyPrizes.size() - 1)),
             0.f, 0.f});
        auto& tile = tileObject.AddComponent<DailyRewardTile>();
        auto part = [&](const char* name, glm::vec2 at, bool active = true) -> GameObject& {
            GameObject& o = Child(tileObject, name, active);
            o.transform().SetLocalPosition({at.x, at.y, 0.f});
            return o;
        };
        part("DayText", {0.f, 52.f}).AddComponent<Text>().text = "Day " + std::to_string(day);
        auto& icon = part("PrizeIcon", {0.f, 8.f}).AddComponent<Image>();
        icon.sprite = Sprite{IsGemDay(day) ? "Gem" : "Coin"};
        icon.size = {44.f, 44.f};
        part("PrizeText", {0.f, -32.f}).AddComponent<Text>().text =
            PrizeLabel(day, kDailyPrizes[i]);
        // Today's prize and the days already claimed, each a ribbon along the tile's foot.
        auto ribbon = [&](const char* name, const char* text, Color color) -> GameObject& {
            GameObject& o = part(name, {0.f, -68.f}, false);
            auto& band = o.AddComponent<Image>();
            band.size = {120.f, 28.f};
            band.color = color;
            auto& label = Child(o, "Label").AddComponent<StyledText>();
            label.text = text;
            label.fontSize = 18.f;
            return o;
        };
        tile.availableMark = ribbon("TodayMark", "TODAY", Color{0.95f, 0.62f, 0.1f, 1.f});
        tile.claimedMark = ribbon("ClaimedMark", "CLAIMED", Color{0.2f, 0.6f, 0.3f, 1.f});
        handler.dailyRewards.emplace_back(tileObject);
    }

    handler.txtReward = Child(panel, "RewardText").AddComponent<Text>();
    handler.txtTimeDue = Child(panel, "TimeDueText").AddComponent<Text>();

    Button& claim = ButtonTo(panel, "ClaimButton", handler, "OnClaimClick");
    handler.btnClaim = claim;
    // Shown with the claim button: the rewarded ad claims the day twice over.
    GameObject& doubleIt = Child(claim.gameObject(), "DoubleButton");
    auto& ad = doubleIt.AddComponent<RewardedAdsButton>();
    doubleIt.AddComponent<Button>().onClick.AddBinding(Ref<Component>(ad), "ShowAd",
                                                       kDoubleDailyReward);

    // Nothing to claim: ok goes back to the menu, as the back button does.
    handler.btnok = ButtonTo(panel, "OkButton", handler, "OnDailyRewardtoMenu").gameObject();
    ButtonTo(panel, "BackButton", handler, "OnDailyRewardtoMenu");
    // After a prize: the panel closes and the menu and its garage model come back.
    handler.objectToSetActiveFalse = panel;
    handler.objectToSetActiveTrue = mainPanel;

    // The debug buttons, off in the shipped scene.
    GameObject& debug = Child(panel, "DebugButtons", false);
    ButtonTo(debug, "ResetButton", handler, "OnResetClick");
    ButtonTo(debug, "AdvanceDayButton", handler, "OnAdvanceDayClick");
    ButtonTo(debug, "AdvanceHourButton", handler, "OnAdvanceHourClick");

    // The menu's way in, its notice while a day waits, and the countdown while none does.
    ButtonTo(mainPanel, "DailyRewardButton", handler, "OnMenutoDailyReward");
    handler.Messageindicator = Child(mainPanel, "DailyRewardNotice");
    handler.Messageindicator->AddComponent<StyledText>().text = "A reward is waiting!";
    handler.TextMenu = Child(mainPanel, "DailyRewardCountdown").AddComponent<StyledText>();
    return handler;
}

}  // namespace game::data
