#include "AdsManager/RewardedAdController.hpp"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "menus/BorrowHelper.hpp"
#include "menus/DailyRewardHandler.hpp"
#include "menus/UpgradeHandler.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "player/HungerManger.hpp"
#include "run/UIManager.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"
#include "state/StringKeys.hpp"

namespace game {

using platform::Log;

namespace {

// Returns the live object or throws; the message, such as "no CashShow in this scene", is what
// ShowFailure later puts on the label.
template <class T>
T& Target(const platform::Ref<T>& instance, const char* name) {
    T* target = instance.Get();
    if (!target) throw RewardTargetGone(std::string("no ") + name + " in this scene");
    return *target;
}

// typeid on the reference gives the thrown type, not std::exception, so the result can read
// game::RewardTargetGone. The demangled buffer comes from malloc and is released with free; if
// demangling fails, the raw name is used.
std::string KindOf(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// In full: the shortest text that reads back as the same number (1234567, 0.5, 1e+300).
std::string AmountText(double amount) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, amount);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

void RewardedAdController::Messages(platform::MessageTable& t) {
    t.Add("LoadAd", &RewardedAdController::LoadAd);
    t.Add("ShowAd", &RewardedAdController::ShowAd);
    // RewardHelper is overloaded; the cast picks the form without arguments, which grants
    // RewardType.
    t.Add("RewardHelper",
          static_cast<void (RewardedAdController::*)()>(&RewardedAdController::RewardHelper));
    t.Add("DestroyAd", &RewardedAdController::DestroyAd);
    t.Add("Upgradetype", &RewardedAdController::Upgradetype);
    t.Add("LogResponseInfo", &RewardedAdController::LogResponseInfo);
}

void RewardedAdController::LoadAd() {
    // The held ad goes before the new request, so until Loaded stores an answer there is no ad and
    // ShowAd reports that it is not ready.
    if (_rewardedAd) DestroyAd();
    Log::Info("Loading rewarded ad.");
    // The SDK answers on the main loop; an answer for a controller that is gone is dropped.
    platform::AdSdkRewardedAd::Load(_adUnitId, [self = platform::Ref<RewardedAdController>(*this)](
                                                   std::shared_ptr<platform::AdSdkRewardedAd> ad,
                                                   const platform::AdSdkError* error) {
        if (RewardedAdController* c = self.Get()) c->Loaded(std::move(ad), error);
    });
}

void RewardedAdController::Loaded(std::shared_ptr<platform::AdSdkRewardedAd> ad,
                                  const platform::AdSdkError* error) {
    // On either failure below, _rewardedAd is left as it was and no retry is started; another
    // LoadAd call is needed.
    if (error) {
        Log::Error("Rewarded ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
        return;
    }
    // Logged before the move, which leaves ad empty.
    Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    _rewardedAd = std::move(ad);
    _rewardedAd->OnAdPaid = [] {};
    _rewardedAd->OnAdImpressionRecorded = [] {};
    _rewardedAd->OnAdClicked = [] {};
    _rewardedAd->OnAdFullScreenContentOpened = [] {};
    _rewardedAd->OnAdFullScreenContentClosed = [] {};
    _rewardedAd->OnAdFullScreenContentFailed = [](const platform::AdSdkError&) {};
}

void RewardedAdController::ShowAd(int32_t type) {
    // Kept for the RewardHelper without arguments; the callback below uses its own copy of type.
    RewardType = type;
    try {
        if (_rewardedAd && _rewardedAd->CanShowAd()) {
            Log::Info("Showing rewarded ad.");
            // The pay-out grants the type this show was asked for, whatever later shows ask.
            _rewardedAd->Show([self = platform::Ref<RewardedAdController>(*this),
                               type](platform::AdSdkReward reward) {
                RewardedAdController* c = self.Get();
                if (!c) {
                    Log::Error("Rewarded ad paid out after its controller was gone (reward type " +
                               std::to_string(type) + "); nothing granted.");
                    return;
                }
                // reward is only logged: what is granted depends on type, so the SDK's amount does
                // not change it.
                c->RewardHelper(type);
                Log::Info("Rewarded ad granted a reward: " + AmountText(reward.Amount) + " " +
                          reward.Type);
            });
        } else {
            Log::Error("Rewarded ad is not ready yet.");
        }
    } catch (const std::exception& e) {
        ShowFailure("ShowAd", e);
    }
}

void RewardedAdController::RewardHelper() {
    RewardHelper(RewardType);
}

void RewardedAdController::RewardHelper(int32_t rewardType) {
    try {
        Grant(rewardType);
    } catch (const std::exception& e) {
        ShowFailure(("reward type " + std::to_string(rewardType)).c_str(), e);
    }
}

void RewardedAdController::Grant(int32_t rewardType) {
    switch (rewardType) {
        case 0: {
            DailyRewardHandler& daily = Target(DailyRewardHandler::instance, "DailyRewardHandler");
            // Set before OnClaimClick so that the claim already finds the flag.
            daily.isDouble = true;
            daily.OnClaimClick();
            break;
        }
        case 1:
            Target(UpgradeHandler::instance, "UpgradeHandler").UpgradeAbilityFree(upgradeType);
            break;
        case 2:
        case 3: {
            UIManager& ui = Target(UIManager::instance, "UIManager");
            // After the countdown the dinosaur is gone and the results are up: nothing to revive.
            if (!ui.issaveme || !ui.Player)
                throw RewardTargetGone(
                    "the save-me countdown has ended; there is no one to revive");
            // Types 2 and 3 both revive; they differ only in who is told of the claim afterwards.
            ui.PlayerRevive();
            if (rewardType == 2)
                Target(HungerManger::instance, "HungerManger").isRewardClaimed = true;
            else
                ui.RewardClaimed();
            break;
        }
        case 4:
            // The balance changes before UpdateText, so the display is refreshed with the gem
            // already added.
            Target(FinancialManager::instance, "FinancialManager").AddGems(1);
            Target(CashShow::instance, "CashShow").UpdateText();
            break;
        case 5:
            Target(FinancialManager::instance, "FinancialManager").AddCoins(100);
            Target(CashShow::instance, "CashShow").UpdateText();
            break;
        case 6:
            Target(UIManager::instance, "UIManager").DoubleRewarAward();
            break;
        case 7:
            Target(BorrowHelper::Instance, "BorrowHelper").ActivatePlayButtonAndDeactivateOthers();
            break;
        case 8: {
            // Both values are written to Prefs before the active scene is loaded again, so the
            // newly loaded scene can read them.
            platform::Prefs::SetInt(StringKeys::Key_ChangeTo, 1);
            platform::Prefs::SetInt(StringKeys::Key_ChangeNumber, upgradeType);
            platform::World& world = platform::World::Current();
            world.LoadScene(world.activeSceneName());
            break;
        }
        // An unknown type grants nothing and reports nothing.
        default:
            break;
    }
}

void RewardedAdController::ShowFailure(const char* step, const std::exception& e) {
    // A late revive, for example, reads "game::RewardTargetGone: the save-me countdown has ended;
    // there is no one to revive".
    const std::string shown = KindOf(e) + ": " + e.what();
    // Players see the kind and message; where it happened goes to the log only.
    Log::Error("RewardedAdController: " + shown + "\n  at RewardedAdController " + step + " on " +
               gameObject().name());
    if (platform::StyledText* label = DebugText.Get()) {
        label->gameObject().SetActive(true);
        label->text = shown;
    } else {
        Log::Error("RewardedAdController: no DebugText to show the failure on.");
    }
}

void RewardedAdController::DestroyAd() {
    if (!_rewardedAd) return;
    Log::Info("Destroying rewarded ad.");
    // Destroy goes first, while the pointer is still held; after the reset, the check above turns
    // further calls into no-ops.
    _rewardedAd->Destroy();
    _rewardedAd.reset();
}

void RewardedAdController::LogResponseInfo() {
    if (_rewardedAd)
        Log::Info(_rewardedAd->GetResponseInfo().ToString());
    else
        Log::Info("Rewarded ad: no ad, no response information.");
}

}  // namespace game
