// The scheduler against the loopback catalogue: when the answer comes decides what the scene
// gets, and a broken answer is the scheduler's own caught failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "tests/ads/catalogue/CatalogueServer.hpp"
#include "tests/ads/scheduler/SchedulerScene.hpp"

using cataloguetest::CatalogueServer;
using platform::LogCapture;
using platform::LogLevel;

namespace ads_test {
namespace {

using namespace std::chrono_literals;

// The banner has its chance early on, so permission at twelve seconds comes too late for it, while
// the timed interstitials start whenever permission arrives.
TEST_F(SchedulerTest, AnAllowingAnswerAtTwelveSecondsGetsNoBannerButTimedInterstitials) {
    CatalogueServer server;
    server.Answer("/api/games/1", 200, R"({"GameID":1,"GameName":"Dino Hunt","Status":1})");
    server.Hold("/api/games/1");
    Build(false, true, server.baseUrl());
    Until(12.f);
    EXPECT_FALSE(ads->isAllowed);
    LogCapture log;
    server.Release();
    // The answer crosses a real connection, so the number of frames it needs is not fixed; the
    // loop runs until the flag turns.
    const nettest::FrameRun run =
        nettest::RunFramesUntil(tw.world(), [&] { return ads->isAllowed; });
    ASSERT_TRUE(ads->isAllowed);
    EXPECT_LT(run.longest, 500ms);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Game Name: Dino Hunt"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "isAllowed: True"));
    // Counted from the answer, not from the start, to leave the interstitial timer room to fire.
    Until(tw->time() + 65.f);
    EXPECT_FALSE(banner->hasView());
    EXPECT_GT(Interstitials(), 0u);
}

// Reads the scheduler's flag at every step of a frame that game code runs in: what each frame
// saw, by frame.
struct AllowedReader : platform::Component {
    std::map<uint64_t, std::vector<bool>> seen;
    void Read() {
        if (game::AdsManager* ads = game::AdsManager::instance.Get())
            seen[platform::World::Current().frameCount()].push_back(ads->isAllowed);
    }
    void OnFixedUpdate() override { Read(); }
    void OnUpdate() override { Read(); }
    void OnLateUpdate() override { Read(); }
};

// The answer arrives in the middle of a frame; the flag changes between frames, so no one reads
// two values in one.
TEST_F(SchedulerTest, TheAnswerChangesTheFlagBetweenFrames) {
    CatalogueServer server;
    server.Answer("/api/games/1", 200, R"({"GameID":1,"GameName":"Dino Hunt","Status":1})");
    auto& reader = testing_support::MakeObject("reader").AddComponent<AllowedReader>();
    Build(false, true, server.baseUrl());
    nettest::RunFramesUntil(tw.world(), [&] { return ads->isAllowed; });
    ASSERT_TRUE(ads->isAllowed);
    tw.Frames(2);
    size_t before = 0, after = 0;
    for (const auto& [frame, values] : reader.seen) {
        ASSERT_GE(values.size(), 2u) << "frame " << frame;  // a frame of 1/60 s may make no step
        const size_t allowed = static_cast<size_t>(std::count(values.begin(), values.end(), true));
        EXPECT_TRUE(allowed == 0 || allowed == values.size())
            << "frame " << frame << " read it " << allowed << " of " << values.size()
            << " times allowed";
        (allowed ? after : before) += 1;
    }
    EXPECT_GT(before, 0u);
    EXPECT_GT(after, 0u);
}

// The body breaks off in the middle of the record, so the client's task fails and the scheduler
// has to catch it.
TEST_F(SchedulerTest, AMalformedAnswerIsLoggedByTheSchedulerAndAdsStayOff) {
    CatalogueServer server;
    server.Answer("/api/games/1", 200, R"({"GameID":1,"Status":)");
    LogCapture log;
    Build(false, true, server.baseUrl());
    // Matches the start of the line, as the parser's own message follows it.
    const auto failed = [&] {
        for (const auto& l : log.Lines())
            if (l.text.rfind("AdsManager: the catalogue request failed: ", 0) == 0) return true;
        return false;
    };
    nettest::RunFramesUntil(tw.world(), failed);
    ASSERT_TRUE(failed());
    // Forty more seconds show that ads stay off and are not merely late.
    Until(tw->time() + 40.f);
    EXPECT_FALSE(ads->isAllowed);
    EXPECT_EQ(Interstitials(), 0u);
    for (const auto& l : log.Lines()) {
        // No failure escaped the fetch into the frame's guard.
        EXPECT_EQ(l.text.find("routine"), std::string::npos) << l.text;
        EXPECT_NE(l.text, "Failed to fetch game.");
    }
}

}  // namespace
}  // namespace ads_test
