/*
 * Simulates a games service in memory: sign-in, achievement progress and leaderboard scores, with
 * answers that arrive after a set latency. Whether a request succeeds is decided and logged when
 * it is made; its effect on the signed-in state, progress or scores waits until the frame update
 * finds it due and posts its delivery to the world. Activation must come first, and reports
 * succeed only once a successful sign-in has been delivered.
 */
#include "platform/services/GamesService.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.hpp"

namespace platform {

GamesService& GamesService::Get() {
    return World::Current().Module<GamesService>();
}

void GamesService::Record(RequestKind kind, std::string id, bool success) {
    requests_.push_back({kind, std::move(id), 0, 0, success, world_.unscaledTime()});
}

void GamesService::Activate() {
    active_ = true;
    Record(RequestKind::Activate, {}, true);
}

// An inactive service fails whatever the condition is, and warns only on the first such call. A
// false condition on an active service, such as not being signed in, fails without a log line.
bool GamesService::Check(bool condition, const char* what) {
    if (!active_) {
        if (!warnedInactive_) {
            warnedInactive_ = true;
            Log::Warning(std::string("Games service: ") + what +
                         " before the service was activated fails.");
        }
        return false;
    }
    return condition;
}

void GamesService::Answer(RequestKind kind, std::string id, double progress, int64_t score,
                          bool success, Callback done, uint64_t signIn) {
    const float now = world_.unscaledTime();
    requests_.push_back({kind, id, progress, score, success, now});
    float latency = settings.latencySeconds;
    // Written as a negation so that NaN also becomes 0; a NaN due time would never compare as
    // reached and the answer would stay queued.
    if (!(latency > 0.f)) latency = 0.f;
    pending_.Push(
        {now + latency, kind, std::move(id), progress, score, success, std::move(done), signIn});
}

void GamesService::Authenticate(Callback done) {
    // The condition is simply true because signing in needs nothing but an active service.
    const bool ok = Check(true, "signing in") && settings.signInSucceeds;
    // The raised number marks this as the newest sign-in, which delivery checks before changing
    // the signed-in state.
    Answer(RequestKind::SignIn, {}, 0, 0, ok, std::move(done), ++signIns_);
}

void GamesService::ReportProgress(std::string achievementId, double percent, Callback done) {
    // Judged now, not at delivery: a report made while the sign-in is still pending fails even if
    // the sign-in is answered first.
    bool ok = Check(authenticated_, "reporting an achievement") && settings.reportsSucceed;
    if (achievementId.empty() || std::isnan(percent)) {
        Log::Warning("Games service: an achievement report needs an identifier and a progress.");
        ok = false;
    }
    // Out-of-range progress is clamped, so 130 counts as 100; NaN is logged as 0 in a request that
    // has already failed.
    percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    Answer(RequestKind::AchievementProgress, std::move(achievementId), percent, 0, ok,
           std::move(done));
}

void GamesService::ReportScore(std::string leaderboardId, int64_t score, Callback done) {
    bool ok = Check(authenticated_, "reporting a score") && settings.reportsSucceed;
    if (leaderboardId.empty()) {
        Log::Warning("Games service: a score report needs a leaderboard identifier.");
        ok = false;
    }
    Answer(RequestKind::Score, std::move(leaderboardId), 0, score, ok, std::move(done));
}

void GamesService::ShowAchievementsUI() {
    Record(RequestKind::ShowAchievements, {}, Check(authenticated_, "opening the achievements"));
}

void GamesService::ShowLeaderboardUI(std::string leaderboardId) {
    const bool ok = Check(authenticated_, "opening a leaderboard");
    Record(RequestKind::ShowLeaderboard, std::move(leaderboardId), ok);
}

double GamesService::achievementProgress(std::string_view achievementId) const {
    auto it = progress_.find(achievementId);
    return it == progress_.end() ? 0.0 : it->second;
}

bool GamesService::achievementUnlocked(std::string_view achievementId) const {
    return achievementProgress(achievementId) >= 100.0;
}

// Without a delivered score it returns false and leaves `out` untouched.
bool GamesService::bestScore(std::string_view leaderboardId, int64_t& out) const {
    auto it = scores_.find(leaderboardId);
    if (it == scores_.end()) return false;
    out = it->second;
    return true;
}

// An empty `id` counts requests of that kind whatever their identifier, failed ones included.
size_t GamesService::CountRequests(RequestKind kind, std::string_view id) const {
    return static_cast<size_t>(std::count_if(
        requests_.begin(), requests_.end(),
        [&](const Request& r) { return r.kind == kind && (id.empty() || r.id == id); }));
}

void GamesService::BeginFrame() {
    // In request order; a later request with a shorter latency may overtake an earlier one.
    pending_.TakeDue(world_.unscaledTime(), [this](Pending& p) { Deliver(p); });
}

void GamesService::Deliver(Pending& p) {
    // The request is moved into the task because the queue clears its buffer of due items once
    // they are handed out.
    world_.Post([this, p = std::move(p)]() mutable {
        // The service's side takes effect as the answer arrives, before the caller hears it.
        switch (p.kind) {
            case RequestKind::SignIn:
                // An answer to a superseded sign-in leaves the state alone, though its callback
                // still runs.
                if (p.signIn == signIns_) authenticated_ = p.success;
                break;
            case RequestKind::AchievementProgress:
                if (p.success) {
                    double& held = progress_[p.id];
                    // Progress never drops: a report of 40 after 60 keeps 60.
                    held = std::max(held, p.progress);
                }
                break;
            case RequestKind::Score:
                if (p.success) {
                    // The first score is stored as it is, so a first score of -5 is kept rather
                    // than losing to a default 0.
                    auto [it, fresh] = scores_.try_emplace(p.id, p.score);
                    if (!fresh) it->second = std::max(it->second, p.score);
                }
                break;
            default:
                break;
        }
        if (p.done) p.done(p.success);
    });
}

}  // namespace platform
