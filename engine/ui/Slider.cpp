/*
 * Keeps a number within a range whose ends may come in either order, and raises onValueChanged
 * when a setter really changes it. Setters compare the clamped value before and after, and store
 * the new one before raising the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    float lo = std::min(min_, max_);
    float hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Whole numbers: the nearest one in the range (none in it: the clamped value).
    if (whole_ && std::ceil(lo) <= std::floor(hi))
        v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

// The loader writes the fields directly, so reading clamps as well.
float Slider::value() const {
    return clampValue(value_);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    // Also works for a reversed range: from 10 to 0, the value 2.5 gives 0.75.
    return (value() - min_) / (max_ - min_);
}

void Slider::setValue(float v) {
    float before = value();
    value_ = clampValue(v);
    if (value_ != before) onValueChanged.raise(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

void Slider::setNormalizedValue(float fraction) {
    setValue(min_ + (max_ - min_) * fraction);
}

void Slider::changeSettings(float min, float max, bool whole) {
    // Read before the settings change, since value() clamps with them.
    float before = value();
    min_ = min;
    max_ = max;
    whole_ = whole;
    value_ = clampValue(value_);
    if (value_ != before) onValueChanged.raise(value_);
}

void Slider::setMinValue(float min) {
    changeSettings(min, max_, whole_);
}
void Slider::setMaxValue(float max) {
    changeSettings(min_, max, whole_);
}
void Slider::setRange(float min, float max) {
    changeSettings(min, max, whole_);
}
void Slider::setWholeNumbers(bool whole) {
    changeSettings(min_, max_, whole);
}

// Returns true whenever the slider can be worked, even if the value stays the same.
bool Slider::slideTo(float v) {
    if (!isInteractable()) return false;
    setValue(v);
    return true;
}

}  // namespace engine
