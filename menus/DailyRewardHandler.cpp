#include "menus/DailyRewardHandler.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "menus/CarGarageHandler.hpp"
#include "platform/core/Log.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"

namespace game {

namespace {

using platform::GameObject;
using platform::Ref;

constexpr float kSwitchDelaySeconds = 2.f;

void Show(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

template <class T>
void ShowObjectOf(const Ref<T>& component, bool value) {
    if (T* c = component.Get()) c->gameObject().SetActive(value);
}

template <class T>
bool Showing(const Ref<T>& label) {
    const T* t = label.Get();
    return t && t->isActiveAndEnabled();
}

// The day is paid in gems on these days, in coins on the others.
bool GemDay(int32_t day) {
    return day == 5 || day == 7;
}

}  // namespace

// Keeps the service in rewards_ and looks it up again when that reference is empty; OnDestroy and
// Prize read rewards_ directly and so do no lookup.
platform::DailyRewards& DailyRewardHandler::Rewards() {
    if (platform::DailyRewards* r = rewards_.Get()) return *r;
    platform::DailyRewards& r = platform::DailyRewards::Get();
    rewards_ = r;
    return r;
}

void DailyRewardHandler::OnStart() {
    instance = *this;
    platform::DailyRewards& rewards = Rewards();
    rewards.CheckRewards();
    // The listeners capture a Ref and resolve it on each call, so an event raised after this
    // component is gone does nothing instead of using a dead pointer.
    Ref<DailyRewardHandler> self(*this);
    claimedListener_ = rewards.onClaimPrize.AddListener([self](int32_t day) {
        if (DailyRewardHandler* h = self.Get()) h->OnClaimPrize(day);
    });
    alreadyClaimedListener_ = rewards.onPrizeAlreadyClaimed.AddListener([self](int32_t day) {
        if (DailyRewardHandler* h = self.Get()) h->OnPrizeAlreadyClaimed(day);
    });
    UpdateUI();
}

void DailyRewardHandler::OnDestroy() {
    platform::DailyRewards* rewards = rewards_.Get();
    if (!rewards) return;
    rewards->onClaimPrize.RemoveListener(claimedListener_);
    rewards->onPrizeAlreadyClaimed.RemoveListener(alreadyClaimedListener_);
}

void DailyRewardHandler::UpdateUI() {
    platform::DailyRewards& rewards = Rewards();
    const size_t days = rewards.rewards.size();
    bool any = false;
    for (size_t i = 0; i < days; ++i) {
        const int32_t day = static_cast<int32_t>(i) + 1;
        const bool available = rewards.availableReward == day;
        // Counted before the tile lookup, so a claimable day that lacks a tile still brings up the
        // claim button.
        any = any || available;
        platform::DailyRewardTile* tile = nullptr;
        if (i < dailyRewards.size()) {
            if (GameObject* o = dailyRewards[i].Get())
                tile = o->GetComponent<platform::DailyRewardTile>();
        }
        if (!tile) {
            if (!warnedTiles_) {
                warnedTiles_ = true;
                platform::Log::Warning("DailyRewardHandler: day " + std::to_string(day) +
                                       " has no tile; the panel shows fewer days than it pays.");
            }
            continue;
        }
        tile->available = available;
        // lastReward counts days from 1 while i counts from 0: with lastReward 3, tiles 0 to 2,
        // days 1 to 3, are marked claimed.
        tile->claimed = static_cast<int32_t>(i) < rewards.lastReward;
        tile->Refresh();
    }
    ShowObjectOf(btnClaim, any);
    Show(Messageindicator, any);
    Show(btnok, !any);
    ShowObjectOf(txtTimeDue, !any);
    ShowObjectOf(TextMenu, !any);
}

void DailyRewardHandler::OnUpdate() {
    // The panel's label wins when both are showing; the menu's label then keeps its old text.
    const bool onPanel = Showing(txtTimeDue);
    if (!onPanel && !Showing(TextMenu)) return;
    platform::DailyRewards& rewards = Rewards();
    using namespace std::chrono;
    const platform::Ticks left = rewards.lastRewardTime + hours{24} - rewards.clock();
    if (left <= platform::Ticks::zero()) {
        rewards.CheckRewards();
        UpdateUI();
        return;
    }
    // Cut down to whole seconds: 5025 seconds left give 5025 / 3600 = 1, 5025 / 60 % 60 = 23 and
    // 5025 % 60 = 45, shown as 01:23:45.
    const int64_t seconds = duration_cast<std::chrono::seconds>(left).count();
    char time[32];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    char line[96];
    const char* shown = time;
    if (onPanel) {
        std::snprintf(line, sizeof line, "Return in %s to claim your reward", time);
        shown = line;
    }
    // Only when the text changes: a second's worth of frames show the same one.
    std::string& text = onPanel ? txtTimeDue->text : TextMenu->text;
    if (text != shown) text.assign(shown);
}

void DailyRewardHandler::OnClaimClick() {
    platform::DailyRewards& rewards = Rewards();
    if (rewards.availableReward == 0 && isDouble)
        platform::Log::Warning(
            "DailyRewardHandler: nothing to claim now; the doubled prize lapses.");
    // The doubled prize belongs to this claim alone: a claim that pays nothing must not hand it
    // on to the next one.
    struct ClearDouble {
        bool& flag;
        // A destructor clears the flag even when an exception leaves ClaimPrize, such as the one
        // Prize throws for a day outside the list.
        ~ClearDouble() { flag = false; }
    } clear{isDouble};
    rewards.ClaimPrize(rewards.availableReward);
    UpdateUI();
}

// Looks up the amount for a day counted from 1, so day 7 reads entry 6. Day 0, days past the end
// and a service not yet cached all throw, before Pay has shown or paid anything, because the
// amount is worked out as an argument of Pay.
int32_t DailyRewardHandler::Prize(int32_t day) const {
    const platform::DailyRewards* rewards = rewards_.Get();
    const size_t count = rewards ? rewards->rewards.size() : 0;
    if (day < 1 || static_cast<size_t>(day) > count)
        throw std::out_of_range("DailyRewardHandler: no prize for day " + std::to_string(day) +
                                " (the list has " + std::to_string(count) + ")");
    return rewards->rewards[static_cast<size_t>(day - 1)];
}

void DailyRewardHandler::OnClaimPrize(int32_t day) {
    if (isDouble) {
        OnClaimDoublePrize(day);
        isDouble = false;
    } else {
        Pay(day, 1);
    }
    // Paid already: a missing balance display must not stop the claim being stored.
    if (CashShow* cash = CashShow::instance.Get())
        cash->UpdateText();
    else
        platform::Log::Warning("DailyRewardHandler: no balance display to refresh.");
    SwitchObjectsAfter(kSwitchDelaySeconds);
}

void DailyRewardHandler::OnClaimDoublePrize(int32_t day) {
    Pay(day, 2);
}

void DailyRewardHandler::Pay(int32_t day, int32_t times) {
    // The panel opens first: a day with no prize fails with it shown and nothing paid.
    Show(panelReward, true);
    const int64_t wanted = static_cast<int64_t>(Prize(day)) * times;
    const int32_t amount = static_cast<int32_t>(std::clamp<int64_t>(
        wanted, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    FinancialManager* wallet = FinancialManager::instance.Get();
    if (!wallet)
        throw std::logic_error("DailyRewardHandler: no wallet to pay day " + std::to_string(day) +
                               " into");
    // Nothing after the payment may fail: the claim is stored only once the listener returns.
    const bool gems = GemDay(day);
    const std::string message = "You got " + std::to_string(amount) + (gems ? " Gems!" : " coins!");
    platform::Text* label = txtReward.Get();
    if (gems) {
        if (label) label->text = message;
        wallet->AddGems(amount);
    } else {
        wallet->AddCoins(amount);
        if (label) label->text = message;
    }
    if (!label) platform::Log::Warning("DailyRewardHandler: no prize text to show the prize on.");
}

void DailyRewardHandler::OnPrizeAlreadyClaimed(int32_t) {}

// Leaving the menu also hides the garage; OnDailyRewardtoMenu brings it back by loading
// garage->current again.
void DailyRewardHandler::OnMenutoDailyReward() {
    Show(MainPanel, false);
    if (CarGarageHandler* garage = CarGarageHandler::instance.Get())
        garage->AllFalse();
    else
        platform::Log::Warning("DailyRewardHandler: no garage to hide.");
    Show(panelReward, true);
}

void DailyRewardHandler::OnDailyRewardtoMenu() {
    Show(MainPanel, true);
    if (CarGarageHandler* garage = CarGarageHandler::instance.Get())
        garage->LoadContant(garage->current);
    else
        platform::Log::Warning("DailyRewardHandler: no garage to show again.");
    Show(panelReward, false);
}

void DailyRewardHandler::OnCloseRewardsClick() {
    Show(panelReward, false);
}

void DailyRewardHandler::SwitchObjectsAfter(float delay) {
    StartRoutine(SwitchObjects(delay));
}

// Resumes after the delay, so the references are resolved then and objects gone in the meantime
// are skipped. The garage is reloaded just when there is an object to switch on.
platform::Routine DailyRewardHandler::SwitchObjects(float delay) {
    co_await platform::WaitForSeconds{delay};
    Show(objectToSetActiveFalse, false);
    if (GameObject* on = objectToSetActiveTrue.Get()) {
        on->SetActive(true);
        if (CarGarageHandler* garage = CarGarageHandler::instance.Get())
            garage->LoadContant(garage->current);
    }
}

// The last reward time is pushed to the earliest date before the check, so the 24 hours after it
// are long past.
void DailyRewardHandler::OnResetClick() {
    platform::DailyRewards& rewards = Rewards();
    rewards.Reset();
    rewards.lastRewardTime = platform::LocalDateTime::Earliest();
    rewards.CheckRewards();
    UpdateUI();
}

// The check comes between moving the clock and redrawing, because UpdateUI just reads the
// service's availableReward and lastReward.
void DailyRewardHandler::OnAdvanceDayClick() {
    platform::DailyRewards& rewards = Rewards();
    rewards.AdvanceClock(std::chrono::hours{24});
    rewards.CheckRewards();
    UpdateUI();
}

void DailyRewardHandler::OnAdvanceHourClick() {
    platform::DailyRewards& rewards = Rewards();
    rewards.AdvanceClock(std::chrono::hours{1});
    rewards.CheckRewards();
    UpdateUI();
}

void DailyRewardHandler::Messages(platform::MessageTable& t) {
    t.Add("UpdateUI", &DailyRewardHandler::UpdateUI);
    t.Add("OnClaimClick", &DailyRewardHandler::OnClaimClick);
    t.Add("OnClaimPrize", &DailyRewardHandler::OnClaimPrize);
    t.Add("OnClaimDoublePrize", &DailyRewardHandler::OnClaimDoublePrize);
    t.Add("OnPrizeAlreadyClaimed", &DailyRewardHandler::OnPrizeAlreadyClaimed);
    t.Add("OnMenutoDailyReward", &DailyRewardHandler::OnMenutoDailyReward);
    t.Add("OnDailyRewardtoMenu", &DailyRewardHandler::OnDailyRewardtoMenu);
    t.Add("OnCloseRewardsClick", &DailyRewardHandler::OnCloseRewardsClick);
    t.Add("SetDoubleTrue", &DailyRewardHandler::SetDoubleTrue);
    t.Add("SwitchObjectsAfter", &DailyRewardHandler::SwitchObjectsAfter);
    t.Add("OnResetClick", &DailyRewardHandler::OnResetClick);
    t.Add("OnAdvanceDayClick", &DailyRewardHandler::OnAdvanceDayClick);
    t.Add("OnAdvanceHourClick", &DailyRewardHandler::OnAdvanceHourClick);
}

}  // namespace game
