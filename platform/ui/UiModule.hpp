// Queues the front end's UI input and delivers it at the UI step of the next frame.
#pragma once

#include <vector>

#include "platform/core/EngineModule.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"

namespace platform {

class World;

class UiModule : public EngineModule {
  public:
    explicit UiModule(World&) {}

    void QueueClick(Button& b) { queue_.push_back({Kind::Click, Ref<Button>(b), {}, 0.f}); }
    void QueuePointerDown(Button& b) { queue_.push_back({Kind::Down, Ref<Button>(b), {}, 0.f}); }
    void QueuePointerUp(Button& b) { queue_.push_back({Kind::Up, Ref<Button>(b), {}, 0.f}); }
    void QueueSliderValue(Slider& s, float v) {
        queue_.push_back({Kind::SliderValue, {}, Ref<Slider>(s), v});
    }
    size_t pending() const { return queue_.size(); }

    // In queue order; widgets destroyed meanwhile are skipped, input queued by a listener waits
    // for the next frame.
    void UiEvents() override;
    void SceneUnloaded() override { queue_.clear(); }

  private:
    enum class Kind { Click, Down, Up, SliderValue };
    struct Event {
        Kind kind;
        Ref<Button> button;
        Ref<Slider> slider;
        float value;
    };
    std::vector<Event> queue_;
    std::vector<Event> running_;
};

}  // namespace platform
