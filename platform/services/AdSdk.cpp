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
    pending_.Push({world_.unscaledTime() + latency, filled, std::move(done)});
}

void AdSdk::RecordShown(AdKind kind, std::string adUnitId) {
    shown_.push_back({kind, std::move(adUnitId), world_.unscaledTime()});
}

size_t AdSdk::CountShown(AdKind kind) const {
    return static_cast<size_t>(std::count_if(shown_.begin(), shown_.end(),
                                             [kind](const Shown& s) { return s.kind == kind; }));
}

void AdSdk::BeginFrame() {
    pending_.TakeDue(world_.unscaledTime(), [this](Pending& p) {
        world_.Post([p = std::move(p)]() mutable {
            if (p.done) p.done(p.filled);
        });
    });
}

}  // namespace platform
