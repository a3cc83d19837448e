#pragma once
// What a train's spline points tell the train's path planner (TrainPathFinder) as they pass track
// items. The planner implements it beside engine::Component:
//   class TrainPathFinder : public engine::Component, public TrainPlanner { ... };
// and registers how it is attached to a new locomotive point with TrainPlanner::setMaker. Until a
// planner is registered, locomotive points get the RecordingPlanner stand-in.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/track/TrackItem.h"

class TrainPathFinder;

class TrainPlanner {
  public:
    virtual ~TrainPlanner() = default;

    // The planner as the path finder; null for any other planner.
    virtual TrainPathFinder* asPathFinder() { return nullptr; }

    // A vehicle of the train has passed `item`. `_train` is the train's locomotive item;
    // `isCompartemnt` is true when the train's last coach point reports the passage. Releases the
    // item when it is on the reserved path and raises trackItemCrossed unless `isCompartemnt`.
    virtual void track_item_crossed(TrackItem* item, TrackItem* _train, bool isCompartemnt) = 0;
    // The locomotive point has passed `item`, whose reservation stays (a switch end of a train with
    // coaches): marks it crossed on the reserved path.
    virtual void itemCrossed(TrackItem* item) = 0;
    // TrainPathFinder::trackItemCrossed, which the locomotive point raises itself for switch ends
    // of a train with coaches.
    virtual engine::Event<TrackItem*>& trackItemCrossedEvent() = 0;

    // The planner component on a locomotive point object; null when there is none.
    static TrainPlanner* of(const engine::Object* object);

    // Attaches a train's planner to its locomotive point and returns the component.
    using Maker = std::function<engine::Component*(engine::Object& point)>;
    static void setMaker(Maker maker);
    // Adds the registered planner (the RecordingPlanner stand-in when none is registered).
    static engine::Component* attach(engine::Object& point);
    // Forgets the registered maker.
    static void reset();

  private:
    static Maker maker_;
};
