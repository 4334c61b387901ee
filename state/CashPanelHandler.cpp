/*
 * Keeps the running total in the preferences store alone, so each refresh of the label reads the
 * stored number again.
 */
#include "state/CashPanelHandler.hpp"

#include <limits>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

void CashPanelHandler::OnStart() {
    instance = *this;
    UpdateCashText();
}

void CashPanelHandler::UpdateCashText() {
    if (auto* t = CastTotalText.Get())
        t->text = std::to_string(platform::Prefs::GetInt(StringKeys::Key_CashtOTAL, 0));
}

void CashPanelHandler::CashPanelShow() {
    if (auto* panel = Cashpanel.Get()) panel->SetActive(true);
    const int total = platform::Prefs::GetInt(StringKeys::Key_CashtOTAL, 0);
    constexpr int kTop = std::numeric_limits<int>::max();
    // Compared before adding, because a sum past the int limit is undefined: 2147483597 still
    // takes the full 50, and anything higher becomes 2147483647.
    if (total > kTop - 50)
        platform::Log::Warning(
            "CashPanelHandler: cash total limit reached; the total stops there.");
    platform::Prefs::SetInt(StringKeys::Key_CashtOTAL, total > kTop - 50 ? kTop : total + 50);
    UpdateCashText();
}

}  // namespace game
