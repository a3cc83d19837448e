// Reserving a selected path and the aspects that follow from the reservations and vehicles on it.
#include <functional>

#include "TrainPathFinderTestSupport.h"

namespace {

// A line with four signals between station 1 and station 2, neutral boards between them and one
// stop point of station 3 facing backward in the middle.
RouteDescription signalledLine() {
    return RouteDescription::parse(R"({"format": 1, "id": 960, "name": "Signalled line",
      "stations": [{"id": 1, "name": "One"}, {"id": 2, "name": "Two"}, {"id": 3, "name": "Halt"}],
      "tracks": [{"name": "Line", "points": [[0, 0, 0], [0, 0, 4000]]}],
      "platforms": [
        {"station": 1, "platform": 1, "track": "Line", "stops": [{"at": 100, "direction": "backward"}, {"at": 300, "direction": "forward"}]},
        {"station": 3, "platform": 1, "track": "Line", "stops": [{"name": "Halt B", "at": 1150, "direction": "backward"}]},
        {"station": 2, "platform": 1, "track": "Line", "stops": [{"at": 3600, "direction": "backward"}, {"at": 3800, "direction": "forward"}]}],
      "signals": [{"name": "S1", "track": "Line", "at": 500, "direction": "forward"},
                  {"name": "S2", "track": "Line", "at": 1000, "direction": "forward"},
                  {"name": "S3", "track": "Line", "at": 1500, "direction": "forward"},
                  {"name": "S4", "track": "Line", "at": 2000, "direction": "forward"}],
      "boards": [{"track": "Line", "at": 10, "forward": 40, "backward": -10},
                 {"name": "Bd0", "track": "Line", "at": 400, "forward": 120, "backward": 120},
                 {"name": "Bd1", "track": "Line", "at": 1100, "forward": 120, "backward": 120},
                 {"name": "Bd2", "track": "Line", "at": 1700, "forward": 120, "backward": 120},
                 {"name": "Bd3", "track": "Line", "at": 2200, "forward": 120, "backward": 120},
                 {"track": "Line", "fromEnd": 10, "forward": -10, "backward": 40}]})");
}

struct LineNetwork : PlannerNetwork {
    PlannerTrain a;
    PlannerTrain x;  // a train that reserves things before A
    LineNetwork() : PlannerNetwork(signalledLine()) {
        a = addTrain("A", "Line", 305, Direction::forward, 2);
        x = addTrain("X", "Line", 3995, Direction::forward, -1);
    }
    // Every fixed item of the line from the train to station 2's forward stop point, as the search
    // would give it.
    PathType lineAhead() const {
        PathType p;
        for (const auto& r : track("Line")->track_items) {
            TrackItem* i = r.get();
            if (i->isTrainPoint() || i->track_position <= 305 || i->track_position > 3800) continue;
            p.Add(i, Direction::forward);
        }
        p.isFullyFound = true;
        return p;
    }
    std::string aspects() const {
        std::string out;
        for (const char* s : {"S1", "S2", "S3", "S4"}) out += aspectLetter(signal(s));
        return out;
    }
    // Reserves the line for A the way a planning run does, then sets the aspects.
    void reserveAndRefresh() {
        for (const char* s : {"S1", "S2", "S3", "S4"}) signal(s)->changeSignalState(SignalState::Yellow, "");
        a.planner->selected_path_temp = lineAhead();
        a.planner->getPermissionForPath(*a.planner->selected_path_temp);
        a.planner->selected_path = *a.planner->selected_path_temp;
        a.planner->train_state = TrainPathStatus::running;
        a.planner->refreshPath();
    }
};

// Puts a coach point of `train` (not in its chain) at a position on the line.
void strayCoach(PlannerNetwork& net, const PlannerTrain& train, float at) {
    TrackType* t = net.track("Line");
    engine::Object* o = engine::createObject(train.name() + " stray coach");
    auto* item = o->addComponent<TrackItem>();
    item->trackItemType = TrackItemType::Compartment;
    item->connected_track = t->track;
    item->track_position = at;
    item->isInitialized = true;
    o->addComponent<CompartmentController>()->trainController.reset(train.loco);
    t->AddTrackItem(item);
}

TEST(TrainPathFinderAspects, FollowTheReservationsAndVehiclesAlongThePath) {
    struct Row {
        const char* name;
        std::function<void(LineNetwork&)> arrange;  // before A reserves
        const char* aspects;                        // S1 to S4; untouched signals stay Yellow
        TrainPathStatus state;
        const char* dependant;  // "" for none
    };
    using T = TrainPathStatus;
    const std::vector<Row> rows = {
        {"free to the end", [](LineNetwork&) {}, "GGGY", T::running, ""},
        {"a platform after S2 reserved earlier",
         [](LineNetwork& n) { n.item("Halt B")->AddItem(n.x.item()); }, "YRYY", T::running, "X"},
        {"S3 held first by another train", [](LineNetwork& n) { n.item("S3")->AddItem(n.x.item()); }, "YRYY",
         T::running, "X"},
        {"a coach of another train right after the first item",
         [](LineNetwork& n) { n.addTrain("Y", "Line", 470, Direction::forward, -1, 1, 20.0f); }, "RYYY",
         T::train_stop, "Y"},
        {"another train's coach after two signals",
         [](LineNetwork& n) { n.addTrain("Y", "Line", 1130, Direction::forward, -1, 1, 20.0f); }, "YRYY",
         T::train_stop, "Y"},
        {"another train's coach after three signals",
         [](LineNetwork& n) { n.addTrain("Y", "Line", 1730, Direction::forward, -1, 1, 20.0f); }, "GYRY",
         T::running, "Y"},
        {"the train's own coach does not block", [](LineNetwork& n) { strayCoach(n, n.a, 1120); }, "GGGY",
         T::running, ""},
        // On single track a train coming the other way may hold A's first signal: the aspect is that
        // train's, and A turning it Red would undo it at every refresh.
        {"S1 held first by a train coming the other way keeps its aspect",
         [](LineNetwork& n) { n.item("S1")->AddItem(n.x.item()); }, "YYYY", T::running, "X"},
    };
    for (const Row& row : rows) {
        LineNetwork net;
        row.arrange(net);
        net.reserveAndRefresh();
        EXPECT_EQ(net.aspects(), row.aspects) << row.name;
        EXPECT_EQ(net.a.planner->train_state, row.state) << row.name;
        TrainController* dependant = net.a.planner->dependantTrain.get();
        EXPECT_EQ(dependant ? dependant->object().name : std::string(), row.dependant) << row.name;
    }
}

TEST(TrainPathFinderReservation, ReservesSwitchesPlatformsAndSignalsOfThePath) {
    PlannerNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    PlannerTrain a = net.addTrain("A", "Up", 305, Direction::forward, 2);
    PlannerTrain b = net.addTrain("B", "Down", 20, Direction::forward, -1);
    net.search(a);
    ASSERT_EQ(a.planner->paths.size(), 2u);
    net.item("South P2 F")->AddItem(b.item());
    net.signal("Signal001")->changeSignalState(SignalState::Green, "");
    engine::LogCapture log;
    a.planner->getPermissionForPath(a.planner->paths[1]);  // the diverging candidate
    // Both ends ask the switch; the first queues the train as taking the connecting track.
    EXPECT_EQ(describeQueue(*net.switchNamed("Crossover")), "A:T");
    for (const char* s : {"Signal001", "Signal002", "Signal003"})
        EXPECT_EQ(net.item(s)->getSubscribedItem(0), a.item()) << s;
    EXPECT_EQ(aspectLetter(net.signal("Signal001")), 'R')
        << "the first signal turns Red before it is reserved";
    // A platform someone else holds is reserved all the same, after the holder, with an error.
    EXPECT_EQ(net.item("South P2 F")->getSubscribedNumber(), 2);
    EXPECT_EQ(net.item("South P2 F")->getSubscribedItem(0), b.item());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "ATrain path finder:Station Already subscribed"));
    EXPECT_EQ(net.item("South P2 B")->getSubscribedItem(0), a.item());
}

TEST(TrainPathFinderAspects, ASwitchHeldByAnotherTrainStopsTheWalkUnlessItMayPassBehind) {
    struct Row {
        const char* name;
        bool otherSwitched;
        const char* otherEnd;
        bool blocked;
    };
    const std::vector<Row> rows = {
        {"the other train crosses at this end", true, "Crossover/CP0000", true},
        {"the other train runs straight at this end", false, "Crossover/CP0000", true},
        {"both run straight at different ends", false, "Crossover/end1", false},
    };
    for (const Row& row : rows) {
        PlannerNetwork net(RouteDescription::load(fixturePath("crossover.json")));
        PlannerTrain a = net.addTrain("A", "Up", 305, Direction::forward, 2);
        PlannerTrain b = net.addTrain("B", "Down", 20, Direction::forward, -1);
        net.switchNamed("Crossover")->SubscribeSwitch(b.item(), row.otherSwitched, net.item(row.otherEnd));
        net.plan(a);
        ASSERT_EQ(describePath(*a.planner), "Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F");
        EXPECT_EQ(describeQueue(*net.switchNamed("Crossover")),
                  std::string(row.otherSwitched ? "B:T" : "B:S") + " A:S");
        const std::string aspects{aspectLetter(net.signal("Signal001")),
                                  aspectLetter(net.signal("Signal002"))};
        EXPECT_EQ(aspects, row.blocked ? "YR" : "GY") << row.name;
        EXPECT_EQ(a.planner->dependantTrain.get(), row.blocked ? b.loco : nullptr) << row.name;
    }
}

// A train standing on the straight beyond a switch end at which the path turns off (the other
// platform of a terminus, say) is not on the path and does not hold the train.
TEST(TrainPathFinderAspects, ATrainOnTheTrackThePathTurnsOffDoesNotBlockIt) {
    PlannerNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    PlannerTrain a = net.addTrain("A", "Up", 305, Direction::forward, 2);
    PlannerTrain b = net.addTrain("B", "Up", 1040, Direction::backward, -1);
    net.search(a);
    ASSERT_EQ(a.planner->paths.size(), 2u);
    // The straight path past the switch end runs into B.
    a.planner->selected_path = a.planner->paths[0];
    a.planner->refreshPath();
    EXPECT_EQ(a.planner->dependantTrain.get(), b.loco);
    // The path that turns off there is free.
    PathType diverging = a.planner->paths[1];
    ASSERT_NE(describe(diverging).find("Crossover/CP0000, Crossover/CP0003"), std::string::npos)
        << describe(diverging);
    a.planner->getPermissionForPath(diverging);
    a.planner->selected_path = diverging;
    a.planner->refreshPath();
    EXPECT_EQ(a.planner->dependantTrain.get(), nullptr);
    EXPECT_EQ(aspectLetter(net.signal("Signal001")), 'G');
    EXPECT_EQ(aspectLetter(net.signal("Signal003")), 'Y');
}

TEST(TrainPathFinderAspects, ATrainWithoutAPathTurnsOnlyItsNextSignalRed) {
    LineNetwork net;
    for (const char* s : {"S1", "S2", "S3", "S4"}) net.signal(s)->changeSignalState(SignalState::Green, "");
    PlannerNetwork::look(net.a);
    net.a.planner->refreshPath();
    EXPECT_EQ(net.aspects(), "RGGG");
    // With a path, setNextSignalToRed(false) leaves everything as it is.
    net.reserveAndRefresh();
    net.signal("S1")->changeSignalState(SignalState::Green, "");
    net.a.planner->setNextSignalToRed(false);
    EXPECT_EQ(aspectLetter(net.signal("S1")), 'G');
}

TEST(TrainPathFinderReservation, TheFirstReservedItemAndTheOrderOfReservations) {
    LineNetwork net;
    EXPECT_EQ(net.a.planner->getFirstSubscribedItem(), nullptr);
    net.reserveAndRefresh();
    EXPECT_EQ(net.a.planner->getFirstSubscribedItem(), net.item("S1")) << "boards are passed over";
    TrackItem* s2 = net.item("S2");
    s2->AddItem(net.x.item());
    EXPECT_TRUE(TrainPathFinder::checkIfSubscribedBefore(net.a.item(), net.x.item(), s2));
    EXPECT_FALSE(TrainPathFinder::checkIfSubscribedBefore(net.x.item(), net.a.item(), s2));
    EXPECT_FALSE(TrainPathFinder::checkIfSubscribedBefore(net.a.item(), net.x.item(), nullptr));
    EXPECT_FALSE(TrainPathFinder::checkIfSubscribedBefore(net.a.item(), net.x.item(), net.item("Bd1")));
}

}  // namespace
