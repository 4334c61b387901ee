#include "platform/services/AdSdk.hpp"

#include <algorithm>
#include <utility>

namespace platform {

AdSdk& AdSdk::Get() {
    return World::Current().Module<AdSdk>();
}

void AdSdk::RequestAd(AdKind kind, std::function<void(bool filled)> done) {
    float latency = settings.loadLatencySeconds;
    if (!(latency > 0.f)) latency = 0.f;
    bool filled = false;
    switch (kind) {
        case AdKind::Interstitial:
            filled = settings.interstitialFills;
            break;
    }
    pending_.push_back({world_.unscaledTime() + latency, filled, std::move(done)});
}

void AdSdk::RecordShown(AdKind kind, std::string adUnitId) {
    shown_.push_back({kind, std::move(adUnitId), world_.unscaledTime()});
}

size_t AdSdk::CountShown(AdKind kind) const {
    return static_cast<size_t>(std::count_if(shown_.begin(), shown_.end(),
                                             [kind](const Shown& s) { return s.kind == kind; }));
}

void AdSdk::BeginFrame() {
    if (pending_.empty()) return;
    const float now = world_.unscaledTime();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due_)
        world_.Post([p = std::move(p)]() mutable {
            if (p.done) p.done(p.filled);
        });
    due_.clear();
}

}  // namespace platform
