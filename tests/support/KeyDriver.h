#pragma once
// A driver that plays the game through its keys, for end-to-end drives: each frame it reads the
// heads-up display as a player does (the train speed in its unit, the speed limit, the distance to
// the next station, the next signal's distance and lamp) and the levers' positions, and decides
// which lever keys to hold for the next frame (W/S throttle, Up/Down brake, 50 counts a second; the
// brake lever only when it shows, in manual braking). At a stop it presses O when the door panel
// shows, waits for the boarding to end and presses O again. It works the levers only while their
// panel shows, as a player can.
//
//   testsupport::KeyDriver driver(world);
//   world.runUntil([&] { driver.step(); return done(); }, frames);
//
// `script()` is what it played, as the text of an input script ("FRAME press KEY"), which
// `velmora --input FILE` plays again.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/DoorScript.h"
#include "game/cab/DrivingController.h"
#include "game/presentation/TextController.h"

namespace testsupport {

class KeyDriver {
  public:
    explicit KeyDriver(engine::World& world) : input_(engine::Input::of(world)) {}

    // Whether to close the doors once boarding is over (false leaves them open for the departure).
    std::function<bool()> closeDoors = [] { return true; };
    // Called when the driver presses O: true opening, false closing.
    std::function<void(bool)> onDoorKey;
    // The highest speed it drives at, in units (50: 100 km/h), below the limit the display gives.
    float topSpeed = 50.0f;
    // Whether to work the levers: false lets go of their keys, so a train at a stand keeps standing (as a
    // player waits for the departure time).
    std::function<bool()> mayDepart = [] { return true; };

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
    // Between frames the input already counts the frame to come, the first to see an event fed now
    // (a script's event of frame N is fed as frame N - 1 ends).
    void record(bool press, engine::Key key) {
        script_ += std::to_string(input_.frame()) + (press ? " press " : " release ") +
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

    // A readout's number, none when it shows none ("TBD", empty).
    static std::optional<float> number(const std::string& text) {
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        if (text.empty() || end == text.c_str()) return std::nullopt;
        return v;
    }

    // The speed that still stops at the nearest target, kept by throttle and brake.
    void levers() {
        DrivingController* controls = DrivingController::current();
        const TextController* hud = TextController::current();
        const bool panel = hud && controls && controls->container && controls->container->activeSelf();
        if (!panel || !mayDepart()) {
            for (engine::Key k : {engine::Key::W, engine::Key::S, engine::Key::Up, engine::Key::Down})
                release(k);
            return;
        }
        // The readouts show speeds in km/h (units x 2) or mph (units x 1.2428); distances in units.
        const TextData* speedSlot = hud->slot(TextTypes::trainSpeed);
        const bool mph = speedSlot && speedSlot->unit && speedSlot->unit->text == "MPH";
        const float unit = mph ? 1.2428f : 2.0f;
        float target = number(hud->valueOf(TextTypes::upcomingStation)).value_or(15000.0f);
        if (hud->isShown(TextTypes::upcomingSignal) && hud->signalLampIsRed())
            if (auto d = number(hud->valueOf(TextTypes::upcomingSignal)))
                target = std::min(target, *d + 3.0f - 12.0f);
        float top = topSpeed;
        if (auto limit = number(hud->valueOf(TextTypes::speedLimit)); limit && *limit > 0.0f)
            top = std::min(top, *limit / unit - 3.0f);
        // A lower limit ahead: at its board the train runs below it.
        if (hud->isShown(TextTypes::upcomingLimit))
            if (auto d = number(hud->valueOf(TextTypes::upcomingLimit)))
                if (auto next = number(hud->valueOf(TextTypes::upcomingLimitValue)); next && *next > 0.0f) {
                    const float below = *next / unit - 3.0f;
                    top = std::min(top, std::sqrt(below * below + std::max(*d / unit - 10.0f, 0.0f) * 25.0f));
                }
        const float wanted = std::min(top, std::sqrt(std::max(target - 2.0f, 0.0f) * 25.0f));
        const float v = number(hud->valueOf(TextTypes::trainSpeed)).value_or(0.0f) / unit;
        const bool brakeLever = controls->brakeHandle && controls->brakeHandle->activeSelf();
        float throttle = 0.0f, brake = 1.0f;
        if (target < 2.0f || v > wanted + 1.0f) {
            brake = target < 2.0f ? 100.0f : std::clamp((v - wanted) * 12.0f, 15.0f, 100.0f);
        } else if (v < wanted - 2.0f) {
            throttle = 45.0f;
        } else if (!brakeLever) {
            // Automatic braking brakes fully at a closed throttle: a little throttle holds the speed.
            throttle = std::min(controls->accCounter, 45.0f);
        }
        steer(controls->accCounter, throttle, engine::Key::W, engine::Key::S);
        if (brakeLever) {
            steer(controls->brakeCounter, brake, engine::Key::Up, engine::Key::Down);
        } else {
            release(engine::Key::Up);
            release(engine::Key::Down);
        }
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
