// The scene's ads object asking the loopback catalogue at start: a record with Status 1 allows
// ads; every failure (and no address at all) leaves them disallowed with the exact lines, and
// the frames go on meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AdsManager/AdsManager.hpp"
#include "data/Ads.hpp"
#include "platform/core/Log.hpp"
#include "tests/ads/catalogue/CatalogueServer.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using namespace std::chrono_literals;
using cataloguetest::CatalogueServer;
using platform::LogCapture;

// The catalogue's lines, in order, without the ad SDK's.
std::vector<std::string> CatalogueLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
        for (const char* p : {"Error getting games: ", "Failed to fetch game.", "Game Name: ",
                              "isAllowed: ", "AdsManager: the catalogue", "GamesClient "})
            if (l.text.rfind(p, 0) == 0) out.push_back(l.text);
    return out;
}

TEST(CatalogueGateTest, OnlyARecordWithStatusOneAllowsAds) {
    using C = CatalogueServer::Cert;
    struct Case {
        const char* name;
        C cert;
        int status;
        std::string body;
        bool hold;
        bool allowed;
        std::vector<std::string> lines;  // one ending in '*': how the line starts
    };
    const Case cases[] = {
        {"allowed",
         C::Trusted,
         200,
         R"({"GameID":1,"GameName":"Dino Hunt","Status":1})",
         false,
         true,
         {"Game Name: Dino Hunt", "isAllowed: True"}},
        {"status 2",
         C::Trusted,
         200,
         R"({"GameID":1,"GameName":"Dino Hunt","Status":2})",
         false,
         false,
         {"Game Name: Dino Hunt", "isAllowed: False"}},
        {"null", C::Trusted, 200, "null", false, false, {"Failed to fetch game."}},
        // Redirects are not followed, and their own body is not the record.
        {"301",
         C::Trusted,
         301,
         R"({"GameID":1,"GameName":"Dino Hunt","Status":1})",
         false,
         false,
         {"Error getting games: HTTP/1.1 301 Moved Permanently", "Failed to fetch game."}},
        {"307",
         C::Trusted,
         307,
         R"({"GameID":1,"GameName":"Dino Hunt","Status":1})",
         false,
         false,
         {"Error getting games: HTTP/1.1 307 Temporary Redirect", "Failed to fetch game."}},
        // The name is the server's: it cannot forge a line, reach the terminal or make a huge one.
        {"name with a line break",
         C::Trusted,
         200,
         R"({"GameID":1,"GameName":"Dino\nisAllowed: True","Status":0})",
         false,
         false,
         {"Game Name: Dino?isAllowed: True", "isAllowed: False"}},
        {"name with escape codes",
         C::Trusted,
         200,
         R"({"GameID":1,"GameName":"\u001b[2J\u001b]0;title\u0007Dino","Status":1})",
         false,
         true,
         {"Game Name: ?[2J?]0;title?Dino", "isAllowed: True"}},
        {"name of 1 MiB",
         C::Trusted,
         200,
         R"({"GameID":1,"GameName":")" + std::string(size_t{1} << 20, 'n') + R"(","Status":0})",
         false,
         false,
         {"Game Name: " + std::string(200, 'n') + "...", "isAllowed: False"}},
        {"500",
         C::Trusted,
         500,
         "",
         false,
         false,
         {"Error getting games: HTTP/1.1 500 Internal Server Error", "Failed to fetch game."}},
        {"never answers",
         C::Trusted,
         200,
         "{}",
         true,
         false,
         {"Error getting games: Timeout was reached (*", "Failed to fetch game."}},
        {"self-signed",
         C::SelfSigned,
         200,
         "{}",
         false,
         false,
         {"Error getting games: SSL peer certificate*", "Failed to fetch game."}},
        {"malformed",
         C::Trusted,
         200,
         R"({"Status":1,)",
         false,
         false,
         {"AdsManager: the catalogue request failed: the answer is not valid JSON*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueServer server(1.f, c.cert);
        server.Answer("/api/games/1", c.status, c.body);
        if (c.hold) server.Hold("/api/games/1");
        testing_support::TestWorld tw;
        LogCapture log;
        game::AdsManager& ads = game::data::BuildAds(tw.world());
        const auto lines = [&] { return CatalogueLines(log); };
        const nettest::FrameRun run = nettest::RunFramesUntil(
            tw.world(), [&] { return lines().size() >= c.lines.size(); }, 20s);
        tw.Frames(3);
        EXPECT_EQ(ads.isAllowed, c.allowed);
        EXPECT_LT(run.longest, 500ms);
        const std::vector<std::string> got = lines();
        ASSERT_EQ(got.size(), c.lines.size()) << ::testing::PrintToString(got);
        for (size_t i = 0; i < got.size(); ++i) {
            const std::string& want = c.lines[i];
            if (want.ends_with('*'))
                EXPECT_EQ(got[i].rfind(want.substr(0, want.size() - 1), 0), 0u) << got[i];
            else
                EXPECT_EQ(got[i], want);
        }
    }
}

TEST(CatalogueGateTest, WithNoAddressAdsAreDisallowedAtOnceAndNothingWaits) {
    testing_support::TestWorld tw;
    LogCapture log;
    game::AdsManager& ads = game::data::BuildAds(tw.world());
    tw.Frame();  // the start runs the whole fetch
    EXPECT_EQ(CatalogueLines(log),
              (std::vector<std::string>{"Error getting games: no catalogue address is set",
                                        "Failed to fetch game."}));
    tw.Seconds(31.f);
    EXPECT_FALSE(ads.isAllowed);
    EXPECT_EQ(CatalogueLines(log).size(), 2u);  // once
}

}  // namespace
