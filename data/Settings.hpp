// Settings a phone build keeps outside the code, with their defaults; the user's file may override
// them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AdsManager/CatalogueSettings.hpp"
#include "platform/net/HttpSettings.hpp"

namespace game::data {

struct Settings {
    // The wallet's scramble key (27 ASCII digits); empty keeps the built-in one.
    std::string walletEncryptionKey;
    // The games service's identifiers by their setting's name (an achievement's name, or
    // "leaderboardId"); the built-in identifier stands for every name not given. File:
    // "achievements": {"BabyFeast": "...", "leaderboardId": "..."}.
    std::map<std::string, std::string, std::less<>> achievementIds;
    // The keyboard test weapon (developer builds only). Default off. File:
    // "developer": {"testWeapon": true}.
    bool testWeapon = false;
    // The game-catalogue service, the record asked for and the ad-unit ids. File:
    // "catalogue": {"baseUrl": "https://host/api/games", "recordId": 1},
    // "ads": {"bannerAdUnitId": "...", "interstitialAdUnitId": "...", "rewardedAdUnitId": "..."}.
    CatalogueSettings catalogue;
    // Every HTTPS request's time-out and the extra certificate authorities (a relative path is
    // taken from the settings file's folder). File:
    // "network": {"requestTimeoutSeconds": 10, "extraCaFile": "ca.pem"}.
    platform::HttpSettings network;
};

// The largest settings file read; a larger one is refused.
inline constexpr size_t kMaxSettingsBytes = size_t{1} << 20;

// A missing file gives the defaults; one that cannot be read, is over kMaxSettingsBytes or is
// malformed is logged and gives the defaults too. A value of the wrong type, or an identifier
// name no achievement has, is logged and ignored; the rest of the file still counts.
Settings LoadSettings(const std::filesystem::path& file);
// Puts the settings in force for the scenes built from now on: each group starts again from its
// built-in values, so a setting left out of the file is back at its default.
void ApplySettings(const Settings& settings);

// Takes "--catalogue URL" out of the command line: that address (https:// only) then wins over
// the settings file's for the rest of the process. An error text when the option has no address
// or a bad one.
std::optional<std::string> TakeCatalogueOption(std::vector<std::string>& args);

}  // namespace game::data
