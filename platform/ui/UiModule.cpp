/*
 * Delivers queued pointer and slider input to live widgets in one pass.
 */
#include "platform/ui/UiModule.hpp"

namespace platform {

void UiModule::UiEvents() {
    // The swap leaves queue_ free for input that listeners add, so the vector being walked never
    // grows. The clear at the end keeps old events from returning with the next swap.
    running_.swap(queue_);
    for (const Event& e : running_) {
        if (e.kind == Kind::SliderValue) {
            if (Slider* s = e.slider.Get()) s->Drag(e.value);
            continue;
        }
        Button* b = e.button.Get();
        if (!b) continue;
        switch (e.kind) {
            case Kind::Click:
                b->Click();
                break;
            case Kind::Down:
                b->PointerDown();
                break;
            case Kind::Up:
                b->PointerUp();
                break;
            case Kind::SliderValue:
                break;
        }
    }
    running_.clear();
}

}  // namespace platform
