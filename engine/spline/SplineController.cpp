#include "engine/spline/SplineController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void SplineController::refresh() {
    Spline* s = spline_.get();
    if (!s) return;
    float step = std::fabs(speed_) * Time::deltaTime();
    position_ += direction_ == SplineDirection::Forward ? step : -step;
    place();
}

void SplineController::place() {
    Spline* s = spline_.get();
    if (!s) return;
    position_ = std::clamp(position_, 0.0f, s->length());
    if (!hasObject()) return;
    object().transform.setPosition(s->pointAt(position_));
    if (orient_) object().transform.setRotation(lookRotation(s->tangentAt(position_)));
}

}  // namespace engine
