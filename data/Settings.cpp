#include "data/Settings.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/core/Log.hpp"
#include "run/AchievementSettings.hpp"
#include "state/WalletSettings.hpp"
#include "world/DeveloperSettings.hpp"

namespace game::data {

namespace {

void ReadAchievements(const nlohmann::json& doc, Settings& s) {
    auto ids = doc.find("achievements");
    if (ids == doc.end()) return;
    if (!ids->is_object()) {
        platform::Log::Warning("settings: achievements must be an object; ignored.");
        return;
    }
    AchievementSettings names;
    for (auto it = ids->begin(); it != ids->end(); ++it) {
        if (!names.Find(it.key())) {
            platform::Log::Warning("settings: achievements." + it.key() +
                                   " names no achievement; ignored.");
        } else if (!it->is_string()) {
            platform::Log::Warning("settings: achievements." + it.key() +
                                   " must be a string; ignored.");
        } else {
            s.achievementIds[it.key()] = it->get<std::string>();
        }
    }
}

}  // namespace

Settings LoadSettings(const std::filesystem::path& file) {
    Settings s;
    const auto unusable = [&](const std::string& why) {
        platform::Log::Warning("Cannot read the settings file " + file.string() + " (" + why +
                               "); using defaults.");
        return s;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return s;
    if (ec) return unusable(ec.message());
    if (status.type() == std::filesystem::file_type::directory)
        return unusable("it is a directory");
    if (status.type() != std::filesystem::file_type::regular)
        return unusable("it is not a regular file");

    // Read whole before parsing: the parser reads the stream unguarded, so a read error there
    // would be an exception, and a huge file would be parsed at great cost for nothing.
    std::ifstream in(file, std::ios::binary);
    if (!in) return unusable(std::strerror(errno));
    std::string text(kMaxSettingsBytes + 1, '\0');
    try {
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit);
    }
    if (in.bad()) return unusable("read error");
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSettingsBytes) {
        platform::Log::Warning("The settings file " + file.string() +
                               " is larger than 1 MiB; using defaults.");
        return s;
    }

    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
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
    ReadAchievements(doc, s);
    if (auto dev = doc.find("developer"); dev != doc.end()) {
        if (!dev->is_object()) {
            platform::Log::Warning("settings: developer must be an object; ignored.");
        } else if (auto weapon = dev->find("testWeapon"); weapon != dev->end()) {
            if (weapon->is_boolean())
                s.testWeapon = weapon->get<bool>();
            else
                platform::Log::Warning(
                    "settings: developer.testWeapon must be true or false; "
                    "ignored.");
        }
    }
    return s;
}

void ApplySettings(const Settings& settings) {
    WalletSettings wallet;
    if (!settings.walletEncryptionKey.empty()) wallet.encryptionKey = settings.walletEncryptionKey;
    WalletSettings::Set(wallet);  // logs and keeps the built-in key when the value is unusable

    AchievementSettings ids;
    for (const auto& [name, id] : settings.achievementIds)
        if (std::string* field = ids.Find(name)) *field = id;
    // Back to the built-in identifiers first: an empty one in the file then keeps the built-in
    // one (with a warning), never an earlier file's.
    AchievementSettings::Reset();
    AchievementSettings::Set(ids);

    DeveloperSettings developer;
    developer.testWeapon = settings.testWeapon;
    DeveloperSettings::Set(developer);
}

}  // namespace game::data
