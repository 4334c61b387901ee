/*
 * Tracks one banner's load state and visibility separately, since an ad may be loaded before or
 * after the view is shown. Whichever of Answered and ShowAd completes the pair records the ad as
 * shown.
 */
#include "platform/services/AdSdkBanner.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Ref.hpp"
#include "platform/services/AdSdk.hpp"

namespace platform {

void AdSdkBanner::LoadAd() {
    if (!hasView_) {
        hasView_ = true;  // standard size, anchored at the bottom
        Log::Info("Creating banner view.");
    }
    ++loads_;
    state_ = State::Loading;
    const uint64_t request = ++request_;
    AdSdk::Get().RequestAd(AdSdk::AdKind::Banner,
                           [self = Ref<AdSdkBanner>(*this), request](bool filled) {
                               if (AdSdkBanner* s = self.Get()) s->Answered(request, filled);
                           });
}

void AdSdkBanner::Answered(uint64_t request, bool filled) {
    // After two quick loads request_ is 2, so the answer to request 1 is dropped and the state
    // stays Loading.
    if (request != request_) return;
    state_ = filled ? State::Loaded : State::Failed;
    if (!filled) {
        Log::Warning("Banner ad failed to load: no fill.");
        return;
    }
    if (visible_) AdSdk::Get().RecordShown(AdSdk::AdKind::Banner, adUnitId);
}

void AdSdkBanner::ShowAd() {
    if (!hasView_) {
        Log::Error("Banner view is not created yet.");
        return;
    }
    // Repeated calls while visible must not record the same ad again; a hide followed by a show
    // does.
    if (visible_) return;
    visible_ = true;
    if (state_ == State::Loaded) AdSdk::Get().RecordShown(AdSdk::AdKind::Banner, adUnitId);
}

void AdSdkBanner::HideAd() {
    visible_ = false;
}

}  // namespace platform
