#pragma once
// The steps that the locomotive point (TrainController) and the coach points
// (CompartmentController) take alike: turning, and entering and leaving a switch's connecting
// track. A point type has `direction`, `current_speed`, `current_position`, `current_track`,
// `is_connecting_spline`, `connecting_spline_direction`, `connectingTrack`,
// `mysplinewalkerdistance`, `ownItem()` and `SetDirection(Direction, bool)`.
#include <cmath>

#include "engine/spline/SplineController.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackItem.h"
#include "game/track/TrackManager.h"

namespace trains {

// The point's held direction (unless only its travel along a connecting track turns) and its
// spline walker's.
template <class Point>
void setPointDirection(Point& p, Direction d, bool isConnecting) {
    if (!isConnecting) p.direction = d;
    if (engine::SplineController* controller = p.mysplinewalkerdistance.get())
        controller->setDirection(toSplineDirection(d));
}

// Turns the point round; with isDynamic its speed too.
template <class Point>
void turnPoint(Point& p, bool isDynamic) {
    p.SetDirection(opposite(p.direction), false);
    if (isDynamic) p.current_speed = -p.current_speed;
}

// At the switch end `end`: when the switch takes the point (its direction fits that end and the
// switch is set or forced there), moves it onto the connecting track, `overshoot` in from that end
// (at least 0.01) at the size of its speed, and takes its item off the main track's list. The
// switch is held in `connectingTrack` either way. True when the point entered.
template <class Point>
bool enterConnectingTrack(Point& p, TrackItem& end, float overshoot) {
    const int k = ConnectingTrack::endIndex(&end);
    ConnectingTrack* sw = end.connectingTrack();
    p.connectingTrack.reset(sw);
    if (!sw) return false;
    if (p.direction != sw->directionCompatible[k] || !(sw->switchTracks || sw->force_change[k])) return false;

    engine::SplineController& controller = *p.mysplinewalkerdistance;
    p.is_connecting_spline = true;
    p.current_track = sw->spline;
    controller.setSpline(sw->spline.get());
    if (TrackManager* manager = TrackChangeTechController::trackManager.get())
        if (TrackItem* own = p.ownItem()) manager->removeTrackItem(own, nullptr);

    const float entry = overshoot < 0.01f ? 0.01f : overshoot;
    const float speed = std::fabs(p.current_speed);
    if (k == 0) {
        p.connecting_spline_direction = Direction::forward;
        p.SetDirection(Direction::forward, true);
        controller.setPosition(entry);
        controller.setSpeed(speed);
    } else {
        p.connecting_spline_direction = Direction::backward;
        p.SetDirection(Direction::backward, true);
        controller.setPosition(sw->spline->length() - entry);
        controller.setSpeed(-speed);
    }
    p.current_position = controller.position();
    controller.setPosition(p.current_position);
    controller.refresh();
    return true;
}

// Back on a main track at the end of a connecting track: the point's item (returned, null when it
// has none) takes the point's track and position and joins that track's list again.
template <class Point>
TrackItem* rejoinMainTrack(Point& p) {
    TrackItem* own = p.ownItem();
    if (own) {
        own->connected_track = p.current_track;
        own->track_position = p.current_position;
        if (TrackManager* manager = TrackChangeTechController::trackManager.get()) manager->AddTrackItem(own);
    }
    p.is_connecting_spline = false;
    return own;
}

}  // namespace trains
