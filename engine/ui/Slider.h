#pragma once
// A value between a minimum and a maximum, optionally whole numbers only.
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

ENGINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
  public:
    UiEvent<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Always within [minValue, maxValue] (and rounded when whole numbers are on).
    float value() const;
    // The value as a fraction 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;

    // Each raises onValueChanged when the (clamped) value changes as a result; a new range keeps the value,
    // brought into the range.
    void setValue(float value);
    void setNormalizedValue(float fraction);
    void setMinValue(float min);
    void setMaxValue(float max);
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);
    void setValueWithoutNotify(float value);
    // The player's drag (front end, tests): sets the value when interactable; returns whether it did.
    bool slideTo(float value);

    template <class V>
    void fields(V& v) {
        selectableFields(v);
        v("minValue", min_);
        v("maxValue", max_);
        v("wholeNumbers", whole_);
        v("value", value_);
        v("direction", direction);
    }

  private:
    float clampValue(float v) const;
    void changeSettings(float min, float max, bool whole);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
