/*
 * Runs a load, show and reload cycle in which only the Loaded state lets ShowAd through. Each load
 * takes a new request number, which Answered compares with the latest before it changes the state.
 */
#include "platform/services/AdSdkInterstitial.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Ref.hpp"
#include "platform/services/AdSdk.hpp"

namespace platform {

void AdSdkInterstitial::LoadAd() {
    state_ = State::Loading;
    const uint64_t request = ++request_;
    AdSdk::Get().RequestAd(AdSdk::AdKind::Interstitial,
                           [self = Ref<AdSdkInterstitial>(*this), request](bool filled) {
                               if (AdSdkInterstitial* s = self.Get()) s->Answered(request, filled);
                           });
}

void AdSdkInterstitial::Answered(uint64_t request, bool filled) {
    if (request != request_) return;  // released by a later load
    state_ = filled ? State::Loaded : State::Failed;
    if (!filled) Log::Warning("Interstitial ad failed to load: no fill.");
}

void AdSdkInterstitial::ShowAd() {
    if (state_ != State::Loaded) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    ++shown_;
    AdSdk::Get().ShowFullScreen(AdSdk::AdKind::Interstitial, adUnitId, {});
    // Moves the state back to Loading at once, so a second ShowAd is refused until the new request
    // is filled.
    LoadAd();
}

}  // namespace platform
