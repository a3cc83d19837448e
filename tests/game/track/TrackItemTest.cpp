// Track items: reservations, trains and directions, signals released by their last train.
#include <gtest/gtest.h>

#include "TrackTestSupport.h"
#include "game/track/SignalController.h"
#include "game/track/SpeedLimitController.h"

namespace {
RouteBuildOptions withSignals() {
    RouteBuildOptions o;
    o.signalControllers = true;
    return o;
}
}  // namespace

TEST(TrackItem, ReservationsKeepTheirOrderOnceEach) {
    BuiltNetwork net(RouteDescription::load(fixturePath("two_stations.json")));
    TrackItem* stop = net.item("East P1 F");
    TrackItem* a = net.trainPoint("A", "Line", 20);
    TrackItem* b = net.trainPoint("B", "Line", 40);
    stop->subscribe(a, nullptr);
    stop->subscribe(b, nullptr);
    stop->AddItem(a);
    stop->subscribe(nullptr, nullptr);
    ASSERT_EQ(stop->getSubscribedNumber(), 2);
    EXPECT_EQ(stop->getSubscribedItem(0), a);
    EXPECT_EQ(stop->getSubscribedItem(1), b);
    EXPECT_EQ(stop->getSubscribedItem(2), nullptr);
    EXPECT_EQ(stop->getSubscribedItem(-1), nullptr);

    stop->removeSubscription(nullptr, nullptr);
    stop->removeSubscription(net.trainPoint("C", "Line", 60), nullptr);  // holds nothing: nothing changes
    EXPECT_EQ(stop->getSubscribedNumber(), 2);
    stop->removeSubscription(a, nullptr);
    EXPECT_EQ(stop->getSubscribedItem(0), b);
    EXPECT_EQ(stop->subscribed.capacity(), stop->subscribed.size());
}

TEST(TrackItem, TrainsAndDirectionsOfEachKind) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover.json")));
    TrackItem* loco = net.trainPoint("loco", "Up", 500, TrackItemType::Train, Direction::forward);
    TrackItem* coach = net.trainPoint("coach", "Up", 480, TrackItemType::Compartment, Direction::backward);
    coach->getComponent<FakeTrainPoint>()->locomotive.reset(loco->getComponent<FakeTrainPoint>());
    auto* asTrain = reinterpret_cast<TrainController*>(loco->getComponent<FakeTrainPoint>());
    EXPECT_EQ(loco->getTrainController(), asTrain);
    EXPECT_EQ(coach->getTrainController(), asTrain);
    EXPECT_EQ(loco->getDirection(), 1);
    EXPECT_EQ(coach->getDirection(), 0);

    engine::LogCapture capture;
    for (const char* fixed : {"Signal001", "Board001", "North P1 F", "Crossover/CP0000"}) {
        EXPECT_EQ(net.item(fixed)->getDirection(), 2) << fixed;
        EXPECT_EQ(net.item(fixed)->getTrainController(), nullptr) << fixed;
    }
    EXPECT_EQ(capture.count(engine::LogLevel::Debug), 4);
    EXPECT_TRUE(capture.contains("Non train asks for train controller, bad coding."));
}

// The aspect is cleared for the earliest reservation: a later holder's release leaves it, the earliest
// one's turns it Red even while others still hold it (their own aspect walks clear it again), so a
// train that passed a signal leaves no Green behind it.
TEST(TrackItem, ASignalTurnsRedWhenItsEarliestOrLastReservationGoes) {
    BuiltNetwork net(RouteDescription::load(fixturePath("two_stations.json")), true, withSignals());
    net.world.runFrame();  // the signals start: Red
    TrackItem* item = net.item("Signal002");
    auto* signal = item->getComponent<SignalController>();
    ASSERT_EQ(signal->track_item.get(), item);
    TrackItem* a = net.trainPoint("A", "Line", 20);
    TrackItem* b = net.trainPoint("B", "Line", 40);
    item->subscribe(a, nullptr);
    item->subscribe(b, nullptr);
    signal->changeSignalState(SignalState::Green, "A");
    item->removeSubscription(b, nullptr);
    EXPECT_EQ(signal->state(), SignalState::Green) << "cleared for A, which still holds it";
    item->subscribe(b, nullptr);
    item->removeSubscription(a, nullptr);
    EXPECT_EQ(signal->state(), SignalState::Red) << "A passed it; B still holds it";
    signal->changeSignalState(SignalState::Green, "B");
    item->removeSubscription(b, nullptr);
    EXPECT_EQ(signal->state(), SignalState::Red);
    // Releasing a train that holds nothing still re-checks the aspect.
    signal->changeSignalState(SignalState::Yellow, "");
    item->removeSubscription(a, nullptr);
    EXPECT_EQ(signal->state(), SignalState::Red);
}

TEST(TrackItem, MapDirectionTextAndBoardSlots) {
    EXPECT_EQ(MapDirection(Direction::forward, Direction::backward).ToString(),
              "leaveDir: forward\t reachDir: backward");
    SpeedLimitController board;
    board.speedlimit = {-10, 80};
    EXPECT_TRUE(board.isBufferStop(Direction::forward));
    EXPECT_FALSE(board.isBufferStop(Direction::backward));
    EXPECT_EQ(board.limitFor(Direction::backward), 80);
}

// A train point's item finds its point once and keeps it; a copy of the object finds the copy's own
// point, and a point destroyed and replaced gives way to the new one.
TEST(TrackItem, ItsTrainPointIsKeptFollowsACopyAndGivesWayToAReplacement) {
    BuiltNetwork net(RouteDescription::load(fixturePath("two_stations.json")));
    TrackItem* loco = net.trainPoint("A", "Line", 20);
    auto* original = loco->getComponent<FakeTrainPoint>();
    EXPECT_EQ(TrainPoint::of(loco), original);
    EXPECT_EQ(TrainPoint::of(loco), original);  // kept

    engine::Object* copy = engine::instantiate(loco->object());
    TrackItem* copied = copy->getComponent<TrackItem>();
    EXPECT_EQ(TrainPoint::of(copied), copy->getComponent<FakeTrainPoint>());
    EXPECT_NE(TrainPoint::of(copied), original);

    original->destroy();
    net.world.runFrame();  // gone at the end of the frame
    EXPECT_EQ(TrainPoint::of(loco), nullptr);
    auto* replacement = loco->object().addComponent<FakeTrainPoint>();
    EXPECT_EQ(TrainPoint::of(loco), replacement);
    EXPECT_EQ(TrainPoint::of(copied), copy->getComponent<FakeTrainPoint>());
}
