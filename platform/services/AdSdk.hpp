// Our stand-in for a phone's advertising SDK: ad requests answered later, on the main loop, with a
// scriptable fill, and a record of every ad shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/services/DueQueue.hpp"

namespace platform {

// How the network behaves; tests and settings files script it. Read when a request is made.
struct AdSdkSettings {
    // Unscaled seconds from a load request to its answer (default 1; negative or NaN counts as
    // 0). Even 0 answers no earlier than the next frame.
    float loadLatencySeconds = 1.f;
    // Whether interstitial requests are filled (default true).
    bool interstitialFills = true;
};

class AdSdk : public EngineModule {
  public:
    enum class AdKind { Interstitial };
    struct Shown {
        AdKind kind;
        std::string adUnitId;
        float time = 0.f;  // unscaled seconds
    };

    explicit AdSdk(World& world) : world_(world) {}

    // The current world's SDK.
    static AdSdk& Get();

    AdSdkSettings settings;

    // Answers `filled` to `done` after the load latency; the answer runs on the main loop.
    void RequestAd(AdKind kind, std::function<void(bool filled)> done);
    void RecordShown(AdKind kind, std::string adUnitId);

    const std::vector<Shown>& shown() const { return shown_; }
    size_t CountShown(AdKind kind) const;
    size_t pendingRequests() const { return pending_.size(); }

    void BeginFrame() override;

  private:
    struct Pending {
        float due;
        bool filled;
        std::function<void(bool)> done;
    };
    World& world_;
    DueQueue<Pending> pending_;
    std::vector<Shown> shown_;
};

}  // namespace platform
