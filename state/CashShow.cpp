/*
 * Copies the wallet's balances to the labels at the start and on each UpdateText; a change of
 * balance does not refresh them by itself.
 */
#include "state/CashShow.hpp"

#include "platform/core/Log.hpp"
#include "state/FinancialManager.hpp"
#include "state/NumberFormat.hpp"

namespace game {

void CashShow::OnStart() {
    instance = *this;
    UpdateText();
}

void CashShow::UpdateText() {
    FinancialManager* wallet = FinancialManager::instance.Get();
    if (!wallet) {
        platform::Log::Warning("CashShow: there is no wallet to show.");
        return;
    }
    if (auto* t = CoinsText.Get()) t->text = FormatCurrency(wallet->coins);
    if (auto* t = gemsText.Get()) t->text = FormatCurrency(wallet->gems);
}

std::string CashShow::FormatCurrency(int32_t value) {
    // Through 64 bits so that the lowest int32 has a magnitude.
    const int64_t wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string out;
    if (wide < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come, this one included: 1234567 has 6 left at index 1 and 3
        // at index 4. Without the test on i, "100" would start with a separator.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += NumberFormat::groupSeparator;
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace game
