/*
 * Gathers the figures of one run and writes each to its label as it changes. Coins, artefact coins
 * and kills add up over the run, while the score and the survival bonus are replaced by the newest
 * value. At the end of a run the bonus is worked out from the survival time, shown in the total,
 * and then paid into the wallet by a separate call.
 */
#include "run/ResultManager.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Log.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"

namespace game {

namespace {

// The sum is made in 64 bits and clamped, so a full counter stays at INT32_MAX instead of
// overflowing.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t s = static_cast<int64_t>(a) + b;
    return s > INT32_MAX ? INT32_MAX : (s < INT32_MIN ? INT32_MIN : static_cast<int32_t>(s));
}

void Put(const platform::Ref<platform::Text>& label, int32_t value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace

void ResultManager::OnStart() {
    instance = *this;
    coinsCollected = 0;
    survivalBonus = 0;
    artifactCoinsTotal = 0;
    score = 0;
    kills = 0;
}

void ResultManager::UpdateCoins(int32_t newCoins) {
    coinsCollected = SaturatingAdd(coinsCollected, newCoins);
    Put(CoinsCollectedText, coinsCollected);
}

void ResultManager::UpdateKills(int32_t newKills) {
    kills = SaturatingAdd(kills, newKills);
    Put(killsText, kills);
}

void ResultManager::UpdateArtifactCoinText() {
    Put(artifactCoinText, artifactCoinsTotal);
}

void ResultManager::UpdateArtefact(int32_t newarte) {
    artifactCoinsTotal = SaturatingAdd(artifactCoinsTotal, newarte);
    UpdateArtifactCoinText();
}

void ResultManager::UpdateScore(int32_t newScore) {
    score = newScore;
    Put(scoreText, score);
}

// Pays 5 for less than a minute, then 10 for each full minute: 59 s gives 5, 60 s gives 10, and
// 125 s has two full minutes and gives 20.
int32_t ResultManager::CalculateSurvivalBonus(float seconds) {
    // No time (or a clock that went wrong) earns nothing.
    if (!(seconds > 0.f)) return 0;
    if (seconds < 60.f) return 5;
    const double tens = std::floor(static_cast<double>(seconds) / 60.0) * 10.0;
    // Converting a double beyond the int32 range is undefined, so the limit is tested before the
    // cast.
    return tens >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(tens);
}

void ResultManager::UpdatesurvivalBonus(float newarte, std::string timet) {
    if (survivalTimeText) survivalTimeText->text = std::move(timet);
    survivalBonus = CalculateSurvivalBonus(newarte);
    platform::Log::Info(std::to_string(survivalBonus) + "survival bonus is");
    Put(survivalBonusText, survivalBonus);
    UpdateTotalCoinText();
}

void ResultManager::UpdateTotalCoinText() {
    const int32_t total =
        SaturatingAdd(SaturatingAdd(coinsCollected, artifactCoinsTotal), survivalBonus);
    Put(totalCoinText, total);
}

void ResultManager::ResulbuttoN(bool no) {
    if (ResulDoubleRewardButton) ResulDoubleRewardButton->SetActive(no);
}

// Call UpdatesurvivalBonus first: the first call here uses up the one payment, even when the bonus
// is still 0 or the wallet is absent.
void ResultManager::PaySurvivalBonus() {
    if (bonusPaid_) return;
    bonusPaid_ = true;
    if (survivalBonus == 0) return;
    FinancialManager* wallet = FinancialManager::instance.Get();
    if (!wallet) {
        platform::Log::Error(
            "ResultManager: no FinancialManager in the scene; the survival bonus of " +
            std::to_string(survivalBonus) + " is not paid.");
        return;
    }
    wallet->AddCoins(survivalBonus);
    if (CashShow* show = CashShow::instance.Get()) show->UpdateText();
}

}  // namespace game
