/*
 * Runs the passenger doors of the player's train through a station stop. Initialize collects the
 * doors and the cab panel and subscribes to the stop event; a stop picks the platform side and
 * starts StationBehaviour, which polls MainDoorState and marks the stop's door work done. The
 * button starts one motion routine per door plus AllDoorsCheck, which moves MainDoorState from
 * active to open or close once the doors of the side agree. BoardingBars draws the passenger
 * progress and shares passengerBoarding with StationBehaviour. Once the train moves, update raises
 * the event that closes doors left open.
 */
#include "game/cab/DoorScript.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CoachClass.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PenaltyType.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/presentation/HintHook.h"
#include "game/trains/HumanMovement.h"
#include "game/trains/TrainData.h"

ENGINE_REGISTER_COMPONENT(DoorScript)

namespace {
// Null is accepted, so callers can pass panel parts that may be absent without testing them first.
void setActive(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

void setFill(engine::Image* image, float amount) {
    if (image) image->setFillAmount(amount);
}

StationStopController* playerStops() {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    return supervisor ? supervisor->stationStopController.get() : nullptr;
}

// Without a supervisor or stop controller the answer is NoStopped, which matches neither the first
// nor the last station.
TrainStoppage stopKind() {
    const StationStopController* stops = playerStops();
    return stops ? stops->state : TrainStoppage::NoStopped;
}

// Moves one coordinate toward its target at `rate` per second of frame time and sets it exactly once
// reached.
engine::Routine slide(engine::Ref<engine::Object> o, int axis, float target, float rate) {
    // The object is looked up again on each pass because it may be destroyed while the routine is
    // suspended; the slide then simply ends.
    while (engine::Object* door = o.get()) {
        glm::vec3 p = door->transform.localPosition;
        const float step = rate * engine::Time::deltaTime();
        // Within one step of the target the coordinate is set rather than moved, so it can't
        // overshoot and swing around the target. At a rate of 0.48 and a frame of 1/60 s a step is
        // 0.008, so a slide of 0.45 takes 57 frames.
        if (std::fabs(target - p[axis]) <= step) {
            p[axis] = target;
            door->transform.localPosition = p;
            co_return;
        }
        p[axis] += std::copysign(step, target - p[axis]);
        door->transform.localPosition = p;
        co_await engine::nextFrame();
    }
}
}  // namespace

DoorScript* DoorScript::current() {
    return active_.get();
}

// With no current script the task counts as handled, so a train without one is not held up by door
// work.
bool DoorScript::taskHandled() {
    const DoorScript* doors = current();
    return !doors || doors->DoorTaskHandled;
}

void DoorScript::reset() {
    active_ = nullptr;
}

// ---------------------------------------------------------------- set-up

void DoorScript::Initialize() {
    active_ = this;
    DoorControl* panel = nullptr;
    if (CabController* c = cab.get()) {
        // The panel is built once per cab; a later call finds it in c->door and uses it again.
        if (!c->door) c->door = DoorControl::build(&c->object());
        panel = c->door.get();
    }
    // Whether the train has doors.
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const EngineClass* engine =
        data && catalogue ? catalogue->GetRecordFromID<EngineClass>(data->engine_id) : nullptr;
    // A first answer from the engine alone. A coach record found below overrides it either way;
    // without such a record this answer stands.
    isDoor = engine && engine->jobType == JobType::Passenger;
    // Hides the whole panel object. The returns through here also skip the subscriptions further
    // down, so this call connects neither the button nor the stop event.
    const auto noDoors = [&] {
        isDoor = false;
        if (panel) panel->object().setActive(false);
    };
    // A train with no coach has no doors to work, even behind a passenger engine.
    if (!data || data->coach_id <= 0 || data->is_OnlyEngine) return noDoors();
    if (const CoachClass* coach =
            catalogue ? catalogue->GetRecordFromID<CoachClass>(data->coach_id) : nullptr) {
        if (coach->coachType != CoachType::Passenger) return noDoors();
        isDoor = true;
    } else if (!isDoor) {
        return noDoors();
    }
    // The door lists and the panel.
    doors.clear();
    // The lists are emptied before they are refilled, so setting up again does not enter a door
    // twice.
    leftDoors.clear();
    rightDoors.clear();
    if (engine::Object* point = Game::player.get())
        if (const auto* formation = point->getComponent<TrainData>())
            for (const auto& vehicle : formation->TrainPattern)
                if (DoorData* d = vehicle ? vehicle->doorData.get() : nullptr) {
                    // A vehicle whose door list is still empty gathers its doors now, before they
                    // are copied.
                    if (d->doors.empty()) d->collect();
                    doors.insert(doors.end(), d->doors.begin(), d->doors.end());
                }
    // A door not marked left goes to the right-hand list; null entries go to neither.
    for (const auto& d : doors)
        if (d) (d->doorSide == DoorType::Side::left ? leftDoors : rightDoors).push_back(d);
    doorControl = panel;
    if (panel) {
        // The container and the boarding box stay hidden until StationStopEventFired and
        // StationBehaviour show them.
        setActive(panel->container.get(), false);
        setActive(panel->statusBox.get(), false);
        if (engine::Object* canvas = commonCanvas.get()) panel->object().setParent(canvas, false);
        if (auto* r = panel->getComponent<engine::RectTransform>()) {
            r->setOffsetMin({0.0f, 0.0f});
            r->setOffsetMax({0.0f, 0.0f});
        }
        panel->transform().localScale = glm::vec3(1.0f);
        if (engine::Button* b = panel->DoorB.get()) b->onClick.subscribe(this, [this] { DoorButtonPress(); });
    }
    train = {doorMovement(0.02f, 0.45f, 75.0f), doorMovement(0.02f, 0.22f, 75.0f)};
    // The motion routines multiply both speeds by 60 to get rates per second: 0.008 becomes 0.48
    // units and 0.8 becomes 48 degrees.
    speed = 0.008f;
    rotateSpeed = 0.8f;
    // The pause and trip-end notifications are wired by the registry.
    if (StationStopController* stops = playerStops())
        stops->StationStopEvent.subscribe(this, [this](bool stopped) { StationStopEventFired(stopped); });
    engine::log::debug("doors: " + std::to_string(doors.size()) + " (" + std::to_string(leftDoors.size()) +
                       " left, " + std::to_string(rightDoors.size()) + " right)");
}

// ---------------------------------------------------------------- the stop

void DoorScript::StationStopEventFired(bool isStopped) {
    // Only the arrival matters here; the train's departure is noticed in update from its speed.
    if (!isStopped) return;
    DoorControl* panel = doorControl.get();
    if (panel) setActive(panel->container.get(), true);
    // Reopens the task for this stop. StationBehaviour sets it again at its end, and until then a
    // resume from pause brings the panel back.
    DoorTaskHandled = false;
    HintHook::ask(HelpType::Time);
    refreshButtonLook();
    if (panel) {
        // Boarding fills its bar from empty, while alighting drains its bar from full.
        setFill(panel->entrainProgress.get(), 0.0f);
        setFill(panel->detrainProgress.get(), 1.0f);
        setActive(panel->statusBox.get(), false);
        // AllDoorsCheck switches the button off once the doors have closed, so a new stop has to
        // switch it on again.
        if (engine::Button* b = panel->DoorB.get()) b->interactable = true;
    }
    // The platform side.
    TrackItem* stop =
        stopKind() == TrainStoppage::FirstStation ? Game::currentStation.get() : Game::target_station.get();
    // If the stop has no platform component, platFormPosition keeps the value it had before.
    if (const auto* platform = stop ? stop->getComponent<PlatformController>() : nullptr)
        platFormPosition = platform->platformPosition;
    HumanMovement::clearDoorTargets();
    activeDoorSide = platFormPosition == PlatFormPosition::left ? leftDoors : rightDoors;
    // AllDoorsCheck compares these states with its target, so they must start out closed or an
    // opening could count as finished before a door has moved.
    for (const auto& d : activeDoorSide)
        if (d) d->doorState = DoorState::close;
    // A boarding routine left over from an earlier stop would go on writing the bars and the flag.
    // Once stopped it can't clear passengerBoarding itself, so that is done here.
    if (waitAtStation) stopRoutine(waitAtStation);
    passengerBoarding = false;
    startRoutine(StationBehaviour(), "DoorScript.StationBehaviour");
}

engine::Routine DoorScript::StationBehaviour() {
    // Doors not opened in time: once, in real time (a pause does not hold it).
    initialTime = engine::Time::realtimeSinceStartup();
    bool penaltyGiven = false;
    // Waits for the button press, which takes the state from close to active. The penalty does not
    // end the wait: the doors can still be opened late.
    while (MainDoorState == DoorState::close) {
        if (!penaltyGiven && engine::Time::realtimeSinceStartup() - initialTime >= kUnopenedSeconds) {
            RunEvaluationHook::penalty(static_cast<int>(PenaltyType::DoorUnopened));
            penaltyGiven = true;
        }
        co_await engine::nextFrame();
    }
    while (MainDoorState != DoorState::open) co_await engine::nextFrame();
    RunEvaluationHook::dequeue(kStillClosedSlot);
    if (DoorControl* panel = doorControl.get()) setActive(panel->statusBox.get(), true);
    // passengerBoarding must be true by the time the loop below first tests it, or the wait is
    // skipped; BoardingBars sets it before its first co_await. Without a panel it sets false
    // instead, and there is no wait.
    waitAtStation = startRoutine(BoardingBars(), "DoorScript.BoardingBars");
    // These stops do not wait for the bars: the task is marked done a tenth of a second later,
    // even if a bar is still moving.
    if (stopKind() == TrainStoppage::LastStation ||
        StationStopController::_currentCityStops == StopState::change) {
        co_await engine::seconds(0.1f);
    } else {
        while (passengerBoarding) {
            // The state becomes close only after the doors have finished closing, so the penalty
            // falls if that happens before boarding is over. The stopped routine can no longer
            // clear the flag, hence the reset here.
            if (MainDoorState == DoorState::close) {
                RunEvaluationHook::penalty(static_cast<int>(PenaltyType::EarlyDeparture));
                stopRoutine(waitAtStation);
                passengerBoarding = false;
                break;
            }
            co_await engine::nextFrame();
        }
        const PlayerTrainManager* supervisor = Game::playerTrainManager.get();
        if (supervisor && supervisor->playerPathStatus == PlayerPathStatus::no_path)
            RunEvaluationHook::dequeue(kWaitSignalSlot);
    }
    // Set before the notification, so that code reacting to the call already gets true from
    // taskHandled.
    DoorTaskHandled = true;
    RunEvaluationHook::call(RunEvaluationHook::taskCompleted);
    engine::log::debug("doors: the stop's door work is done");
}

float DoorScript::dwellTime() {
    const GameData* data = Game::gameData.get();
    const StationStopController* stops = playerStops();
    // Zero without game data. No entry then passes the range checks, so data is not dereferenced
    // below when it is null.
    const int count = data ? static_cast<int>(data->timerData.size()) : 0;
    int entry = -1;
    if (stops && stops->state == TrainStoppage::FirstStation) {
        entry = 0;
    } else if (stops) {
        // The current timetable entry is used only if it is in range and names the station
        // reached; otherwise the entry is searched by station id. With three entries and a
        // timetableEntry of 3, the range test fails first and the search decides.
        entry = StationStopController::timetableEntry;
        const bool reached =
            entry >= 0 && entry < count &&
            static_cast<int>(data->timerData[static_cast<std::size_t>(entry)].id) == stops->reachedStationId;
        if (!reached) entry = StationStopController::timetableEntryOf(stops->reachedStationId);
    }
    if (entry < 0 || entry >= count) {
        engine::log::warning("doors: no timetable entry for the stop, a dwell of 30 s");
        return kDefaultDwell;
    }
    return data->timerData[static_cast<std::size_t>(entry)].WaitingTime;
}

engine::Routine DoorScript::BoardingBars() {
    DoorControl* panel = doorControl.get();
    // With nothing to draw on, boarding counts as over at once, so StationBehaviour does not wait
    // for it.
    if (!panel) {
        passengerBoarding = false;
        co_return;
    }
    // The routine uses the raw panel pointer across suspensions; this reference is tested after
    // each wait to learn whether the panel still exists.
    engine::Ref<DoorControl> keep(panel);
    // Each bar runs for a quarter of the dwell: a dwell of 30 s gives 7.5 s per bar.
    const float quarter = dwellTime() / 4.0f;
    const TrainStoppage kind = stopKind();
    const bool last = kind == TrainStoppage::LastStation;
    if (!last) RunEvaluationHook::queue(kBoardingSlot);
    if (last) {
        statusReset();
        showBar(panel->detrainProgress.get(), true);
    }
    setActive(panel->statusBox.get(), true);
    passengerBoarding = true;
    if (kind == TrainStoppage::FirstStation ||
        StationStopController::_currentCityStops == StopState::change) {
        // Boarding only.
        statusReset();
        showBar(panel->entrainProgress.get(), true);
    } else {
        // Alighting, then boarding, side by side.
        statusReset();
        showBar(panel->detrainProgress.get(), false);
        showBar(panel->entrainProgress.get(), false);
        if (engine::Object* box = panel->statusBox.get()) setActive(box->child("divider"), true);
        setFill(panel->detrainProgress.get(), 1.0f);
        for (float elapsed = 0.0f;;) {
            elapsed += engine::Time::deltaTime();
            // With a quarter of 7.5 s, 3 s elapsed gives 1 - 0.4 = 0.6. For a dwell of zero the
            // quotient is infinite or not a number, and std::min then keeps its first argument, 1,
            // so the fill is 0 and the loop ends without waiting.
            const float fill = 1.0f - std::min(1.0f, elapsed / quarter);
            setFill(panel->detrainProgress.get(), fill);
            if (!(fill > 0.0f && elapsed < 2.0f * quarter)) break;
            co_await engine::nextFrame();
            if (!keep) co_return;
        }
        setFill(panel->detrainProgress.get(), 0.0f);
    }
    if (last) {
        statusReset();
        showBar(panel->detrainProgress.get(), true);
    } else {
        setFill(panel->entrainProgress.get(), 0.0f);
        for (float elapsed = 0.0f;;) {
            // Waiting before adding the frame time leaves the empty bar on view for a frame; the
            // fill then reaches 1 after a quarter of the dwell.
            co_await engine::nextFrame();
            if (!keep) co_return;
            elapsed += engine::Time::deltaTime();
            const float fill = std::min(1.0f, elapsed / quarter);
            setFill(panel->entrainProgress.get(), fill);
            if (fill >= 1.0f) break;
        }
        setFill(panel->entrainProgress.get(), 1.0f);
        RunEvaluationHook::queue(kBoardedSlot);
    }
    // The tick takes the place of the bars, so they are hidden before it is shown. A panel without
    // a tick keeps its last bars.
    if (panel->completedTick) {
        statusReset();
        setActive(panel->completedTick.get(), true);
    }
    // Releases StationBehaviour's wait, so it comes after the last queue call and the final look
    // of the box.
    passengerBoarding = false;
}

namespace {
// The bar object of a fill image: its ancestor directly under the boarding box.
engine::Object* barOf(engine::Image* fill, const engine::Object* box) {
    // Climbs from the fill image until the parent is the box. An image outside the given box ends
    // at its own root and yields null.
    engine::Object* o = fill ? &fill->object() : nullptr;
    while (o && o->parent() && o->parent() != box) o = o->parent();
    return o && o->parent() == box ? o : nullptr;
}

void place(engine::Object* o, float x) {
    if (auto* r = o ? o->getComponent<engine::RectTransform>() : nullptr) r->anchoredPosition = {x, 0.0f};
    if (o) o->transform.localPosition = glm::vec3(x, 0.0f, 0.0f);
}
}  // namespace

// Returns the box to a known layout: everything hidden and both bars at their side-by-side places.
// It has to run before showBar, which may have centred a bar earlier and does not move it back.
void DoorScript::statusReset() {
    DoorControl* panel = doorControl.get();
    if (!panel) return;
    const engine::Object* box = panel->statusBox.get();
    if (box) setActive(box->child("divider"), false);
    engine::Object* entrain = barOf(panel->entrainProgress.get(), box);
    engine::Object* detrain = barOf(panel->detrainProgress.get(), box);
    setActive(entrain, false);
    setActive(detrain, false);
    place(entrain, kEntrainX);
    place(detrain, kDetrainX);
    setActive(panel->completedTick.get(), false);
}

void DoorScript::showBar(engine::Image* fill, bool centred) {
    DoorControl* panel = doorControl.get();
    engine::Object* bar = panel ? barOf(fill, panel->statusBox.get()) : nullptr;
    if (!bar) return;
    // A bar shown alone moves to the middle; otherwise it stays where statusReset put it.
    if (centred) place(bar, 0.0f);
    bar->setActive(true);
}

// ---------------------------------------------------------------- the button

void DoorScript::refreshButtonLook() {
    DoorControl* panel = doorControl.get();
    // While the doors move, the look set by DoorButtonPress or closeDoors stays; AllDoorsCheck
    // calls this again once the state has settled.
    if (!panel || MainDoorState == DoorState::active) return;
    const bool open = MainDoorState == DoorState::open;
    if (engine::Image* band = panel->statusBand.get()) band->color = open ? doorBandOpen : doorBandClose;
    setActive(panel->doorClose.get(), !open);
    setActive(panel->doorOpen.get(), open);
}

void DoorScript::playSound() {
    DoorControl* panel = doorControl.get();
    if (engine::AudioSource* sound = panel ? panel->doorSoundOpen.get() : nullptr) {
        sound->pitch = kSoundPitch;
        sound->play();
    }
}

void DoorScript::stopSound() {
    DoorControl* panel = doorControl.get();
    // Opening and closing share one source, and DoorMotion calls this at its end, so the first
    // sliding door to finish silences it for all.
    if (engine::AudioSource* sound = panel ? panel->doorSoundOpen.get() : nullptr) sound->stop();
}

void DoorScript::DoorButtonPress() {
    const PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    // The button works only while the supervisor reports the train as stopping, whatever the panel
    // shows.
    if (!isDoor || !supervisor || supervisor->state != PlayerState::stopping) return;
    DoorControl* panel = doorControl.get();
    switch (MainDoorState) {
        case DoorState::close:
            playSound();
            // Must come before the doors start. AllDoorsCheck writes the final state, and with an
            // empty side it has nothing to wait for, so setting active afterwards could overwrite
            // its result. The motion routines also report a door's state only while this is
            // active.
            MainDoorState = DoorState::active;
            OpenEveryDoor(activeDoorSide);
            moveCabDoorItem(true);
            if (panel) {
                if (engine::Image* band = panel->statusBand.get()) band->color = doorBandActive;
                setActive(panel->doorClose.get(), false);
                setActive(panel->doorOpen.get(), true);
            }
            // The handle guards against a second subscription; closeDoors clears it so that the
            // next opening subscribes again.
            if (!autoClose_)
                autoClose_ = DoorOpen_CloseEvent.subscribe(this, [this] { DoorAutomaticallyControl(); });
            engine::log::debug("doors opening");
            break;
        case DoorState::open:
            closeDoors();
            break;
        // Presses during a motion are ignored, so opposing routines never work on the same doors.
        case DoorState::active:
            break;
    }
}

void DoorScript::moveCabDoorItem(bool open) {
    CabController* c = cab.get();
    CabObject* item = c ? c->item(CabItemCategory::door) : nullptr;
    CabControl* part = item ? item->cabControl.get() : nullptr;
    // A cab without a door item, or an item without a control, just has nothing to move.
    if (!part) return;
    if (open) {
        part->Enable(*item);
    } else {
        part->Disable(*item);
    }
}

void DoorScript::closeDoors() {
    // Taken off first, because update raises the event each frame the train moves while a
    // subscriber remains; otherwise the closing would be triggered again.
    DoorOpen_CloseEvent.unsubscribe(autoClose_);
    autoClose_ = {};
    playSound();
    MainDoorState = DoorState::active;
    CloseEveryDoor(activeDoorSide);
    moveCabDoorItem(false);
    if (DoorControl* panel = doorControl.get()) {
        if (engine::Image* band = panel->statusBand.get()) band->color = doorBandActive;
        setActive(panel->doorClose.get(), true);
        setActive(panel->doorOpen.get(), false);
        // The boarding box disappears as soon as closing starts, not when the doors are shut.
        if (engine::Object* box = panel->statusBox.get(); box && box->activeSelf()) box->setActive(false);
    }
    engine::log::debug("doors closing");
}

void DoorScript::DoorAutomaticallyControl() {
    // The train is moving: the doors close whatever the supervisor reports by now, and the penalty
    // is given once (closing takes the handler off).
    if (MainDoorState != DoorState::open) {
        DoorOpen_CloseEvent.unsubscribe(autoClose_);
        autoClose_ = {};
        return;
    }
    // closeDoors sets the state to active and removes the handler, so neither the closing nor the
    // penalty can repeat on the next frame.
    closeDoors();
    RunEvaluationHook::penalty(static_cast<int>(PenaltyType::DoorUnclosed));
}

// ---------------------------------------------------------------- motion

void DoorScript::OpenEveryDoor(DoorList& side) {
    moveEveryDoor(side, true);
}

void DoorScript::CloseEveryDoor(DoorList& side) {
    moveEveryDoor(side, false);
}

void DoorScript::moveEveryDoor(DoorList& side, bool opening) {
    for (const auto& d : side) {
        if (!d) continue;
        // The handle is overwritten for each door, so after the loop it refers to the last routine
        // started.
        EveryDoorRoutine = d->doorCategory == DoorType::Category::step
                               ? startRoutine(StepMotion(d, opening), "DoorScript.StepMotion")
                               : startRoutine(DoorMotion(d, opening), "DoorScript.DoorMotion");
    }
    // Started even for a side without doors, where the check agrees at once; otherwise the state
    // would stay active and the button would be dead.
    startRoutine(AllDoorsCheck(opening ? DoorState::open : DoorState::close), "DoorScript.AllDoorsCheck");
}

engine::Routine DoorScript::DoorMotion(engine::Ref<DoorType> d, bool opening) {
    // The part that moves is the one the door names or, failing that, the object carrying the
    // component.
    engine::Ref<engine::Object> o(d->door ? d->door.get() : &d->object());
    const float rate = speed * 60.0f;
    // Targets are relative to where the door stands when the motion starts, so openings and
    // closings must alternate: a second opening in a row would push the door further out. Each
    // slide changes one coordinate, so p stays valid for the second leg.
    const glm::vec3 p = o->transform.localPosition;
    // Left doors move out towards positive x and the others towards negative x; front doors slide
    // towards positive z and the others the opposite way. With an outDistance of 0.02, a left door
    // at x = 1.50 opens to 1.52, and closing takes it back to 1.50.
    float out = d->doorSide == DoorType::Side::left ? train[0].outDistance : -train[0].outDistance;
    float along =
        d->doorPosition == DoorType::Position::front ? train[0].slideDistance : -train[0].slideDistance;
    if (!opening) {
        out = -out;
        along = -along;
    }
    // Out and then along when opening; along and then in when closing.
    if (opening) {
        co_await slide(o, 0, p.x + out, rate);
        co_await slide(o, 2, p.z + along, rate);
    } else {
        co_await slide(o, 2, p.z + along, rate);
        co_await slide(o, 0, p.x + out, rate);
    }
    stopSound();
    // The door may have been destroyed during the slides, hence the test of d. Setting its state
    // is what lets AllDoorsCheck finish.
    if (d && MainDoorState == DoorState::active) d->doorState = opening ? DoorState::open : DoorState::close;
}

engine::Routine DoorScript::StepMotion(engine::Ref<DoorType> d, bool opening) {
    engine::Ref<engine::Object> o(d->door ? d->door.get() : &d->object());
    const float rate = rotateSpeed * 60.0f;
    const float target = d->doorSide == DoorType::Side::left ? 350.0f : 190.0f;
    // Opening turns about the step's local down axis, closing about its up axis: closing undoes it.
    const glm::vec3 axis = opening ? glm::vec3(0.0f, -1.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // A running angle kept by this routine, not read from the object. From 270 a left step goes to
    // 350, a turn of 80 degrees, and the others go to 190, a turn of -80. At 48 degrees per second
    // either takes about 1.7 s.
    float counter = 270.0f;
    while (engine::Object* step = o.get()) {
        const float left = target - counter;
        // The last turn is exactly the remainder, so counter ends equal to target and the exact
        // comparison below can end the loop.
        const float turn = std::fabs(left) <= rate * engine::Time::deltaTime()
                               ? left
                               : std::copysign(rate * engine::Time::deltaTime(), left);
        counter += turn;
        // Multiplying on the right applies the turn in the step's own axes, whatever way the
        // vehicle faces.
        step->transform.localRotation =
            step->transform.localRotation * glm::angleAxis(glm::radians(turn), axis);
        if (counter == target) break;
        co_await engine::nextFrame();
    }
    if (d && MainDoorState == DoorState::active) d->doorState = opening ? DoorState::open : DoorState::close;
}

engine::Routine DoorScript::AllDoorsCheck(DoorState target) {
    DoorStateCheckFlag = true;
    const auto agree = [this, target] {
        // A destroyed door counts as agreeing, so it can't keep the others waiting.
        return std::all_of(activeDoorSide.begin(), activeDoorSide.end(),
                           [target](const engine::Ref<DoorType>& d) { return !d || d->doorState == target; });
    };
    while (DoorStateCheckFlag && !(AllDoorsSameState = agree())) co_await engine::nextFrame();
    DoorStateCheckFlag = false;
    // StationBehaviour polls this value: open starts the boarding, and close before boarding ends
    // brings the early-departure penalty.
    MainDoorState = target;
    refreshButtonLook();
    engine::log::debug(target == DoorState::open ? "doors open" : "doors closed");
    if (target != DoorState::close) co_return;
    DoorControl* panel = doorControl.get();
    // The doors work once per stop: after closing, the button stays off until the next arrival.
    if (engine::Button* b = panel ? panel->DoorB.get() : nullptr) b->interactable = false;
    co_await engine::seconds(0.1f);
    // The state is tested again after the pause, so the panel is hidden only if the doors are
    // still closed.
    if (MainDoorState == DoorState::close) hidePanel();
}

// ---------------------------------------------------------------- every frame, visibility

void DoorScript::update() {
    // The event is raised only while a handler is attached, which is from the opening press until
    // the doors start to close.
    if (PlayerTrainManager::speed > 0.0f && DoorOpen_CloseEvent.hasSubscribers()) DoorOpen_CloseEvent.raise();
    // The door key works the panel's button as a click would.
    if (!isDoor || !engine::Input::instance().getKeyDown(engine::Key::O)) return;
    DoorControl* panel = doorControl.get();
    engine::Button* button = panel ? panel->DoorB.get() : nullptr;
    // The key does nothing while the button is not shown, so it can't work the doors when the
    // panel is hidden.
    if (button && engine::Canvas::isShown(button->object())) button->click();
}

void DoorScript::hidePanel() {
    if (DoorControl* panel = doorControl.get()) setActive(panel->container.get(), false);
}

void DoorScript::PauseEventFired(bool ispause) {
    DoorControl* panel = doorControl.get();
    if (!panel) return;
    // When the pause ends, the panel returns unless the stop's work is done and the doors are
    // shut. In the middle of boarding DoorTaskHandled is false, so it comes back.
    const bool hide = ispause || (DoorTaskHandled && MainDoorState == DoorState::close);
    setActive(panel->container.get(), !hide);
}

void DoorScript::RenderCamEventFired(bool isactive) {
    // The render camera follows the pause rule: the panel hides while it is active and returns
    // afterwards under the same condition.
    PauseEventFired(isactive);
}
