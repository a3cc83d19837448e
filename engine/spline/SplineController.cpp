/*
 * Each refresh steps the stored distance, then place() clamps it and writes the transform from the
 * spline, unless a record of the last placing still matches.
 */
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
    Transform& t = object().transform;
    const std::uint64_t version = s->version();
    if (placed_.transformVersion != 0 && placed_.spline == s && placed_.splineVersion == version &&
        placed_.position == position_ && placed_.orient == orient_ &&
        placed_.transformVersion == t.worldVersion())
        return;
    t.setPosition(s->pointAt(position_));
    if (orient_) t.setRotation(lookRotation(s->tangentAt(position_)));
    // The transform version is read after the writes above, so the controller's own move does not
    // count as a change next time, while a later move by other code makes place() run in full.
    placed_ = {s, version, position_, orient_, t.worldVersion()};
}

}  // namespace engine
