// Shows the older cash total, which is separate from the wallet and never spent.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class CashPanelHandler : public platform::Component {
  public:
    static inline platform::Ref<CashPanelHandler> instance;

    platform::Ref<platform::Text> CastTotalText;
    platform::Ref<platform::GameObject> Cashpanel;

    void OnStart() override;

    void UpdateCashText();
    // Opens the panel and adds 50 to the stored total (not flushed), stopping at the int32 limit.
    void CashPanelShow();

    static void Messages(platform::MessageTable& t) {
        t.Add("CashPanelShow", &CashPanelHandler::CashPanelShow);
        t.Add("UpdateCashText", &CashPanelHandler::UpdateCashText);
    }
};

}  // namespace game
