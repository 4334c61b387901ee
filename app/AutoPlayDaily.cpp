/*
 * Builds a step that walks through the phases of Daily, from the menu button to the panel, the
 * claim and its confirmation. A click alone does not count as a claim: the stored claim time must
 * change and the stored day must match, and the payout is the difference in the wallet. Confirmed
 * claims go into one static list, which the two reporting functions read and which is emptied
 * whenever a step is made.
 */
#include "app/AutoPlayDaily.hpp"

#include <memory>
#include <string>

#include "AdsManager/AdsManager.hpp"
#include "AdsManager/RewardedAdController.hpp"
#include "menus/DailyRewardHandler.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/services/DailyRewards.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "state/FinancialManager.hpp"

namespace app {
namespace {

using game::DailyRewardHandler;
using platform::DailyRewards;
using platform::GameObject;

constexpr double kTapSeconds = 0.25;     // between two taps, as the menu's thumb
constexpr double kLeaveSeconds = 3.0;    // the panel closes itself 2 s after a prize
constexpr double kGiveUpSeconds = 10.0;  // a panel that never shows up

// The list belongs to the process, not to a step, so it can still be read after the AutoPlay is
// destroyed.
std::vector<DailyClaim>& Claims() {
    static std::vector<DailyClaim> claims;
    return claims;
}

bool Shows(const GameObject* o) {
    return o && o->activeInHierarchy();
}

platform::Button* Shown(GameObject* o) {
    if (!Shows(o)) return nullptr;
    platform::Button* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

// A null parent, a missing child and a hidden or disabled button all give null, which Tap treats
// as nothing to tap.
platform::Button* ShownChild(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    platform::Transform* t = parent->transform().Find(name);
    return t ? Shown(&t->gameObject()) : nullptr;
}

bool AdReady() {
    const game::AdsManager* ads = game::AdsManager::instance.Get();
    const game::RewardedAdController* c = ads ? ads->rewardedAdController.Get() : nullptr;
    return c && c->_rewardedAd && c->_rewardedAd->CanShowAd();
}

bool AdShowing(platform::World& world) {
    const platform::AdSdk* sdk = world.FindModule<platform::AdSdk>();
    return sdk && sdk->fullScreenShowing();
}

struct Daily {
    enum class Phase { Menu, Opening, Panel, Claiming, Done };
    platform::Ref<DailyRewardHandler> handler;  // the scene's; another one means a new scene
    Phase phase = Phase::Menu;
    double since = 0;  // when the phase began
    double nextTap = 0;
    // Set when the plain claim is chosen. While it is false, a claim that does not land is still
    // allowed one plain try.
    bool triedPlain = false;
    int32_t day = 0;
    int32_t coins = 0, gems = 0;  // the wallet before the claim
    std::string stored;           // the stored claim time before it

    // False means nothing was queued, for want of a button or because the last tap was under 0.25
    // s ago. Callers change phase only on true, so a refused tap is simply tried again on a later
    // frame.
    bool Tap(platform::World& world, platform::Button* button, double now) {
        if (!button || now < nextTap) return false;
        world.Module<platform::UiModule>().QueueClick(*button);
        nextTap = now + kTapSeconds;
        return true;
    }
    void Enter(Phase p, double now) {
        phase = p;
        since = now;
    }
    void Claim(platform::World& world, platform::Button* button, double now) {
        if (!Tap(world, button, now)) return;
        // The snapshot is taken at the first claim only. A plain claim following a failed double
        // keeps comparing with the values from before either tap.
        if (phase != Phase::Claiming) {
            const game::FinancialManager* wallet = game::FinancialManager::instance.Get();
            coins = wallet ? wallet->coins : 0;
            gems = wallet ? wallet->gems : 0;
            stored = platform::Prefs::GetString(DailyRewards::LastRewardTimeKey);
        }
        // Entering the phase again restarts its clock, so the plain try gets a full
        // kClaimWaitSeconds of its own.
        Enter(Phase::Claiming, now);
    }
    // The claim is stored: what it paid.
    bool Landed(double now) {
        // Both are needed: a changed time shows that something was stored since the tap, and the
        // day shows that it was this prize.
        if (platform::Prefs::GetString(DailyRewards::LastRewardTimeKey) == stored ||
            platform::Prefs::GetInt(DailyRewards::LastRewardKey) != day)
            return false;
        DailyClaim c;
        c.day = day;
        const game::FinancialManager* wallet = game::FinancialManager::instance.Get();
        const int32_t coinsPaid = wallet ? wallet->coins - coins : 0;
        const int32_t gemsPaid = wallet ? wallet->gems - gems : 0;
        // Any change in gems makes this a gem prize, and a change in coins is then not reported.
        c.gems = gemsPaid != 0;
        c.paid = c.gems ? gemsPaid : coinsPaid;
        const DailyRewards* kit = DailyRewards::instance.Get();
        // Days count from 1 and the list from 0, so day 3 reads rewards[2]. With 100 listed there,
        // 200 paid counts as doubled. The test for 0 keeps an unpaid prize from passing as twice
        // nothing, and a day outside the list leaves doubled false.
        if (kit && day >= 1 && static_cast<size_t>(day) <= kit->rewards.size())
            c.doubled = c.paid == 2 * kit->rewards[static_cast<size_t>(day - 1)] && c.paid != 0;
        Claims().push_back(c);
        Enter(Phase::Done, now);
        return true;
    }
};

}  // namespace

AutoPlay::Step DailyRewardStep() {
    Claims().clear();
    auto state = std::make_shared<Daily>();
    return [state](AutoPlay& a, double now) {
        Daily& s = *state;
        DailyRewardHandler* h = DailyRewardHandler::instance.Get();
        // No daily-reward handler at the moment: the state is kept as it is until one appears.
        if (!h) return false;
        if (h != s.handler.Get()) {
            // Another scene: a fresh look at its menu.
            const double nextTap = s.nextTap;
            // The reset would also clear the tap timer, so nextTap is carried over and the spacing
            // between taps holds across scenes.
            s = Daily{};
            s.handler = *h;
            s.nextTap = nextTap;
        }
        platform::World& world = a.world();
        GameObject* panel = h->panelReward.Get();
        GameObject* main = h->MainPanel.Get();
        platform::Button* claim = Shown(h->btnClaim ? &h->btnClaim->gameObject() : nullptr);
        platform::Button* back = ShownChild(panel, "BackButton");
        switch (s.phase) {
            case Daily::Phase::Menu:
                // At once: the menu's thumb heads for the garage a moment after the menu shows.
                if (Shows(main) && Shows(h->Messageindicator.Get()) &&
                    s.Tap(world, ShownChild(main, "DailyRewardButton"), now))
                    s.Enter(Daily::Phase::Opening, now);
                break;
            case Daily::Phase::Opening:
                if (Shows(panel)) {
                    s.Enter(Daily::Phase::Panel, now);
                } else if (now - s.since > kGiveUpSeconds) {
                    platform::Log::Warning("autoplay: the daily-reward panel did not open");
                    s.Enter(Daily::Phase::Done, now);
                }
                break;
            case Daily::Phase::Panel: {
                if (!Shows(panel)) break;
                const DailyRewards* kit = DailyRewards::instance.Get();
                s.day = kit ? kit->availableReward : 0;
                // A claim button that cannot be pressed is treated like a day of 0: back out. Done
                // is entered only once the back tap is really queued.
                if (!claim || s.day == 0) {
                    if (s.Tap(world, back, now)) s.Enter(Daily::Phase::Done, now);
                    break;
                }
                if (AdShowing(world)) break;  // the menu's interstitial: after it
                // Even days: the doubled prize, once the ad is ready.
                if (s.day % 2 == 0) {
                    platform::Button* twice = ShownChild(&claim->gameObject(), "DoubleButton");
                    if (twice && AdReady()) {
                        s.Claim(world, twice, now);
                        break;
                    }
                    if (twice && now - s.since < kAdWaitSeconds) break;
                }
                s.triedPlain = true;
                s.Claim(world, claim, now);
                break;
            }
            case Daily::Phase::Claiming:
                // Landed comes first and enters Done by itself, so a claim stored while the ad is
                // still up is noticed at once. Otherwise a showing ad holds off the time limit
                // below.
                if (s.Landed(now) || AdShowing(world)) break;
                if (now - s.since < kClaimWaitSeconds) break;
                // Reached with triedPlain false only after a double claim. The flag is set before
                // the retry, so a second failure ends in the warning instead of a loop.
                if (!s.triedPlain && claim) {
                    // The ad paid nothing (closed early, failed): the plain claim.
                    s.triedPlain = true;
                    s.Claim(world, claim, now);
                } else {
                    platform::Log::Warning("autoplay: the daily reward of day " +
                                           std::to_string(s.day) + " was not stored");
                    s.Enter(Daily::Phase::Done, now);
                }
                break;
            // Only a new handler leads out of here, by resetting the state to Menu, so a scene
            // yields at most one recorded claim.
            case Daily::Phase::Done:
                // The panel closes itself after a prize; one left open goes back to the menu.
                if (Shows(panel) && now - s.since > kLeaveSeconds) s.Tap(world, back, now);
                break;
        }
        return false;
    };
}

const std::vector<DailyClaim>& DailyClaims() {
    return Claims();
}

void DescribeDailyReward(std::ostream& out) {
    out << "daily reward: ";
    if (Claims().empty()) out << "nothing claimed";
    // Empty before the first claim and "; " from then on, as in "day 1 claimed, 100 coins; day 2
    // claimed, 400 coins (doubled by the rewarded ad)".
    const char* between = "";
    for (const DailyClaim& c : Claims()) {
        out << between << "day " << c.day << " claimed, " << c.paid
            << (c.gems ? " gems" : " coins");
        if (c.doubled) out << " (doubled by the rewarded ad)";
        between = "; ";
    }
    out << "\n";
}

}  // namespace app
