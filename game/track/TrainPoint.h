#pragma once
// What the track network asks of a train's spline points. The locomotive point (TrainController)
// and the coach points (CompartmentController) implement it beside engine::Component:
//   class TrainController : public engine::Component, public TrainPoint { ... };
#include "engine/core/Component.h"
#include "engine/spline/Spline.h"
#include "game/track/TrackItem.h"

class TrainPoint {
  public:
    virtual ~TrainPoint() = default;

    // The train's locomotive point (the point itself for a locomotive point).
    virtual TrainController* pointTrain() = 0;
    // The point's travel direction on its current main track.
    virtual Direction pointDirection() const = 0;
    // The track item of the next point behind (connected_items[1]); null for the last point.
    virtual TrackItem* nextPoint() const = 0;
    // The spline the point is on (current_track) and moving it to another.
    virtual engine::Spline* pointTrack() const = 0;
    virtual void setPointTrack(engine::Spline* track) = 0;
    // Flips the point's direction; with isDynamic also its speed.
    virtual void changePointDirection(bool isDynamic) = 0;
    // Whether the train writes its diagnostic lines (TrainController::isLog).
    virtual bool logsPlanning() const { return false; }

    // The first component of the object that is a train point; null when there is none.
    static TrainPoint* of(const engine::Object* object) {
        if (!object) return nullptr;
        for (auto& c : object->components())
            if (auto* p = dynamic_cast<TrainPoint*>(c.get())) return p;
        return nullptr;
    }
    // The same for a track item, found once and kept while its component lasts, so that the
    // frame steps that walk a train's points cast nothing.
    static TrainPoint* of(const TrackItem* item) {
        if (!item) return nullptr;
        if (engine::Component* c = item->pointComponent.get(); c && &c->object() == &item->object())
            return item->pointFound;
        for (auto& c : item->object().components())
            if (auto* p = dynamic_cast<TrainPoint*>(c.get())) {
                item->pointComponent.reset(c.get());
                item->pointFound = p;
                return p;
            }
        return nullptr;
    }
};
