// Our stand-in for a phone's games service: sign-in, achievement and leaderboard reports, and
// their screens. Answers come later, on the main loop, as a real service's would.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/services/DueQueue.hpp"

namespace platform {

// How the service behaves; tests and settings files script it. Read when a request is made.
struct GamesServiceSettings {
    // Unscaled seconds from a request to its answer (default 0.5; negative or NaN counts as 0).
    // Even 0 answers no earlier than the next frame.
    float latencySeconds = 0.5f;
    // Whether signing the local user in succeeds (default true).
    bool signInSucceeds = true;
    // Whether reports reach the service (default true); false answers every report with failure.
    bool reportsSucceed = true;
};

class GamesService : public EngineModule {
  public:
    using Callback = std::function<void(bool success)>;

    enum class RequestKind {
        Activate,
        SignIn,
        AchievementProgress,
        Score,
        ShowAchievements,
        ShowLeaderboard
    };
    // Every call, as the service saw it, in call order.
    struct Request {
        RequestKind kind;
        std::string id;          // achievement or leaderboard identifier, when the call has one
        double progress = 0;     // achievement reports: percent, as limited
        int64_t score = 0;       // score reports
        bool succeeded = false;  // the answer given (screens: whether they opened)
        float time = 0.f;        // unscaled seconds when it was made
    };

    explicit GamesService(World& world) : world_(world) {}

    // The current world's service.
    static GamesService& Get();

    GamesServiceSettings settings;

    // Makes this the active games platform; every other call fails until it is.
    void Activate();
    bool active() const { return active_; }

    // Signs the local user in; the user counts as signed in from the answer on. When several
    // sign-ins are in flight, the latest one decides (an older, slower answer changes nothing).
    void Authenticate(Callback done);
    bool localUserAuthenticated() const { return authenticated_; }
    // The user signed out elsewhere (the system's settings); reports fail from now on.
    void SignOut() { authenticated_ = false; }

    // Progress in percent, limited to [0, 100]; 100 unlocks. Fails while signed out.
    void ReportProgress(std::string achievementId, double percent, Callback done);
    // Fails while signed out.
    void ReportScore(std::string leaderboardId, int64_t score, Callback done);
    // The service's own screens; nothing to answer. They open only for a signed-in user.
    void ShowAchievementsUI();
    void ShowLeaderboardUI(std::string leaderboardId);

    // What the service holds for the user (from answered, successful reports).
    double achievementProgress(std::string_view achievementId) const;  // 0 when never reported
    bool achievementUnlocked(std::string_view achievementId) const;
    // The best score posted to the board; false when none was.
    bool bestScore(std::string_view leaderboardId, int64_t& out) const;

    const std::vector<Request>& requests() const { return requests_; }
    size_t CountRequests(RequestKind kind, std::string_view id = {}) const;
    size_t pendingAnswers() const { return pending_.size(); }

    // Posts the answers that are due; they run in the same frame's posted-callback step.
    void BeginFrame() override;

  private:
    struct Pending {
        float due;
        RequestKind kind;
        std::string id;
        double progress;
        int64_t score;
        bool success;
        Callback done;
        uint64_t signIn = 0;  // sign-ins: which attempt this answers
    };
    bool Check(bool condition, const char* what);
    void Answer(RequestKind kind, std::string id, double progress, int64_t score, bool success,
                Callback done, uint64_t signIn = 0);
    void Record(RequestKind kind, std::string id, bool success);
    void Deliver(Pending& p);

    World& world_;
    bool active_ = false;
    bool authenticated_ = false;
    bool warnedInactive_ = false;
    uint64_t signIns_ = 0;
    std::vector<Request> requests_;
    DueQueue<Pending> pending_;
    std::map<std::string, double, std::less<>> progress_;
    std::map<std::string, int64_t, std::less<>> scores_;
};

}  // namespace platform
