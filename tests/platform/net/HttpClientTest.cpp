// The HTTPS client against a real server on the loopback interface: answers read whole, the
// verbs and headers sent, answers delivered between frames to owners still there, and every
// failure (refused, HTTP error, time-out, refused certificates) an error text while the frames
// go on.
#include "platform/net/HttpClient.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/platform/net/LoopbackHttps.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpResponse;
using platform::HttpSettings;
using platform::Task;

// A bare component to make requests for. The client ties each request to such an owner, so
// destroying its game object is enough to have the answer dropped.
struct Owner : platform::Component {};

// HttpSettings is shared by the whole process, so each test sets its own trust at the start and
// resets it at the end. The members are built before SetUp runs, which is why the authority file
// already exists when Trust names it.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override { Trust(pki.authorityFile.string()); }
    void TearDown() override { HttpSettings::Reset(); }

    // Replaces the settings as a whole: a call without a time-out puts 10 seconds back, and an
    // empty caFile takes the test authority's trust away.
    void Trust(std::string caFile, float timeout = 10.f) {
        HttpSettings s;
        s.extraCaFile = std::move(caFile);
        s.timeoutSeconds = timeout;
        HttpSettings::Set(s);
    }
    // Steps frames until the task completes.
    nettest::FrameRun Await(const Task<HttpResponse>& t) {
        // RunFramesUntil also gives up after 20 seconds, so a return from here does not prove
        // completion. The tests assert IsCompleted before they read Result.
        return nettest::RunFramesUntil(tw.world(), [&] { return t.IsCompleted(); });
    }

    nettest::TestPki pki;
    testing_support::TestWorld tw;
    Owner& owner = testing_support::MakeObject("owner").AddComponent<Owner>();
};

TEST_F(HttpClientTest, AGetReadsTheAnswerWholeAndCompletesBetweenFrames) {
    const std::string big(300'000, 'x');  // many reads' worth
    nettest::HttpsServer server(pki.server, [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(big, "text/plain");
    });
    Task<HttpResponse> t = HttpClient::Current().Get(owner, server.Url("/api/games"));
    EXPECT_FALSE(t.IsCompleted());  // never inside the call
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    const HttpResponse& r = t.Result();
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, big);
    EXPECT_EQ(HttpClient::Current().inFlight(), 0u);
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].method, "GET");
}

TEST_F(HttpClientTest, PutSendsTheBodyWithOnlyItsHeaderAndDeleteItsVerb) {
    nettest::HttpsServer server(pki.server, [](const httplib::Request&, httplib::Response& r) {
        r.set_content("{}", "application/json");
    });
    auto& http = HttpClient::Current();
    // Both requests are under way together, so neither verb's answer may depend on the other
    // having finished.
    Task<HttpResponse> put =
        http.Put(owner, server.Url("/api/games/3"), R"({"GameID":3})", "application/json");
    Task<HttpResponse> del = http.Delete(owner, server.Url("/api/games/3"));
    nettest::RunFramesUntil(tw.world(), [&] { return put.IsCompleted() && del.IsCompleted(); });
    ASSERT_TRUE(put.IsCompleted() && del.IsCompleted());
    EXPECT_TRUE(put.Result().success) << put.Result().error;
    EXPECT_TRUE(del.Result().success) << del.Result().error;

    // A copy taken under the server's lock. It needs a name because p and d below refer into it.
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    // The two may arrive in either order, so they are told apart by verb: if DELETE came first, p
    // is seen[1] and d is seen[0].
    const auto& p = seen[0].method == "PUT" ? seen[0] : seen[1];
    const auto& d = seen[0].method == "PUT" ? seen[1] : seen[0];
    EXPECT_EQ(p.method, "PUT");
    EXPECT_EQ(p.body, R"({"GameID":3})");
    // The headers are a multimap, so a count of 1 also rules out a second Content-Type sent beside
    // the caller's.
    EXPECT_EQ(p.headers.count("Content-Type"), 1u);
    EXPECT_EQ(p.headers.find("Content-Type")->second, "application/json");
    // libcurl can add "Expect: 100-continue" to an upload by itself, which would put an extra wait
    // before the body.
    EXPECT_EQ(p.headers.count("Expect"), 0u);
    EXPECT_EQ(p.headers.count("Authorization"), 0u);
    EXPECT_EQ(d.method, "DELETE");
    EXPECT_EQ(d.target, "/api/games/3");
}

TEST_F(HttpClientTest, AnHttpErrorStatusFailsWithItsStatusLine) {
    nettest::HttpsServer server(pki.server, [](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content("gone", "text/plain");
    });
    Task<HttpResponse> t = HttpClient::Current().Get(owner, server.Url("/api/games/9"));
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.Result().success);
    EXPECT_EQ(t.Result().status, 404);
    EXPECT_EQ(t.Result().error, "HTTP/1.1 404 Not Found");
}

// Only a 2xx answer is one: a redirect is not followed and its own body is not the answer,
// whatever it holds.
TEST_F(HttpClientTest, AnyAnswerButA2xxFailsAndNoRedirectIsFollowed) {
    struct Case {
        int status;
        bool success;
        const char* error;
    };
    const Case cases[] = {
        {200, true, ""},
        {204, true, ""},
        {299, true, ""},
        {301, false, "HTTP/1.1 301 Moved Permanently"},
        {302, false, "HTTP/1.1 302 Found"},
        {304, false, "HTTP/1.1 304 Not Modified"},
        {307, false, "HTTP/1.1 307 Temporary Redirect"},
        {308, false, "HTTP/1.1 308 Permanent Redirect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        nettest::HttpsServer server(pki.server,
                                    [&](const httplib::Request& q, httplib::Response& r) {
                                        if (q.path != "/x")
                                            return;  // the redirect's target: never asked
                                        r.status = c.status;
                                        r.set_header("Location", server.Url("/elsewhere"));
                                        if (c.status != 204 && c.status != 304)
                                            r.set_content(R"({"Status":1})", "text/plain");
                                    });
        Task<HttpResponse> t = HttpClient::Current().Get(owner, server.Url("/x"));
        Await(t);
        ASSERT_TRUE(t.IsCompleted());
        const HttpResponse& r = t.Result();
        EXPECT_EQ(r.success, c.success) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        if (!c.success) {
            EXPECT_EQ(r.body, "");
        }
        ASSERT_EQ(server.seen().size(), 1u);
        EXPECT_EQ(server.seen()[0].target, "/x");
    }
}

// A header that goes on and on: one line over libcurl's own limit, or many lines over ours.
TEST_F(HttpClientTest, AnAnswerWithAHugeHeaderFailsSayingSo) {
    struct Case {
        const char* name;
        size_t lines;
        size_t lineBytes;
    };
    const Case cases[] = {
        {"one line of 1 MiB", 1, size_t{1} << 20},
        {"many lines of 1 KiB", 400, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nettest::HttpsServer server(pki.server, [&](const httplib::Request&, httplib::Response& r) {
            for (size_t i = 0; i < c.lines; ++i)
                r.set_header("X-Big-" + std::to_string(i), std::string(c.lineBytes, 'h'));
            r.set_content(R"({"Status":1})", "application/json");
        });
        Task<HttpResponse> t = HttpClient::Current().Get(owner, server.Url("/x"));
        Await(t);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_FALSE(t.Result().success);
        EXPECT_EQ(t.Result().error, "the answer's header is too large");
        EXPECT_EQ(t.Result().body, "");
    }
}

// libcurl would send them as "Authorization: Basic ...": such an address is never asked.
TEST_F(HttpClientTest, AnAddressWithAUserNameOrPasswordIsNotSent) {
    nettest::HttpsServer server(pki.server, [](const httplib::Request&, httplib::Response& r) {
        r.set_content("{}", "application/json");
    });
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    for (const std::string& url :
         {"https://user:password@" + hostPort + "/x", "https://user@" + hostPort + "/x",
          "https://:password@" + hostPort + "/x"}) {
        SCOPED_TRACE(url);
        Task<HttpResponse> t = HttpClient::Current().Get(owner, url);
        EXPECT_FALSE(t.IsCompleted());  // still through the queue
        Await(t);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_FALSE(t.Result().success);
        EXPECT_EQ(t.Result().error, "the address holds a user name or password; nothing was sent");
    }
    EXPECT_TRUE(server.seen().empty());
}

TEST(HasUserInfoTest, AnyUserPartBeforeThePathCounts) {
    const std::pair<const char*, bool> cases[] = {
        {"https://games.example/api/games", false},
        {"https://games.example:8443/api/games", false},
        {"https://games.example/api/a@b", false},
        {"https://games.example/api?to=a@b", false},
        {"https://games.example#@x", false},
        {"https://user:password@games.example/api/games", true},
        {"https://user@games.example/api/games", true},
        {"https://:password@games.example/", true},
        {"https://@games.example/", true},
        {"https://user%40x:pw@games.example/", true},
        {"HTTPS://user:pw@games.example", true},
        {"https://user;auth=x@games.example/", true},
        {"user:password@games.example/x", true},
        {"", false},
    };
    for (const auto& [url, has] : cases) EXPECT_EQ(platform::HasUserInfo(url), has) << url;
}

TEST(LogSafeTextTest, KeepsAShortPrintableStart) {
    EXPECT_EQ(platform::LogSafeText("Dino Hunt"), "Dino Hunt");
    EXPECT_EQ(platform::LogSafeText("a\nb\r\x1b[2J\x7f\xC3\xA9"), "a?b??[2J???");
    EXPECT_EQ(platform::LogSafeText(std::string(201, 'x')), std::string(200, 'x') + "...");
    EXPECT_EQ(platform::LogSafeText(std::string(200, 'x')), std::string(200, 'x'));
    EXPECT_EQ(platform::LogSafeText("abcdef", 3), "abc...");
    EXPECT_EQ(platform::LogSafeText(std::string_view("a\0b", 3)), "a?b");
}

// A status line the server fills with a long reason of bytes that are not text: the error text
// (which goes into log lines) keeps a short, printable start of it.
TEST_F(HttpClientTest, AnErrorStatusLineIsCutShortAndPrintable) {
    // Neither of the first two bytes is printable, and each must become one "?". The 50,000 that
    // follow go far beyond what the error text may keep.
    const std::string reason = "\xFF\x01" + std::string(50'000, 'x');
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    ASSERT_TRUE(ctx && SSL_CTX_use_certificate(ctx, pki.server.cert.get()) == 1 &&
                SSL_CTX_use_PrivateKey(ctx, pki.server.key.get()) == 1);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in the address is zero, so the system picks a free one and getsockname writes it
    // back for the URL below. Listening before the thread starts lets a client connect even if
    // accept has not been reached yet.
    ASSERT_TRUE(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                ::listen(listener, 1) == 0 &&
                ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) == 0);
    // One connection, answered by hand: the library servers write their own reason text.
    std::thread serve([&] {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) return;
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, c);
        if (SSL_accept(ssl) == 1) {
            std::string request;
            char buf[4096];
            int n = 0;
            // The blank line ends the headers, and a GET has no body, so this is the whole
            // request. A read of zero or less, on a close or an error, ends the loop too.
            while (request.find("\r\n\r\n") == std::string::npos &&
                   (n = SSL_read(ssl, buf, sizeof buf)) > 0)
                request.append(buf, static_cast<size_t>(n));
            // The zero length tells the client that no body follows, so the status line is the
            // only part of the answer under test.
            const std::string answer =
                "HTTP/1.1 404 " + reason + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(c);
    });
    Task<HttpResponse> t = HttpClient::Current().Get(
        owner, "https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x");
    Await(t);
    // The thread uses ctx, listener and reason by reference, so it must end before the socket is
    // closed and the context freed.
    serve.join();
    ::close(listener);
    SSL_CTX_free(ctx);
    ASSERT_TRUE(t.IsCompleted());
    const HttpResponse& r = t.Result();
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.status, 404);
    // The kept part is 200 characters: 13 for "HTTP/1.1 404 ", 2 for the replaced bytes and 185 of
    // the x's. The dots marking the cut come on top.
    EXPECT_EQ(r.error, "HTTP/1.1 404 ??" + std::string(185, 'x') + "...");
}

// libcurl's own text quotes the server's certificate when its name does not match: a name with
// line breaks or escape codes must not reach the log lines as they are.
TEST_F(HttpClientTest, ACertificateNameInTheErrorTextIsPrintable) {
    const nettest::Identity named =
        nettest::MakeIdentity("catalogue\nisAllowed: True\x1b[2J", &pki.authority, "", false);
    nettest::HttpsServer server(named, [](const httplib::Request&, httplib::Response& r) {
        r.set_content("{}", "application/json");
    });
    Task<HttpResponse> t = HttpClient::Current().Get(owner, server.Url("/x"));
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    const HttpResponse& r = t.Result();
    EXPECT_FALSE(r.success);
    EXPECT_NE(r.error.find("'catalogue?isAllowed: True?[2J'"), std::string::npos) << r.error;
    for (const char ch : r.error) {
        const auto c = static_cast<unsigned char>(ch);
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int{c} << " in " << r.error;
    }
    EXPECT_TRUE(server.seen().empty());
}

// Each failure the client must turn into an error text, with the frames going on meanwhile.
TEST_F(HttpClientTest, FailuresAreErrorTextsAndNoFrameWaits) {
    struct Case {
        const char* name;
        const nettest::Identity* identity;  // none: nothing listens
        bool trustAuthority;
        int status;            // the server's answer
        bool hold;             // the answer never comes
        const char* expected;  // how the error text starts
        const char* detail;    // and something it holds
    };
    // The last three rows each break one thing: a certificate no authority signed, one from the
    // trusted authority for another name, and the good certificate with its authority not trusted.
    const Case cases[] = {
        {"refused", nullptr, true, 200, false, "Couldn't connect to server", "Failed to connect"},
        {"500", &pki.server, true, 500, false, "HTTP/1.1 500 Internal Server Error", ""},
        {"time-out", &pki.server, true, 200, true, "Timeout was reached", "timed out"},
        {"self-signed", &pki.selfSigned, true, 200, false, "SSL peer certificate", "self"},
        {"wrong host", &pki.wrongHost, true, 200, false, "SSL peer certificate", "name"},
        {"authority not given", &pki.server, false, 200, false, "SSL peer certificate",
         "local issuer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Short enough to keep the time-out row quick, yet twice the 500 ms allowed to a single
        // frame, so a frame that blocked for the whole wait would show.
        constexpr float kTimeout = 1.f;
        Trust(c.trustAuthority ? pki.authorityFile.string() : "", kTimeout);
        std::unique_ptr<nettest::HttpsServer> server;
        std::string url = "https://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x";
        if (c.identity) {
            server = std::make_unique<nettest::HttpsServer>(
                *c.identity, [&](const httplib::Request&, httplib::Response& r) {
                    // The handler reads server by reference. It runs only once a request arrives,
                    // and by then make_unique has returned and the pointer is set.
                    if (c.hold) server->Hold();
                    r.status = c.status;
                    r.set_content("[]", "application/json");
                });
            url = server->Url("/x");
        }
        platform::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        Task<HttpResponse> t = HttpClient::Current().Get(owner, url);
        const nettest::FrameRun run = Await(t);
        ASSERT_TRUE(t.IsCompleted());
        const HttpResponse& r = t.Result();
        EXPECT_FALSE(r.success);
        // rfind from position 0 can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << r.error;
        // An empty detail is found in any text, so the 500 row asks for nothing more here.
        EXPECT_NE(r.error.find(c.detail), std::string::npos) << r.error;
        // The 500 row's server does send "[]", but a failed response must not hand that body on.
        EXPECT_EQ(r.body, "");
        // A frame that waited on the network would take about the time-out.
        EXPECT_LT(run.longest, 500ms);
        EXPECT_GT(run.frames, 1);
        if (c.hold) {
            // The clock started before Get, so this shows that the time-out was really waited for,
            // with 100 ms of slack under the 1 second set.
            EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
            // Fifty frames in about a second needs only 20 ms a frame, which leaves room for a
            // slow machine.
            EXPECT_GT(run.frames, 50);
        }
        EXPECT_TRUE(log.Lines().empty());  // the client reports to its caller, not the log
        if (server) {
            // Refused certificates: the request never reached the server.
            const bool refused = c.identity != &pki.server || !c.trustAuthority;
            if (refused) {
                EXPECT_TRUE(server->seen().empty());
            }
            server->Release();
        }
    }
}

TEST_F(HttpClientTest, OnlyHttpsIsSpokenAndAnUnreadableAuthorityFileFails) {
    auto& http = HttpClient::Current();
    // Nothing needs to listen here: the scheme must be turned down before any connection is tried,
    // or the error would speak of connecting instead.
    Task<HttpResponse> plain = http.Get(owner, "http://127.0.0.1:1/api/games");
    Await(plain);
    ASSERT_TRUE(plain.IsCompleted());
    EXPECT_FALSE(plain.Result().success);
    EXPECT_EQ(plain.Result().error.rfind("Unsupported protocol", 0), 0u) << plain.Result().error;

    nettest::HttpsServer server(pki.server, [](const httplib::Request&, httplib::Response& r) {
        r.set_content("{}", "application/json");
    });
    // The server's certificate is good, so only the unreadable file can fail this request. It must
    // fail before anything is sent, as the empty seen() shows.
    Trust((pki.dir() / "missing.pem").string());
    Task<HttpResponse> t = http.Get(owner, server.Url("/x"));
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.Result().success);
    EXPECT_EQ(t.Result().error,
              "cannot read the certificate authorities in " + (pki.dir() / "missing.pem").string());
    EXPECT_TRUE(server.seen().empty());
}

// A server that keeps connections open: one made while its authority was trusted must not
// carry a request sent after that trust is gone.
TEST_F(HttpClientTest, AConnectionIsNotReusedOnceItsAuthorityIsNoLongerTrusted) {
    // Without keep-alive the server closes after one request, and the second would need a new
    // handshake anyway, proving nothing about reuse.
    nettest::HttpsServer server(
        pki.server,
        [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "text/plain"); },
        /*keepAlive=*/true);
    auto& http = HttpClient::Current();
    Task<HttpResponse> trusted = http.Get(owner, server.Url("/x"));
    Await(trusted);
    ASSERT_TRUE(trusted.IsCompleted());
    EXPECT_TRUE(trusted.Result().success) << trusted.Result().error;

    Trust("");
    Task<HttpResponse> t = http.Get(owner, server.Url("/x"));
    Await(t);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.Result().success);
    EXPECT_NE(t.Result().error.find("local issuer"), std::string::npos) << t.Result().error;
    // The one request seen is the trusted one; the second must stop at the handshake.
    EXPECT_EQ(server.seen().size(), 1u);
}

TEST_F(HttpClientTest, AnAnswerForAnOwnerThatIsGoneIsDropped) {
    nettest::HttpsServer server(pki.server, [&](const httplib::Request&, httplib::Response& r) {
        server.Hold();
        r.set_content("late", "text/plain");
    });
    platform::LogCapture log;
    auto& gone = testing_support::MakeObject("gone").AddComponent<Owner>();
    Task<HttpResponse> t = HttpClient::Current().Get(gone, server.Url("/x"));
    // The server records a request before it calls the handler, so from here on the request has
    // arrived and its answer is held back.
    nettest::RunFramesUntil(tw.world(), [&] { return !server.seen().empty(); });
    platform::Destroy(gone.gameObject());
    tw.Frames(2);
    // The answer is still held at this point, so the count can have dropped only because the owner
    // went.
    EXPECT_EQ(HttpClient::Current().inFlight(), 0u);  // released at once
    server.Release();
    // Gives the late answer frames in which it could wrongly be delivered.
    tw.Frames(5);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_TRUE(t.IsAbandoned());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(HttpSettingsTest, ATimeOutMustBeMoreThanZeroAndAtMostAnHour) {
    platform::LogCapture log;
    HttpSettings s;
    s.timeoutSeconds = 3.f;
    HttpSettings::Set(s);
    // Too large for libcurl's milliseconds, 1e30 would leave a request with no time-out.
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN(), 3601.f, 1e30f}) {
        s.timeoutSeconds = bad;
        HttpSettings::Set(s);
        // A refused value leaves the last good one in place, so it stays 3 through all six tries.
        EXPECT_EQ(HttpSettings::Current().timeoutSeconds, 3.f);
    }
    // One warning for each of the six bad values, naming the value kept and not the one refused.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "HTTP: a request time-out must be more than 0 and at most 3600 "
                        "seconds; keeping 3.000000."),
              6u);
    // The upper limit itself is allowed: 3600 is taken where 3601 was refused.
    s.timeoutSeconds = 3600.f;
    HttpSettings::Set(s);
    EXPECT_EQ(HttpSettings::Current().timeoutSeconds, 3600.f);
    HttpSettings::Reset();
    EXPECT_EQ(HttpSettings::Current().timeoutSeconds, 10.f);
}

TEST(EscapePathSegmentTest, EverythingButUnreservedCharactersIsEncoded) {
    // A segment that is just "." or ".." is encoded although dots are unreserved, since a URL path
    // reads those two as steps; "..." is an ordinary name. Other text is encoded byte by byte, so
    // a two-byte UTF-8 letter gives two escapes.
    const std::pair<const char*, const char*> cases[] = {
        {"com.dino.game", "com.dino.game"},
        {"a/b", "a%2Fb"},
        {"a b", "a%20b"},
        {"x?y=1#z", "x%3Fy%3D1%23z"},
        {"100%", "100%25"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"...", "..."},
        {"", ""},
        {"\xC3\xA9-_~", "%C3%A9-_~"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(platform::EscapePathSegment(in), out) << in;
}

}  // namespace
