#include "data/Settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "state/WalletSettings.hpp"

namespace game::data {

Settings LoadSettings(const std::filesystem::path& file) {
    Settings s;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return s;
    std::ifstream in(file);
    if (!in) {
        platform::Log::Warning("Cannot read the settings file " + file.string() +
                               "; using defaults.");
        return s;
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        platform::Log::Warning("The settings file " + file.string() +
                               " is not a JSON object; using defaults.");
        return s;
    }
    if (auto wallet = doc.find("wallet"); wallet != doc.end() && wallet->is_object()) {
        if (auto key = wallet->find("encryptionKey"); key != wallet->end()) {
            if (key->is_string())
                s.walletEncryptionKey = key->get<std::string>();
            else
                platform::Log::Warning("settings: wallet.encryptionKey must be a string; ignored.");
        }
    }
    return s;
}

void ApplySettings(const Settings& settings) {
    WalletSettings wallet;
    if (!settings.walletEncryptionKey.empty()) wallet.encryptionKey = settings.walletEncryptionKey;
    WalletSettings::Set(wallet);  // logs and keeps the built-in key when the value is unusable
}

}  // namespace game::data
