// Scripted runs over the track fixtures at several speeds and frame times: every point stays in
// exactly one track list (none while on a connecting track), the gaps between points hold, every
// item of the reserved path is reported and released once, and the switches are taken as set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/trains/TrainTestSupport.h"

namespace {

struct Goal {
    std::string track;
    float position;
};

struct RunCase {
    std::string fixture;
    std::string start;  // stop point the train is built at
    int coaches;
    std::map<std::string, bool> switches;  // settings before the run
    Goal goal;                             // the run ends when the last point has passed it
};

// Forward: `a` comes before `b` along the travel direction.
bool before(float a, float b, Direction d) {
    return d == Direction::forward ? a < b : a > b;
}

// The fixed items a train meets from a position on its way, following the switch settings, up to
// the goal (items at or beyond the goal on the goal track are not included).
std::vector<TrackItem*> expectedPath(const TrackManager& registry, engine::Spline* track, float position,
                                     Direction d, const engine::Spline* goalTrack, float goalPosition) {
    std::vector<TrackItem*> path;
    for (int guard = 0; guard < 200; ++guard) {
        TrackItem* item = registry.getNextItem(track, position, d);
        if (!item) break;
        if (track == goalTrack && !before(item->track_position, goalPosition, d)) break;
        path.push_back(item);
        position = item->track_position;
        if (item->trackItemType != TrackItemType::trackchange) continue;
        ConnectingTrack* sw = item->connectingTrack();
        const int k = ConnectingTrack::endIndex(item);
        if (d != sw->directionCompatible[k] || !(sw->switchTracks || sw->force_change[k])) continue;
        TrackItem* exit = sw->connectedTrackItems[1 - k].get();
        path.push_back(exit);
        track = exit->connected_track.get();
        position = exit->track_position;
        if (sw->isSwappedDirection) d = opposite(d);
    }
    return path;
}

std::string describe(const std::vector<TrackItem*>& items) {
    std::ostringstream out;
    for (TrackItem* i : items) out << TrackNetwork::itemName(i) << " ";
    return out.str();
}

void runCase(const RunCase& c, float speed, double dt) {
    SCOPED_TRACE(c.fixture + " from " + c.start + " at speed " + std::to_string(speed) + ", frame " +
                 std::to_string(dt));
    TrainWorld w(c.fixture, dt);
    for (const auto& [name, on] : c.switches) {
        ConnectingTrack* sw = w.switchNamed(name);
        ASSERT_NE(sw, nullptr) << name;
        sw->switchTracks = on;
    }
    TrainController* train =
        c.coaches > 0 ? w.buildSimple(c.start, c.coaches)
                      : w.buildMixable(w.stop(c.start), makeVehicle("Loco", 20.0f, CoachModel::Engine),
                                       nullptr, 0, "train", false, true);
    ASSERT_NE(train, nullptr);
    auto* planner = dynamic_cast<RecordingPlanner*>(train->planner());
    ASSERT_NE(planner, nullptr);
    const engine::Spline* goalTrack = w.track(c.goal.track)->track.get();
    std::vector<TrackItem*> path =
        expectedPath(*w.registry, train->current_track.get(), pointPosition(train->ownItem()),
                     train->direction, goalTrack, c.goal.position);
    ASSERT_FALSE(path.empty());
    planner->reserve(path, train->ownItem());
    std::map<TrackItem*, int> inPath;
    planner->trackItemCrossedInPath.subscribe([&](TrackItem* i) { ++inPath[i]; });
    int derails = 0;
    train->trainDerail.subscribe([&](TrackItem*) { ++derails; });

    std::vector<TrackItem*> points = trainPoints(*train);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.coaches + 2));
    std::vector<float> gaps;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        gaps.push_back(std::fabs(pointPosition(points[i]) - pointPosition(points[i + 1])));
    std::vector<std::vector<const engine::Spline*>> visited(points.size());
    // Leaving a swapped switch the locomotive lands the exit overshoot beyond the far end while its
    // coach points land short of it, so the first gap may change by up to twice the exit margin.
    float swapAllowance = 0.0f;
    for (TrackItem* item : path)
        if (item->trackItemType == TrackItemType::trackchange && item->connectingTrack()->isSwappedDirection)
            swapAllowance = 4.0f;

    w.drive(train, speed);
    const float step = speed * static_cast<float>(dt);
    TrackItem* last = points.back();
    Direction goalDirection = Direction::forward;
    auto lastPassedGoal = [&] {
        if (pointSpline(last) != goalTrack || onConnectingTrack(last)) return false;
        goalDirection = static_cast<Direction>(last->getDirection());
        return !before(pointPosition(last), c.goal.position, goalDirection);
    };
    const int maxFrames = static_cast<int>(6000.0f / step) + 200;
    int frame = 0;
    int worstList = 0;
    float worstGap = 0.0f;
    for (; frame < maxFrames && !lastPassedGoal(); ++frame) {
        w.world.runFrame();
        for (std::size_t i = 0; i < points.size(); ++i) {
            TrackItem* p = points[i];
            const engine::Spline* s = pointSpline(p);
            if (visited[i].empty() || visited[i].back() != s) visited[i].push_back(s);
            const int expected = onConnectingTrack(p) ? 0 : 1;
            const int lists = listCount(*w.registry, p);
            if (lists != expected && worstList == 0) {
                worstList = lists - expected;
                ADD_FAILURE() << "frame " << frame << ": point " << i << " is in " << lists << " lists";
            }
            if (expected == 1 && p->connected_track.get() != s)
                ADD_FAILURE() << "frame " << frame << ": point " << i << " is listed on another track";
        }
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            TrackItem* a = points[i];
            TrackItem* b = points[i + 1];
            const float allowance = 2.0f * step + (i == 0 ? swapAllowance : 0.0f);
            float off;
            if (pointSpline(a) == pointSpline(b)) {
                off = std::fabs(std::fabs(pointPosition(a) - pointPosition(b)) - gaps[i]) - allowance;
            } else {
                // Across a switch: the chord between the points, a little shorter than the track.
                float chord =
                    glm::length(a->object().transform.position() - b->object().transform.position());
                off = std::max(chord - gaps[i] - allowance, gaps[i] - chord - allowance - 1.0f);
            }
            worstGap = std::max(worstGap, off);
        }
    }
    ASSERT_LT(frame, maxFrames) << "the train never reached the goal";
    EXPECT_LE(worstGap, 1e-3f) << "gap beyond tolerance";
    EXPECT_EQ(derails, 0);

    // Every path item was released once, nothing else holds a reservation, and the path is empty.
    for (TrackItem* item : path) EXPECT_EQ(inPath[item], 1) << TrackNetwork::itemName(item);
    EXPECT_TRUE(planner->selected_path.empty()) << describe(path);
    for (TrackItem* item : w.built.network.items) EXPECT_TRUE(item->subscribed.empty()) << item->name();
    for (ConnectingTrack* sw : w.built.network.switches) EXPECT_TRUE(sw->subscription.empty()) << sw->name();

    // Only path items, or items past the goal on the goal track, were reported.
    for (const auto& call : planner->calls) {
        TrackItem* item = call.item.get();
        ASSERT_NE(item, nullptr);
        bool onPath = std::find(path.begin(), path.end(), item) != path.end();
        bool pastGoal = item->connected_track.get() == goalTrack &&
                        !before(item->track_position, c.goal.position, goalDirection);
        EXPECT_TRUE(onPath || pastGoal) << "reported off the path: " << TrackNetwork::itemName(item);
    }
    // Each non-switch path item is reported by the locomotive once.
    for (TrackItem* item : path) {
        if (item->trackItemType == TrackItemType::trackchange) continue;
        EXPECT_EQ(planner->count(RecordingPlanner::CallKind::track_item_crossed, item), 1)
            << TrackNetwork::itemName(item);
    }

    // Every point took the same way as the locomotive.
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_EQ(visited[i], visited[0]) << "point " << i;
    EXPECT_EQ(visited[0].back(), goalTrack);
}

std::vector<RunCase> runCases() {
    return {
        {"two_stations.json", "West P1 F", 4, {}, {"Line", 2700}},
        {"two_stations.json", "East P1 B", 3, {}, {"Line", 400}},
        {"crossover.json", "North P1 F", 4, {{"Crossover", true}}, {"Down", 1800}},
        {"crossover.json", "North P1 F", 4, {{"Crossover", false}}, {"Up", 1800}},
        {"crossover.json", "North P1 F", 0, {{"Crossover", true}}, {"Down", 1800}},
        {"swapped_switch.json", "Alpha P1 F", 3, {{"Turnback", true}}, {"Reverse Line", 300}},
        {"crossover_ladder.json",
         "Yard P1 F",
         5,
         {{"X12", true}, {"X23", true}, {"X34", true}},
         {"T4", 1800}},
        {"crossover_ladder.json", "Yard P1 F", 5, {{"X12", true}, {"Y32", true}}, {"T3", 1800}},
        {"terminus.json", "Endhaven P2 F", 4, {{"Endhaven Throat", true}}, {"Main", 2100}},
    };
}

TEST(ScriptedRuns, EveryFixtureAtSeveralSpeedsAndFrameTimes) {
    for (const RunCase& c : runCases())
        for (float speed : {8.0f, 25.0f, 55.0f})
            for (double dt : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) runCase(c, speed, dt);
}

}  // namespace
