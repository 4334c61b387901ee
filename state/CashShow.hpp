// Shows the wallet's two balances as grouped numbers on two labels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class CashShow : public platform::Component {
  public:
    static inline platform::Ref<CashShow> instance;

    platform::Ref<platform::StyledText> CoinsText;
    platform::Ref<platform::StyledText> gemsText;

    // The last one enabled is the instance; only the start refreshes the labels.
    void OnEnable() override { instance = *this; }
    void OnStart() override;

    void UpdateText();
    // "#,##0" with the current group separator: 1000 -> "1,000", -1234567 -> "-1,234,567".
    static std::string FormatCurrency(int32_t value);

    static void Messages(platform::MessageTable& t) { t.Add("UpdateText", &CashShow::UpdateText); }
};

}  // namespace game
