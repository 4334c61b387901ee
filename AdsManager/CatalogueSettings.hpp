// Where the game-catalogue service is and which record is this game's, with the ad-unit ids of
// the ad controllers; the app may override them from the user's settings file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct CatalogueSettings {
    // The service's HTTPS base address, whose path is "/api/games". Default unset: no request
    // is sent and ads stay disallowed.
    std::string baseUrl;
    // The record asked for (its GameID). Default 1.
    int32_t recordId = 1;
    // Ad-unit ids of the banner, interstitial and rewarded controllers (38 characters each).
    // Defaults: the stand-in network's test units.
    std::string bannerAdUnitId = "dg-ads-pub-0000000000000001/0000000001";
    std::string interstitialAdUnitId = "dg-ads-pub-0000000000000001/0000000002";
    std::string rewardedAdUnitId = "dg-ads-pub-0000000000000001/0000000003";

    static const CatalogueSettings& Current();
    static void Set(CatalogueSettings settings);
    static void Reset() { Set(CatalogueSettings{}); }
    // The command line's address: wins over baseUrl whatever Set is given later; none ends it.
    static void SetBaseUrlOverride(std::optional<std::string> url);
};

}  // namespace game
