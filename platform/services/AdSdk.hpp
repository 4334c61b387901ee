// Our stand-in for a phone's advertising SDK: ad requests answered later, on the main loop, with a
// scriptable fill; full-screen ads that hold the frame clock while they show; a record of every
// ad shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/services/DueQueue.hpp"

namespace platform {

// What a rewarded ad pays out: the network's amount and type text.
struct AdSdkReward {
    double Amount = 0;
    std::string Type;
};

// How the network behaves; tests, settings files and the autoplay script it. Read when a request
// is made (fill, latency) or when an ad is shown (the rest).
struct AdSdkSettings {
    // Unscaled seconds from a load request to its answer (default 1; negative or NaN counts as
    // 0). Even 0 answers no earlier than the next frame.
    float loadLatencySeconds = 1.f;
    // Whether interstitial requests are filled (default true).
    bool interstitialFills = true;
    // Whether banner requests are filled (default true).
    bool bannerFills = true;
    // Whether rewarded requests are filled (default true); the error text of a no-fill.
    bool rewardedFills = true;
    std::string rewardedNoFillMessage = "No fill.";
    // Whether a loaded rewarded ad says it can be shown (default true).
    bool rewardedShowable = true;
    // Whether the player watches to the end (default true) or closes it early (no pay-out).
    bool rewardedPaysOut = true;
    // The pay-out's amount and type text (default 10 "coins").
    double rewardAmount = 10;
    std::string rewardType = "coins";
    // Seconds of the front end's frame time a full-screen ad stays up (default 5; negative or
    // NaN counts as 0, which still covers the frame it was shown in).
    float fullScreenSeconds = 5.f;
};

class AdSdk : public EngineModule {
  public:
    enum class AdKind { Interstitial, Banner, Rewarded };
    struct Shown {
        AdKind kind;
        std::string adUnitId;
        float time = 0.f;  // unscaled seconds
    };

    explicit AdSdk(World& world);

    // The current world's SDK.
    static AdSdk& Get();

    AdSdkSettings settings;

    // Starts the SDK; `done` runs on the main loop once it is ready. Nothing needs to wait.
    void Initialize(std::function<void()> done);
    bool initialized() const { return initialized_; }

    // Answers `filled` to `done` after the load latency; the answer runs on the main loop.
    void RequestAd(AdKind kind, std::function<void(bool filled)> done);
    void RecordShown(AdKind kind, std::string adUnitId);

    // Covers the game with a full-screen ad: the world's frames stand still (no game time, no
    // steps) until the ad's frame time has passed; then `closed` runs on the main loop, in the
    // first frame that plays again. A second ad while one shows waits behind it.
    void ShowFullScreen(AdKind kind, std::string adUnitId, std::function<void()> closed);
    bool fullScreenShowing() const { return showing_; }
    // What a front end draws while one shows: the ad's kind and the seconds of frame time left
    // before the game returns (the ads queued behind it not counted); Interstitial and 0 when
    // none shows.
    AdKind fullScreenKind() const;
    float fullScreenSecondsLeft() const;

    const std::vector<Shown>& shown() const { return shown_; }
    size_t CountShown(AdKind kind) const;
    size_t pendingRequests() const { return pending_.size(); }
    // Numbers the network's answers, so response ids repeat from run to run.
    uint64_t NextResponseNumber() { return ++responses_; }

    // Runs `event` on the main loop (an SDK's callbacks never run inside the call that caused
    // them).
    void Post(std::function<void()> event) { world_.Post(std::move(event)); }

    void BeginFrame() override;

  private:
    struct Pending {
        float due;
        bool filled;
        std::function<void(bool)> done;
    };
    struct FullScreen {
        AdKind kind;
        float seconds;
        std::function<void()> closed;
    };
    bool HoldFrame(float deltaSeconds);

    World& world_;
    DueQueue<Pending> pending_;
    std::vector<Shown> shown_;
    std::vector<FullScreen> queue_;  // the front one shows
    float shownFor_ = 0.f;
    bool showing_ = false;
    bool initialized_ = false;
    uint64_t responses_ = 0;
};

}  // namespace platform
