// A purchase killed at a commit boundary pays once: a child process buys on a store on disk and is
// killed with SIGKILL as it begins its first or second write transaction of the purchase; the
// next launch on that file finds the spend and what it bought together, or neither.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/LocalClock.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "tests/menus/CommitKill.hpp"
#include "tests/menus/daily/DailyScene.hpp"
#include "tests/menus/garage/GarageScene.hpp"

namespace {

namespace fs = std::filesystem;
using game::FinancialManager;

constexpr int kCoins = 100000;
constexpr int kGems = 1000;
constexpr int kDinosaur = 2;  // locked in a fresh store
constexpr int kAbility = 1;   // bite

enum class Purchase { CoinUnlock, GemUnlock, Claim, DoubledClaim, Upgrade };

struct Case {
    const char* name;
    Purchase what;
    int killAt;  // the write transaction, counted from the purchase's start, that is killed
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

bool Daily(Purchase p) {
    return p == Purchase::Claim || p == Purchase::DoubledClaim;
}

// One launch of the game on the store at `file`: its scene loaded and its starts run.
class Launch {
  public:
    Launch(const fs::path& file, Purchase what, const platform::LocalDateTime& device) {
        platform::Prefs::Open(file);
        tw_.emplace(Daily(what) ? 0.25f : 1.f / 60.f, 20261227);
        (*tw_)->Module<platform::StorageModule>();
        platform::LocalClock::Get().Set(device);
        (*tw_)->RegisterScene(1, "Main",
                              Daily(what) ? daily_test::BuildScene : garage_test::BuildScene);
        (*tw_)->LoadSceneNow(1);
        tw_->Frame();
    }
    ~Launch() {
        tw_.reset();  // the destroy callbacks save, then the store is committed
        platform::Prefs::Close();
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // For a child that leaves with _exit: the world's folder would outlive it.
    void RemoveDataDir() {
        std::error_code ec;
        fs::remove_all(tw_->dataDir(), ec);
    }

  private:
    std::optional<testing_support::TestWorld> tw_;
};

class PurchaseKillTest : public ::testing::TestWithParam<Case> {
  protected:
    PurchaseKillTest() {
        std::string pattern = (fs::temp_directory_path() / "dg-purchase-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        file_ = dir_ / platform::Prefs::kFileName;
    }
    ~PurchaseKillTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A store with a full wallet, committed and closed before the child forks.
    void PrepareStore() {
        platform::PreferencesStore store(file_);
        store.SetString(
            FinancialManager::CoinsKey,
            FinancialManager::Encrypt(std::to_string(kCoins), FinancialManager::EncryptionKey()));
        store.SetString(
            FinancialManager::GemsKey,
            FinancialManager::Encrypt(std::to_string(kGems), FinancialManager::EncryptionKey()));
        store.SetInt("TutorialCompleted", 1);
    }

    static void Buy(Purchase what) {
        switch (what) {
            case Purchase::CoinUnlock:
            case Purchase::GemUnlock: {
                game::CarGarageHandler& garage = *game::CarGarageHandler::instance;
                garage.current = kDinosaur;
                if (what == Purchase::CoinUnlock)
                    garage.UnlockButton();
                else
                    garage.GemsUnlockButton();
                break;
            }
            case Purchase::Claim:
            case Purchase::DoubledClaim:
                game::DailyRewardHandler::instance->isDouble = what == Purchase::DoubledClaim;
                game::DailyRewardHandler::instance->OnClaimClick();
                break;
            case Purchase::Upgrade:
                game::CarGarageHandler::instance->current = kDinosaur;
                game::UpgradeHandler::instance->UpgradeAbility(kAbility);
                break;
        }
    }

    // The child: launch, arm the kill, buy, and leave without committing anything more.
    [[noreturn]] void Child(const Case& c) {
        int code = 3;
        if (commit_kill::Install()) {
            Launch game(file_, c.what, daily_test::kT0);
            commit_kill::Arm(c.killAt);
            Buy(c.what);
            commit_kill::Arm(0);
            game.RemoveDataDir();
            code = 0;
        }
        ::_exit(code);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_P(PurchaseKillTest, TheNextLaunchFindsThePurchasePaidOnceOrNotAtAll) {
    const Case c = GetParam();
    ASSERT_FALSE(dir_.empty());
    PrepareStore();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Child(c);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    // A purchase is one write transaction: killed as it begins, nothing of it lands; there is no
    // second one to be killed at.
    EXPECT_EQ(killed, c.killAt == 1);

    Launch next(file_, c.what, daily_test::HoursAfter(daily_test::kT0, 1));
    const FinancialManager& wallet = *FinancialManager::instance;
    switch (c.what) {
        case Purchase::CoinUnlock:
        case Purchase::GemUnlock: {
            const game::CarGarageHandler& garage = *game::CarGarageHandler::instance;
            const game::Cars& car = garage.carlist[kDinosaur];
            const bool gems = c.what == Purchase::GemUnlock;
            const bool owned = garage.IsUnlocked(kDinosaur);
            EXPECT_EQ(owned, !killed);
            EXPECT_EQ(wallet.coins, kCoins - (owned && !gems ? car.UnlockPrice : 0));
            EXPECT_EQ(wallet.gems, kGems - (owned && gems ? car.UnlockPriceGems : 0));
            break;
        }
        case Purchase::Claim:
        case Purchase::DoubledClaim: {
            const platform::DailyRewards& kit = *platform::DailyRewards::instance;
            const bool claimed =
                platform::Prefs::GetInt(platform::DailyRewards::LastRewardKey) == 1;
            EXPECT_EQ(claimed, !killed);
            EXPECT_EQ(kit.availableReward, claimed ? 0 : 1);
            const int prize = kit.rewards.at(0) * (c.what == Purchase::DoubledClaim ? 2 : 1);
            EXPECT_EQ(wallet.coins, kCoins + (claimed ? prize : 0));
            EXPECT_EQ(wallet.gems, kGems);
            break;
        }
        case Purchase::Upgrade: {
            game::UpgradeHandler& upgrades = *game::UpgradeHandler::instance;
            const game::RexUpgradeManager& rules = *upgrades.rexUpgradeManager;
            const game::UpgradeAbles& row = rules.rexUpgrades[kDinosaur];
            const int level = rules.GetUpgradeLevel(row.BiteKey);
            EXPECT_EQ(level, killed ? 0 : 1);
            EXPECT_EQ(wallet.coins, kCoins - (level == 1 ? row.upgradeCostsInCoins.at(0) : 0));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, PurchaseKillTest,
    ::testing::Values(Case{"CoinUnlockKilledAtItsFirstWrite", Purchase::CoinUnlock, 1},
                      Case{"CoinUnlockKilledAtItsSecondWrite", Purchase::CoinUnlock, 2},
                      Case{"GemUnlockKilledAtItsFirstWrite", Purchase::GemUnlock, 1},
                      Case{"GemUnlockKilledAtItsSecondWrite", Purchase::GemUnlock, 2},
                      Case{"ClaimKilledAtItsFirstWrite", Purchase::Claim, 1},
                      Case{"ClaimKilledAtItsSecondWrite", Purchase::Claim, 2},
                      Case{"DoubledClaimKilledAtItsFirstWrite", Purchase::DoubledClaim, 1},
                      Case{"DoubledClaimKilledAtItsSecondWrite", Purchase::DoubledClaim, 2},
                      Case{"UpgradeKilledAtItsFirstWrite", Purchase::Upgrade, 1},
                      Case{"UpgradeKilledAtItsSecondWrite", Purchase::Upgrade, 2}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
