// The daily-reward panel: its day tiles, claim button and countdown, and the prize paid into the
// wallet (twice after a rewarded ad).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"
#include "platform/services/DailyRewards.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class DailyRewardHandler : public platform::Component {
  public:
    static inline platform::Ref<DailyRewardHandler> instance;

    platform::Ref<platform::GameObject> panelReward;
    platform::Ref<platform::GameObject> MainPanel;
    platform::Ref<platform::Text> txtReward;
    platform::Ref<platform::StyledText> TextMenu;  // the menu's countdown: the time left only
    // Tile i shows day i + 1 and carries a DailyRewardTile.
    std::vector<platform::Ref<platform::GameObject>> dailyRewards;
    platform::Ref<platform::Button> btnClaim;
    bool isDouble = false;  // the next prize is paid twice
    platform::Ref<platform::Text> txtTimeDue;
    // Optional: switched off and on a moment after a prize is paid.
    platform::Ref<platform::GameObject> objectToSetActiveFalse;
    platform::Ref<platform::GameObject> objectToSetActiveTrue;
    platform::Ref<platform::GameObject> Messageindicator;  // shown while a day is claimable
    platform::Ref<platform::GameObject> btnok;             // shown while nothing is

    void OnStart() override;
    void OnDestroy() override;
    // The countdown.
    void OnUpdate() override;

    void UpdateUI();
    // Claims the claimable day. A doubled prize is used up by the attempt, paid or not.
    void OnClaimClick();
    void OnClaimPrize(int32_t day);
    void OnClaimDoublePrize(int32_t day);
    void OnPrizeAlreadyClaimed(int32_t day);
    void OnMenutoDailyReward();
    void OnDailyRewardtoMenu();
    void OnCloseRewardsClick();
    void SetDoubleTrue(bool val) { isDouble = val; }
    // Switches the two objects after `delay` seconds.
    void SwitchObjectsAfter(float delay);
    // Debug buttons.
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();

    static void Messages(platform::MessageTable& t);

  private:
    // Shows the prize panel, then pays the day's prize `times` over in the day's kind.
    void Pay(int32_t day, int32_t times);
    platform::DailyRewards& Rewards();
    int32_t Prize(int32_t day) const;
    platform::Routine SwitchObjects(float delay);

    platform::Ref<platform::DailyRewards> rewards_;
    int claimedListener_ = 0;
    int alreadyClaimedListener_ = 0;
    bool warnedTiles_ = false;
};

}  // namespace game
