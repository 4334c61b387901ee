#include "platform/services/AdSdk.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

AdSdk::AdSdk(World& world) : world_(world) {
    world_.SetFrameHold([this](float dt) { return HoldFrame(dt); });
}

AdSdk& AdSdk::Get() {
    return World::Current().Module<AdSdk>();
}

void AdSdk::Initialize(std::function<void()> done) {
    world_.Post([this, done = std::move(done)] {
        initialized_ = true;
        if (done) done();
    });
}

void AdSdk::RequestAd(AdKind kind, std::function<void(bool filled)> done) {
    float latency = settings.loadLatencySeconds;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(latency > 0.f)) latency = 0.f;
    bool filled = false;
    switch (kind) {
        case AdKind::Interstitial:
            filled = settings.interstitialFills;
            break;
        case AdKind::Banner:
            filled = settings.bannerFills;
            break;
        case AdKind::Rewarded:
            filled = settings.rewardedFills;
            break;
    }
    pending_.Push({world_.unscaledTime() + latency, filled, std::move(done)});
}

void AdSdk::RecordShown(AdKind kind, std::string adUnitId) {
    shown_.push_back({kind, std::move(adUnitId), world_.unscaledTime()});
}

void AdSdk::ShowFullScreen(AdKind kind, std::string adUnitId, std::function<void()> closed) {
    RecordShown(kind, std::move(adUnitId));
    float seconds = settings.fullScreenSeconds;
    if (!(seconds > 0.f) || !std::isfinite(seconds)) seconds = 0.f;
    queue_.push_back({kind, seconds, std::move(closed)});
    showing_ = true;
}

bool AdSdk::HoldFrame(float deltaSeconds) {
    if (queue_.empty()) return false;
    // The frame that put the ad up has run; from the next one the ad covers the game.
    if (!(deltaSeconds > 0.f) || !std::isfinite(deltaSeconds)) deltaSeconds = 0.f;
    shownFor_ += deltaSeconds;
    // With 5 s ads and 2 s frames, the front ad closes on the third call, at 6 s. The spare second
    // is dropped, so the next ad gets its full time; a following ad of 0 s closes in the same
    // call.
    while (!queue_.empty() && shownFor_ >= queue_.front().seconds) {
        shownFor_ = 0.f;
        FullScreen done = std::move(queue_.front());
        queue_.erase(queue_.begin());
        if (done.closed) world_.Post(std::move(done.closed));
    }
    showing_ = !queue_.empty();
    // The frame in which the last ad closes plays again and runs what it posted.
    return showing_;
}

AdSdk::AdKind AdSdk::fullScreenKind() const {
    return queue_.empty() ? AdKind::Interstitial : queue_.front().kind;
}

float AdSdk::fullScreenSecondsLeft() const {
    return queue_.empty() ? 0.f : std::max(queue_.front().seconds - shownFor_, 0.f);
}

size_t AdSdk::CountShown(AdKind kind) const {
    return static_cast<size_t>(std::count_if(shown_.begin(), shown_.end(),
                                             [kind](const Shown& s) { return s.kind == kind; }));
}

void AdSdk::BeginFrame() {
    // Posting the answer keeps `done` out of TakeDue, so a callback may request another ad.
    pending_.TakeDue(world_.unscaledTime(), [this](Pending& p) {
        world_.Post([p = std::move(p)]() mutable {
            if (p.done) p.done(p.filled);
        });
    });
}

}  // namespace platform
