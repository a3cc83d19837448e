#pragma once
// A route builder's tool: moves the control points of one spline (the result, whose control points
// are its child objects in order) so that they run beside another spline (the source) at a sideways
// offset, and gives the result's control points heights that ramp from a minimum to a maximum
// between two point indices.
//
// setObjects: control point i of the result goes to control point i of the source plus the source's
// right-hand direction there (read from the follower `temp`) times `ofset`.
// setHeight: with n control points and step (maxHeight - minHeight) / n, the local height of point
// i is minHeight below startPoint, minHeight + step * (i - startPoint) up to endPoint - 1, and
// maxHeight from endPoint on. The source needs at least as many control points as the result, and
// the ramp must lie within the result's points: the work stops with an error in the log at the first
// control point that is not there (the points before it stay moved).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"

class SplineItemPlacement : public engine::Component {
    ENGINE_COMPONENT(SplineItemPlacement)
  public:
    engine::Ref<engine::Spline> sourceSpline;
    engine::Ref<engine::Spline> resultSpline;
    engine::Ref<engine::SplineController> temp;
    float ofset = 5.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    int startPoint = 0;
    int endPoint = 0;

    // Start the placement and the height routines; each does its work at once and ends a frame later.
    void setObjects();
    void setHeight();

    // Registers the tool for prefab data (route scenes made by hand name it); again is harmless.
    static void registerTypes();

    // The routines themselves, for a caller that runs them on another component.
    engine::Routine placementRoutine();
    engine::Routine heightRoutine();

    template <class V>
    void fields(V& v) {
        v("sourceSpline", sourceSpline);
        v("resultSpline", resultSpline);
        v("temp", temp);
        v("ofset", ofset);
        v("minHeight", minHeight);
        v("maxHeight", maxHeight);
        v("startPoint", startPoint);
        v("endPoint", endPoint);
    }
};
