/*
 * Looks up the live planner on an object and attaches new ones, using the installed maker or, with
 * none set, a RecordingPlanner.
 */
#include "game/trains/TrainPlanner.h"

#include "game/trains/RecordingPlanner.h"

TrainPlanner::Maker TrainPlanner::maker_;

TrainPlanner* TrainPlanner::of(const engine::Object* object) {
    if (!object) return nullptr;
    // A destroyed planner can still be listed, so it is passed over and the first live one wins.
    for (auto& c : object->components())
        if (auto* p = dynamic_cast<TrainPlanner*>(c.get()); p && !c->isDestroyed()) return p;
    return nullptr;
}

void TrainPlanner::setMaker(Maker maker) {
    maker_ = std::move(maker);
}

engine::Component* TrainPlanner::attach(engine::Object& point) {
    if (maker_) return maker_(point);
    return point.addComponent<RecordingPlanner>();
}

void TrainPlanner::reset() {
    // Planners already attached stay; only later attach calls fall back.
    maker_ = nullptr;
}
