#include "state/WalletSettings.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"

namespace game {
namespace {
WalletSettings& Stored() {
    static WalletSettings settings;
    return settings;
}
}  // namespace

const WalletSettings& WalletSettings::Current() {
    return Stored();
}

bool WalletSettings::Set(WalletSettings settings) {
    const std::string& k = settings.encryptionKey;
    if (k.size() != 27 ||
        !std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        platform::Log::Warning(
            "Wallet settings: the encryption key must be 27 digits; kept the current key.");
        return false;
    }
    Stored() = std::move(settings);
    return true;
}

}  // namespace game
