// Trains driven over the crossover with the real planner: the switch queue, the reserved path and
// the aspects after every passed item, and the release of what the train has left behind.
#include <algorithm>

#include "TrainPathFinderTestSupport.h"
#include "tests/support/TrainStock.h"

namespace {

using PlannerTestDriver = testsupport::FixedSpeedDriver;

struct CrossoverRun {
    PlannerNetwork net{RouteDescription::load(fixturePath("crossover.json"))};
    PlannerTrain train;
    PlannerTrain blocker;
    PlannerTestDriver* driver = nullptr;
    std::vector<std::string> snapshots;
    std::vector<engine::Ref<TrackItem>> planned;

    // `start`: where the locomotive point stands on Up.
    CrossoverRun(int coaches, float start) {
        train = net.addTrain("A", "Up", start, Direction::forward, 2, coaches);
        // A train standing just past South P1 F keeps the straight route out of reach.
        blocker = net.addTrain("B", "Up", 1950, Direction::forward, -1);
        driver = engine::createObject("driver")->addComponent<PlannerTestDriver>();
        driver->train.reset(train.loco);
        net.world.runFrames(3);  // the points start and see their items ahead
        net.plan(train);
        if (train.planner->selected_path)
            for (const auto& r : train.planner->selected_path->path) planned.push_back(r);
    }

    std::string snapshot() const {
        std::string aspects;
        for (const char* s : {"Signal001", "Signal002", "Signal003"}) aspects += aspectLetter(net.signal(s));
        return describePath(*train.planner) + " | " + describeQueue(*net.switchNamed("Crossover")) + " | " +
               aspects;
    }

    // Reservations the train still holds on planned items that have left its path, other than a
    // switch whose far end is still ahead on the path.
    std::vector<std::string> leakedReservations() const {
        std::vector<std::string> out;
        for (const auto& r : planned) {
            TrackItem* item = r.get();
            if (train.planner->checkIfinPath(item)) continue;
            if (item->trackItemType == TrackItemType::trackchange) {
                ConnectingTrack* sw = item->connectingTrack();
                if (train.planner->checkIfinPath(sw->otherEnd(item))) continue;
                for (const auto& e : sw->subscription)
                    if (e.train.get() == train.item()) out.push_back(TrackNetwork::itemName(item));
            } else if (std::any_of(item->subscribed.begin(), item->subscribed.end(),
                                   [&](const auto& s) { return s.get() == train.item(); })) {
                out.push_back(TrackNetwork::itemName(item));
            }
        }
        return out;
    }

    // Drives until the locomotive has passed `until` on the Down track, recording every change.
    void drive(float speed, float until) {
        snapshots = {snapshot()};
        driver->speed = speed;
        for (int frame = 0; frame < 20000; ++frame) {
            net.world.runFrame();
            const std::string s = snapshot();
            if (s != snapshots.back()) snapshots.push_back(s);
            EXPECT_EQ(leakedReservations(), std::vector<std::string>{}) << "frame " << frame;
            if (!train.loco->is_connecting_spline &&
                train.loco->current_track.get() == net.track("Down")->track.get() &&
                train.loco->current_position > until)
                break;
        }
        driver->speed = 0.0f;
    }
};

// Speeds and start positions: steps that never meet an item exactly, and whole steps that stop a
// point exactly on items at the ends of frames.
struct Pace {
    float start;
    float speed;
};
const Pace kPaces[] = {{305.25f, 47.0f}, {305.0f, 60.0f}};

// What a drive from Up over the crossover onto Down records: the approach up to the switch, then
// `overTheSwitch`, then the way out on Down.
std::vector<std::string> crossingSnapshots(const std::vector<std::string>& overTheSwitch) {
    std::vector<std::string> all = {
        "Signal001, Signal002, Crossover/CP0000, Crossover/CP0003, Signal003, South P2 B, South P2 F "
        "| A:T | GGY",
        "Signal002, Crossover/CP0000, Crossover/CP0003, Signal003, South P2 B, South P2 F | A:T | RGY",
        "Crossover/CP0000, Crossover/CP0003, Signal003, South P2 B, South P2 F | A:T | RRY",
    };
    const std::vector<std::string> wayOut = {
        "Signal003, South P2 B, South P2 F |  | RRY",
        "South P2 B, South P2 F |  | RRR",
        "South P2 F |  | RRR",
        " |  | RRR",
    };
    all.insert(all.end(), overTheSwitch.begin(), overTheSwitch.end());
    all.insert(all.end(), wayOut.begin(), wayOut.end());
    return all;
}

TEST(TrainPathFinderCrossing, ALocomotiveAloneReleasesEachItemAsItPassesIt) {
    for (const Pace& pace : kPaces) {
        CrossoverRun run(0, pace.start);
        run.drive(pace.speed, 1905.0f);
        const std::vector<std::string> expected = crossingSnapshots({
            // Onto the connecting track: the switch stays reserved until the far end.
            "Crossover/CP0003, Signal003, South P2 B, South P2 F | A:T | RRY",
        });
        EXPECT_EQ(run.snapshots, expected) << "speed " << pace.speed;
    }
}

TEST(TrainPathFinderCrossing, WithCoachesTheSwitchIsHeldUntilTheLastCoachHasLeftIt) {
    for (const Pace& pace : kPaces) {
        CrossoverRun run(3, pace.start);
        run.drive(pace.speed, 1905.0f);
        const std::vector<std::string> expected = crossingSnapshots({
            // The locomotive marks the ends it passes; the last coach releases them.
            "Crossover/CP0000*, Crossover/CP0003, Signal003, South P2 B, South P2 F | A:T | RRY",
            "Crossover/CP0000*, Crossover/CP0003*, Signal003, South P2 B, South P2 F | A:T | RRY",
            "Crossover/CP0003*, Signal003, South P2 B, South P2 F | A:T | RRY",
        });
        EXPECT_EQ(run.snapshots, expected) << "speed " << pace.speed;
    }
}

TEST(TrainPathFinderCrossing, TheStraightRouteIsTakenWhenNothingBlocksIt) {
    PlannerNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    PlannerTrain t = net.addTrain("A", "Up", 305, Direction::forward, 2, 3);
    net.world.runFrames(3);
    net.plan(t);
    EXPECT_EQ(describePath(*t.planner), "Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F");
    EXPECT_EQ(describeQueue(*net.switchNamed("Crossover")), "A:S");
}

}  // namespace
