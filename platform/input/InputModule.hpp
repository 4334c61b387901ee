// Samples the input source once per frame and keeps the frame's axes, buttons and keys.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.hpp"
#include "platform/input/InputSnapshot.hpp"
#include "platform/input/InputSource.hpp"

namespace platform {

class World;

// Values are taken in step 1 of the frame, so the per-frame callbacks and every physics step of
// that frame read the same axes and held states.
//
// Went down / went up: a per-frame read sees an edge on the frame it was sampled only. A read
// inside a physics step sees it in the first step that runs after it was sampled, whichever frame
// that falls in: a frame may run no step at all (60 Hz frames, 0.02 s steps), and a press on it
// must still reach the physics step; a frame that runs several steps must not act on it twice.
// Several presses before one step read as one.
//
// Smoothing: the smoothed value moves towards the raw value at `axisRate` units per second of
// unscaled frame time (unscaled so the stick stays responsive while the game is paused with a
// tiny time scale); when the raw value points the other way, it first snaps to 0.
class InputModule : public EngineModule {
  public:
    static constexpr float kDefaultAxisRate = 3.f;  // full deflection in 1/3 s

    explicit InputModule(World& world);

    // Not owned; the caller keeps it alive or sets another (nullptr: all reads 0 / false).
    void SetSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }
    void SetAxisRate(float unitsPerSecond);
    float axisRate() const { return axisRate_; }

    void BeginFrame() override;

    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    bool KeyHeld(Key key) const;
    bool KeyDown(Key key) const;
    bool KeyUp(Key key) const;

  private:
    struct AxisChannel {
        std::string name;
        float raw = 0.f;
        float smoothed = 0.f;
    };
    struct ButtonChannel {
        std::string name;
        bool held = false;
        bool wasHeld = false;
        uint64_t downStep = 0;  // the physics step that sees the last went-down (0: none)
        uint64_t upStep = 0;    // the same for the last let-go
    };

    const AxisChannel* FindAxis(std::string_view name) const;
    const ButtonChannel* FindButton(std::string_view name) const;
    void ResetAll();
    void WarnUnknown(std::string_view kind, std::string_view name) const;
    // Whether an edge the frame saw (thisFrame) or that waits for `step` is visible to the caller.
    bool Edge(bool thisFrame, uint64_t step) const;

    World& world_;
    InputSource* source_ = nullptr;
    float axisRate_ = kDefaultAxisRate;
    InputSnapshot snapshot_;
    std::vector<AxisChannel> axes_;
    std::vector<ButtonChannel> buttons_;
    std::bitset<kKeyCount> keys_, keysBefore_;
    std::array<uint64_t, kKeyCount> keyDownStep_{}, keyUpStep_{};
    mutable std::vector<std::string> warned_;
};

}  // namespace platform
