// The catalogue, ad-unit and network settings from the user's settings file: defaults, values
// taken, bad values logged and ignored, and the values put in force.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AdsManager/CatalogueSettings.hpp"
#include "data/Settings.hpp"
#include "platform/core/Log.hpp"
#include "platform/net/HttpSettings.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;

class CatalogueSettingsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        game::data::ApplySettings(game::data::Settings{});
        fs::remove_all(dir_);
    }
    game::data::Settings Load(const std::string& text) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / "settings.json") << text;
        return game::data::LoadSettings(dir_ / "settings.json");
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_ =
        fs::temp_directory_path() / ("dinogame-catalogue-settings-" + std::to_string(::getpid()));
};

TEST_F(CatalogueSettingsTest, DefaultsLeaveTheCatalogueUnsetAndGiveTenSeconds) {
    const game::data::Settings s = Load("{}");
    EXPECT_EQ(s.catalogue.baseUrl, "");
    EXPECT_EQ(s.catalogue.recordId, 1);
    EXPECT_EQ(s.network.timeoutSeconds, 10.f);
    EXPECT_EQ(s.network.extraCaFile, "");
    for (const std::string* id : {&s.catalogue.bannerAdUnitId, &s.catalogue.interstitialAdUnitId,
                                  &s.catalogue.rewardedAdUnitId})
        EXPECT_EQ(id->size(), 38u);
}

TEST_F(CatalogueSettingsTest, TheFileSetsThemAndApplyPutsThemInForce) {
    LogCapture log;
    const game::data::Settings s = Load(R"({
        "catalogue": {"baseUrl": "https://games.example/api/games", "recordId": 12},
        "ads": {"bannerAdUnitId": "dg-ads-pub-1234567890123456/1111111111",
                "interstitialAdUnitId": "dg-ads-pub-1234567890123456/2222222222",
                "rewardedAdUnitId": "dg-ads-pub-1234567890123456/3333333333"},
        "network": {"requestTimeoutSeconds": 2.5, "extraCaFile": "certs/ca.pem"}})");
    EXPECT_TRUE(log.Lines().empty());
    game::data::ApplySettings(s);
    const game::CatalogueSettings& c = game::CatalogueSettings::Current();
    EXPECT_EQ(c.baseUrl, "https://games.example/api/games");
    EXPECT_EQ(c.recordId, 12);
    EXPECT_EQ(c.bannerAdUnitId, "dg-ads-pub-1234567890123456/1111111111");
    EXPECT_EQ(c.interstitialAdUnitId, "dg-ads-pub-1234567890123456/2222222222");
    EXPECT_EQ(c.rewardedAdUnitId, "dg-ads-pub-1234567890123456/3333333333");
    EXPECT_EQ(platform::HttpSettings::Current().timeoutSeconds, 2.5f);
    // Relative to the settings file's folder.
    EXPECT_EQ(platform::HttpSettings::Current().extraCaFile, (dir() / "certs/ca.pem").string());

    // A file without them puts the defaults back.
    game::data::ApplySettings(Load("{}"));
    EXPECT_EQ(game::CatalogueSettings::Current().baseUrl, "");
    EXPECT_EQ(platform::HttpSettings::Current().timeoutSeconds, 10.f);
}

TEST_F(CatalogueSettingsTest, BadValuesAreLoggedAndIgnored) {
    LogCapture log;
    const game::data::Settings s = Load(R"({
        "catalogue": {"baseUrl": "http://games.example/api/games", "recordId": 4294967296},
        "ads": {"bannerAdUnitId": "banner", "rewardedAdUnitId": 5},
        "network": {"requestTimeoutSeconds": 0, "extraCaFile": false}})");
    const game::data::Settings defaults;
    EXPECT_EQ(s.catalogue.baseUrl, "");
    EXPECT_EQ(s.catalogue.recordId, 1);
    EXPECT_EQ(s.catalogue.bannerAdUnitId, defaults.catalogue.bannerAdUnitId);
    EXPECT_EQ(s.catalogue.rewardedAdUnitId, defaults.catalogue.rewardedAdUnitId);
    EXPECT_EQ(s.network.timeoutSeconds, 10.f);
    EXPECT_EQ(s.network.extraCaFile, "");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "settings: catalogue.baseUrl must be an https:// address; ignored.",
                  "settings: catalogue.recordId is out of range; ignored.",
                  "settings: ads.bannerAdUnitId is not an ad-unit id; ignored.",
                  "settings: ads.rewardedAdUnitId must be a string; ignored.",
                  "settings: network.requestTimeoutSeconds must be more than 0 and at most "
                  "3600; ignored.",
                  "settings: network.extraCaFile must be a string; ignored.",
              }));

    log.Clear();
    Load(R"({"catalogue": "https://games.example", "network": []})");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"settings: catalogue must be an object; ignored.",
                                        "settings: network must be an object; ignored."}));
}

// They would go out as credentials: the address is refused and no catalogue is asked; the
// warning does not repeat them.
TEST_F(CatalogueSettingsTest, AnAddressWithAUserNameOrPasswordIsRefused) {
    for (const char* url :
         {"https://user:secret@games.example/api/games", "https://user@games.example/api/games",
          "https://:secret@games.example/api/games"}) {
        SCOPED_TRACE(url);
        LogCapture log;
        const game::data::Settings s =
            Load(std::string(R"({"catalogue": {"baseUrl": ")") + url + R"("}})");
        EXPECT_EQ(s.catalogue.baseUrl, "");
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"settings: catalogue.baseUrl must not hold a user name "
                                           "or password; ignored."});
        game::data::ApplySettings(s);
        EXPECT_EQ(game::CatalogueSettings::Current().baseUrl, "");
    }
}

}  // namespace

namespace {

TEST(CatalogueOptionTest, AnAddressWithAUserNameOrPasswordIsRefused) {
    for (const char* url :
         {"https://user:secret@local.test/api/games", "https://user@local.test/api/games",
          "http://user:secret@local.test/api/games"}) {
        SCOPED_TRACE(url);
        std::vector<std::string> args{"--headless", "--catalogue", url};
        const std::optional<std::string> error = game::data::TakeCatalogueOption(args);
        // Refused for its user information first, so the password is never echoed.
        EXPECT_EQ(error, "bad --catalogue: the address must not hold a user name or password");
        EXPECT_EQ(game::CatalogueSettings::Current().baseUrl, "");
    }
    game::CatalogueSettings::SetBaseUrlOverride(std::nullopt);
}

TEST(CatalogueOptionTest, TheCommandLinesAddressWinsOverTheFiles) {
    std::vector<std::string> args{"--headless", "--catalogue", "https://local.test/api/games",
                                  "--seed", "3"};
    EXPECT_EQ(game::data::TakeCatalogueOption(args), std::nullopt);
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--seed", "3"}));
    game::data::Settings fromFile;
    fromFile.catalogue.baseUrl = "https://file.test/api/games";
    game::data::ApplySettings(fromFile);
    EXPECT_EQ(game::CatalogueSettings::Current().baseUrl, "https://local.test/api/games");

    std::vector<std::string> none{"--catalogue"};
    EXPECT_EQ(game::data::TakeCatalogueOption(none), "--catalogue needs an address");
    std::vector<std::string> plain{"--catalogue", "http://local.test/api/games"};
    EXPECT_EQ(game::data::TakeCatalogueOption(plain),
              "bad --catalogue: http://local.test/api/games (must be an https:// address)");

    game::CatalogueSettings::SetBaseUrlOverride(std::nullopt);
    game::data::ApplySettings(game::data::Settings{});
    EXPECT_EQ(game::CatalogueSettings::Current().baseUrl, "");
}

}  // namespace
