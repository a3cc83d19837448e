// What the items the player's train passes do, on a short line, the train run by its speed: a red
// signal, a switch end after a red signal or after the target's stop point, buffer stops met head
// on and backing in, below and at 20 (penalties, path status, trip ends, the train stopped dead
// with its levers at 0); and the coaches put back at their spacing.
#include <cctype>
#include <functional>
#include <string>

#include "ShortLineDrive.h"
#include "game/trains/CompartmentController.h"

namespace {
using drivetest::ShortLineDrive;
constexpr int kStationMissed = static_cast<int>(PenaltyType::StationMissed);
constexpr int kSignalBroke = static_cast<int>(PenaltyType::SignalBroke);
constexpr int kCrashedBuffer = static_cast<int>(PenaltyType::CrashedBuffer);

struct Trigger {
    const char* situation;
    std::function<void(ShortLineDrive&)> drive;
    std::vector<int> penalties;
    PlayerPathStatus status;
    std::vector<int> tripEnds;
    bool stoppedDead;  // the train stands, its levers at 0, and card 32 was shown
    bool farSwitch = false;
};

void redSignalPassed(ShortLineDrive& d) {
    ASSERT_TRUE(d.runTo(597.5f, 20.0f));
    TrackItem* signal = d.itemAt(TrackItemType::Signal, 600.0f);
    ASSERT_NE(signal, nullptr);
    signal->getComponent<SignalController>()->changeSignalState(SignalState::Red, "test");
    ASSERT_TRUE(d.runTo(620.0f, 20.0f));
}
void targetPassed(ShortLineDrive& d) {
    ASSERT_TRUE(d.runTo(1060.0f, 30.0f));
}
void backOverTheSwitch(ShortLineDrive& d) {
    targetPassed(d);
    d.reverse();
    ASSERT_TRUE(d.runTo(720.0f, 30.0f));  // back through the range: a second miss
    d.runAt(20.0f, 60 * 3);               // over the switch end at 710
}

const Trigger kTriggers[] = {
    {"a red signal passed", redSignalPassed, {kSignalBroke}, PlayerPathStatus::signal_missed, {}, false},
    {"a red signal, then a switch end",
     [](ShortLineDrive& d) {
         redSignalPassed(d);
         d.runAt(20.0f, 60 * 10);  // over the switch end at 650
     },
     {kSignalBroke, kSignalBroke},
     PlayerPathStatus::signal_missed,
     {EndController::kLeftPath},
     false},
    {"the target's stop point passed, then a switch end",
     [](ShortLineDrive& d) {
         targetPassed(d);
         d.runAt(30.0f, 60 * 20);  // over the far switch end at 1100
     },
     {kStationMissed},
     PlayerPathStatus::station_missed,
     {EndController::kSkippedStation},
     false,
     true},
    // Backing, the leading coach reaches the switch end first: it ends the trip (0, card 31).
    {"the target's stop point passed, then a train backing over a switch end",
     [](ShortLineDrive& d) {
         backOverTheSwitch(d);
         EXPECT_EQ(ShortLineDrive::count(d.cards, 31), 1);
     },
     {kStationMissed, kStationMissed},
     PlayerPathStatus::station_missed,
     {EndController::kQuit},
     false},
    {"a buffer stop met below 20",
     [](ShortLineDrive& d) {
         targetPassed(d);
         ASSERT_TRUE(d.runUntilStopped(19.9f));
     },
     {kStationMissed},
     PlayerPathStatus::station_missed,
     {},
     true},
    {"a buffer stop met at 20",
     [](ShortLineDrive& d) {
         targetPassed(d);
         ASSERT_TRUE(d.runUntilStopped(20.0f));
     },
     {kStationMissed, kCrashedBuffer},
     PlayerPathStatus::station_missed,
     {EndController::kBufferCrash},
     true},
    {"backing into a buffer stop below 20",
     [](ShortLineDrive& d) {
         d.reverse();
         ASSERT_TRUE(d.runUntilStopped(19.9f));
         // Caught by the check every 0.4 s once the coaches' end is at the board, not by the locomotive.
         EXPECT_NEAR(d.position(), 10.0f + d.supervisor->train_length, 2.0f);
     },
     {},
     PlayerPathStatus::in_path,
     {},
     true},
    {"backing into a buffer stop at 25",
     [](ShortLineDrive& d) {
         d.reverse();
         ASSERT_TRUE(d.runUntilStopped(25.0f));
     },
     {kCrashedBuffer},
     PlayerPathStatus::in_path,
     {EndController::kBufferCrash},
     true},
};

struct PathEvents : ShortLineDrive, ::testing::WithParamInterface<Trigger> {
    void SetUp() override {
        farSwitch = GetParam().farSwitch;
        ShortLineDrive::SetUp();
    }
};

// "a red signal passed" -> "ARedSignalPassed"
std::string caseName(const ::testing::TestParamInfo<Trigger>& info) {
    std::string out;
    bool upper = true;
    for (const char* c = info.param.situation; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return out;
}

}  // namespace

TEST_P(PathEvents, EachSituationHasItsPenaltiesPathStatusTripEndAndCounters) {
    const Trigger& t = GetParam();
    levers()->setThrottle(60.0f);
    levers()->setBrake(30.0f);
    t.drive(*this);
    EXPECT_EQ(penalties, t.penalties);
    EXPECT_EQ(supervisor->playerPathStatus, t.status);
    EXPECT_EQ(tripEnds, t.tripEnds);
    if (!t.tripEnds.empty()) {
        EXPECT_EQ(MainController::endResult, t.tripEnds.front());
    }
    if (t.stoppedDead) {
        EXPECT_EQ(PlayerTrainManager::speed, 0.0f);
        EXPECT_EQ(train()->current_speed, 0.0f);
        EXPECT_EQ(train()->mysplinewalkerdistance->speed(), 0.0f);
        EXPECT_EQ(count(cards, 32), t.penalties.empty() || t.penalties.back() != kCrashedBuffer ? 1 : 0);
        const DrivingController& c = *levers();
        EXPECT_EQ((std::vector<float>{c.accCounter, c.oldAccCounter, c.brakeCounter, c.oldBrakeCounter}),
                  (std::vector<float>{0, 0, 0, 0}));
    } else if (t.tripEnds.empty()) {
        EXPECT_EQ(levers()->accCounter, 60.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Triggers, PathEvents, ::testing::ValuesIn(kTriggers), caseName);

// A coach point put off its place is back at the spacing measured at the start within 3 s.
TEST_F(ShortLineDrive, TheCoachesAreSpacedAgainEveryThreeSeconds) {
    std::vector<engine::SplineController*> points{train()->mysplinewalkerdistance.get()};
    for (TrackItem* i = train()->connected_items[1].get(); i;) {
        points.push_back(i->getComponent<engine::SplineController>());
        const auto* c = i->getComponent<CompartmentController>();
        i = c ? c->connected_items[1].get() : nullptr;
    }
    ASSERT_GE(points.size(), 3u);
    ASSERT_EQ(supervisor->Realigning_pos.size(), points.size() - 1);
    points[1]->setPosition(points[1]->position() + 4.0f);
    points[2]->setPosition(points[2]->position() - 3.0f);
    world.runFrames(60 * 3 + 2);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR(points[i - 1]->position() - points[i]->position(), supervisor->Realigning_pos[i - 1],
                    1e-3f)
            << i;
}
