/*
 * Sends value, range and whole-number changes through one setter, which limits, compares, stores
 * and then notifies.
 */
#include "platform/ui/Slider.hpp"

#include <cmath>

#include "platform/core/Log.hpp"

namespace platform {

float Slider::Limit(float v) const {
    if (v < min_) v = min_;
    if (v > max_) v = max_;
    // Ties go to the even neighbour.
    if (wholeNumbers_) v = std::nearbyint(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warning("Slider: ignored a value that is not a number.");
        return;
    }
    const float limited = Limit(v);
    // Compared after limiting: setting 5 on a slider already at its maximum of 1 notifies nobody.
    if (limited == value_) return;
    value_ = limited;
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0.f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v) || v == min_) return;
    min_ = v;
    // With min raised to 0.5, a value of 0.2 becomes 0.5 and listeners hear it.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Set(value_, true);
}

}  // namespace platform
