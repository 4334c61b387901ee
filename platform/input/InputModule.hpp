// Samples the input source once per frame and keeps the frame's axes, buttons and keys.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.hpp"
#include "platform/input/InputSnapshot.hpp"
#include "platform/input/InputSource.hpp"

namespace platform {

class World;

// Values are taken in step 1 of the frame, so the per-frame callbacks and every physics step of
// that frame read the same axes and the same went-down flags.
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
    };

    const AxisChannel* FindAxis(std::string_view name) const;
    const ButtonChannel* FindButton(std::string_view name) const;
    void ResetAll();
    void WarnUnknown(std::string_view kind, std::string_view name) const;

    World& world_;
    InputSource* source_ = nullptr;
    float axisRate_ = kDefaultAxisRate;
    InputSnapshot snapshot_;
    std::vector<AxisChannel> axes_;
    std::vector<ButtonChannel> buttons_;
    std::bitset<kKeyCount> keys_, keysBefore_;
    mutable std::vector<std::string> warned_;
};

}  // namespace platform
