/*
 * Exercises a simulated games service that takes sign-ins and reports at once but answers them
 * from the main loop after a scripted latency. A test sets latency and outcome in the settings,
 * makes calls whose callbacks append to a shared trace, runs frames, and compares the trace with
 * the service's stored state and request log. A report succeeds after activation and a successful
 * sign-in, in that order. The service belongs to the current world, so state does not pass from
 * one test to the next.
 */
#include "platform/services/GamesService.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TestWorld.hpp"

using platform::GamesService;
using Kind = platform::GamesService::RequestKind;

namespace {

// Records when answers arrive relative to the frame's own callbacks.
class FrameProbe : public platform::Component {
  public:
    // Has to be set before the first frame, since each update appends to it.
    std::vector<std::string>* trace = nullptr;
    void OnUpdate() override { trace->push_back("update"); }
};

struct GamesServiceTest : testing::Test {
    // 0.1 s frames: a 0.3 s latency is three frames.
    testing_support::TestWorld tw{0.1f};
    // Declared after tw because members are initialised in order and Get returns the service of
    // the current world.
    GamesService& service = GamesService::Get();
    std::vector<std::string> trace;

    // Builds a callback that records its label with the outcome, so the trace shows both the
    // results and their order. It holds a pointer to the fixture, which must outlive the pending
    // answers.
    GamesService::Callback Note(std::string what) {
        return [this, what](bool ok) { trace.push_back(what + (ok ? " ok" : " failed")); };
    }
    // Waits six frames, 0.6 s, so a latency set beforehand has to fit within that. A failed
    // ASSERT_TRUE leaves this helper but does not stop the test that called it.
    void SignIn() {
        service.Activate();
        service.Authenticate({});
        tw.Frames(6);
        ASSERT_TRUE(service.localUserAuthenticated());
    }
};

TEST_F(GamesServiceTest, SignInAnswersAfterTheLatencyOnTheMainLoop) {
    service.settings.latencySeconds = 0.3f;
    testing_support::MakeObject("probe").AddComponent<FrameProbe>().trace = &trace;
    service.Activate();
    service.Authenticate([this](bool ok) {
        trace.push_back(std::string("signed in ") + (ok ? "ok" : "failed"));
        // The user counts as signed in by the time the caller hears it.
        trace.push_back(service.localUserAuthenticated() ? "authenticated" : "not authenticated");
    });
    EXPECT_TRUE(trace.empty());  // never inside the call
    EXPECT_FALSE(service.localUserAuthenticated());
    // 0.2 s of the 0.3 s have passed, so the answer is still queued.
    tw.Frames(2);
    EXPECT_EQ(service.pendingAnswers(), 1u);
    // Drops the updates of the two waiting frames, so that the next comparison covers just the
    // frame of the answer.
    trace.clear();
    tw.Frame();  // 0.3 s: due, delivered before the frame's updates
    EXPECT_EQ(trace, (std::vector<std::string>{"signed in ok", "authenticated", "update"}));
    EXPECT_EQ(service.pendingAnswers(), 0u);
}

TEST_F(GamesServiceTest, ScriptedSignInFailureLeavesTheUserSignedOut) {
    service.settings.signInSucceeds = false;
    service.settings.latencySeconds = 0.f;
    service.Activate();
    service.Authenticate(Note("sign-in"));
    tw.Frame();  // even without latency, the next frame
    EXPECT_EQ(trace, (std::vector<std::string>{"sign-in failed"}));
    EXPECT_FALSE(service.localUserAuthenticated());

    // A later attempt that succeeds signs in; a sign-out from the system signs out again.
    service.settings.signInSucceeds = true;
    service.Authenticate(Note("sign-in"));
    tw.Frame();
    EXPECT_TRUE(service.localUserAuthenticated());
    // Takes effect at once; unlike a sign-in, it needs no frame to pass.
    service.SignOut();
    EXPECT_FALSE(service.localUserAuthenticated());
}

// A slow, refused sign-in answered after a later, accepted one leaves the user signed in, and a
// callback whose caller is gone by then is still called (the caller guards itself).
TEST_F(GamesServiceTest, LatestSignInDecides) {
    service.Activate();
    // Latency and outcome are fixed when a request is made, so the first sign-in keeps its 0.5 s
    // and its refusal although both settings change before it is answered.
    service.settings.latencySeconds = 0.5f;
    service.settings.signInSucceeds = false;
    service.Authenticate(Note("first"));
    service.settings.latencySeconds = 0.f;
    service.settings.signInSucceeds = true;
    service.Authenticate(Note("second"));
    tw.Frame();
    EXPECT_TRUE(service.localUserAuthenticated());
    // Brings the time to 0.6 s, past the 0.5 s the first request waits for.
    tw.Frames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"second ok", "first failed"}));
    EXPECT_TRUE(service.localUserAuthenticated());
}

TEST_F(GamesServiceTest, ReportsSucceedOnlyForAnActiveServiceAndASignedInUser) {
    platform::LogCapture log;
    service.settings.latencySeconds = 0.f;
    service.ReportProgress("CgkI0000000000001", 100.0, Note("inactive"));
    service.Activate();
    service.ReportProgress("CgkI0000000000001", 100.0, Note("signed out"));
    service.ReportScore("CgkI000000000000L", 10, Note("score signed out"));
    tw.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"inactive failed", "signed out failed",
                                               "score signed out failed"}));
    // Three requests were refused, but just one of them logs a warning.
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(service.achievementUnlocked("CgkI0000000000001"));

    SignIn();
    // Removes the three failures noted before the sign-in, which itself passed an empty callback
    // and noted nothing.
    trace.clear();
    service.ReportProgress("CgkI0000000000001", 40.0, Note("part"));
    service.ReportProgress("CgkI0000000000001", 250.0, Note("full"));  // limited to 100
    tw.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"part ok", "full ok"}));
    EXPECT_TRUE(service.achievementUnlocked("CgkI0000000000001"));
    EXPECT_EQ(service.requests().back().progress, 100.0);
    // Refused requests are counted too: inactive, signed out, part and full make four.
    EXPECT_EQ(service.CountRequests(Kind::AchievementProgress, "CgkI0000000000001"), 4u);
}

TEST_F(GamesServiceTest, ScriptedReportFailureAnswersFalseAndTheServiceKeepsNothing) {
    SignIn();
    service.settings.latencySeconds = 0.2f;
    service.settings.reportsSucceed = false;
    service.ReportProgress("CgkI0000000000002", 100.0, Note("report"));
    service.ReportScore("CgkI000000000000L", 500, Note("score"));
    service.settings.reportsSucceed = true;  // the outcome was fixed when the request was made
    tw.Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"report failed", "score failed"}));
    EXPECT_EQ(service.achievementProgress("CgkI0000000000002"), 0.0);
    int64_t best = 0;
    // The return value says whether the board holds a score at all; the refused 500 must not have
    // created one.
    EXPECT_FALSE(service.bestScore("CgkI000000000000L", best));

    // Several reports in flight each get their own answer; the board keeps the best score.
    trace.clear();
    // This is 9007199254740993. Passing through a double would turn it into 9007199254740992 and
    // fail the comparison below.
    const int64_t big = (int64_t{1} << 53) + 1;  // exact beyond a double's integers
    service.ReportScore("CgkI000000000000L", big, Note("a"));
    service.ReportScore("CgkI000000000000L", 7, Note("b"));
    EXPECT_TRUE(trace.empty());
    tw.Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a ok", "b ok"}));
    ASSERT_TRUE(service.bestScore("CgkI000000000000L", best));
    EXPECT_EQ(best, big);
}

TEST_F(GamesServiceTest, BadReportsAndThrowingCallbacksAreLoggedAndTheLoopGoesOn) {
    SignIn();
    platform::LogCapture log;
    service.settings.latencySeconds = 0.f;
    service.ReportProgress("", 100.0, Note("no id"));
    service.ReportProgress("CgkI0000000000003", std::numeric_limits<double>::quiet_NaN(),
                           Note("nan"));
    service.ReportScore("", 1, Note("no board"));
    // The exception is caught and logged as the single error, so the callbacks queued behind this
    // one still run.
    service.ReportScore("CgkI000000000000L", 1, [](bool) { throw std::runtime_error("boom"); });
    service.ReportScore("CgkI000000000000L", 2, nullptr);  // nobody listens: fine
    service.ReportScore("CgkI000000000000L", 3, Note("after"));
    tw.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"no id failed", "nan failed", "no board failed",
                                               "after ok"}));
    // One each for the empty achievement id, the progress that is not a number and the empty board
    // id; the null callback adds none.
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 3u);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error).size(), 1u);
    int64_t best = 0;
    ASSERT_TRUE(service.bestScore("CgkI000000000000L", best));
    EXPECT_EQ(best, 3);
}

TEST_F(GamesServiceTest, ScreensOpenForASignedInUserAndAreRecorded) {
    service.Activate();
    // Nobody is signed in yet, so this request fails but is still recorded, which is the leading
    // false in the list below.
    service.ShowAchievementsUI();
    SignIn();
    service.ShowAchievementsUI();
    service.ShowLeaderboardUI("CgkI000000000000L");
    ASSERT_EQ(service.CountRequests(Kind::ShowAchievements), 2u);
    std::vector<bool> opened;
    // The log holds requests of several kinds in call order, so the screen requests are picked out
    // by kind.
    for (const auto& r : service.requests())
        if (r.kind == Kind::ShowAchievements || r.kind == Kind::ShowLeaderboard)
            opened.push_back(r.succeeded);
    EXPECT_EQ(opened, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(service.requests().back().id, "CgkI000000000000L");
}

TEST(GamesServiceWorld, EachWorldHasItsOwnService) {
    {
        // The inner scope ends this world before the next one is built, so an active flag or a
        // request found later would have leaked between worlds.
        testing_support::TestWorld tw;
        GamesService::Get().Activate();
        EXPECT_TRUE(GamesService::Get().active());
    }
    testing_support::TestWorld fresh;
    EXPECT_FALSE(GamesService::Get().active());
    EXPECT_TRUE(GamesService::Get().requests().empty());
}

}  // namespace
