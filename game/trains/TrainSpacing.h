#pragma once
// The spacing of a train's vehicle points: measured once from the locomotive point back (the gap
// between each point and the next along their spline), and put back later, each point its measured
// gap behind the one in front, counted back along the travel direction (`sign` +1 or -1). A point
// on another spline than the one in front keeps its place: a gap along one spline means nothing
// across two. The cursor into the gaps belongs to one pass.
#include <vector>

#include "game/track/TrackItem.h"

struct TrainSpacing {
    // Appends the gaps from `lead` back; the last point reached, or null when the walk left the train.
    static TrackItem* measure(TrackItem* lead, std::vector<float>& gaps);
    // Puts every point back at its gap; the last point reached, or null when the pass ended early.
    static TrackItem* respace(TrackItem* lead, const std::vector<float>& gaps, float sign);
};
