// A slider: a value kept within [min, max], optionally whole, with a value-changed event.
#pragma once

#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Slider : public Selectable {
  public:
    // Fires on every change of the value, from code or the player; never for a set that leaves
    // the value as it was, and never for the past (a listener added later hears only later sets).
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;

    // Changing the range or the whole-numbers flag re-limits the value (and notifies).
    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    // The player's drag as the front end delivers it; ignored while not interactable.
    void Drag(float v) {
        if (IsInteractable()) SetValue(v);
    }

  private:
    void Set(float v, bool notify);
    float Limit(float v) const;

    float min_ = 0.f;
    float max_ = 1.f;
    float value_ = 0.f;
    bool wholeNumbers_ = false;
};

}  // namespace platform
