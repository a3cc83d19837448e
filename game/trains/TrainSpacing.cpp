/*
 * Walks a train from its lead point along the nextPoint links, once to record the absolute
 * distance between neighbours and later to write those distances back. measure appends to the
 * caller's vector, and respace takes it up from the front. Neither keeps state between calls.
 */
#include "game/trains/TrainSpacing.h"

#include <cmath>

#include "engine/spline/SplineController.h"
#include "game/track/TrainPoint.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/TrainController.h"

namespace {
engine::SplineController* controllerOf(TrackItem* item) {
    return item ? item->getComponent<engine::SplineController>() : nullptr;
}
}  // namespace

TrackItem* TrainSpacing::measure(TrackItem* lead, std::vector<float>& gaps) {
    TrackItem* p = lead;
    while (p && p->isTrainPoint()) {
        TrainPoint* point = TrainPoint::of(p);
        TrackItem* next = point ? point->nextPoint() : nullptr;
        if (!next) return p;
        engine::SplineController* a = controllerOf(p);
        engine::SplineController* b = controllerOf(next);
        if (a && b) gaps.push_back(std::fabs(a->position() - b->position()));
        p = next;
    }
    return nullptr;
}

TrackItem* TrainSpacing::respace(TrackItem* lead, const std::vector<float>& gaps, float sign) {
    const std::size_t count = gaps.size();
    std::size_t rounding = 0;
    TrackItem* p = lead;
    for (;;) {
        // Starts the gaps over when the train has more links than gaps. With an empty list the
        // index stays 0 and the check below ends the pass before gaps is read.
        if (rounding == count) rounding = 0;
        if (!p || !p->isTrainPoint()) return nullptr;
        if (rounding >= count) return nullptr;
        TrainPoint* point = TrainPoint::of(p);
        TrackItem* next = point ? point->nextPoint() : nullptr;
        if (!next) return p;
        TrainPoint* nextPoint = TrainPoint::of(next);
        engine::SplineController* front = controllerOf(p);
        engine::SplineController* back = controllerOf(next);
        if (front && back && nextPoint && point->pointTrack() == nextPoint->pointTrack() &&
            front->spline() == back->spline()) {
            // front may itself have just moved, so a shift carries on down the train. With front
            // at 100 and a gap of 20, back goes to 80 for sign +1 and to 120 for -1.
            back->setPosition(front->position() - sign * gaps[rounding]);
            if (auto* coach = next->getComponent<CompartmentController>())
                coach->current_position = back->position();
        }
        p = next;
        ++rounding;
    }
}
