#pragma once
// Holds an object at a distance along a spline and moves it there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/spline/Spline.h"

namespace engine {

enum class SplineDirection { Forward, Backward };  // forward: increasing position

// The controller moves only when refreshed: refresh() advances the position by
// |speed| x frame time in the movement direction, clamps it to [0, length] and places the
// object on the spline (with speed 0 it only places it). Setting the position or the spline
// does not move the object until the next refresh; the position is clamped there too, so a
// position set before the spline is switched is measured on the new spline.
class SplineController : public Component {
    ENGINE_COMPONENT(SplineController)
  public:
    Spline* spline() const { return spline_.get(); }
    void setSpline(Spline* spline) {
        spline_.reset(spline);
        placed_ = {};
    }

    float position() const { return position_; }
    void setPosition(float position) { position_ = position; }

    // Only the magnitude counts.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    SplineDirection direction() const { return direction_; }
    void setDirection(SplineDirection direction) { direction_ = direction; }

    // Whether placing also turns the object to face along the spline's tangent.
    bool orient() const { return orient_; }
    void setOrient(bool on) { orient_ = on; }

    void refresh();
    // Places the object at the current position without moving (nothing to do when neither the
    // position, the spline nor the object moved since the last placing).
    void place();

    void start() override { place(); }

    template <class V>
    void fields(V& v) {
        v("spline", spline_);
        v("position", position_);
        v("speed", speed_);
        bool forward = direction_ == SplineDirection::Forward;
        v("forward", forward);
        direction_ = forward ? SplineDirection::Forward : SplineDirection::Backward;
        v("orient", orient_);
    }

  private:
    Ref<Spline> spline_;
    float position_ = 0.0f;
    float speed_ = 0.0f;
    SplineDirection direction_ = SplineDirection::Forward;
    bool orient_ = true;
    // What the last placing was made from.
    struct Placed {
        const Spline* spline = nullptr;
        std::uint64_t splineVersion = 0;
        float position = 0.0f;
        bool orient = false;
        std::uint64_t transformVersion = 0;  // 0: not placed
    } placed_;
};

}  // namespace engine
