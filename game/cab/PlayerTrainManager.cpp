/*
 * Drives the player's train each frame: throttle, brake and power model give a speed, the train
 * controller takes it over, and the distances to the next switch, board, station and signal then
 * steer the displays, hints, penalties and trip end. StartRoutine has to find the vehicles and the
 * path finder before speeds are applied; until it sets instantiated, update leaves the speed
 * alone. A found path or a crossed item empties the item slots, and the next measurement fills
 * them again. Slower checks (overspeed, buffer stops behind the train, vehicle spacing) run as
 * endless routines beside the frame step.
 */
#include "game/cab/PlayerTrainManager.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerWheelHook.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PenaltyType.h"
#include "game/core/PlayerDetails.h"
#include "game/core/PlayerHistory.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/evaluation/TripEndHook.h"
#include "game/presentation/HintHook.h"
#include "game/presentation/HudHook.h"
#include "game/presentation/WaitingTrainHook.h"
#include "game/track/SignalController.h"
#include "game/track/SpeedLimitController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainLength.h"
#include "game/trains/TrainSpacing.h"
#include "game/trains/WheelData.h"

ENGINE_REGISTER_COMPONENT(PlayerTrainManager)

float PlayerTrainManager::speed = 0.0f;
int PlayerTrainManager::maxspeed = 200;
int PlayerTrainManager::Accelsimple = 0;
int PlayerTrainManager::speedData = 0;
bool PlayerTrainManager::isOutPos = false;
int PlayerTrainManager::rounding = 0;

// The statics outlive the component, so without this a new drive would begin with the speed and
// cap of the last one.
void PlayerTrainManager::reset() {
    speed = 0.0f;
    maxspeed = 200;
    Accelsimple = 0;
    speedData = 0;
    isOutPos = false;
    rounding = 0;
}

namespace {
// Slot numbers for the four-entry arrays here and for the train controller's is_item_exist and
// track_item. getDistanceToItems casts a slot number to TrackItemType, so the order has to match
// that enum.
constexpr int kSwitch = 0, kBoard = 1, kStation = 2, kSignal = 3;

const HudHook* hud() {
    return HudHook::answered();
}

// End codes of the trip end (the numbers of the messages that announce them).
constexpr int kSkippedStation = 11, kLeftPath = 31, kBufferCrash = 13;

// A settings row of the gameplay page; a row not yet created reads as toggle off, button 0.
GamePlayData gamePlayRow(GamePlayEnumData row) {
    const OptionsData* options = MainController::optionData.get();
    const auto i = static_cast<std::size_t>(row);
    if (options && i < options->gamePlayData.size()) return options->gamePlayData[i];
    return GamePlayData{false, 0};
}

int difficulty() {
    return gamePlayRow(GamePlayEnumData::Difficulty).gamePlayButton;
}

// Nearest whole number, halves to the even one.
std::string nearest(float v) {
    return std::to_string(std::lrint(v));
}

std::string truncated(float v) {
    // Cuts toward zero: 49.9 gives "49", where nearest gives "50".
    return std::to_string(static_cast<long>(std::trunc(v)));
}

// The board's raw value for a travel direction: entry 0 running forward, entry 1 backward.
int boardValue(const TrackItem& board, Direction d) {
    const auto* limit = board.getComponent<SpeedLimitController>();
    return limit ? limit->speedlimit[d == Direction::forward ? 0 : 1] : 0;
}

std::string nextStationName() {
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    // The cast turns a negative index into a huge one, so the single bounds test below rejects
    // both ends and the name comes back empty.
    const auto i = static_cast<std::size_t>(Game::next_station_index);
    if (!data || !catalogue || i >= data->stationid.size()) return {};
    const CityClass* city = catalogue->GetCityClassFromID(data->stationid[i]);
    return city ? city->object().name : std::string();
}

const char* signalName(int state) {
    switch (state) {
        case 0:
            return "Red";
        case 1:
            return "Yellow";
        case 2:
            return "Green";
        default:
            return "none";
    }
}
}  // namespace

// ---------------------------------------------------------------- start, frame, end

void PlayerTrainManager::start() {
    startRoutine(StartRoutine(), "PlayerTrainManager.StartRoutine");
}

// Each wait hands control back to the engine, so update runs in between on a train that is only
// partly set up. That is why update tests instantiated and the train controller.
engine::Routine PlayerTrainManager::StartRoutine() {
    isOutPos = false;
    stationStopController = object().addComponent<StationStopController>();
    Accelsimple = 0;
    speed = 0.0f;
    state = PlayerState::stopping;
    playerPathStatus = PlayerPathStatus::no_path;
    // With Accelsimple 0, ApplySpeeds works out the brake fraction itself; with 1 it leaves the
    // value in the driving controls alone. A settings row not yet created reads as off and so
    // gives 1.
    if (!gamePlayRow(GamePlayEnumData::Driving_Control).gamePlayToggle) Accelsimple = 1;
    const bool mph = gamePlayRow(GamePlayEnumData::Speed_Unit).gamePlayToggle;
    // Factor from the speed model's units to the displayed ones: a speed of 50 shows as 100 km/h
    // or 62 mph. Other methods compare it with exactly 2.0 to tell the units apart.
    speed_unitRange = mph ? 1.2428f : 2.0f;
    unitsShown_ = false;
    showUnits();
    gameState = GameState::playing;
    near_limit = 300.0f;
    // The hook keeps this callback after the routine has ended, so it goes through a Ref and tests
    // it instead of using a bare pointer.
    engine::Ref<PlayerTrainManager> self(this);
    PlayerWheelHook::wheelRotationDirection = [self](int direction) {
        if (PlayerTrainManager* s = self.get()) s->WheelRotationDirection(direction);
    };

    // The vehicles and the planner (attached by the point's own start, which may come later).
    auto* data = getComponent<TrainData>();
    // Looks everything up afresh on each frame. The lines below take the front of the pattern and
    // use the path finder without a test, so the loop may end only when both are there.
    while (!(data = getComponent<TrainData>()) || data->TrainPattern.empty() ||
           !getComponent<TrainPathFinder>())
        co_await engine::nextFrame();
    if (CompartmentData* lead = data->TrainPattern.front().get())
        if (SoundData* sound = lead->soundData.get()) soundManager = sound->TrainSound;
    TrainSoundManager::initTrain(soundManager.get(), *data);
    clearSlots();
    // Starting as shown makes the first CheckForTrackChange without a switch ahead take its hiding
    // branch, so the readout is really switched off.
    for (bool& s : isShowing) s = true;
    // Differs from the states signalName knows (0 to 2) and from the 6 used for an item without a
    // signal, so the first such signal counts as a change and refreshes the lamp.
    stored_state = 5;
    trainController = getComponent<TrainController>();
    if (TrainController* t = trainController.get()) t->isPlayer = true;
    pathFinder = getComponent<TrainPathFinder>();
    // The handlers capture this, so the subscriptions are kept for unsubscribeAll to end them.
    pathFound_ = pathFinder->pathFoundEvent.subscribe(this, [this] { pathFoundEventFired(); });
    crossed_ = pathFinder->trackItemCrossed.subscribe(this, [this](TrackItem* i) { onTrackItemCrossed(i); });
    crossedInPath_ = pathFinder->trackItemCrossedInPath.subscribe(
        this, [this](TrackItem* i) { onTrackItemCrossedInPath(i); });
    WaitingTrainHook::startPathWatch();
    StationChangeActivitiesCheck = true;
    // The spacing of the vehicles, and the length within which a buffer stop behind a reversing
    // train counts as hit: the whole train.
    Realigning_pos.clear();
    RetakingTrainPosition(trainController ? trainController->ownItem() : nullptr);
    train_length = 0.0f;
    for (const auto& vehicle : data->TrainPattern)
        if (CompartmentData* c = vehicle.get())
            if (TrainLength* length = c->lengthData.get()) train_length += length->length;
    // Takes the first child that has a power model. Without one, ApplySpeeds skips traction,
    // coasting and braking and the train stays where it is.
    for (int i = 0; i < object().childCount() && !powerCalculator; ++i)
        powerCalculator = object().childAt(i)->getComponent<EnginePowerCalculation>();
    if (EnginePowerCalculation* power = powerCalculator.get()) {
        // The train data has to be set before init, which reads the vehicles' weights from it.
        power->trainData = data;
        power->init();
    }
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    // True marks the call made at the start of the drive; CheckForStation passes false for a stop
    // made on the way.
    if (StationStopController* stops = stationStopController.get())
        startRoutine(stops->StationChangeActivities(true), "StationStopController.StationChangeActivities");
    startRoutine(SpeedLimitCheck(), "PlayerTrainManager.SpeedLimitCheck");
    startRoutine(ReverseBufferRoutine(), "PlayerTrainManager.ReverseBufferRoutine");
    startRoutine(ReassigningPositionLoop(), "PlayerTrainManager.ReassigningPositionLoop");
    maxspeed = 400;
    co_await engine::nextFrame();
    // Set last: from the next update on, ApplySpeeds may change the speed.
    instantiated = true;
}

void PlayerTrainManager::unsubscribeAll() {
    if (TrainPathFinder* p = pathFinder.get()) {
        p->pathFoundEvent.unsubscribe(pathFound_);
        p->trackItemCrossed.unsubscribe(crossed_);
        p->trackItemCrossedInPath.unsubscribe(crossedInPath_);
    }
}

void PlayerTrainManager::onDestroy() {
    unsubscribeAll();
}

// The bands are uneven and use whole-number division. On a 1920 by 1080 screen a point is in the
// band at x above 1440 or below 192, or at y below 135 or above 945.
bool PlayerTrainManager::inBorderBand(glm::vec2 p, int w, int h) {
    return p.x > static_cast<float>(w - w / 4) || p.x < static_cast<float>(w / 10) ||
           p.y < static_cast<float>(h / 8) || p.y > static_cast<float>(h - h / 8);
}

void PlayerTrainManager::update() {
    engine::Input& in = engine::Input::instance();
    // Refreshed only while the button is held, so after a release the flag keeps the answer for
    // the last held position.
    if (in.getMouseButton(0))
        isOutPos = inBorderBand(in.mousePosition(), engine::Screen::width(), engine::Screen::height());
    if (speed > 0.0f) HintHook::ask(HelpType::Speed);
    // Looks at the speed left by the previous frame. Testing for exactly 0 works because
    // ApplySpeeds clamps to 0 and BufferCrash writes 0. SpeedChangeFunc therefore runs once per
    // change, not once per frame.
    if (state == PlayerState::stopping && speed > 0.0f) {
        state = PlayerState::running;
        SpeedChangeFunc(false);
    } else if (state == PlayerState::running && speed == 0.0f) {
        state = PlayerState::stopping;
        SpeedChangeFunc(true);
    }
    // ApplySpeeds writes the controller's current_speed before the controller's own step, and the
    // item checks follow both, so they read the position as that step left it.
    if (instantiated) ApplySpeeds();
    TrainController* t = trainController.get();
    if (!t) return;
    t->MyUpdate(true);
    // While this flag is false, the station, signal, switch and speed board checks all rest
    // together.
    if (StationChangeActivitiesCheck) CheckForTrackItems();
    WheelRotationUpdate();
    logSpeed();
}

// Called at the start and again from each ApplySpeeds, which acts as the retry until a display
// answers; unitsShown_ then ends it.
void PlayerTrainManager::showUnits() {
    if (unitsShown_) return;
    const HudHook* h = hud();
    if (!h || !HudHook::onUnit) return;
    // The display may answer only after the train's start (the registry's order).
    unitsShown_ = true;
    const bool mph = speed_unitRange != 2.0f;
    for (TextTypes t : {TextTypes::speedLimit, TextTypes::trainSpeed, TextTypes::upcomingLimit})
        h->setUnit(t, mph ? "MPH" : "KMPH");
}

void PlayerTrainManager::logSpeed() {
    const double now = engine::Time::time();
    if (now < nextSpeedLog_) return;
    // Moves on to the next full ten seconds: a log at 23.4 sets 30, and one at exactly 30 sets 40.
    nextSpeedLog_ = std::floor(now / 10.0) * 10.0 + 10.0;
    engine::log::debug("speed " + nearest(speed * speed_unitRange) +
                       (speed_unitRange == 2.0f ? " km/h" : " mph"));
}

// ---------------------------------------------------------------- speed model

float PlayerTrainManager::simpleAccelation(float dt_speed) {
    braking = 0.0f;
    const DrivingController* controls = DrivingController::current();
    if (!controls || controls->accCounterTranslation <= 0.01f) return 1.0f;
    const float dt = engine::Time::deltaTime();
    const float a = dt > 0.0f ? dt_speed / dt : 0.0f;
    if (a >= 0.1f) return braking;
    braking = std::min(0.1f - a, 2.2f) / 2.2f;
    return braking;
}

// The order matters: traction, then coasting, then braking, then the clamps, and only then does
// the controller get its speed. speed_dt sums the first two steps without the brake, because
// simpleAccelation judges the train by what it would do unbraked.
void PlayerTrainManager::ApplySpeeds() {
    EnginePowerCalculation* power = powerCalculator.get();
    DrivingController* controls = DrivingController::current();
    speed_dt = 0.0f;
    if (speed <= static_cast<float>(maxspeed)) {
        temp_speed = speed;
        if (power && controls) {
            speed = power->calculateSpeed(speed, controls->accCounterTranslation);
            speed_dt = speed - temp_speed;
        }
    }
    if (power) {
        temp_speed = speed;
        speed = power->decelaration(speed);
        speed_dt += speed - temp_speed;
        if (controls) {
            // The power model's braking reads the fraction from the driving controls, so it has to
            // be stored there before the next line.
            if (Accelsimple == 0) controls->brakeCounterTranslation = simpleAccelation(speed_dt);
            speed = power->braking(speed);
        }
    }
    // A braking step can overshoot below zero. The exact 0 written here is what the standing
    // checks in update and CheckForStation wait for.
    if (speed <= 0.0f) speed = 0.0f;
    if (speed > static_cast<float>(maxspeed)) speed = static_cast<float>(maxspeed);
    // The speed itself has no sign; the controller's copy is negative while the direction is
    // backward.
    if (TrainController* t = trainController.get())
        t->current_speed = speed * (t->direction == Direction::forward ? kFollowerSpeed : -kFollowerSpeed);
    showUnits();
    if (const HudHook* h = hud())
        h->setValue(TextTypes::trainSpeed, nearest(std::fabs(speed * speed_unitRange)));
    if (speed != 0.0f)
        if (PlayerHistory* history = MainController::playerHistory.get())
            history->driverSpeed(speed, &speedData);
}

// ---------------------------------------------------------------- running and stopped

void PlayerTrainManager::SpeedChangeFunc(bool stopped) {
    DrivingController* controls = DrivingController::current();
    if (stopped && controls) controls->FwdRevBtnFunc(true, 1);
    CabController* cab = controls ? controls->cab() : nullptr;
    engine::Button* reverser = cab ? cab->fwd_rev_CabObj_btn.get() : nullptr;
    if (reverser) reverser->object().setActive(stopped);
    if (!stopped) return;
    // Hides the button again when the controller reports a connecting spline, so the train cannot
    // be reversed from it there.
    if (TrainController* t = trainController.get(); t && reverser && t->checkIfConnectingSpline())
        reverser->object().setActive(false);
    const HudHook* h = hud();
    // Counts a stop at a red signal once. The flag is cleared only when showSignalReadout shows
    // the readout again, so creeping forward and stopping twice at one signal adds no second
    // entry.
    if (!stoppedAtSignal && h && h->isShown(TextTypes::upcomingSignal) && h->signalLampIsRed() &&
        playerPathStatus == PlayerPathStatus::in_path) {
        RunEvaluationHook::queue(9);
        stoppedAtSignal = true;
    }
}

// ---------------------------------------------------------------- item slots

void PlayerTrainManager::clearSlot(int i) {
    stored_track_item[i] = nullptr;
    dist_to_trackitem[i] = kNone;
    isSameTrack[i] = false;
}

// Clears the baselines too. Elsewhere clearSlot is enough, since a baseline is read only after a
// new capture has overwritten it.
void PlayerTrainManager::clearSlots() {
    for (int i = 0; i < 4; ++i) {
        clearSlot(i);
        stored_train_pos[i] = 0.0f;
        stored_train_track[i] = nullptr;
        stored_distance[i] = 0.0f;
    }
}

TrackItem* PlayerTrainManager::getNextIteminPath(TrackItemType type) const {
    TrainPathFinder* p = pathFinder.get();
    if (!p) return nullptr;
    return p->getNextItemOfKind(type);
}

float PlayerTrainManager::getDistanceToItem(TrackItem* item) const {
    TrainPathFinder* p = pathFinder.get();
    return p ? p->getDistanceToTrackChangeItem(item) : 0.0f;
}

// Asks the path finder for a distance once per item and from then on corrects it by how far the
// train has moved on its track. An item captured at 250 with the train at position 40 is 235 away
// at position 55, or 265 if the train got there in reverse. Without a selected path the slots stay
// as they are.
void PlayerTrainManager::getDistanceToItems() {
    TrainPathFinder* p = pathFinder.get();
    TrainController* t = trainController.get();
    if (!p || !t || !p->selected_path) return;
    const bool pathHasItems = p->selected_path->count() > 0;
    for (int i = 0; i < 4; ++i) {
        // A slot is worked again at most a few times: a fresh capture settles it.
        for (int pass = 0; pass < 4; ++pass) {
            if (!stored_track_item[i]) {
                stored_track_item[i] = getNextIteminPath(static_cast<TrackItemType>(i));
                isSameTrack[i] = false;
            }
            if (isSameTrack[i]) {
                // Positions count along one track, so the baseline holds only on the track where
                // it was taken. On another track the slot is cleared and captured again.
                if (stored_train_track[i].get() == t->current_track.get()) {
                    const float moved = std::fabs(stored_train_pos[i] - t->current_position);
                    if (pathHasItems) {
                        dist_to_trackitem[i] =
                            t->isReverse ? stored_distance[i] + moved : stored_distance[i] - moved;
                    } else if (!t->isReverse) {
                        dist_to_trackitem[i] = stored_distance[i] + moved;
                    }
                    // Below zero means the train has passed the item; the slot is emptied and the
                    // next pass fetches the one after it.
                    if (dist_to_trackitem[i] >= 0.0f) break;
                    clearSlot(i);
                    continue;
                }
                clearSlot(i);
                continue;
            }
            TrackItem* item = stored_track_item[i].get();
            // The path has no further item of this kind, so the slot stays empty and its distance
            // is not touched.
            if (!item) break;
            stored_distance[i] = std::fabs(getDistanceToItem(item));
            stored_train_pos[i] = t->current_position;
            stored_train_track[i] = t->current_track;
            // The next pass turns this capture into a distance, with moved still 0. A stale slot
            // therefore needs three passes: clear, capture, measure.
            isSameTrack[i] = true;
        }
    }
}

void PlayerTrainManager::CheckForTrackItems() {
    TrainController* t = trainController.get();
    if (!t) return;
    // The train's own item is brought up to date first, so anything that measures from it sees the
    // current position.
    if (TrackItem* own = t->ownItem()) own->track_position = t->current_position;
    getDistanceToItems();
    if (Game::target_station) {
        TrainPathFinder* p = pathFinder.get();
        // Until the path reaches the station the display shows "TBD". Comparing with the text
        // already shown limits the display writes to one, while the covered distance is still
        // reported each time.
        if (p && p->completion_state != PathCompletionState::full_path) {
            if (const HudHook* h = hud(); h && h->valueOf(TextTypes::upcomingStation) != "TBD") {
                h->setLabel(TextTypes::upcomingStation, nextStationName());
                h->setValue(TextTypes::upcomingStation, "TBD");
                h->DistToStationGreen(false);
            }
            if (PlayerDetails* details = MainController::playerDetails.get())
                details->DistanceCovered(
                    static_cast<float>(std::lrint(std::fabs(dist_to_trackitem[kStation]))), speed);
        } else if (p && gameState == GameState::playing) {
            CheckForStation();
        }
    }
    CheckForSignal();
    CheckForTrackChange();
    getDistanceToSpeedLimit();
}

// Takes the board from the path's slot, or without a path the one the train controller has found
// on its own. The readouts follow from condition, a member that the signal and switch checks also
// use and set afresh.
void PlayerTrainManager::getDistanceToSpeedLimit() {
    TrainController* t = trainController.get();
    TrainPathFinder* p = pathFinder.get();
    const HudHook* h = hud();
    if (!t) return;
    condition = false;
    TrackItem* board = stored_track_item[kBoard].get();
    if (board) {
        condition = true;
    } else if ((!p || !p->selected_path) && t->is_item_exist[kBoard] && t->track_item[kBoard]) {
        board = t->track_item[kBoard].get();
        condition = true;
        dist_to_trackitem[kBoard] = std::fabs(board->track_position - t->current_position);
    }
    if (board) {
        speedlimit_item = board;
        const bool forward = t->direction == Direction::forward;
        const auto* limit = board->getComponent<SpeedLimitController>();
        // The entry for the travel direction becomes the current limit and the opposite entry the
        // next one. An entry of 30 shows as 60 km/h or, cut to a whole number, 37 mph.
        const int here = limit ? limit->speedlimit[forward ? 0 : 1] : 0;
        const int there = limit ? limit->speedlimit[forward ? 1 : 0] : 0;
        current_speedlimit = std::trunc(static_cast<float>(here) * speed_unitRange);
        next_speedlimit = std::trunc(static_cast<float>(there) * speed_unitRange);
        // A buffer stop is no limit to display, so the readout is hidden. speedlimit_item still
        // points at it, which is how SpeedLimitCheck knows to pause.
        if (here == SpeedLimitController::kBufferStop) condition = false;
    }
    if (condition) {
        if (playerPathStatus != PlayerPathStatus::no_path) HintHook::ask(HelpType::SpeedLimit);
        if (h) {
            h->setValue(TextTypes::speedLimit, truncated(current_speedlimit));
            if (dist_to_trackitem[kBoard] < near_limit)
                h->setValue(TextTypes::upcomingLimitValue, nearest(next_speedlimit));
            if (!h->isShown(TextTypes::upcomingLimit)) h->SetContainerStatus(TextTypes::upcomingLimit, true);
            h->setValue(TextTypes::upcomingLimit, nearest(dist_to_trackitem[kBoard] * speed_unitRange));
        }
        if (playerPathStatus != PlayerPathStatus::no_path) HintHook::ask(HelpType::NextSpeedLimit);
        return;
    }
    if (h && h->isShown(TextTypes::upcomingLimit)) h->SetContainerStatus(TextTypes::upcomingLimit, false);
}

// ---------------------------------------------------------------- checks

void PlayerTrainManager::CheckForStation() {
    TrainController* t = trainController.get();
    TrainPathFinder* p = pathFinder.get();
    const HudHook* h = hud();
    if (!t || !p) return;
    actualTrainDirection = t->direction;
    float& distance = dist_to_trackitem[kStation];
    if (StationChangeActivitiesCheck && h) {
        h->setLabel(TextTypes::upcomingStation, nextStationName());
        h->setValue(TextTypes::upcomingStation, nearest(std::fabs(distance)));
    }
    if (PlayerDetails* details = MainController::playerDetails.get())
        details->DistanceCovered(static_cast<float>(std::lrint(std::fabs(distance))), speed);
    if (!stored_track_item[kStation])
        if (TrackItem* stop = Game::target_station.get()) {
            const float ahead = stop->track_position - t->current_position;
            const bool forward = actualTrainDirection == Direction::forward;
            // With no station in the slot the distance is signed: positive ahead, negative beyond.
            // The condition holds when the train moves toward growing positions, so a stop at 500
            // is 20 from position 480 and -5 from 505.
            distance = forward != t->isReverse ? ahead : -ahead;
        }
    const float d = std::fabs(distance);
    if (p->selected_path) {
        if (d < 220.0f) HintHook::ask(HelpType::Braking);
        if (StationChangeActivitiesCheck && d < 200.0f) {
            if (tStatus == TrainStoppingStatus::approachingStation) {
                tStatus = TrainStoppingStatus::approachingRange;
                HintHook::ask(HelpType::NextStation);
                RunEvaluationHook::queue(6);
                if (h) {
                    startRoutine(h->DistToStationFlashOnce(), "TextController.DistToStationFlashOnce");
                    h->StationNameIndication(true);
                }
            }
        } else if (tStatus == TrainStoppingStatus::stopped) {
            tStatus = TrainStoppingStatus::approachingStation;
            if (h) {
                h->StationNameIndication(false);
                h->DistToStationGreen(false);
            }
        }
    }
    if (StationChangeActivitiesCheck && d < stoppingRange) {
        if (tStatus == TrainStoppingStatus::approachingRange) {
            tStatus = TrainStoppingStatus::withinRange;
            if (h) h->DistToStationGreen(true);
        }
        if (tStatus == TrainStoppingStatus::withinRange && t->current_speed == 0.0f) {
            RunEvaluationHook::dequeue(8);
            if (StationStopController* stops = stationStopController.get()) {
                // Stored before the routine starts, and taken from distance instead of d, so that
                // a sign is kept.
                stops->stoppingDistance = distance;
                startRoutine(stops->StationChangeActivities(false),
                             "StationStopController.StationChangeActivities");
            }
            // Leaves withinRange at once, or the next frame would start the station activities
            // again.
            tStatus = TrainStoppingStatus::stopped;
        }
    } else if (tStatus == TrainStoppingStatus::withinRange) {
        tStatus = TrainStoppingStatus::approachingRange;
        if (h) h->DistToStationGreen(false);
        RunEvaluationHook::penalty(static_cast<int>(PenaltyType::StationMissed));
    }
}

// Follows the next signal of the path or, without one, the signal the train controller has found.
// The lamp is refreshed only when the state differs from the stored one, and 6 stands for an item
// that has no signal component.
void PlayerTrainManager::CheckForSignal() {
    TrainController* t = trainController.get();
    TrainPathFinder* p = pathFinder.get();
    const HudHook* h = hud();
    if (!t) return;
    condition = false;
    if (TrackItem* s = stored_track_item[kSignal].get(); s && p && p->selected_path) {
        condition = true;
        const auto* signal = s->getComponent<SignalController>();
        traincon_state = signal ? static_cast<int>(signal->state()) : 6;
        if (traincon_state != stored_state) {
            stored_state = traincon_state;
            refreshLamp();
        }
    } else if (t->is_item_exist[kSignal] && t->track_item[kSignal]) {
        TrackItem* ahead = t->track_item[kSignal].get();
        condition = true;
        const auto* signal = ahead->getComponent<SignalController>();
        traincon_state = signal ? static_cast<int>(signal->state()) : 6;
        if (traincon_state != stored_state) {
            // refreshLamp reads the signal from the slot, so the slot has to be filled before it
            // is called.
            stored_track_item[kSignal] = ahead;
            stored_state = traincon_state;
            refreshLamp();
        }
        dist_to_trackitem[kSignal] = std::fabs(t->current_position - ahead->track_position);
    }
    // The readout's state is followed only once there is a display to show it.
    if (!h) return;
    const float d = dist_to_trackitem[kSignal];
    // The readout is live between 3 and near_limit ahead, and never in reverse. withinSignalRange
    // remembers that, so showing and hiding each happen once.
    if (d < near_limit && d > 3.0f && !t->isReverse && condition) {
        if (!withinSignalRange) {
            withinSignalRange = true;
            refreshLamp();
            if (difficulty() <= 1) showSignalReadout(true);
        }
        // Counts down to a point 3 short of the signal: a distance of 120.7 shows as 117.
        if (h) h->setValue(TextTypes::upcomingSignal, std::to_string(static_cast<long>(std::trunc(d)) - 3));
    } else if (withinSignalRange) {
        withinSignalRange = false;
        showSignalReadout(false);
    }
}

void PlayerTrainManager::CheckForTrackChange() {
    TrainController* t = trainController.get();
    const HudHook* h = hud();
    if (!t) return;
    if (!h) return;  // the readout's state is followed once there is a display
    TrackItem* end = stored_track_item[kSwitch].get();
    // Shown only on the track the switch is connected to, so a switch further along the path stays
    // hidden even when it is near.
    condition = end && end->connected_track.get() == t->current_track.get() && !t->is_connecting_spline &&
                dist_to_trackitem[kSwitch] < near_limit;
    if (!condition && isShowing[kSwitch]) {
        isShowing[kSwitch] = false;
        if (h) h->SetContainerStatus(TextTypes::upcomingSwitch, false);
        // Forces a fresh measurement, so the old baseline is not carried on after the readout is
        // hidden.
        isSameTrack[kSwitch] = false;
    } else if (condition && !isShowing[kSwitch]) {
        isShowing[kSwitch] = true;
        HintHook::ask(HelpType::Switch);
        if (state == PlayerState::running) RunEvaluationHook::queue(27);
        if (h && difficulty() <= 1) h->SetContainerStatus(TextTypes::upcomingSwitch, true);
    }
    if (condition && h) h->setValue(TextTypes::upcomingSwitch, truncated(dist_to_trackitem[kSwitch]));
}

// Compares speed and limit in display units twice a second. The flag makes one stretch of
// overspeed cost one penalty. The unrounded speed counts: 30.1 is 60.2 km/h and over a limit of
// 60, though the display reads 60. At exactly the limit nothing changes either way.
engine::Routine PlayerTrainManager::SpeedLimitCheck() {
    for (;;) {
        TrainController* t = trainController.get();
        TrackItem* board = speedlimit_item.get();
        // Ahead of a buffer stop the limit is not a real one, so the check pauses and overspeeding
        // keeps its last value.
        const bool bufferStop =
            t && board && boardValue(*board, t->direction) == SpeedLimitController::kBufferStop;
        if (!bufferStop) {
            const float v = speed * speed_unitRange;
            const float limit = current_speedlimit;
            const HudHook* h = hud();
            if (overspeeding && limit > v) {
                if (h) h->OverSpeedingRed(false);
                RunEvaluationHook::dequeue(10);
                overspeeding = false;
                engine::log::debug("overspeed ends");
            } else if (!overspeeding && limit < v) {
                if (h) h->OverSpeedingRed(true);
                RunEvaluationHook::penalty(static_cast<int>(PenaltyType::Overspeed));
                overspeeding = true;
                engine::log::debug("overspeed: " + nearest(v) + " over " + truncated(limit));
            }
        }
        co_await engine::seconds(0.5f);
    }
}

// ---------------------------------------------------------------- path events

void PlayerTrainManager::pathFoundEventFired() {
    const GameData* data = Game::gameData.get();
    TrainController* t = trainController.get();
    const auto i = static_cast<std::size_t>(Game::next_station_index);
    if (!data || !t || i >= data->stationid.size() || data->stationid[i] != t->target_station) return;
    startRoutine(PathFoundRoutine(), "PlayerTrainManager.PathFoundRoutine");
}

engine::Routine PlayerTrainManager::PathFoundRoutine() {
    TrainPathFinder* p = pathFinder.get();
    TrackItem* last = p && p->selected_path ? p->selected_path->lastItem() : nullptr;
    if (last) {
        // The path's last item becomes the target. When a new path ends at the same item,
        // currentStation is left alone.
        if (Game::target_station.get() != last) Game::currentStation = last;
        Game::target_station = last;
    }
    // The slots still hold items and distances of the former path, so they are emptied and then
    // measured anew at once.
    clearSlots();
    CheckForTrackItems();
    StationChangeActivitiesCheck = true;
    // For one more second the former status stands, so signals passed in that time do not yet
    // count as passed in_path.
    co_await engine::seconds(1.0f);
    playerPathStatus = PlayerPathStatus::in_path;
}

// Rates a signal as the train passes it. A red one gives the penalty here but does not end the
// trip; the status it sets makes onTrackItemCrossed do so at the next track change. Until another
// path is found, later green or yellow signals add nothing.
void PlayerTrainManager::onTrackItemCrossedInPath(TrackItem* item) {
    if (!item || item->trackItemType != TrackItemType::Signal) return;
    HintHook::ask(HelpType::Singal);
    const auto* signal = item->getComponent<SignalController>();
    const int aspect = signal ? static_cast<int>(signal->state()) : -1;
    engine::log::debug("passed " + item->object().name + " at " + signalName(aspect));
    if (aspect == static_cast<int>(SignalState::Red)) {
        playerPathStatus = PlayerPathStatus::signal_missed;
        RunEvaluationHook::penalty(static_cast<int>(PenaltyType::SignalBroke));
    } else if (aspect == static_cast<int>(SignalState::Green) &&
               playerPathStatus == PlayerPathStatus::in_path) {
        RunEvaluationHook::queue(3);
    } else if (aspect == static_cast<int>(SignalState::Yellow) &&
               playerPathStatus == PlayerPathStatus::in_path) {
        RunEvaluationHook::queue(1);
    }
}

void PlayerTrainManager::endTrip(int code) {
    TripEndHook::startEndGame(*this, code);
}

// Without a display it returns early, so the waiting-train watch does not start either.
void PlayerTrainManager::refreshLamp() const {
    TrackItem* item = stored_track_item[kSignal].get();
    const auto* signal = item ? item->getComponent<SignalController>() : nullptr;
    const HudHook* h = hud();
    if (!h || !signal) return;
    h->refreshSignalLights(static_cast<int>(signal->actualState));
    // A red lamp starts the waiting-train overlay's watch of that signal.
    if (signal->actualState == SignalState::Red) WaitingTrainHook::startSignalWatch(item);
}

void PlayerTrainManager::showSignalReadout(bool active) {
    if (const HudHook* h = hud()) h->setSignalActive(active);
    // Hiding the readout also sets the flag, which keeps SpeedChangeFunc from counting a stop
    // until a readout is shown again.
    stoppedAtSignal = !active;
}

// Passing the target station only changes the status; the trip ends at the next track change, so
// until then the driver can still stop. The status is set before the item kinds are looked at, and
// the slots are emptied last because the crossed item may still be in one.
void PlayerTrainManager::onTrackItemCrossed(TrackItem* item) {
    if (!item) return;
    TrainController* t = trainController.get();
    if (item == Game::target_station.get()) playerPathStatus = PlayerPathStatus::station_missed;
    if (item->trackItemType == TrackItemType::speedlimit) {
        if (const HudHook* h = hud())
            startRoutine(h->SpeedLimitLabelFlash(), "TextController.SpeedLimitLabelFlash");
        if (t && boardValue(*item, t->direction) == SpeedLimitController::kBufferStop) BufferCrash();
    }
    if (item->trackItemType == TrackItemType::trackchange) {
        if (playerPathStatus == PlayerPathStatus::station_missed) {
            endTrip(kSkippedStation);
        } else if (playerPathStatus == PlayerPathStatus::signal_missed) {
            RunEvaluationHook::penalty(static_cast<int>(PenaltyType::SignalBroke));
            endTrip(kLeftPath);
        }
    }
    for (int i = 0; i < 4; ++i) clearSlot(i);
    // Measures again at once, so the displays do not wait for the next frame with empty slots.
    if (StationChangeActivitiesCheck) CheckForTrackItems();
}

// Below 20, which is 40 km/h on the display, the bump only adds an evaluation entry; from 20 on it
// costs a penalty and ends the trip. Either way the train stops dead.
void PlayerTrainManager::BufferCrash() {
    if (speed < 20.0f) {
        RunEvaluationHook::queue(32);
    } else {
        RunEvaluationHook::penalty(static_cast<int>(PenaltyType::CrashedBuffer));
        endTrip(kBufferCrash);
    }
    engine::log::debug("buffer stop at speed " + nearest(speed));
    // The speed is held in three places, here, in the train controller and in its spline follower,
    // and all of them have to be zeroed. The throttle is closed below because ApplySpeeds would
    // otherwise speed the train up again on the next frame.
    speed = 0.0f;
    if (TrainController* t = trainController.get()) {
        t->current_speed = 0.0f;
        if (engine::SplineController* follower = t->mysplinewalkerdistance.get()) follower->setSpeed(0.0f);
    }
    if (DrivingController* controls = DrivingController::current()) {
        controls->setThrottle(0.0f);
        controls->setBrake(0.0f);
        controls->autoShaftMovement();  // the levers show what the counters hold
    }
}

void PlayerTrainManager::ReverseBufferCheck() {
    TrainController* t = trainController.get();
    if (!t || !t->is_item_exist[kBoard]) return;
    TrackItem* board = t->track_item[kBoard].get();
    // In reverse the last vehicle reaches the buffer first, so the hit counts as soon as the
    // buffer is nearer to the train's position than the whole train is long.
    if (board && std::fabs(board->track_position - t->current_position) < train_length &&
        boardValue(*board, t->direction) == SpeedLimitController::kBufferStop)
        BufferCrash();
}

engine::Routine PlayerTrainManager::ReverseBufferRoutine() {
    co_await engine::seconds(0.4f);
    for (;;) {
        const TrainController* t = trainController.get();
        // A crash sets the speed to 0, so the same buffer is not counted again while the train
        // stands.
        if (gameState == GameState::playing && speed > 0.0f && t && t->isReverse) ReverseBufferCheck();
        co_await engine::seconds(0.4f);
    }
}

// Records the vehicles' spacing in Realigning_pos; ReassigningPosition uses it as the pattern to
// restore, so this has to run first.
TrackItem* PlayerTrainManager::RetakingTrainPosition(TrackItem* player) {
    return TrainSpacing::measure(player, Realigning_pos);
}

TrackItem* PlayerTrainManager::ReassigningPosition(TrackItem* player) {
    const TrainController* t = trainController.get();
    if (!t) return nullptr;
    // Counted back from the locomotive along the travel direction.
    const bool forward = t->direction == Direction::forward;
    // Forward gives 1 and backward -1, and reversing swaps the two.
    const float sign = forward != t->isReverse ? 1.0f : -1.0f;
    return TrainSpacing::respace(player, Realigning_pos, sign);
}

// Restores the spacing every three seconds. A round that falls on a connecting spline is skipped
// and the next one tries again.
engine::Routine PlayerTrainManager::ReassigningPositionLoop() {
    co_await engine::seconds(3.0f);
    for (;;) {
        if (TrainController* t = trainController.get(); t && !t->checkIfConnectingSpline())
            ReassigningPosition(t->ownItem());
        co_await engine::seconds(3.0f);
    }
}

// ---------------------------------------------------------------- wheels, reload

const std::vector<engine::Ref<WheelData>>& PlayerTrainManager::wheelSets() {
    engine::Object* point = Game::player.get();
    const TrainData* data = point ? point->getComponent<TrainData>() : nullptr;
    const std::size_t n = data ? data->TrainPattern.size() : 0;
    bool same = n == wheelVehicles_.size();
    for (std::size_t i = 0; same && i < n; ++i) same = wheelVehicles_[i].get() == data->TrainPattern[i].get();
    for (std::size_t i = 0; same && i < wheelSets_.size(); ++i) same = wheelSets_[i].get() != nullptr;
    if (same) return wheelSets_;
    wheelSets_.clear();
    wheelVehicles_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        CompartmentData* c = data->TrainPattern[i].get();
        // Empty vehicle places are remembered as well, so the entries keep matching the train
        // pattern by index.
        wheelVehicles_.emplace_back(c);
        if (c)
            for (WheelData* wheels : c->object().getComponentsInChildren<WheelData>(true))
                wheelSets_.emplace_back(wheels);
    }
    return wheelSets_;
}

void PlayerTrainManager::WheelRotationUpdate() {
    // The wheels get the speed without a sign; WheelRotationDirection hands them the direction
    // separately.
    for (const auto& w : wheelSets())
        if (WheelData* wheels = w.get()) wheels->speed = speed;
}

void PlayerTrainManager::WheelRotationDirection(int direction) {
    wheelDirection = direction;
    for (const auto& w : wheelSets())
        if (WheelData* wheels = w.get()) wheels->direction = direction;
}

// Ends all subscriptions before the waits, so no path or crossing event reaches this train during
// the four seconds until the scene is opened again.
engine::Routine PlayerTrainManager::SceneReload() {
    engine::World& w = world();
    if (DynamicLoad* load = MainController::dynamicLoad.get()) load->Initialize();
    unsubscribeAll();
    if (TrainPathFinder* p = pathFinder.get()) p->unsubscribeAll();
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get()) store->removeFromMemory();
    co_await engine::seconds(2.0f);
    co_await engine::seconds(2.0f);
    // Through the scene switcher, as every drive opens: its loading screen, tip and progress.
    if (DynamicLoad* load = MainController::dynamicLoad.get()) {
        load->OpenScene(2);
    } else {
        // Without the scene switcher the world loads the same scene directly.
        w.loadScene(2);
    }
}
