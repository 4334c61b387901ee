#include "AdsManager/AdsInit.hpp"

#include <functional>

#include "platform/services/AdSdk.hpp"

namespace game {

void AdsInit::OnCreate() {
    // One shared completion callback; nothing waits for it.
    static const std::function<void()> initialized = [] {};
    platform::AdSdk::Get().Initialize(initialized);
}

}  // namespace game
