// Settings of the wallet's stored form; the app may override them from the user's settings file.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct WalletSettings {
    // Changing it makes balances stored under the old key read back wrong: mostly as other
    // numbers, with no warning (each digit moves by the keys' difference); only a result that
    // is not a number counts as unreadable (0, and the stored text is kept).
    static constexpr std::string_view kBuiltInEncryptionKey = "739150284617305928461730592";
    static_assert(kBuiltInEncryptionKey.size() == 27);

    // 27 ASCII decimal digits; the scramble key of stored balances.
    std::string encryptionKey{kBuiltInEncryptionKey};

    static const WalletSettings& Current();
    // Keeps the current settings (with a warning) when the key is not 27 ASCII digits.
    static bool Set(WalletSettings settings);
    static void Reset() { Set(WalletSettings{}); }
};

}  // namespace game
