#pragma once
// A driver that plays the game through its keys, for end-to-end drives: each frame it decides from
// what the supervisor shows (the distance to the stop point ahead, the next signal's distance and
// lamp) which lever keys to hold for the next frame (W/S throttle, Up/Down brake, 50 counts a second)
// and, at a stop, presses O when the door panel shows, waits for the boarding to end and presses O
// again. It works the levers only while their panel shows, as a player can.
//
//   testsupport::KeyDriver driver(world);
//   world.runUntil([&] { driver.step(); return done(); }, frames);
//
// `script()` is what it played, as the text of an input script ("FRAME press KEY"), which
// `velmora --input FILE` plays again.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/DoorScript.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/track/SignalController.h"

namespace testsupport {

class KeyDriver {
  public:
    explicit KeyDriver(engine::World& world) : input_(engine::Input::of(world)) {}

    // Whether to close the doors once boarding is over (false leaves them open for the departure).
    std::function<bool()> closeDoors = [] { return true; };
    // Called when the driver presses O: true opening, false closing.
    std::function<void(bool)> onDoorKey;

    void step() {
        release(engine::Key::O);
        doors();
        levers();
    }

    // Lets go of every key (the trip is over).
    void letGo() {
        for (engine::Key k :
             {engine::Key::W, engine::Key::S, engine::Key::Up, engine::Key::Down, engine::Key::O})
            release(k);
    }

    const std::string& script() const { return script_; }

  private:
    void hold(engine::Key key, bool on) {
        if (on == input_.getKey(key)) return;
        if (on) {
            input_.pressKey(key);
        } else {
            input_.releaseKey(key);
        }
        record(on, key);
    }
    // The frame that first sees an event fed now is the next one.
    void record(bool press, engine::Key key) {
        script_ += std::to_string(input_.frame() + 1) + (press ? " press " : " release ") +
                   std::string(engine::keyName(key)) + "\n";
    }
    void release(engine::Key key) { hold(key, false); }

    // Opens the doors when the panel shows them closed; closes them once the tick shows.
    void doors() {
        DoorScript* d = DoorScript::current();
        DoorControl* panel = d ? d->doorControl.get() : nullptr;
        engine::Object* shown = panel ? panel->container.get() : nullptr;
        if (!shown || !shown->activeInHierarchy() || !panel->DoorB || !panel->DoorB->interactable) return;
        const bool closed =
            panel->doorClose && panel->doorClose->activeSelf() && d->MainDoorState == DoorState::close;
        const bool boarded = panel->completedTick && panel->completedTick->activeInHierarchy();
        if (closed && !d->DoorTaskHandled) {
            press(true);
        } else if (d->MainDoorState == DoorState::open && boarded && closeDoors()) {
            press(false);
        }
    }
    void press(bool opening) {
        if (pressed_ == &input_ && input_.frame() - pressedAt_ < 3) return;  // one press, then wait
        pressed_ = &input_;
        pressedAt_ = input_.frame();
        input_.pressKey(engine::Key::O);
        record(true, engine::Key::O);
        if (onDoorKey) onDoorKey(opening);
    }

    // The speed that still stops at the nearest target, kept by throttle and brake.
    void levers() {
        PlayerTrainManager* supervisor = Game::playerTrainManager.get();
        DrivingController* controls = DrivingController::current();
        const bool panel = supervisor && controls && controls->container && controls->container->activeSelf();
        if (!panel) {
            for (engine::Key k : {engine::Key::W, engine::Key::S, engine::Key::Up, engine::Key::Down})
                release(k);
            return;
        }
        float target = supervisor->StationChangeActivitiesCheck ? supervisor->dist_to_trackitem[2] : 15000.0f;
        if (TrackItem* signal = supervisor->stored_track_item[3].get())
            if (const auto* s = signal->getComponent<SignalController>(); s && s->state() == SignalState::Red)
                target = std::min(target, supervisor->dist_to_trackitem[3] - 12.0f);
        const float wanted = std::min(50.0f, std::sqrt(std::max(target - 2.0f, 0.0f) * 25.0f));
        const float v = PlayerTrainManager::speed;
        float throttle = 0.0f, brake = 1.0f;
        if (target < 2.0f || v > wanted + 1.0f) {
            brake = target < 2.0f ? 100.0f : std::clamp((v - wanted) * 12.0f, 15.0f, 100.0f);
        } else if (v < wanted - 2.0f) {
            throttle = 45.0f;
        }
        steer(controls->accCounter, throttle, engine::Key::W, engine::Key::S);
        steer(controls->brakeCounter, brake, engine::Key::Up, engine::Key::Down);
    }
    void steer(float now, float wanted, engine::Key up, engine::Key down) {
        hold(up, now < wanted - 1.0f);
        hold(down, now > wanted + 1.0f);
    }

    engine::Input& input_;
    std::string script_;
    const engine::Input* pressed_ = nullptr;
    long long pressedAt_ = 0;
};

}  // namespace testsupport
