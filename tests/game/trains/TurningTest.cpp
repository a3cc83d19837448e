// Turning a train at a terminus: the locomotive point jumps to the last point, the direction
// reverses and the coach points are laid again with the same gaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/trains/TrainData.h"
#include "tests/game/trains/TrainTestSupport.h"

namespace {

// A line with one platform whose forward stop point is at 98 and backward one at 50.
RouteDescription turningLine() {
    // The stops at 30 and 98 put the locomotive point at 28 and 100, two units further on in the
    // running direction. The line goes on to 1000, so a turned train has room to drive clear of
    // them.
    return RouteDescription::parse(R"({
      "format": 1, "id": 991, "name": "Turning line",
      "stations": [{"id": 1, "name": "T"}],
      "tracks": [{"name": "Line", "points": [[0, 0, 0], [0, 0, 1000]]}],
      "platforms": [{"station": 1, "platform": 1, "track": "Line",
                     "stops": [{"at": 30, "direction": "backward"}, {"at": 98, "direction": "forward"}]}],
      "boards": [{"track": "Line", "at": 5, "forward": 40, "backward": -10},
                 {"track": "Line", "at": 70, "forward": 40, "backward": 40}]
    })");
}

// Locomotive 20, coaches 18 and 17: at the forward stop point the points stand at 100, 80, 62, 45.
TrainController* buildTurningTrain(TrainWorld& w, const std::string& stop) {
    engine::Object* loco = makeVehicle("Loco", 20.0f, CoachModel::Engine);
    // With these shares the two coaches come out as one of 18 followed by one of 17. The gap
    // behind a point is the length of the vehicle in front: 100 - 20 = 80, 80 - 18 = 62, 62 - 17 =
    // 45. Three vehicles thus have four points, the last marking the rear end.
    engine::Object* set =
        makeCoachSet({{18.0f, CoachModel::Passenger}, {17.0f, CoachModel::Restaurant}}, {1, 100});
    return w.buildMixable(w.stop(stop), loco, set, 2);
}

struct Laid {
    std::vector<float> positions;
    std::vector<Direction> directions;
};

// Reads the points from the locomotive backwards and checks on the way that the position stored in
// each track item agrees exactly with the one on its spline.
Laid laid(const TrainController& train) {
    Laid out;
    for (TrackItem* p : trainPoints(train)) {
        out.positions.push_back(pointPosition(p));
        EXPECT_EQ(p->track_position, pointPosition(p));
        out.directions.push_back(static_cast<Direction>(p->getDirection()));
    }
    return out;
}

// Equal neighbours are allowed in the sorted list. The count runs over the lists of all tracks, so
// a point left behind in its old place or entered twice is caught.
void expectSortedOnce(const TrainWorld& w, const TrainController& train) {
    const auto& items = w.track("Line")->track_items;
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1]->track_position, items[i]->track_position) << "the track's list stays sorted";
    for (TrackItem* p : trainPoints(train)) EXPECT_EQ(listCount(*w.registry, p), 1);
}

// The train keeps its stretch from 45 to 100. The locomotive point jumps to 45 and the gaps 20,
// 18, 17 are laid upwards from there: 65, 83, 100. A second turn must restore the first layout
// exactly.
TEST(Turning, TheTrainIsLaidInMirrorImageWithTheSameGaps) {
    TrainWorld w(turningLine());
    TrainController* train = buildTurningTrain(w, "T P1 F");
    ASSERT_NE(train, nullptr);
    ASSERT_EQ(laid(*train).positions, (std::vector<float>{100, 80, 62, 45}));
    // A copy, so the later comparison is with the formation as it was before the turn.
    auto pattern = train->object().getComponent<TrainData>()->TrainPattern;

    w.trainManager->SwappingTrainOnepoint(train->ownItem());
    Laid once = laid(*train);
    EXPECT_EQ(once.positions, (std::vector<float>{45, 65, 83, 100}));
    EXPECT_EQ(once.directions, std::vector<Direction>(4, Direction::backward));
    EXPECT_EQ(w.trainManager->value_difference, (std::vector<float>{20, 18, 17}));
    std::vector<TrackItem*> points = trainPoints(*train);
    std::vector<TrackItem*> coaches(points.begin() + 1, points.end());
    ASSERT_EQ(w.trainManager->position.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w.trainManager->position[i].get(), coaches[i]);
    expectSortedOnce(w, *train);
    EXPECT_EQ(train->object().getComponent<TrainData>()->TrainPattern, pattern)
        << "the formation is unchanged";

    w.trainManager->SwappingTrainOnepoint(train->ownItem());
    Laid twice = laid(*train);
    EXPECT_EQ(twice.positions, (std::vector<float>{100, 80, 62, 45}));
    EXPECT_EQ(twice.directions, std::vector<Direction>(4, Direction::forward));
    expectSortedOnce(w, *train);
}

// The mirror case: the locomotive point goes from 28 to 83. Board002 at 70 then lies behind the
// new front and the forward stop at 98 ahead of it.
TEST(Turning, ABackwardTrainTurnsForwardAndDrivesAwayReportingWhatItPasses) {
    TrainWorld w(turningLine());
    TrainController* train = buildTurningTrain(w, "T P1 B");
    ASSERT_NE(train, nullptr);
    ASSERT_EQ(laid(*train).positions, (std::vector<float>{28, 48, 66, 83}));
    w.trainManager->SwappingTrainOnepoint(train->ownItem());
    EXPECT_EQ(laid(*train).positions, (std::vector<float>{83, 63, 45, 28}));
    EXPECT_EQ(train->direction, Direction::forward);

    // Driven after the turn, the train meets the items ahead of its new front, each once.
    auto* planner = dynamic_cast<RecordingPlanner*>(train->planner());
    TrackItem* forwardStop = w.stop("T P1 F");
    w.drive(train, 20.0f);
    // Waits for the last point, not the front, so the whole train is past the stop before the
    // calls are counted. The rear goes from 28 to 120, about 4.6 seconds at this speed.
    w.world.runUntil([&] { return pointPosition(trainPoints(*train).back()) > 120.0f; }, 2000);
    EXPECT_EQ(planner->count(RecordingPlanner::CallKind::track_item_crossed, forwardStop), 1);
    EXPECT_EQ(planner->count(RecordingPlanner::CallKind::track_item_crossed, w.item("Board002")), 0)
        << "a board behind the new front is not passed again";
    expectSortedOnce(w, *train);
}

// The same last point must be found from the locomotive and from the middle of the chain. A stop
// point is a track item too but belongs to no train, so the answer is null.
TEST(Turning, FindlastItemWalksTheChainAndRefusesFixedItems) {
    TrainWorld w(turningLine());
    TrainController* train = buildTurningTrain(w, "T P1 F");
    EXPECT_EQ(w.trainManager->FindlastItem(train->ownItem()), trainPoints(*train).back());
    EXPECT_EQ(w.trainManager->FindlastItem(trainPoints(*train)[2]), trainPoints(*train).back())
        << "from a coach point too";
    EXPECT_EQ(w.trainManager->FindlastItem(w.stop("T P1 F")), nullptr);
}

}  // namespace
