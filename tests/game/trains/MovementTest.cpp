// Locomotive and coach point movement: entering and leaving connecting tracks with their margins
// and landing positions, derailing at an unset end, several items in one frame, switch ends held
// until the last coach has passed, reversing, and the reduced mode of far trains.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/trains/TrainTestSupport.h"

namespace {

using Kind = RecordingPlanner::CallKind;

// The pointer cast gives null for a planner of another type and the result is dereferenced at
// once, so the train passed in must carry a RecordingPlanner.
RecordingPlanner& plannerOf(TrainController* train) {
    return *dynamic_cast<RecordingPlanner*>(train->planner());
}

// Indexes the same list as trainPoints. The callers pass 1 or more, because the point at index 0
// is the locomotive itself.
CompartmentController* coachAt(TrainController* train, std::size_t i) {
    return trainPoints(*train)[i]->getComponent<CompartmentController>();
}

// Puts a locomotive point onto a switch's connecting track at one end, standing still.
void enterAt(TrainController* train, TrackItem* end, float overshoot) {
    // The switch is set and the train turned to the direction this end accepts before changeTrack
    // runs, so the entry depends on neither the route's switch state nor how the previous case
    // left the train.
    ConnectingTrack* sw = end->connectingTrack();
    sw->switchTracks = true;
    train->SetDirection(sw->directionCompatible[ConnectingTrack::endIndex(end)], false);
    train->current_speed = 0.0f;
    // The locomotive takes its overshoot from this field, whereas a coach point derives it from
    // its own current_position. It therefore has to be written before changeTrack.
    train->track_change_offset = overshoot;
    // A failed ASSERT leaves just this helper and not the calling test, so callers check
    // is_connecting_spline themselves.
    ASSERT_TRUE(train->changeTrack(end));
}

TEST(PointLanding, EntryOvershootBelowAHundredthStartsAHundredthIn) {
    TrainWorld w("crossover.json");
    TrainController* train = w.buildSimple("North P1 F", 1);
    ConnectingTrack* sw = w.switchNamed("Crossover");
    const float length = sw->spline->length();
    // Each row gives an entry end, the distance already travelled past it, and the position
    // expected on the connecting track.
    struct Case {
        const char* end;
        float overshoot;
        float expected;
    };
    // Entry at CP0000 counts up from 0 and entry at end1 counts down from the length. An overshoot
    // of 0.3 therefore lands at 0.3 and one of 0.5 at length - 0.5, while 0.004 and 0 are both
    // raised to 0.01.
    for (const Case& c : std::vector<Case>{{"Crossover/CP0000", 0.004f, 0.01f},
                                           {"Crossover/CP0000", 0.3f, 0.3f},
                                           {"Crossover/end1", 0.0f, length - 0.01f},
                                           {"Crossover/end1", 0.5f, length - 0.5f}}) {
        enterAt(train, w.item(c.end), c.overshoot);
        EXPECT_TRUE(train->is_connecting_spline);
        EXPECT_EQ(train->current_track.get(), sw->spline.get());
        EXPECT_NEAR(train->mysplinewalkerdistance->position(), c.expected, 1e-4f)
            << c.end << " " << c.overshoot;
        // While the point is on a connecting track its item is in none of the registry's lists.
        // The exit puts it back, which the landing test below checks with a count of 1.
        EXPECT_EQ(listCount(*w.registry, train->ownItem()), 0);
        train->detectNextTrackItems();
        for (int k = 0; k < TrainController::kKinds; ++k)
            EXPECT_FALSE(train->is_item_exist[k]) << "no slot is filled on a connecting track";
        // Back to the main track for the next case.
        train->mysplinewalkerdistance->setPosition(
            train->connecting_spline_direction == Direction::forward ? length : 0.0f);
        // Drive judges the exit by current_position, so it has to follow the controller to the
        // end. The speed is still zero from enterAt, which leaves the position alone to bring
        // about the exit.
        train->current_position = train->mysplinewalkerdistance->position();
        train->Drive();
        EXPECT_FALSE(train->is_connecting_spline);
    }
}

TEST(PointLanding, LocomotiveExitMarginsFollowTheSignedSpeed) {
    TrainWorld w("crossover.json");
    TrainController* train = w.buildSimple("North P1 F", 1);
    ConnectingTrack* sw = w.switchNamed("Crossover");
    const float length = sw->spline->length();
    struct Case {
        const char* end;  // the entry end: CP0000 runs forward along the connecting track
        float speed;      // signed current_speed
        float distanceToEnd;
        bool leaves;
    };
    // The locomotive's margin is the larger of 0.75 and speed / 4.5. At 9 that is 2, so 2.01 from
    // the end stays and 1.99 leaves. At 3 the quotient is 0.67 and the floor of 0.75 applies. At
    // -30 the quotient is negative, so the floor applies again.
    for (const Case& c : std::vector<Case>{
             {"Crossover/CP0000", 9.0f, 2.01f, false},
             {"Crossover/CP0000", 9.0f, 1.99f, true},
             {"Crossover/CP0000", 3.0f, 0.76f, false},
             {"Crossover/CP0000", 3.0f, 0.74f, true},
             {"Crossover/CP0000", 6.75f, 1.49f, true},  // 6.75 / 4.5 = 1.5
             // Backward on its main track: the signed speed is negative, the margin always 0.75.
             {"Crossover/end1", -30.0f, 0.76f, false},
             {"Crossover/end1", -30.0f, 0.74f, true},
         }) {
        enterAt(train, w.item(c.end), 0.5f);
        const bool forward = train->connecting_spline_direction == Direction::forward;
        train->current_speed = c.speed;
        // A forward run ends at the track's length and a backward run at 0, so the same distance
        // to the end gives two different positions.
        train->current_position = forward ? length - c.distanceToEnd : c.distanceToEnd;
        train->Drive();
        EXPECT_EQ(!train->is_connecting_spline, c.leaves)
            << c.end << " speed " << c.speed << " at " << c.distanceToEnd << " from the end";
        // A row that expects the train to stay is finished by hand at the very end and at zero
        // speed. Otherwise the next enterAt would start from a connecting track instead of a main
        // track.
        if (train->is_connecting_spline) {
            train->current_position = forward ? length : 0.0f;
            train->current_speed = 0.0f;
            train->Drive();
        }
        ASSERT_FALSE(train->is_connecting_spline);
    }
}

TEST(PointLanding, ExitLandingsWithAndWithoutADirectionSwap) {
    // Without a swap the locomotive lands the overshoot short of the far end and passes it again.
    {
        TrainWorld w("crossover.json");
        TrainController* train = w.buildSimple("North P1 F", 1);
        TrackItem* exit = w.item("Crossover/end1");
        enterAt(train, w.item("Crossover/CP0000"), 0.5f);
        const float length = train->current_track->length();
        // With 0.5 left to travel the locomotive is inside the 0.75 margin even at zero speed. The
        // same 0.5 then reappears as the distance between the landing position and the far end.
        train->current_position = length - 0.5f;
        train->Drive();
        ASSERT_FALSE(train->is_connecting_spline);
        EXPECT_EQ(train->direction, Direction::forward);
        EXPECT_NEAR(train->mysplinewalkerdistance->position(), exit->track_position - 0.5f, 1e-3f);
        EXPECT_EQ(train->ownItem()->connected_track.get(), exit->connected_track.get());
        EXPECT_EQ(listCount(*w.registry, train->ownItem()), 1);
    }
    // With a swap the locomotive lands beyond the far end (measured in its old direction), a coach
    // point short of it (measured in its new direction).
    {
        // Both ends of this switch lead to a change of running direction, so a train that enters
        // forward comes out backward. Positions then fall as it travels, and exit - 0.5 is already
        // past the end while exit + 0.5 still has it ahead.
        TrainWorld w("swapped_switch.json");
        TrainController* train = w.buildSimple("Alpha P1 F", 1);
        TrackItem* entry = w.item("Turnback/CP0000");
        TrackItem* exit = w.item("Turnback/end1");
        enterAt(train, entry, 0.5f);
        const float length = train->current_track->length();
        train->current_speed = 0.0f;
        train->current_position = length - 0.5f;
        train->Drive();
        ASSERT_FALSE(train->is_connecting_spline);
        EXPECT_EQ(train->direction, Direction::backward);
        EXPECT_NEAR(train->mysplinewalkerdistance->position(), exit->track_position - 0.5f, 1e-3f);

        CompartmentController* coach = coachAt(train, 1);
        // The coach has run 0.5 past the entry end on the main track, and changeTrack carries that
        // difference over as position 0.5 on the connecting track.
        coach->current_position = entry->track_position + 0.5f;
        coach->current_speed = 0.0f;
        coach->changeTrack(entry);
        ASSERT_TRUE(coach->is_connecting_spline);
        EXPECT_NEAR(coach->mysplinewalkerdistance->position(), 0.5f, 1e-4f);
        coach->current_position = length - 0.5f;
        // The argument is the locomotive's speed. At zero the coach margin is 0.75, so the
        // remaining 0.5 is enough to leave.
        coach->Drive(0.0f);
        ASSERT_FALSE(coach->is_connecting_spline);
        EXPECT_EQ(coach->direction, Direction::backward);
        EXPECT_NEAR(coach->mysplinewalkerdistance->position(), exit->track_position + 0.5f, 1e-3f);
        // The exit leaves this counter at 2.
        EXPECT_EQ(coach->isTrackChangedLastFrame, 2);
    }
}

TEST(PointLanding, CoachExitUsesPositionsRoundedToHundredthsAndTheSpeedMagnitude) {
    TrainWorld w("crossover.json");
    TrainController* train = w.buildSimple("North P1 F", 1);
    ConnectingTrack* sw = w.switchNamed("Crossover");
    sw->switchTracks = true;
    // A connecting track of 20 (in hundredths).
    auto* twenty = engine::createObject("Twenty")->addComponent<engine::Spline>(
        std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 20.001f}});
    ASSERT_EQ(std::floor(twenty->length() * 100.0f) / 100.0f, 20.0f);
    sw->spline.reset(twenty);
    CompartmentController* coach = coachAt(train, 1);
    engine::SplineController& controller = *coach->mysplinewalkerdistance;
    struct Case {
        const char* end;
        float speed;  // the locomotive's signed speed
        float position;
        bool leaves;
    };
    // Position and length are cut to hundredths before the comparison, and reaching the threshold
    // counts as leaving. At speed 9 the margin is 2 and the threshold 20 - 2 = 18. At speed 3 the
    // margin is 0.75 and the threshold 19.25, between 19.24 and 19.27. Running backward the
    // position itself is compared with the margin: 2.0 leaves at speed 9, and 0.75 leaves at
    // 3.375, since 3.375 / 4.5 = 0.75.
    for (const Case& c : std::vector<Case>{
             {"Crossover/CP0000", 9.0f, 17.999f, false},  // rounded 17.99 < 18
             {"Crossover/CP0000", 9.0f, 18.004f, true},   // rounded 18.00
             {"Crossover/CP0000", -9.0f, 18.004f, true},  // the magnitude counts
             {"Crossover/CP0000", 3.0f, 19.24f, false},
             {"Crossover/CP0000", 3.0f, 19.27f, true},
             {"Crossover/end1", 9.0f, 2.0f, true},
             {"Crossover/end1", 9.0f, 2.02f, false},
             {"Crossover/end1", 3.375f, 0.75f, true},
         }) {
        TrackItem* end = w.item(c.end);
        coach->SetDirection(sw->directionCompatible[ConnectingTrack::endIndex(end)], false);
        // Standing exactly on the end gives an overshoot of zero, so a row's outcome rests on the
        // position and speed set after the entry.
        coach->current_position = end->track_position;
        coach->current_speed = 0.0f;
        coach->changeTrack(end);
        ASSERT_TRUE(coach->is_connecting_spline) << c.end;
        coach->current_position = c.position;
        coach->Drive(c.speed);
        EXPECT_EQ(!coach->is_connecting_spline, c.leaves) << c.end << " " << c.speed << " at " << c.position;
        // As with the locomotive, a coach that was expected to stay is brought out at the far end
        // so that the next row can enter again.
        if (coach->is_connecting_spline) {
            coach->current_position =
                coach->connecting_spline_direction == Direction::forward ? 20.001f : 0.0f;
            coach->Drive(0.0f);
        }
        ASSERT_FALSE(coach->is_connecting_spline);
    }

    // The settling after an exit: the second active frame moves the point twice.
    coach->SetDirection(Direction::forward, false);
    coach->current_position = 1000.0f;
    coach->changeTrack(w.item("Crossover/CP0000"));
    // At speed 6 the margin is 6 / 4.5 = 1.33, so the coach leaves from 18.67 onward and 19.9 is
    // well inside. The exit has to happen here, because the frames measured below are counted from
    // it.
    coach->current_position = 19.9f;
    coach->Drive(6.0f);
    ASSERT_FALSE(coach->is_connecting_spline);
    const float step = 6.0f * engine::Time::deltaTime();
    std::vector<float> moved;
    // One pass stands for one active frame: Drive, then MyUpdate. The difference spans both calls,
    // so a movement made by either is included, and the second pass is expected to cover two
    // steps.
    for (int i = 0; i < 3; ++i) {
        float before = controller.position();
        coach->Drive(6.0f);
        coach->MyUpdate(true, 0.0f);
        moved.push_back(controller.position() - before);
    }
    EXPECT_NEAR(moved[0], step, 1e-4f);
    EXPECT_NEAR(moved[1], 2.0f * step, 1e-4f);
    EXPECT_NEAR(moved[2], step, 1e-4f);
}

TEST(SwitchPassage, AnEndNeitherSetNorForcedDerailsOnceAndTheTrainRunsOn) {
    // The rows combine the two ways into a switch. An end lets a train in when the switch is set
    // or when that end is forced, and the passage derails when neither holds at the far end.
    struct Case {
        bool switched;
        bool forceEntry;
        const char* endTrack;
        int derails;
    };
    for (const Case& c : std::vector<Case>{{false, true, "Down", 1},    // forced in, unset at the exit
                                           {true, false, "Down", 0},    // set
                                           {false, false, "Up", 0}}) {  // runs straight past the end
        TrainWorld w("crossover.json");
        ConnectingTrack* sw = w.switchNamed("Crossover");
        sw->switchTracks = c.switched;
        // The first value belongs to CP0000, where the train enters, and the second to end1.
        // Forcing just the first lets the train in while the far end stays closed, which is what
        // raises the derail event.
        sw->force_change = {c.forceEntry, false};
        TrainController* train = w.buildSimple("North P1 F", 2);
        std::vector<TrackItem*> derailArgs;
        train->trainDerail.subscribe([&](TrackItem* t) { derailArgs.push_back(t); });
        w.drive(train, 20.0f);
        // Both conditions are needed. A position is measured along whichever spline the point is
        // on, so the number says where the train is on the main track once the point has left the
        // connecting track.
        w.world.runUntil(
            [&] {
                return pointPosition(trainPoints(*train).back()) > 1300.0f &&
                       !onConnectingTrack(trainPoints(*train).back());
            },
            20000);
        EXPECT_EQ(static_cast<int>(derailArgs.size()), c.derails);
        // The derail event carries no item, so a subscriber cannot learn from its argument which
        // switch end was involved.
        for (TrackItem* t : derailArgs) EXPECT_EQ(t, nullptr);
        for (TrackItem* p : trainPoints(*train))
            EXPECT_EQ(pointSpline(p), w.track(c.endTrack)->track.get()) << "every point took the same way";
        EXPECT_GE(plannerOf(train).count(Kind::itemCrossed, w.item("Crossover/CP0000")), 1)
            << "the passage is reported whether or not the train enters";
    }
}

// A route whose items lie closer together than a frame's travel.
RouteDescription closeItems() {
    // Five items lie between 500.2 and 502, within 1.8 units, and the frame step in the test is 3
    // units. Beyond sits 0.5 past Fork's entry on Line, where a train that turns off must not
    // report it. The two boards on Branch follow 1 and 1.5 units after Fork's far end at 200, to
    // test the same crowding after an exit.
    return RouteDescription::parse(R"({
      "format": 1, "id": 990, "name": "Close items",
      "stations": [{"id": 1, "name": "S"}],
      "tracks": [{"name": "Line", "points": [[0, 0, 0], [0, 0, 2000]]},
                 {"name": "Branch", "parallel": {"track": "Line", "from": 400, "to": 2000, "offset": 5}}],
      "switches": [{"name": "Fork", "switched": true,
                    "ends": [{"track": "Line", "at": 502, "enter": "forward"},
                             {"track": "Branch", "at": 200, "enter": "backward"}]}],
      "platforms": [{"station": 1, "platform": 1, "track": "Line",
                     "stops": [{"at": 100, "direction": "backward"}, {"at": 300, "direction": "forward"}]}],
      "signals": [{"name": "SigA", "track": "Line", "at": 500.6}, {"name": "SigB", "track": "Line", "at": 501.0}],
      "boards": [{"name": "BoardA", "track": "Line", "at": 500.2, "forward": 80, "backward": 80},
                 {"name": "BoardB", "track": "Line", "at": 501.4, "forward": 60, "backward": 60},
                 {"name": "Beyond", "track": "Line", "at": 502.5, "forward": 60, "backward": 60},
                 {"name": "OnBranch", "track": "Branch", "at": 201, "forward": 60, "backward": 60},
                 {"name": "OnBranch2", "track": "Branch", "at": 201.5, "forward": 60, "backward": 60}]
    })");
}

TEST(SeveralItemsInOneFrame, AreAllHandledInTravelOrderAndReleased) {
    // The longer frame of 1/20 s is what makes the items crowd together: 60 units a second moves
    // the train 60 / 20 = 3 units a frame.
    TrainWorld w(closeItems(), 1.0 / 20.0);
    TrainController* train = w.buildSimple("S P1 F", 2);
    RecordingPlanner& planner = plannerOf(train);
    std::vector<TrackItem*> path;
    for (const char* n :
         {"BoardA", "SigA", "SigB", "BoardB", "Fork/CP0000", "Fork/end1", "OnBranch", "OnBranch2"})
        path.push_back(w.item(n));
    // The path has to be reserved in travel order before the train moves, since the releases
    // checked below are releases from this path.
    planner.reserve(path, train->ownItem());
    std::vector<std::string> order;
    // Signal crossings get a prefix so that both events can share one list. This exposes their
    // relative order, which two separate lists would lose.
    train->trainSignalCrossed.subscribe([&](TrackItem* t) { order.push_back("signal " + t->name()); });
    // The names come from TrackNetwork::itemName, which reports the end looked up as Fork/end1
    // under the name Fork/CP0003.
    planner.trackItemCrossedInPath.subscribe(
        [&](TrackItem* t) { order.push_back(TrackNetwork::itemName(t)); });
    w.drive(train, 60.0f);  // three units a frame
    // The last point must be well past OnBranch2 at 201.5. The switch's far end is released by the
    // last coach and not by the locomotive, so stopping earlier would leave it reserved.
    w.world.runUntil(
        [&] {
            return pointPosition(trainPoints(*train).back()) > 260.0f &&
                   pointSpline(trainPoints(*train).back()) == w.track("Branch")->track.get();
        },
        2000);
    // The locomotive reports each item once, signals before their release; the switch ends go when
    // the last coach has passed them, the far end last.
    EXPECT_EQ(order,
              (std::vector<std::string>{"BoardA", "signal SigA", "SigA", "signal SigB", "SigB", "BoardB",
                                        "Fork/CP0000", "OnBranch", "OnBranch2", "Fork/CP0003"}));
    EXPECT_TRUE(planner.selected_path.empty());
    EXPECT_TRUE(w.switchNamed("Fork")->subscription.empty());
    // Looking at the whole network, and not just the reserved path, also catches a subscription
    // left on an item the train never had in its path.
    for (TrackItem* item : w.built.network.items) EXPECT_TRUE(item->subscribed.empty()) << item->name();
    EXPECT_EQ(planner.count(Kind::track_item_crossed, w.item("Beyond")), 0)
        << "beyond the switch end on Line";
}

TEST(SwitchPassage, EndsAreHeldUntilTheLastPointHasPassed) {
    for (bool coaches : {false, true}) {
        SCOPED_TRACE(coaches ? "with coaches" : "locomotive alone");
        TrainWorld w("crossover.json");
        w.switchNamed("Crossover")->switchTracks = true;
        TrainController* train = w.buildSimple("North P1 F", 2);
        // Without this link the locomotive counts as the last point of its own train, so it
        // releases the switch ends itself.
        if (!coaches) train->connected_items[1].reset();  // the coach points stay behind
        RecordingPlanner& planner = plannerOf(train);
        TrackItem* entry = w.item("Crossover/CP0000");
        TrackItem* exit = w.item("Crossover/end1");
        TrackItem* after = w.item("Signal003");
        planner.reserve({entry, exit, after}, train->ownItem());
        ConnectingTrack* sw = w.switchNamed("Crossover");
        // Both ends of the switch are on the path, yet they share a single entry in its queue.
        // That is why releasing the entry end alone does not free the switch.
        ASSERT_EQ(sw->subscription.size(), 1u);
        w.drive(train, 20.0f);
        TrackItem* last = coaches ? trainPoints(*train).back() : train->ownItem();

        w.world.runUntil([&] { return train->is_connecting_spline; }, 20000);
        EXPECT_EQ(sw->subscription.size(), 1u) << "held while the train is on the switch";
        if (coaches) {
            // track_item_crossed is the call that releases an item. With coaches behind it the
            // locomotive just reports the passage through the two other calls and marks the path
            // slot. Index 0 is the entry end because it was reserved first.
            EXPECT_EQ(planner.count(Kind::track_item_crossed, entry), 0);
            EXPECT_EQ(planner.count(Kind::itemCrossed, entry), 1);
            EXPECT_EQ(planner.count(Kind::trackItemCrossed, entry), 1);
            EXPECT_TRUE(planner.crossed[0]) << "marked crossed on the path";
        } else {
            EXPECT_EQ(planner.count(Kind::track_item_crossed, entry), 1);
            EXPECT_EQ(planner.indexInPath(entry), -1) << "released (the queue entry stays for the far end)";
        }
        // The locomotive leaves first. Alone it is also the last point, so the queue is empty at
        // once. With coaches the entry must remain, or another train could be given the switch
        // under them.
        w.world.runUntil([&] { return !train->is_connecting_spline; }, 2000);
        EXPECT_EQ(sw->subscription.size(), coaches ? 1u : 0u) << "held while coaches are still on it";
        // The target track is checked as well because a coach that has not yet reached the switch
        // is also off the connecting track.
        w.world.runUntil(
            [&] { return !onConnectingTrack(last) && pointSpline(last) == w.track("Down")->track.get(); },
            20000);
        EXPECT_TRUE(sw->subscription.empty()) << "released when the last point has left";
        EXPECT_EQ(planner.indexInPath(exit), -1);
        // Only the last coach point reports: the entry end, the far end as it leaves the switch and
        // the far end once more as it passes it on the main track.
        w.world.runFrames(60);
        int fromCoaches = 0;
        for (const auto& call : planner.calls) fromCoaches += call.isCompartemnt ? 1 : 0;
        EXPECT_EQ(fromCoaches, coaches ? 3 : 0);
    }
}

TEST(Reversing, ReverseTwiceRestoresAndTurnsTheWheelDirection) {
    TrainWorld w("two_stations.json");
    TrainController* train = w.buildSimple("West P1 F", 2);
    std::vector<int> wheel;
    PlayerWheelHook::wheelRotationDirection = [&](int d) { wheel.push_back(d); };
    train->reverseTrain();
    EXPECT_TRUE(train->isReverse);
    EXPECT_EQ(train->direction, Direction::backward);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(coachAt(train, i)->direction, Direction::backward);
    // The slots describe items ahead in the old direction. After a reversal they would point
    // behind the train, so they are emptied until the next detection.
    for (int k = 0; k < TrainController::kKinds; ++k) EXPECT_FALSE(train->is_item_exist[k]);
    train->reverseTrain();
    EXPECT_FALSE(train->isReverse);
    EXPECT_EQ(train->direction, Direction::forward);
    EXPECT_EQ(wheel, (std::vector<int>{-1, 1}));
}

TEST(Reversing, TheLeadingCoachEndsTheTripOnceAtASwitchEnd) {
    TrainWorld w("crossover_ladder.json");
    TrainController* train = w.buildSimple("Depot P1 F", 2);
    std::vector<int> messages;
    int started = 0;
    // This flag closes the loop between two hooks: keepEndGame sets it and endGameStarted returns
    // it. At the second switch end the train therefore finds the ending already under way, which
    // gives two messages but one start.
    bool kept = false;
    TripEndHook::messageQueue = [&](int slot) { messages.push_back(slot); };
    TripEndHook::endGameStarted = [&] { return kept; };
    TripEndHook::endGameRoutine = [&](int code) -> engine::Routine {
        EXPECT_EQ(code, 0);
        ++started;
        co_return;
    };
    TripEndHook::keepEndGame = [&](engine::RoutineHandle) { kept = true; };
    train->reverseTrain();
    w.drive(train, 25.0f);
    // Backwards past Y21's end at 1040 and X12's end at 600, neither of them enterable this way.
    w.world.runUntil([&] { return pointPosition(train->ownItem()) < 550.0f; }, 20000);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(messages, (std::vector<int>{31, 31}));
    // The reversed locomotive, running last, releases the switch ends itself.
    RecordingPlanner& planner = plannerOf(train);
    for (const char* end : {"Y21/end1", "X12/CP0000"}) {
        // The release is made by the locomotive without the passage report it gives when leading,
        // hence one call of the first kind and none of the second.
        EXPECT_EQ(planner.count(Kind::track_item_crossed, w.item(end)), 1) << end;
        EXPECT_EQ(planner.count(Kind::itemCrossed, w.item(end)), 0) << end;
    }
}

TEST(FrameStep, BeforeTheTrackIsKnownOnlyTheSplineIsTaken) {
    TrainWorld w("two_stations.json");
    // The point is put together by hand because a built train would already know its track. Here
    // current_track is still unset while the controller has a spline and a position.
    engine::Object* o = engine::createObject("EnginePoint");
    auto* controller = o->addComponent<engine::SplineController>();
    controller->setSpline(w.track("Line")->track.get());
    controller->setPosition(500.0f);
    auto* train = o->addComponent<TrainController>();
    train->mysplinewalkerdistance.reset(controller);
    train->current_speed = 10.0f;
    // In spite of the speed of 10 this update moves nothing. It copies the controller's spline
    // into current_track and returns with current_position at its initial 0 and the controller
    // still at 500.
    train->MyUpdate(true);
    EXPECT_EQ(train->current_track.get(), w.track("Line")->track.get());
    EXPECT_EQ(controller->position(), 500.0f);
    EXPECT_EQ(train->current_position, 0.0f);
}

TEST(ReducedMode, CoachPointsAreShiftedWithoutBeingPlaced) {
    TrainWorld w("two_stations.json");
    TrainController* train = w.buildSimple("West P1 F", 3);
    TestDriver* driver = w.drive(train, 20.0f);
    // An inactive driver puts the train into reduced mode. The positions along the track keep
    // advancing, but the objects of the coach points are not moved in the world.
    driver->active = false;
    std::vector<TrackItem*> points = trainPoints(*train);
    std::vector<float> start;
    for (TrackItem* p : points) start.push_back(pointPosition(p));
    glm::vec3 coachPlace = points[2]->object().transform.position();
    w.world.runFrames(60);
    const float moved = pointPosition(points[0]) - start[0];
    // 60 frames at 20 units a second make one second of travel, so 20 units. The tolerance for the
    // coaches is tighter because they are shifted by the locomotive's own movement.
    EXPECT_NEAR(moved, 20.0f, 0.05f);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR(pointPosition(points[i]) - start[i], moved, 1e-3f);
    EXPECT_EQ(points[2]->object().transform.position(), coachPlace) << "not placed in reduced mode";
    // A single active frame is enough to bring the object to its position along the track, so
    // nothing has to be caught up when a train comes near again.
    driver->active = true;
    w.world.runFrame();
    EXPECT_NE(points[2]->object().transform.position(), coachPlace);
}

}  // namespace
