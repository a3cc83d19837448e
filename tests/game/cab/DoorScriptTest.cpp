// The doors at a stop on the fixed frame clock: which trains have doors, the door button against the
// doors' and the supervisor's states, where every kind of door ends up, and the stop itself (the
// real-time penalty for doors not opened, the boarding bars by dwell, closing early, leaving open).
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/cab/DoorScript.h"
#include "game/cab/StationStopController.h"
#include "game/core/MainController.h"
#include "game/core/PenaltyType.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/track/PlatformController.h"
#include "game/track/TrackItem.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainData.h"
#include "tests/game/cab/CabFixture.h"

namespace {

// Ids for the scenario's engine_id and coach_id. They have to agree with the catalogue that SetUp
// loads, as its entries decide which are passenger stock.
constexpr int kPassengerLoco = 1001;
constexpr int kGoodsLoco = 1002;
constexpr int kPassengerCoaches = 1401;
constexpr int kGoodsWagons = 1402;
constexpr int kStation = 7;

// Describes one door or step for coach(), which turns each entry into an object with a DoorType.
struct Door {
    DoorType::Side side;
    DoorType::Position position;
    DoorType::Category category;
};

// A CabScene with a catalogue, a scenario, a platform and the door script added. A test calls
// coach(), then initialise(), then stopAt(), and works the doors with press(). Penalties and
// message slots are caught through the evaluation hooks into two vectors that the tests compare or
// clear.
class Doors : public cabtest::CabScene {
  protected:
    GameData* scenario = nullptr;
    StationStopController* stops = nullptr;
    DoorScript* doors = nullptr;
    CabController* cabItems = nullptr;
    PlatformController* platform = nullptr;
    // parts and startPositions run in parallel: the same index means the same door, in the order
    // of the layouts given to coach().
    std::vector<DoorType*> parts;
    std::vector<glm::vec3> startPositions;
    std::vector<int> penalties;
    std::vector<int> slots;

    void SetUp() override {
        // Must come first: it resets the registries and creates the supervisor that the lines
        // below use.
        CabScene::SetUp();
        HudHook::onValue = nullptr;  // no readouts here
        Game::player = &supervisor->object();
        engine::Object* registry = world.createObject("registry");
        testsupport::loadCatalogue(world, registry);
        scenario = world.createObject("GameData")->addComponent<GameData>();
        scenario->engine_id = kPassengerLoco;
        scenario->coach_id = kPassengerCoaches;
        Game::gameData = scenario;
        RunEvaluationHook::calculatePenalty = [this](int type) { penalties.push_back(type); };
        RunEvaluationHook::messageQueue = [this](int slot) { slots.push_back(slot); };
        engine::Object* stop = world.createObject("Platform");
        stop->addComponent<TrackItem>();
        platform = stop->addComponent<PlatformController>();
        Game::target_station = stop->getComponent<TrackItem>();
        Game::currentStation = Game::target_station;
        cabItems = world.createObject("CabController")->addComponent<CabController>();
        // The stop controller does not exist until a frame has run, so it can be fetched only
        // after this.
        world.runFrame();  // the supervisor makes its station stops
        stops = supervisor->stationStopController.get();
        ASSERT_NE(stops, nullptr);
        // Only created here. The script is set going by initialise(), once a test has built its
        // coach.
        doors = world.createObject("DoorScript")->addComponent<DoorScript>();
        doors->cab = cabItems;
    }

    // One coach carrying the given doors and steps, each at its own spot of the coach.
    void coach(const std::vector<Door>& layout) {
        engine::Object* vehicle = world.createObject("Coach");
        auto* parts_ = vehicle->addComponent<CompartmentData>();
        vehicle->addComponent<DoorData>();
        engine::Object* model = world.createObject("Model", vehicle);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            engine::Object* o = world.createObject("Door" + std::to_string(i), model);
            // The doors stand 2 units apart along z, so each has a different start position and a
            // mixed-up door shows in the comparison.
            o->transform.localPosition = glm::vec3(1.4f, 1.0f, 2.0f * static_cast<float>(i));
            auto* d = o->addComponent<DoorType>();
            d->doorSide = layout[i].side;
            d->doorPosition = layout[i].position;
            d->doorCategory = layout[i].category;
            parts.push_back(d);
            startPositions.push_back(o->transform.localPosition);
        }
        // One formation serves the whole train: the first coach adds it and later ones are
        // appended to it.
        auto* formation = Game::player->getComponent<TrainData>();
        if (!formation) formation = Game::player->addComponent<TrainData>();
        formation->TrainPattern.emplace_back(parts_);
    }

    void initialise() {
        // Has to precede Initialize(), which otherwise would find vehicles that have not yet
        // collected their doors.
        world.runFrames(2);  // the vehicles gather their doors
        doors->Initialize();
        // The state of rest between stops. The stop event sets it to false, and it turns true
        // again when the door work is over.
        doors->DoorTaskHandled = true;
    }

    // The stop starts as the stop routine starts it.
    void stopAt(TrainStoppage kind, PlatFormPosition side, float dwell) {
        // Everything the listeners may read is filled in before the event is raised on the last
        // line; raising it earlier would start the stop with the previous stop's data.
        platform->platformPosition = side;
        stops->state = kind;
        stops->reachedStationId = kStation;
        // Both rows carry the same dwell, so the tests' timing does not depend on which one is
        // picked. A first station uses row 0; other stops use row 1, which bears the station id
        // that reachedStationId holds.
        scenario->timerData = {{0, dwell, 8.0f, 8.1f, 0.0f}, {5, dwell, 8.2f, 8.3f, float(kStation)}};
        StationStopController::timetableEntry = kind == TrainStoppage::FirstStation ? 0 : 1;
        stops->StationStopEvent.raise(true);
    }

    // One frame sees the key down and the next sees it up, so a second call counts as a new press.
    // A call therefore moves the clock on by two frames.
    void press() {
        engine::Input::of(world).pressKey(engine::Key::O);
        world.runFrame();
        engine::Input::of(world).releaseKey(engine::Key::O);
        world.runFrame();
    }

    bool runUntil(const std::function<bool()>& done, float seconds) {
        // Converts seconds to frames at 60 a second, plus two to spare: 2 s allows 122 frames. The
        // result is false if the condition has not come true by then.
        return world.runUntil(done, static_cast<int>(seconds * 60.0f) + 2);
    }
    // Game time, which stands still while the time scale is 0.
    double seconds() { return world.time().time; }

    DoorControl& panel() { return *doors->doorControl; }
    // A null object counts as not shown.
    bool shown(const engine::Object* o) const { return o && o->activeInHierarchy(); }
};

// The left side comes first, then the right, each with two doors and a step. The open offsets in
// EachKindOfDoorEndsWhereItShould follow this order, so change both together.
const std::vector<Door> kEveryKind = {
    {DoorType::Side::left, DoorType::Position::front, DoorType::Category::door},
    {DoorType::Side::left, DoorType::Position::back, DoorType::Category::door},
    {DoorType::Side::left, DoorType::Position::front, DoorType::Category::step},
    {DoorType::Side::right, DoorType::Position::front, DoorType::Category::door},
    {DoorType::Side::right, DoorType::Position::back, DoorType::Category::door},
    {DoorType::Side::right, DoorType::Position::back, DoorType::Category::step},
};

}  // namespace

// Only a passenger locomotive's train with passenger coaches (or coaches the catalogue does not know)
// has doors; a train without them shows no panel and listens to no stop.
TEST_F(Doors, OnlyPassengerTrainsHaveDoors) {
    // Where the catalogue knows the coaches, they decide: passenger coaches have doors even behind
    // a goods locomotive, and goods wagons have none behind a passenger one. The locomotive's kind
    // counts only for coaches without an entry, here 9999.
    struct Case {
        const char* what;
        int engine, coaches;
        bool onlyEngine, doors;
    } cases[] = {
        {"engine only", kPassengerLoco, kPassengerCoaches, true, false},
        {"no coaches", kPassengerLoco, -1, false, false},
        {"goods wagons", kPassengerLoco, kGoodsWagons, false, false},
        {"goods locomotive, coaches without an entry", kGoodsLoco, 9999, false, false},
        {"goods locomotive, passenger coaches", kGoodsLoco, kPassengerCoaches, false, true},
        {"passenger locomotive, coaches without an entry", kPassengerLoco, 9999, false, true},
        {"passenger train", kPassengerLoco, kPassengerCoaches, false, true},
    };
    // The same coach with six doors stands there in each case, so only the scenario's data can
    // make the difference.
    coach(kEveryKind);
    world.runFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenario->engine_id = c.engine;
        scenario->coach_id = c.coaches;
        scenario->is_OnlyEngine = c.onlyEngine;
        DoorScript* d = world.createObject("DoorScript")->addComponent<DoorScript>();
        d->cab = cabItems;
        // Counted before Initialize(), so that the difference is this script's own subscription
        // whatever else listens.
        const std::size_t listeners = stops->StationStopEvent.subscriberCount();
        d->Initialize();
        EXPECT_EQ(d->isDoor, c.doors);
        EXPECT_EQ(stops->StationStopEvent.subscriberCount() - listeners, c.doors ? 1u : 0u);
        EXPECT_EQ(cabItems->door->object().activeSelf(), c.doors);
        if (c.doors) {
            EXPECT_EQ(d->doors.size(), kEveryKind.size());
        }
        // Shows the subscription at work: a script with doors has its DoorTaskHandled cleared by
        // the event, while one without doors never hears it and stays at true.
        stops->StationStopEvent.raise(true);
        EXPECT_EQ(d->DoorTaskHandled, !c.doors);
        // The script goes and the shared door panel, hidden by a case without doors, is shown
        // again, so that the next case starts from the same state.
        d->object().destroy();
        cabItems->door->object().setActive(true);
        world.runFrame();
    }
}

// The button acts only while the train stands, and never while the doors move.
TEST_F(Doors, TheButtonWorksOnlyOnAStandingTrainWithDoorsAtRest) {
    coach(kEveryKind);
    initialise();
    stopAt(TrainStoppage::MidStation, PlatFormPosition::left, 30.0f);
    struct Case {
        DoorState doorsBefore;
        PlayerState supervisor;
        DoorState doorsAfter;
    } cases[] = {
        {DoorState::close, PlayerState::running, DoorState::close},
        {DoorState::close, PlayerState::stopping, DoorState::active},
        {DoorState::active, PlayerState::stopping, DoorState::active},
        {DoorState::open, PlayerState::running, DoorState::open},
        {DoorState::open, PlayerState::stopping, DoorState::active},
    };
    for (const auto& c : cases) {
        // The state is forced on the script and on each door, so a case does not depend on how the
        // previous one ended.
        doors->MainDoorState = c.doorsBefore;
        for (DoorType* d : parts)
            d->doorState = c.doorsBefore == DoorState::open ? DoorState::open : DoorState::close;
        supervisor->state = c.supervisor;
        // Called directly and with no frame run after it, so the check sees the state the press
        // itself leaves: active, meaning the doors have begun to move but not arrived.
        doors->DoorButtonPress();
        EXPECT_EQ(doors->MainDoorState, c.doorsAfter) << "doors " << static_cast<int>(c.doorsBefore)
                                                      << ", supervisor " << static_cast<int>(c.supervisor);
    }
}

// Every kind of door on the platform side ends where it should, the other side does not move, and
// closing brings each back; a platform on both sides opens the right-hand doors.
TEST_F(Doors, EachKindOfDoorEndsWhereItShould) {
    coach(kEveryKind);
    initialise();
    // Steps fold by 80 degrees about the vertical axis, in opposite directions on the two sides,
    // and keep their position.
    const glm::quat leftFolded = glm::angleAxis(glm::radians(-80.0f), glm::vec3(0, 1, 0));
    const glm::quat rightFolded = glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 1, 0));
    // Offsets from the closed position, indexed like kEveryKind. Front doors slide 0.45 towards +z
    // and back doors as far towards -z; the small x shift changes sign with the side.
    const glm::vec3 open[] = {{0.02f, 0, 0.45f},  {0.02f, 0, -0.45f},  {0, 0, 0},
                              {-0.02f, 0, 0.45f}, {-0.02f, 0, -0.45f}, {0, 0, 0}};
    for (PlatFormPosition side : {PlatFormPosition::left, PlatFormPosition::right, PlatFormPosition::both}) {
        SCOPED_TRACE(static_cast<int>(side));
        const bool left = side == PlatFormPosition::left;
        stopAt(TrainStoppage::MidStation, side, 30.0f);
        press();
        ASSERT_TRUE(runUntil([&] { return doors->MainDoorState == DoorState::open; }, 2.0f));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // True for a door on the side being worked. For a platform on both sides left is
            // false, so right-hand doors give false == false and are the ones expected to move.
            const bool worked = (parts[i]->doorSide == DoorType::Side::left) == left;
            const glm::vec3 at = parts[i]->object().transform.localPosition;
            const glm::vec3 expected = startPositions[i] + (worked ? open[i] : glm::vec3(0.0f));
            EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-5f) << "door " << i;
            if (parts[i]->doorCategory == DoorType::Category::step) {
                const glm::quat want = !worked ? glm::quat(1, 0, 0, 0) : left ? leftFolded : rightFolded;
                // q and -q are the same rotation, so the absolute dot product is compared: 1 means
                // equal, whichever sign came out.
                EXPECT_NEAR(std::fabs(glm::dot(parts[i]->object().transform.localRotation, want)), 1.0f,
                            1e-4f)
                    << "step " << i;
            }
        }
        // Boarding runs its course, then the doors close again.
        ASSERT_TRUE(runUntil([&] { return !doors->passengerBoarding; }, 16.0f));
        // Pressed only after boarding has ended, 15 s for a dwell of 30, because closing sooner
        // would bring a penalty and fail the check at the end of the loop.
        press();
        ASSERT_TRUE(runUntil([&] { return doors->MainDoorState == DoorState::close; }, 2.0f));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NEAR(glm::distance(parts[i]->object().transform.localPosition, startPositions[i]), 0.0f,
                        1e-5f);
            // A quaternion whose w is 1 or -1 is no rotation at all, so this shows that the steps
            // have folded back.
            EXPECT_NEAR(std::fabs(parts[i]->object().transform.localRotation.w), 1.0f, 1e-4f);
        }
        EXPECT_TRUE(penalties.empty());
    }
}

// Doors not opened: one penalty 6 s of real time after the stop, even while the game is paused.
TEST_F(Doors, DoorsNotOpenedCostOncePausedOrNot) {
    coach(kEveryKind);
    initialise();
    stopAt(TrainStoppage::MidStation, PlatFormPosition::left, 30.0f);
    // With the time scale at 0 game time stands still, so a penalty that still arrives must be
    // counting real time.
    engine::Time::setTimeScale(0.0f);
    // 300 frames are 5 s, still short of the limit. The 62 that follow bring it to about 6.03 s,
    // just past it.
    world.runFrames(5 * 60);
    EXPECT_TRUE(penalties.empty());
    world.runFrames(62);
    EXPECT_EQ(penalties, (std::vector<int>{static_cast<int>(PenaltyType::DoorUnopened)}));
    // Another 20 s without opening the doors must not bring a second penalty.
    world.runFrames(20 * 60);
    engine::Time::setTimeScale(1.0f);
    EXPECT_EQ(penalties.size(), 1u);
    EXPECT_FALSE(doors->DoorTaskHandled);  // the stop waits for the doors
}

// The bars take a quarter of the stop's dwell each (alighting, then boarding); the start platform
// only boards; pausing holds them. Message 23 as they start, 24 when boarding is over.
TEST_F(Doors, TheBoardingBarsFollowTheDwell) {
    coach(kEveryKind);
    initialise();
    // Each phase is dwell / 4: 30 gives 7.5 s, 36 gives 9 s and 42 gives 10.5 s. At the first
    // station nobody alights, so that phase is 0 and boarding starts at once.
    struct Case {
        TrainStoppage kind;
        float dwell, alighting, boarding;
    } cases[] = {{TrainStoppage::MidStation, 30, 7.5f, 7.5f},
                 {TrainStoppage::MidStation, 36, 9.0f, 9.0f},
                 {TrainStoppage::MidStation, 42, 10.5f, 10.5f},
                 {TrainStoppage::FirstStation, 36, 0.0f, 9.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwell);
        // Emptied for each case, so the check below can demand exactly one message by the time
        // boarding has started.
        slots.clear();
        stopAt(c.kind, PlatFormPosition::left, c.dwell);
        press();
        ASSERT_TRUE(runUntil([&] { return doors->passengerBoarding; }, 2.0f));
        const double start = seconds();
        EXPECT_EQ(slots, (std::vector<int>{DoorScript::kBoardingSlot}));
        // The bar sits two levels below the block that is shown or hidden as a whole, hence the
        // two parent() calls.
        EXPECT_EQ(shown(panel().detrainProgress->object().parent()->parent()), c.alighting > 0.0f);
        EXPECT_EQ(shown(panel().statusBox->child("divider")), c.alighting > 0.0f);
        if (c.alighting > 0.0f) {
            // A pause of 3 s holds the bars.
            engine::Time::setTimeScale(0.0f);
            const float held = panel().detrainProgress->fillAmount();
            // 180 frames at 60 a second are the 3 s of the pause.
            world.runFrames(180);
            EXPECT_EQ(panel().detrainProgress->fillAmount(), held);
            engine::Time::setTimeScale(1.0f);
            // The alighting bar runs down to 0, while the boarding bar further below fills up to
            // 1.
            ASSERT_TRUE(
                runUntil([&] { return panel().detrainProgress->fillAmount() == 0.0f; }, c.alighting + 1));
            // The pause does not appear in the sum, since seconds() stood still with it. The
            // tolerance of 0.05 s is three frames.
            EXPECT_NEAR(seconds() - start, c.alighting, 0.05);
        }
        // Taken as alighting ends, so boarding is timed alone; without alighting it is practically
        // the moment the doors opened.
        const double boardingStart = seconds();
        ASSERT_TRUE(runUntil([&] { return !doors->passengerBoarding; }, c.boarding + 1));
        EXPECT_NEAR(seconds() - boardingStart, c.boarding, 0.05);
        EXPECT_EQ(panel().entrainProgress->fillAmount(), 1.0f);
        EXPECT_EQ(slots.back(), DoorScript::kBoardedSlot);
        EXPECT_TRUE(shown(panel().completedTick.get()));
        // One more frame lets the script see that boarding is over and mark the door work as done.
        world.runFrame();
        EXPECT_TRUE(doors->DoorTaskHandled);
        // Closes the doors and waits for the panel to vanish, so that the next case's stop begins
        // with the doors shut.
        press();
        ASSERT_TRUE(runUntil([&] { return !shown(panel().container.get()); }, 2.0f));
    }
    EXPECT_TRUE(penalties.empty());
}

// Closing while passengers board: the penalty, the bars stop, the door work is done. Leaving with the
// doors open: one penalty and the doors close by themselves.
TEST_F(Doors, ClosingEarlyAndLeavingOpenCost) {
    coach(kEveryKind);
    initialise();
    stopAt(TrainStoppage::MidStation, PlatFormPosition::right, 30.0f);
    press();
    ASSERT_TRUE(runUntil([&] { return doors->passengerBoarding; }, 2.0f));
    // One second into an alighting phase of 7.5 s, so the bar is still well above 0 when the doors
    // are closed.
    world.runFrames(60);
    press();
    ASSERT_TRUE(runUntil([&] { return doors->DoorTaskHandled; }, 2.0f));
    EXPECT_EQ(penalties, (std::vector<int>{static_cast<int>(PenaltyType::EarlyDeparture)}));
    EXPECT_FALSE(doors->passengerBoarding);
    // Shows that the bar was halted where it stood and did not run out.
    EXPECT_GT(panel().detrainProgress->fillAmount(), 0.0f);

    penalties.clear();
    // A second stop in the same test, this time with boarding allowed to finish, so that only
    // leaving the doors open can cost anything.
    stopAt(TrainStoppage::MidStation, PlatFormPosition::right, 30.0f);
    press();
    // 17 s cover the opening of the doors and 15 s of alighting and boarding. The door work then
    // counts as done although the doors are still open.
    ASSERT_TRUE(runUntil([&] { return doors->DoorTaskHandled; }, 17.0f));
    EXPECT_EQ(doors->MainDoorState, DoorState::open);
    // Speed is a static of the supervisor's class; setting it stands in for a moving train.
    PlayerTrainManager::speed = 3.0f;  // the train moves off
    world.runFrames(3);
    EXPECT_EQ(penalties, (std::vector<int>{static_cast<int>(PenaltyType::DoorUnclosed)}));
    // No press comes before this: the script closes the doors itself once the train moves.
    ASSERT_TRUE(runUntil([&] { return doors->MainDoorState == DoorState::close; }, 2.0f));
    // A further second at speed shows that the penalty is not repeated.
    world.runFrames(60);
    EXPECT_EQ(penalties.size(), 1u);
}
