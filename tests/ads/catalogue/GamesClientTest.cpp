// The catalogue client and its manager against a real HTTPS service on the loopback interface:
// the addresses built, the answers read, the error lines, and every failure of the network, the
// service or its certificate ending as none (or a failed task for a malformed answer) while the
// frames go on.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AdsManager/CatalogueSettings.hpp"
#include "AdsManager/GamesClient.hpp"
#include "AdsManager/GamesClientManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "tests/ads/catalogue/CatalogueServer.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using namespace std::chrono_literals;
using cataloguetest::CatalogueServer;
using game::Game;
using game::GamesClient;
using game::GamesClientManager;
using platform::LogCapture;
using platform::LogLevel;
using platform::Task;

// The body most cases serve; DinoHunt() below is the same record as the client should read it, so
// a change to one needs the same change in the other.
constexpr const char* kDino =
    R"({"GameID":7,"GameName":"Dino Hunt","PackageName":"com.dino.hunt","Status":1})";

class CatalogueClientTest : public ::testing::Test {
  protected:
    // Runs the world's frames until the task has ended, by result or by failure, and gives back
    // how many frames ran and how long the longest took. It asserts nothing itself, so the tests
    // check the task's state before they read Result(), which throws for a failed one.
    template <class T>
    nettest::FrameRun Await(const Task<T>& t) {
        return nettest::RunFramesUntil(tw.world(), [&] { return t.IsCompleted(); });
    }
    // Sets the address on the fixture's one component and returns that same component, so later
    // calls through `client` in a test keep the address given here.
    GamesClient& Client(const std::string& baseUrl) {
        client.baseUrl = baseUrl;
        return client;
    }

    // Declared first because members are built in this order and destroyed in reverse: the object
    // and components below need a world when they are made, and the references must not outlast
    // it.
    testing_support::TestWorld tw;
    platform::GameObject& ads = testing_support::MakeObject("AdsManager");
    GamesClient& client = ads.AddComponent<GamesClient>();
    // Its gamesClient is left unassigned here; the tests that go through the manager set it, and
    // one relies on it being unset.
    GamesClientManager& manager = ads.AddComponent<GamesClientManager>();
};

Game DinoHunt() {
    Game g;
    g.GameID = 7;
    g.GameName = "Dino Hunt";
    g.PackageName = "com.dino.hunt";
    g.Status = 1;
    return g;
}

// The id is appended to the base address after a slash, so a base ending in /api/games and id 7
// give /api/games/7.
TEST_F(CatalogueClientTest, GetOneByIdAsksForTheIdUnderTheBaseAddress) {
    CatalogueServer server;
    server.Answer("/api/games/7", 200, kDino);
    LogCapture log;
    auto t = Client(server.baseUrl()).GetGamesAsync(7);
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), DinoHunt());
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].method, "GET");
    EXPECT_EQ(server.seen()[0].target, "/api/games/7");
    // A successful read writes no line at any level.
    EXPECT_TRUE(log.Lines().empty());

    // A trailing slash is kept: nothing normalises the two slashes.
    server.Answer("/api/games//7", 200, kDino);
    // The base now ends in a slash and the client adds its own before the id, hence the empty
    // segment in the path.
    auto twice = Client(server.baseUrl() + "/").GetGamesAsync(7);
    Await(twice);
    ASSERT_TRUE(twice.IsCompleted());
    EXPECT_EQ(twice.Result(), DinoHunt());
    EXPECT_EQ(server.seen().back().target, "/api/games//7");
}

// Both answers end as none, so the log is what tells them apart: a JSON null is a valid "no such
// record" and stays silent, while an HTTP error status writes a line.
TEST_F(CatalogueClientTest, NullIsNoRecordAndA404IsAnErrorLine) {
    CatalogueServer server;
    server.Answer("/api/games/1", 200, "null");
    LogCapture log;
    auto none = Client(server.baseUrl()).GetGamesAsync(1);
    Await(none);
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_EQ(none.Result(), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());

    auto missing = client.GetGamesAsync(404);  // nothing answers that path
    Await(missing);
    ASSERT_TRUE(missing.IsCompleted());
    EXPECT_EQ(missing.Result(), std::nullopt);
    // Compares the whole log, so a second line or another level would fail here too. The capture
    // also covers the null answer above, which added nothing.
    EXPECT_EQ(log.Lines(), (std::vector<platform::LogLine>{
                               {LogLevel::Error, "Error getting games: HTTP/1.1 404 Not Found"}}));
}

// The overload without an id asks for the base address itself and hands back the first element of
// the array. An empty array has no first element, and that is a failure of the task, not none.
TEST_F(CatalogueClientTest, GetAllGivesTheFirstRecordAndFailsOnAnEmptyList) {
    CatalogueServer server;
    // The second record has another id and no name, so a client that took the last element, or
    // mixed the two, would not equal DinoHunt().
    server.Answer("/api/games", 200, std::string("[") + kDino + R"(,{"GameID":8,"Status":0}])");
    LogCapture log;
    auto first = Client(server.baseUrl()).GetGamesAsync();
    Await(first);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result(), DinoHunt());

    // Answering the same path again replaces the list served before.
    server.Answer("/api/games", 200, "[]");
    auto empty = client.GetGamesAsync();
    Await(empty);
    ASSERT_TRUE(empty.IsFaulted());
    // Result() rethrows what the task failed with, so this checks the kind of failure as well as
    // the fact of it.
    EXPECT_THROW((void)empty.Result(), game::GameFormatError);
    EXPECT_TRUE(log.Lines().empty());  // the failure goes to whoever awaits, not the log
}

// Characters that have a meaning in an address are percent-encoded, so a name can neither climb
// out of byPackageName nor start a query or a fragment.
TEST_F(CatalogueClientTest, APackageNameStaysOnePathSegment) {
    CatalogueServer server;
    // Each pair is a name and the raw target it must produce. Dots inside a longer name stay as
    // they are, but a name that is just two dots has them encoded, since a plain ".." segment
    // means the parent directory.
    const std::pair<const char*, const char*> names[] = {
        {"com.dino/../../admin", "/api/games/byPackageName/com.dino%2F..%2F..%2Fadmin"},
        {"com.dino hunt", "/api/games/byPackageName/com.dino%20hunt"},
        {"com.dino?Status=1#x", "/api/games/byPackageName/com.dino%3FStatus%3D1%23x"},
        {"..", "/api/games/byPackageName/%2E%2E"},
    };
    // Called for its effect on the shared client; the loop uses `client` directly.
    Client(server.baseUrl());
    for (const auto& [name, target] : names) {
        SCOPED_TRACE(name);
        server.Answer(target, 200, kDino);
        auto t = client.GetGameByPackageNameAsync(name);
        Await(t);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_EQ(t.Result(), DinoHunt());
        // The target as it went over the wire, still encoded. The answer is registered under the
        // same text, so an encoding that differed would get a 404 as well.
        EXPECT_EQ(server.seen().back().target, target);
    }
    LogCapture log;
    auto unknown = client.GetGameByPackageNameAsync("com.nobody");
    Await(unknown);
    ASSERT_TRUE(unknown.IsCompleted());
    EXPECT_EQ(unknown.Result(), std::nullopt);
    // The lookup by name has its own wording, apart from the "Error getting games" of the other
    // reads.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"Error getting game by package name: HTTP/1.1 404 Not Found"});
}

// On success the task gives the record that was sent and ignores the body of the answer; on an
// error status it gives none and one line.
TEST_F(CatalogueClientTest, PutSendsTheRecordAndGivesBackWhatItSent) {
    CatalogueServer server;
    // Served under id 5 but holding id 7, so the comparison with g below fails if the client ever
    // parses the answer instead.
    server.Answer("/api/games/5", 200, kDino);  // another record in the answer
    Game g;
    g.GameID = 5;
    g.PackageName = "com.dino.five";
    g.Status = 1;
    LogCapture log;
    auto t = Client(server.baseUrl()).PutGameAsync(g);
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), g);
    const nettest::Seen put = server.seen().back();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.target, "/api/games/5");
    // The exact text, key order included. GameName was never set on g, and it goes out as null
    // rather than being left out.
    EXPECT_EQ(put.body, R"({"GameID":5,"GameName":null,"PackageName":"com.dino.five","Status":1})");
    EXPECT_EQ(put.headers.find("Content-Type")->second, "application/json");
    EXPECT_EQ(put.headers.count("Authorization"), 0u);
    EXPECT_TRUE(log.Lines().empty());

    server.Answer("/api/games/5", 500, "");
    auto failed = client.PutGameAsync(g);
    Await(failed);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_EQ(failed.Result(), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Error putting game: HTTP/1.1 500 Internal Server Error"});
}

// Refusal and success differ in the returned bool alone; unlike the reads and the put, a delete
// that gets an error status writes no line.
TEST_F(CatalogueClientTest, DeleteIsTrueOrFalseAndLogsNothing) {
    CatalogueServer server;
    server.Answer("/api/games/3", 204, "");
    server.Answer("/api/games/4", 403, "no");
    LogCapture log;
    // Both requests are in flight together on one client, so each task must get the answer to its
    // own path.
    auto ok = Client(server.baseUrl()).DeleteGameAsync(3);
    auto refused = client.DeleteGameAsync(4);
    nettest::RunFramesUntil(tw.world(), [&] { return ok.IsCompleted() && refused.IsCompleted(); });
    ASSERT_TRUE(ok.IsCompleted() && refused.IsCompleted());
    EXPECT_TRUE(ok.Result());
    EXPECT_FALSE(refused.Result());
    // The two may reach the server in either order, so the check does not rely on positions.
    for (const auto& s : server.seen()) EXPECT_EQ(s.method, "DELETE");
    EXPECT_TRUE(log.Lines().empty());
}

// Every way the scheduler's request can fail: none (or a failed task), the client's line, and
// the frames going on throughout.
TEST_F(CatalogueClientTest, TheFaultMatrixEndsInNoRecordAndNoFrameWaits) {
    enum class Outcome { Line, Failed };
    struct Case {
        const char* name;
        CatalogueServer::Cert cert;
        bool listening;
        int status;
        const char* body;
        bool hold;
        Outcome outcome;
        const char* line;        // how the error line starts
        size_t headerBytes = 0;  // one header line of that many bytes in the answer
    };
    using C = CatalogueServer::Cert;
    const Case cases[] = {
        // Not followed: its own body, a record that allows ads, is not the answer.
        {"redirect", C::Trusted, true, 302, R"({"GameID":1,"Status":1})", false, Outcome::Line,
         "Error getting games: HTTP/1.1 302 Found"},
        {"header of 1 MB", C::Trusted, true, 200, kDino, false, Outcome::Line,
         "Error getting games: the answer's header is too large", size_t{1'000'000}},
        {"refused", C::Trusted, false, 0, "", false, Outcome::Line,
         "Error getting games: Couldn't connect to server ("},
        {"500", C::Trusted, true, 500, "oops", false, Outcome::Line,
         "Error getting games: HTTP/1.1 500 Internal Server Error"},
        {"never answers", C::Trusted, true, 200, kDino, true, Outcome::Line,
         "Error getting games: Timeout was reached ("},
        {"malformed", C::Trusted, true, 200, R"({"GameID":1,)", false, Outcome::Failed, ""},
        {"wrong shape", C::Trusted, true, 200, R"({"GameID":"one"})", false, Outcome::Failed, ""},
        {"self-signed", C::SelfSigned, true, 200, kDino, false, Outcome::Line,
         "Error getting games: SSL peer certificate or SSH remote key was not OK (SSL "
         "certificate problem: self-signed certificate)"},
        {"wrong host", C::WrongHost, true, 200, kDino, false, Outcome::Line,
         "Error getting games: SSL peer certificate or SSH remote key was not OK (SSL: no "
         "alternative certificate subject name matches target host name '127.0.0.1')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr float kTimeout = 1.f;
        CatalogueServer server(kTimeout, c.cert);
        std::vector<std::pair<std::string, std::string>> headers;
        if (c.headerBytes) headers.emplace_back("X-Filler", std::string(c.headerBytes, 'h'));
        server.Answer("/api/games/1", c.status, c.body, headers);
        if (c.hold) server.Hold("/api/games/1");
        const std::string base =
            c.listening
                ? server.baseUrl()
                : "https://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/api/games";
        manager.gamesClient = Client(base);

        LogCapture log;
        auto t = manager.GetGame(1);
        const nettest::FrameRun run = Await(t);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_LT(run.longest, 500ms);  // one that waited on the network takes the time-out
        EXPECT_GT(run.frames, c.hold ? 50 : 1);
        if (c.outcome == Outcome::Line) {
            EXPECT_EQ(t.Result(), std::nullopt);
            const auto lines = log.Lines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, LogLevel::Error);
            EXPECT_EQ(lines[0].text.rfind(c.line, 0), 0u) << lines[0].text;
            EXPECT_LT(lines[0].text.size(), 300u);
        } else {
            ASSERT_TRUE(t.IsFaulted());
            EXPECT_THROW((void)t.Result(), game::GameFormatError);
            EXPECT_TRUE(log.Lines().empty());
        }
        if (c.cert != C::Trusted) {
            EXPECT_TRUE(server.seen().empty());  // refused before any request went out
        }
        EXPECT_EQ(platform::HttpClient::Current().inFlight(), 0u);
    }
}

// The scene's address may hold them too: they never go out as credentials.
TEST_F(CatalogueClientTest, AnAddressWithAUserNameOrPasswordIsNeverAsked) {
    CatalogueServer server;
    server.Answer("/api/games/1", 200, kDino);
    const std::string base = server.baseUrl();
    manager.gamesClient =
        Client("https://user:password@" + base.substr(std::string("https://").size()));
    LogCapture log;
    auto t = manager.GetGame(1);
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Error getting games: the address holds a user name or "
                                       "password; nothing was sent"});
    EXPECT_TRUE(server.seen().empty());
}

// Both refusals complete the task inside the call. No frame is run anywhere in this test, so a
// task that needed one would fail the assertions.
TEST_F(CatalogueClientTest, WithoutAClientOrAnAddressNothingIsSentAndNothingWaits) {
    LogCapture log;
    auto unassigned = manager.GetGame(1);
    ASSERT_TRUE(unassigned.IsCompleted());  // at once, inside the call
    EXPECT_EQ(unassigned.Result(), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"GamesClient is not assigned."});

    log.Clear();
    // A client is assigned now, so the manager passes the request on and the line comes from the
    // client instead.
    manager.gamesClient = Client("");  // the default: no catalogue address
    auto unset = manager.GetGame(1);
    ASSERT_TRUE(unset.IsCompleted());
    EXPECT_EQ(unset.Result(), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Error getting games: no catalogue address is set"});
    EXPECT_EQ(platform::HttpClient::Current().inFlight(), 0u);
}

// The settings are static and read when the component is added: baseUrl is right without a frame
// having run. An override outranks the settings whichever is set last.
TEST_F(CatalogueClientTest, ANewClientTakesTheAddressFromTheSettings) {
    game::CatalogueSettings s;
    s.baseUrl = "https://catalogue.example/api/games";
    game::CatalogueSettings::Set(s);
    auto& fresh = testing_support::MakeObject().AddComponent<GamesClient>();
    EXPECT_EQ(fresh.baseUrl, "https://catalogue.example/api/games");
    game::CatalogueSettings::SetBaseUrlOverride("https://other.example/api/games");
    game::CatalogueSettings::Set(s);  // a later settings file does not undo the command line
    EXPECT_EQ(testing_support::MakeObject().AddComponent<GamesClient>().baseUrl,
              "https://other.example/api/games");
    // The override has to be cleared as well as the settings, or it would still win in the check
    // below and in later tests of the same process.
    game::CatalogueSettings::SetBaseUrlOverride(std::nullopt);
    game::CatalogueSettings::Reset();
    EXPECT_EQ(testing_support::MakeObject().AddComponent<GamesClient>().baseUrl, "");
}

// Destroying the client's object abandons the request: the task neither completes nor fails, and
// code awaiting it does not resume.
TEST_F(CatalogueClientTest, AClientGoneMidRequestTakesItsAwaitersWithIt) {
    CatalogueServer server;
    server.Answer("/api/games/1", 200, kDino);
    server.Hold("/api/games/1");
    // On an object of its own, so that the client can be destroyed while the manager that awaits
    // it lives on.
    auto& other = testing_support::MakeObject("catalogue");
    auto& remote = other.AddComponent<GamesClient>();
    manager.gamesClient = remote;
    LogCapture log;
    auto t = manager.GetGame(1);
    // Waits until the request has reached the server; destroying earlier would test a request that
    // was never sent.
    nettest::RunFramesUntil(tw.world(), [&] { return !server.seen().empty(); });
    platform::Destroy(other);
    tw.Frames(2);
    // Released after the object is gone, so a late answer has every chance to arrive in the next
    // five frames and must still change nothing.
    server.Release();
    tw.Frames(5);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_TRUE(t.IsAbandoned());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
