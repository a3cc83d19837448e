// The planner's search: candidate lists on the track fixtures, the cap on diverging moves, the
// three-item rule for half paths, the player's platform rule, and planning runs that are
// interrupted, restarted or extended.
#include <algorithm>

#include "TrainPathFinderTestSupport.h"

namespace {

// Returns the description by value, so a caller may change its copy before building a network, as
// swappedWithDelta does.
RouteDescription fixture(const std::string& name) {
    return RouteDescription::load(fixturePath(name));
}

// A straight line with stations 1, 2 and 3 and `signals` signals between stations 1 and 2.
RouteDescription threeStations(int signals) {
    // Trains in these tests stand at 305 or 1205, 5 units past a forward stop point, so that stop
    // point lies behind them and is not met. Signals start at 500 and stand 100 apart, so up to
    // five (500 to 900) stay short of station 2's first stop point at 1000; a sixth would fall on
    // it.
    std::string s = R"({"format": 1, "id": 950, "name": "Three stations",
      "stations": [{"id": 1, "name": "One"}, {"id": 2, "name": "Two"}, {"id": 3, "name": "Three"}],
      "tracks": [{"name": "Line", "points": [[0, 0, 0], [0, 0, 3000]]}],
      "platforms": [
        {"station": 1, "platform": 1, "track": "Line", "stops": [{"at": 100, "direction": "backward"}, {"at": 300, "direction": "forward"}]},
        {"station": 2, "platform": 1, "track": "Line", "stops": [{"at": 1000, "direction": "backward"}, {"at": 1200, "direction": "forward"}]},
        {"station": 3, "platform": 1, "track": "Line", "stops": [{"at": 2600, "direction": "backward"}, {"at": 2800, "direction": "forward"}]}],
      "signals": [)";
    // The first entry gets no comma, and with no signals the list stays a valid empty array. The
    // std::string wrapper is needed because two string literals cannot be joined with +.
    for (int k = 0; k < signals; ++k)
        s += (k ? ", " : "") + std::string(R"({"track": "Line", "at": )") + std::to_string(500 + 100 * k) +
             R"(, "direction": "forward"})";
    // The boards stand outside the searched stretch, at 10 and at 2990 on this 3000 long line,
    // which is why no expected candidate of these tests names a board.
    s += R"(],
      "boards": [{"track": "Line", "at": 10, "forward": 40, "backward": -10},
                 {"track": "Line", "fromEnd": 10, "forward": -10, "backward": 40}]})";
    return RouteDescription::parse(s);
}

// Two parallel tracks joined by seven crossovers that alternate A to B and B to A; station 2 only
// on track B near the end.
RouteDescription zigzag() {
    // The goal's stop points at 4400 and 4600 lie beyond the last crossover, which lands at 3560,
    // so the choice of crossovers alone decides whether a branch reaches the goal.
    std::string s = R"({"format": 1, "id": 951, "name": "Zigzag",
      "stations": [{"id": 1, "name": "Start"}, {"id": 2, "name": "Goal"}],
      "tracks": [{"name": "A", "points": [[0, 0, 0], [0, 0, 5000]]},
                 {"name": "B", "parallel": {"track": "A", "from": 0, "to": 5000, "offset": 5}}],
      "switches": [)";
    for (int k = 1; k <= 7; ++k) {
        // Odd crossovers lead from A to B, even ones from B to A. X1 leaves A at 500 and lands on
        // B at 560; X2 leaves B at 1000 and lands on A at 1060. Each landing lies 440 short of the
        // next entry, so a path can take consecutive crossovers.
        const bool odd = k % 2 == 1;
        s += (k > 1 ? ", " : "") + std::string(R"({"name": "X)") + std::to_string(k) +
             R"(", "ends": [{"track": ")" + (odd ? "A" : "B") + R"(", "at": )" + std::to_string(500 * k) +
             R"(, "enter": "forward"}, {"track": ")" + (odd ? "B" : "A") + R"(", "at": )" +
             std::to_string(500 * k + 60) + R"(, "enter": "backward"}]})";
    }
    s += R"(],
      "platforms": [
        {"station": 1, "platform": 1, "track": "A", "stops": [{"at": 100, "direction": "backward"}, {"at": 300, "direction": "forward"}]},
        {"station": 2, "platform": 1, "track": "B", "stops": [{"at": 4400, "direction": "backward"}, {"at": 4600, "direction": "forward"}]}],
      "boards": [{"track": "A", "at": 10, "forward": 40, "backward": -10}, {"track": "A", "fromEnd": 10, "forward": -10, "backward": 40},
                 {"track": "B", "at": 10, "forward": 40, "backward": -10}, {"track": "B", "fromEnd": 10, "forward": -10, "backward": 40}]})";
    return RouteDescription::parse(s);
}

// The swapped-direction fixture with a fourth station on the reverse line, beyond Beta.
RouteDescription swappedWithDelta() {
    RouteDescription r = fixture("swapped_switch.json");
    r.stations.push_back({4, "Delta"});
    RoutePlatform p;
    p.station = 4;
    p.platform = 1;
    p.track = "Reverse Line";
    // A train comes here running backward, so it meets the forward stop point at 250 before the
    // backward one at 150. The expected path therefore lists Delta P1 F ahead of Delta P1 B.
    p.stops = {{"Delta P1 B", {150, false}, Direction::backward},
               {"Delta P1 F", {250, false}, Direction::forward}};
    r.platforms.push_back(p);
    return r;
}

// The diverging moves of a candidate: pairs of consecutive ends of one switch.
int divergingMoves(const PathType& p) {
    int n = 0;
    // Starts at the second item, so an empty path or one with a single item counts zero moves.
    for (int i = 1; i < p.count(); ++i) {
        TrackItem* a = p.itemAt(i - 1);
        TrackItem* b = p.itemAt(i);
        // Passing an end without taking its switch leaves a single end in the list and does not
        // count. In "X12/CP0000, X12/CP0003, X23/CP0000, Y21/CP0000" only the first pair shares a
        // parent, which makes one move. The type checks come first so that parents are compared
        // only between switch ends.
        if (a->trackItemType == TrackItemType::trackchange &&
            b->trackItemType == TrackItemType::trackchange && a->object().parent() == b->object().parent())
            ++n;
    }
    return n;
}

// One row of the table: where the train stands, which way it runs, the station it is bound for,
// and the candidates as describe() writes them. An empty list means that the search must record
// nothing.
struct SearchCase {
    const char* fixture;
    const char* track;
    float position;
    Direction direction;
    int target;
    std::vector<std::string> candidates;  // in the order the branches record them
};

class TrainPathFinderSearchGolden : public ::testing::TestWithParam<SearchCase> {};

// Compares the whole list, order included, so a change in how branches wait or are started can
// fail a row even when the set of paths stays the same. The counter must end at exactly 0:
// search() sets it to 1 for the first branch, a branch that never counts itself off leaves it
// above 0, and one that does so twice takes it below.
TEST_P(TrainPathFinderSearchGolden, RecordsTheCandidatesOfEveryBranch) {
    const SearchCase& c = GetParam();
    PlannerNetwork net(fixture(c.fixture));
    PlannerTrain t = net.addTrain("train", c.track, c.position, c.direction, c.target);
    EXPECT_EQ(net.search(t), c.candidates);
    EXPECT_EQ(t.planner->pathFinder_threads, 0);
}

// Within a row the number of switch ends in a candidate never falls from one entry to the next:
// the ladder's ten pass 2, 4, 5, 6, four times 7 and twice 8. The order of the two stop points
// that close a candidate shows how the train arrives: B before F when it runs forward, F before B
// when it runs backward.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TrainPathFinderSearchGolden,
    ::testing::Values(
        SearchCase{"two_stations.json",
                   "Line",
                   305,
                   Direction::forward,
                   2,
                   {"F: Signal001, Board002, Signal002, Board003, Signal003, East P1 B, East P1 F"}},
        SearchCase{"two_stations.json",
                   "Line",
                   2595,
                   Direction::backward,
                   1,
                   {"F: Signal003, Board003, Signal002, Board002, Signal001, West P1 F, West P1 B"}},
        // No platform of the target ahead in this direction: nothing.
        SearchCase{"two_stations.json", "Line", 2805, Direction::forward, 1, {}},
        SearchCase{"crossover.json",
                   "Up",
                   305,
                   Direction::forward,
                   2,
                   {"F: Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F",
                    "F: Signal001, Signal002, Crossover/CP0000, Crossover/CP0003, Signal003, South P2 B, "
                    "South P2 F"}},
        // The crossover cannot be entered backward at its Up end.
        SearchCase{"crossover.json",
                   "Up",
                   1695,
                   Direction::backward,
                   1,
                   {"F: Crossover/CP0000, Signal002, Signal001, North P1 F, North P1 B"}},
        // Across the swapped switch the branch runs backward; Gamma cannot reach Beta.
        SearchCase{"swapped_switch.json",
                   "East Line",
                   305,
                   Direction::forward,
                   2,
                   {"F: Signal001, Turnback/CP0000, Turnback/CP0003, Beta P1 F, Beta P1 B"}},
        SearchCase{"crossover_ladder.json",
                   "T1",
                   305,
                   Direction::forward,
                   2,
                   {"F: X12/CP0000, Y21/CP0003, Depot P1 B, Depot P1 F",
                    "F: X12/CP0000, Y21/CP0003, Y21/CP0000, Y32/CP0003, Depot P2 B, Depot P2 F",
                    "F: X12/CP0000, X12/CP0003, X23/CP0000, Y21/CP0000, Y32/CP0003, Depot P2 B, Depot P2 F",
                    "F: X12/CP0000, Y21/CP0003, Y21/CP0000, Y32/CP0003, Y32/CP0000, Y43/CP0003, Depot P3 B, "
                    "Depot P3 F",
                    "F: X12/CP0000, X12/CP0003, X23/CP0000, X23/CP0003, X34/CP0000, X34/CP0003, Y43/CP0000, "
                    "Depot P4 "
                    "B, Depot P4 F",
                    "F: X12/CP0000, Y21/CP0003, Y21/CP0000, Y32/CP0003, Y32/CP0000, Y43/CP0003, Y43/CP0000, "
                    "Depot P4 "
                    "B, Depot P4 F",
                    "F: X12/CP0000, X12/CP0003, X23/CP0000, X23/CP0003, X34/CP0000, Y32/CP0000, Y43/CP0003, "
                    "Depot P3 "
                    "B, Depot P3 F",
                    "F: X12/CP0000, X12/CP0003, X23/CP0000, Y21/CP0000, Y32/CP0003, Y32/CP0000, Y43/CP0003, "
                    "Depot P3 "
                    "B, Depot P3 F",
                    "F: X12/CP0000, X12/CP0003, X23/CP0000, X23/CP0003, X34/CP0000, Y32/CP0000, Y43/CP0003, "
                    "Y43/CP0000, Depot P4 B, Depot P4 F",
                    "F: X12/CP0000, X12/CP0003, X23/CP0000, Y21/CP0000, Y32/CP0003, Y32/CP0000, Y43/CP0003, "
                    "Y43/CP0000, Depot P4 B, Depot P4 F"}},
        SearchCase{"terminus.json",
                   "Endhaven Stub",
                   255,
                   Direction::forward,
                   2,
                   {"F: Signal002, Endhaven Throat/CP0003, Endhaven Throat/CP0000, Signal003, Board004, "
                    "Midford P1 B, "
                    "Midford P1 F"}},
        SearchCase{
            "terminus.json",
            "Main",
            1995,
            Direction::backward,
            1,
            {"F: Board004, Signal003, Endhaven Throat/CP0000, Signal001, Endhaven P1 F, Endhaven P1 B",
             "F: Board004, Signal003, Endhaven Throat/CP0000, Endhaven Throat/CP0003, Signal002, Endhaven P2 "
             "F, Endhaven P2 B"}}));

TEST(TrainPathFinderSearch, APathTakesAtMostFiveDivergingMoves) {
    PlannerNetwork net(zigzag());
    // The train starts on A and the goal is on B, so only an odd number of moves can arrive there.
    PlannerTrain t = net.addTrain("train", "A", 305, Direction::forward, 2);
    std::vector<std::string> found = net.search(t);
    // Every increasing choice of crossovers that alternates A to B and B to A and ends on B, with at
    // most five moves: 4 with one move, 10 with three, 6 with five. The one choice of all seven is cut.
    EXPECT_EQ(found.size(), 20u);
    int most = 0;
    // The planner keeps its candidates after the search, so the count it carried along in
    // track_changes can be checked against one taken from the items themselves. There is no
    // station between start and goal, so no half path can appear.
    for (const PathType& p : t.planner->paths) {
        EXPECT_TRUE(p.isFullyFound);
        most = std::max(most, divergingMoves(p));
        EXPECT_EQ(divergingMoves(p), p.track_changes);
    }
    // The longest candidate must use exactly five moves; a lower cap would pass a plain upper
    // limit unnoticed.
    EXPECT_EQ(most, 5);
    // Having taken X1 to X5 the path carries on straight past X6 on track B.
    EXPECT_NE(
        std::find(
            found.begin(), found.end(),
            "F: X1/CP0000, X1/CP0003, X2/CP0000, X2/CP0003, X3/CP0000, X3/CP0003, X4/CP0000, X4/CP0003, "
            "X5/CP0000, X5/CP0003, X6/CP0000, X7/CP0003, Goal P1 B, Goal P1 F"),
        found.end());
}

// The count runs from the train up to and including the platform's last stop point. With one
// signal it is Signal001, Two P1 B and Two P1 F, which makes three; without a signal it is two, so
// the platform is passed over.
TEST(TrainPathFinderSearch, AHalfPathNeedsThreeItemsAtTheIntermediatePlatform) {
    struct Row {
        int signals;
        std::vector<std::string> candidates;
    };
    const std::vector<Row> rows = {
        // Two items at station 2's stop point: the branch runs on to the target.
        {0, {"F: Two P1 B, Two P1 F, Three P1 B, Three P1 F"}},
        // Three items: a half path ends there.
        {1, {"H: Signal001, Two P1 B, Two P1 F"}},
        {2, {"H: Signal001, Signal002, Two P1 B, Two P1 F"}},
    };
    for (const Row& row : rows) {
        // A new network for each row, because the signals are part of the route itself.
        PlannerNetwork net(threeStations(row.signals));
        PlannerTrain t = net.addTrain("train", "Line", 305, Direction::forward, 3);
        EXPECT_EQ(net.search(t), row.candidates) << row.signals << " signals";
    }
}

TEST(TrainPathFinderSearch, APlatformThatCannotReachTheTargetEndsTheBranch) {
    // Station 3's forward stop point leads nowhere, so a train for station 1 running forward from
    // station 2 finds nothing beyond it.
    PlannerNetwork net(threeStations(1));
    // From 1205 only station 3's stop points at 2600 and 2800 lie ahead; station 1 is behind the
    // train and there is no switch to turn it round.
    PlannerTrain t = net.addTrain("train", "Line", 1205, Direction::forward, 1);
    EXPECT_TRUE(net.search(t).empty());
}

TEST(TrainPathFinderSearch, ThePlayersPlatformRule) {
    // lastStation and nextStation are copied to the planner's last_station_in_route and
    // next_station, and target is the station the search is started for. The three are set apart
    // because the rule looks at the end of the timetable as well as at the next stop.
    struct Row {
        int lastStation;
        int nextStation;
        int target;
        std::vector<std::string> candidates;
    };
    const std::vector<Row> rows = {
        // Stops 1, 2, 3 bound for 2: the target's platform passes the rule.
        {3, 2, 2, {"F: Signal001, Two P1 B, Two P1 F"}},
        // Stops 1, 3: station 2 reaches the last station and its platforms lead to the next stop.
        {3, 3, 3, {"H: Signal001, Two P1 B, Two P1 F"}},
        // Stops 1, 3, 2 bound for 3: station 2's stop point cannot reach the last station (2 itself),
        // so the scan passes it; station 3's fails too, and nothing is recorded.
        {2, 3, 3, {}},
    };
    for (const Row& row : rows) {
        PlannerNetwork net(threeStations(1));
        PlannerTrain t = net.addTrain("player", "Line", 305, Direction::forward, row.target);
        // This flag alone brings the rule into force. The last block of the test repeats the third
        // row's stations without it and gets a half path where the player gets nothing.
        t.loco->isPlayer = true;
        t.planner->last_station_in_route = row.lastStation;
        t.planner->next_station = row.nextStation;
        EXPECT_EQ(net.search(t), row.candidates) << "last " << row.lastStation << " next " << row.nextStation;
    }
    // The computer-driven train is not held to it.
    PlannerNetwork net(threeStations(1));
    PlannerTrain t = net.addTrain("train", "Line", 305, Direction::forward, 3);
    // The same values as in the third row above, so the different result can only come from the
    // train not being the player's.
    t.planner->last_station_in_route = 2;
    t.planner->next_station = 3;
    EXPECT_EQ(net.search(t), std::vector<std::string>{"H: Signal001, Two P1 B, Two P1 F"});
}

TEST(TrainPathFinderSearch, ABranchOfAGivenUpSearchAddsNothing) {
    PlannerNetwork net(fixture("crossover.json"));
    PlannerTrain t = net.addTrain("train", "Up", 305, Direction::forward, 2);
    TrainPathFinder& p = *t.planner;
    // Sets up the search as search() does but runs no frames, so the test can step in while the
    // branches are still waiting. The counter has to be 1 before the start, since it stands for
    // the first branch and further branches add to it.
    p.paths.clear();
    p.pathFinder_threads = 1;
    p.startRoutine(p.FindPathInLoop(2, PathType(), t.item(), Direction::forward));
    // Both branches wait at their first switch end.
    EXPECT_EQ(p.pathFinder_threads, 2);
    // Kept to show that the crossing moves the generation on; branches started under the old one
    // can then tell that they are out of date.
    const std::uint64_t before = p.searchGeneration();
    // Set by hand because the branch was started directly and not through findAllPaths. Without
    // it, the check for idle below would not show that the crossing gave the search up.
    p.status = PathFinderStatus::started;
    p.track_item_crossed(net.item("Signal001"), t.item(), false);
    EXPECT_EQ(p.status, PathFinderStatus::idle);
    EXPECT_NE(p.searchGeneration(), before);
    // Enough time for a branch that still counted to finish: in
    // ABranchThatIsStoppedCountsItselfOff the straight branch records its path within three
    // frames.
    net.world.runFrames(5);
    EXPECT_TRUE(p.paths.empty());
    // The counter belongs to whichever search is current, and a new search sets it afresh. If old
    // branches still lowered it, a newer search would look finished while its own branches were
    // running.
    EXPECT_EQ(p.pathFinder_threads, 2) << "branches of an older search count nothing off";
}

// ---------------------------------------------------------------- planning runs

TEST(TrainPathFinderRun, ARunSelectsReservesAndAnnouncesOnePath) {
    PlannerNetwork net(fixture("crossover.json"));
    PlannerTrain t = net.addTrain("train", "Up", 305, Direction::forward, 2);
    int found = 0;
    // Subscribed before the run so that no announcement is missed; the count must be exactly one
    // although the search finds two candidates.
    t.planner->pathFoundEvent.subscribe([&] { ++found; });
    net.plan(t);
    EXPECT_EQ(found, 1);
    // A run that selects a path goes back to idle. One that finds candidates but can take none
    // ends in possibilities_found instead, as
    // AfterARunThatSelectedNothingTheSameCandidatesAreRankedAgain shows.
    EXPECT_EQ(t.planner->status, PathFinderStatus::idle);
    EXPECT_EQ(t.planner->completion_state, PathCompletionState::full_path);
    EXPECT_EQ(t.planner->train_state, TrainPathStatus::running);
    EXPECT_EQ(describePath(*t.planner), "Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F");
    // The chosen path passes the switch's first end and stays on its track, so the train queues
    // for the straight position, S, and not for T.
    EXPECT_EQ(describeQueue(*net.switchNamed("Crossover")), "train:S");
    // The reservation reaches as far as the path's last item, where the train holds the first
    // slot.
    EXPECT_EQ(net.item("South P1 F")->getSubscribedItem(0), t.item());
}

TEST(TrainPathFinderRun, TrainsWithoutATargetOrReversingAreNeverPlanned) {
    PlannerNetwork net(fixture("two_stations.json"));
    // A target of -1 means no station to plan for. The second train does have a target, so it is
    // the reverse flag alone that keeps it from being planned.
    PlannerTrain idle = net.addTrain("idle", "Line", 305, Direction::forward, -1);
    PlannerTrain reversing = net.addTrain("reversing", "Line", 1000, Direction::forward, 2);
    reversing.loco->isReverse = true;
    for (const PlannerTrain* t : {&idle, &reversing}) {
        // Started directly and not through net.plan(), which would run frames. The run must
        // already be over when startRoutine returns.
        engine::RoutineHandle run = t->planner->startRoutine(t->planner->findAllPaths());
        EXPECT_FALSE(net.world.isRunning(run)) << t->name();
        EXPECT_EQ(t->planner->status, PathFinderStatus::idle);
        EXPECT_FALSE(t->planner->hasSelectedPath());
    }
}

TEST(TrainPathFinderRun, ARunOnAFullPathChangesNothingAndEndsAfterTwoFrames) {
    PlannerNetwork net(fixture("two_stations.json"));
    PlannerTrain t = net.addTrain("train", "Line", 305, Direction::forward, 2);
    net.plan(t);
    // The rest of the test means something only with a full path; with a half path the second run
    // would go on to extend it.
    ASSERT_EQ(t.planner->completion_state, PathCompletionState::full_path);
    const std::string path = describePath(*t.planner);
    engine::RoutineHandle run = t.planner->startRoutine(t.planner->findAllPaths());
    // Checked after each frame in turn, so that a run ending a frame early fails as well as one
    // ending late.
    net.world.runFrames(1);
    EXPECT_TRUE(net.world.isRunning(run));
    net.world.runFrames(1);
    EXPECT_FALSE(net.world.isRunning(run));
    EXPECT_EQ(describePath(*t.planner), path);
    EXPECT_EQ(t.planner->status, PathFinderStatus::idle);
}

TEST(TrainPathFinderRun, ARunReachingTheSearchWithAFullPathEndsWithoutSearching) {
    PlannerNetwork net(fixture("two_stations.json"));
    PlannerTrain t = net.addTrain("train", "Line", 305, Direction::forward, 2);
    net.plan(t);
    // Another run has begun a search (status started) while the path is full.
    t.planner->status = PathFinderStatus::started;
    engine::RoutineHandle run = t.planner->startRoutine(t.planner->findAllPaths());
    // The limit of five frames turns a run that keeps waiting for branches nobody started into a
    // failure.
    EXPECT_TRUE(net.world.runUntil([&] { return !net.world.isRunning(run); }, 5));
    EXPECT_EQ(t.planner->status, PathFinderStatus::idle);
    EXPECT_EQ(t.planner->completion_state, PathCompletionState::full_path);
}

TEST(TrainPathFinderRun, ARunStartedDuringASearchSearchesAnewOnItsOwnCandidates) {
    PlannerNetwork net(fixture("crossover.json"));
    PlannerTrain t = net.addTrain("train", "Up", 305, Direction::forward, 2);
    TrainPathFinder& p = *t.planner;
    int found = 0;
    p.pathFoundEvent.subscribe([&] { ++found; });
    // Holds the number of candidates at the first frame on which the planner is seen in
    // selected_path. Two means one run's candidates; a list mixed from both runs could hold up to
    // four.
    std::vector<std::size_t> rankedCounts;
    // Watches for the counter dropping below zero, which would happen if branches of the first run
    // also counted themselves off from the second run's counter. It starts at 1 because only lower
    // values matter.
    int lowestCounter = 1;
    // The hook looks on every frame because both values pass: the counter is set afresh by a new
    // search, and the planner leaves selected_path before the runs are over.
    net.world.addFrameHook([&] {
        lowestCounter = std::min(lowestCounter, p.pathFinder_threads);
        if (p.status == PathFinderStatus::selected_path && rankedCounts.empty())
            rankedCounts.push_back(p.paths.size());
    });
    engine::RoutineHandle first = p.startRoutine(p.findAllPaths());
    net.world.runFrames(1);  // the first run's branches wait at their switch ends
    ASSERT_EQ(p.status, PathFinderStatus::started);
    ASSERT_EQ(p.pathFinder_threads, 2);
    // Starts while the first run's two branches are still waiting, so two generations of branches
    // exist side by side from here on.
    engine::RoutineHandle second = p.startRoutine(p.findAllPaths());
    net.world.runUntil([&] { return !net.world.isRunning(first) && !net.world.isRunning(second); }, 60);
    // Both runs end, but only one may announce a path; a second announcement would make listeners
    // act twice on the same plan.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(rankedCounts, std::vector<std::size_t>{2});
    EXPECT_GE(lowestCounter, 0);
    EXPECT_EQ(describe(p.paths),
              (std::vector<std::string>{"F: Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F",
                                        "F: Signal001, Signal002, Crossover/CP0000, Crossover/CP0003, "
                                        "Signal003, South P2 B, South P2 F"}));
    EXPECT_EQ(describePath(p), "Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F");
}

TEST(TrainPathFinderRun, AnItemPassedDuringTheSearchEndsTheRunAndTheNextRunSearchesAnew) {
    PlannerNetwork net(fixture("crossover.json"));
    PlannerTrain t = net.addTrain("train", "Up", 305, Direction::forward, 2);
    TrainPathFinder& p = *t.planner;
    engine::RoutineHandle run = p.startRoutine(p.findAllPaths());
    net.world.runFrames(1);
    ASSERT_EQ(p.status, PathFinderStatus::started);
    ASSERT_EQ(p.pathFinder_threads, 2);
    // Reports the crossing while the branches wait at their switch ends. The train's own point is
    // not moved and still stands at 305.
    p.track_item_crossed(net.item("Signal001"), t.item(), false);
    net.world.runFrames(1);
    EXPECT_FALSE(net.world.isRunning(run));
    EXPECT_EQ(p.status, PathFinderStatus::idle);
    EXPECT_FALSE(p.hasSelectedPath());
    // Gives the old branches time to wake up, so the empty list shows that they dropped their
    // results and not merely that they had not resumed yet.
    net.world.runFrames(3);
    EXPECT_TRUE(p.paths.empty()) << "the given-up branches record nothing";
    net.plan(t);
    EXPECT_EQ(p.paths.size(), 2u);
    // Signal001 is the first item again because the train never moved. It carries no star, since
    // the crossing was reported before this path existed.
    EXPECT_EQ(describePath(p), "Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F");
}

TEST(TrainPathFinderRun, AHalfPathIsExtendedInTheDirectionRecordedAtItsEnd) {
    PlannerNetwork net(swappedWithDelta());
    // Bound for station 4, with Beta on the way. The first run stops at Beta with five items, well
    // over the three that a half path needs.
    PlannerTrain t = net.addTrain("train", "East Line", 305, Direction::forward, 4);
    net.plan(t);
    ASSERT_EQ(t.planner->completion_state, PathCompletionState::half_path);
    EXPECT_EQ(describePath(*t.planner), "Signal001, Turnback/CP0000, Turnback/CP0003, Beta P1 F, Beta P1 B");
    // The path ends running backward on the reverse line, while the train still runs forward.
    net.plan(t);
    EXPECT_EQ(t.planner->completion_state, PathCompletionState::full_path);
    EXPECT_EQ(describePath(*t.planner),
              "Signal001, Turnback/CP0000, Turnback/CP0003, Beta P1 F, Beta P1 B, Delta P1 F, Delta P1 B");
    // Index 6 is the last of the seven items. The extension has to start from the direction stored
    // with the path's end; the train's own direction, still forward, would lead it away from
    // Delta.
    EXPECT_EQ(t.planner->selected_path->directionAt(6), Direction::backward);
}

TEST(TrainPathFinderRun, AfterARunThatSelectedNothingTheSameCandidatesAreRankedAgain) {
    PlannerNetwork net(fixture("two_stations.json"));
    PlannerTrain t = net.addTrain("train", "Line", 305, Direction::forward, 2);
    // This train has no target and is there only to hold the platform, so it never plans a path of
    // its own.
    PlannerTrain other = net.addTrain("other", "Line", 2995, Direction::forward, -1);
    TrackItem* platform = net.item("East P1 F");
    // Takes the place at the target's last stop point before the run, so the single candidate is
    // found but cannot be selected.
    platform->AddItem(other.item());
    net.plan(t);
    // This status, together with the kept candidates, is what lets the next run go straight to
    // ranking them.
    EXPECT_EQ(t.planner->status, PathFinderStatus::possibilities_found);
    EXPECT_FALSE(t.planner->hasSelectedPath());
    ASSERT_EQ(t.planner->paths.size(), 1u);
    const std::uint64_t generation = t.planner->searchGeneration();
    // Frees the platform without touching the planner, so the next run differs from the last only
    // in what the ranking finds.
    platform->removeSubscription(other.item(), nullptr);
    net.plan(t);
    // A new search would have moved the generation on, as a crossing does. The same number means
    // the old candidate was ranked again and, with the platform free, selected.
    EXPECT_EQ(t.planner->searchGeneration(), generation) << "no new search";
    EXPECT_EQ(t.planner->completion_state, PathCompletionState::full_path);
    EXPECT_EQ(platform->getSubscribedItem(0), t.item());
}

}  // namespace

namespace {

TEST(TrainPathFinderSearch, ABranchThatIsStoppedCountsItselfOff) {
    PlannerNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    PlannerTrain t = net.addTrain("train", "Up", 305, Direction::forward, 2);
    TrainPathFinder& p = *t.planner;
    p.pathFinder_threads = 1;
    // The first branch runs at once up to its first switch end and starts the second there, so the
    // counter reads 2 before a single frame has passed.
    p.startRoutine(p.FindPathInLoop(2, PathType(), t.item(), Direction::forward));
    ASSERT_EQ(p.pathFinder_threads, 2);
    // The handle refers to the branch that takes the crossover, as the result shows: only the
    // straight path to platform 1 is recorded. The counter has to fall at the moment of the stop,
    // because a stopped branch gets no later turn in which to lower it.
    p.stopRoutine(p.pathFinderRoutine);
    EXPECT_EQ(p.pathFinder_threads, 1);
    net.world.runFrames(3);
    // If the stopped branch had not been counted off, the counter would stay at 1 here and
    // whatever waits for the end of the search would go on waiting.
    EXPECT_EQ(p.pathFinder_threads, 0);
    EXPECT_EQ(describe(p.paths),
              std::vector<std::string>{"F: Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F"});
}

}  // namespace
