#pragma once
// The doors of the player's train at its stops, reached as InputController::doorScript. This is
// the doors' behaviour; the door panel (DoorControl) and the vehicles' door parts (DoorType,
// DoorData) are vehicle parts in game/trains.
//
// At every stop of a passenger train (the start platform too) the door panel shows; the player opens
// the doors on the platform side with the door button (O), passengers alight and board while the
// panel's two bars fill (a quarter of the stop's dwell each), and the player closes the doors before
// leaving. Until that work is done DoorTaskHandled is false, and the stop routine, the levers and the
// heads-up display wait for it. Doors not opened within 6 s of real time, closed while passengers
// board, or left open when the train moves off cost a penalty; doors left open close by themselves.
//
// A train has doors when its locomotive works passenger trains and it hauls passenger coaches (a
// coach set without a catalogue entry keeps the locomotive's answer). A train without doors
// subscribes to nothing, so DoorTaskHandled stays true for it.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "game/cab/doorMovement.h"
#include "game/track/PlatformController.h"
#include "game/trains/CabController.h"
#include "game/trains/DoorControl.h"
#include "game/trains/DoorType.h"

class DoorScript : public engine::Component {
    ENGINE_COMPONENT(DoorScript)
  public:
    using DoorList = std::vector<engine::Ref<DoorType>>;

    static constexpr float kUnopenedSeconds = 6.0f;  // real time from the stop to the penalty
    static constexpr float kDefaultDwell = 30.0f;    // a stop without its timetable entry
    static constexpr float kSoundPitch = 0.3f;
    static constexpr int kBoardingSlot = 23;
    static constexpr int kBoardedSlot = 24;
    static constexpr int kStillClosedSlot = 38;
    static constexpr int kWaitSignalSlot = 9;
    // Reset positions of the bar objects in the boarding box.
    static constexpr float kEntrainX = 60.0f;
    static constexpr float kDetrainX = -60.0f;

    DoorList doors;  // every door and step of the player's train, vehicle by vehicle
    DoorList leftDoors, rightDoors;
    PlatFormPosition platFormPosition = PlatFormPosition::left;
    DoorList activeDoorSide;  // the side worked at this stop
    DoorState MainDoorState = DoorState::close;
    float speed = 0.008f;      // travel per 1/60 s
    float rotateSpeed = 0.8f;  // degrees per 1/60 s
    std::array<doorMovement, 2> train{};
    engine::RoutineHandle EveryDoorRoutine;
    engine::Ref<DoorControl> doorControl;
    bool DoorTaskHandled = true;
    double initialTime = 0.0;  // real seconds since start-up when the stop's door work began
    engine::Color doorBandOpen{0.529f, 0.85f, 0.109f, 1.0f};
    engine::Color doorBandClose{0.93f, 0.109f, 0.109f, 1.0f};
    engine::Color doorBandActive{1.0f, 0.85f, 0.286f, 1.0f};
    engine::RoutineHandle waitAtStation;
    // Raised every frame while the player's train moves and someone listens: the doors' auto-close
    // and the driving controls' departure banner.
    engine::Event<> DoorOpen_CloseEvent;
    bool isDoor = false;
    bool passengerBoarding = false;
    bool DoorStateCheckFlag = false;
    bool AllDoorsSameState = false;

    // Set by the registry before Initialize: the player's cab and the canvas the panel moves under.
    engine::Ref<CabController> cab;
    engine::Ref<engine::Object> commonCanvas;

    void Initialize();
    // The door button: opens closed doors and closes open ones, only while the train stands.
    void DoorButtonPress();
    void OpenEveryDoor(DoorList& side);
    void CloseEveryDoor(DoorList& side);
    // The train moved off with its doors open: they close by themselves and the penalty is given.
    void DoorAutomaticallyControl();
    void StationStopEventFired(bool isStopped);
    void PauseEventFired(bool ispause);
    void RenderCamEventFired(bool isactive);
    // The door key, and the moving-train notification.
    void update() override;

    // The dwell of the stop in hand: its timetable entry's waiting time, found by its station.
    static float dwellTime();
    // The door controller of the current drive (set by Initialize), or none.
    static DoorScript* current();
    // The door task of the current stop is handled (true without a door controller).
    static bool taskHandled();
    static void reset();

    template <class V>
    void fields(V& v) {
        v("MainDoorState", MainDoorState);
        v("speed", speed);
        v("rotateSpeed", rotateSpeed);
        v("DoorTaskHandled", DoorTaskHandled);
        v("isDoor", isDoor);
        v("passengerBoarding", passengerBoarding);
        v("cab", cab);
        v("commonCanvas", commonCanvas);
    }

  private:
    engine::Routine DoorMotion(engine::Ref<DoorType> door, bool opening);
    engine::Routine StepMotion(engine::Ref<DoorType> door, bool opening);
    engine::Routine AllDoorsCheck(DoorState target);
    engine::Routine StationBehaviour();
    engine::Routine BoardingBars();
    void moveEveryDoor(DoorList& side, bool opening);
    void closeDoors();
    // The cab's door item's own part on the desk follows the doors.
    void moveCabDoorItem(bool open);
    void playSound();
    void stopSound();
    void statusReset();
    void showBar(engine::Image* fill, bool centred);
    void refreshButtonLook();
    void hidePanel();
    engine::Subscription autoClose_;
    static inline engine::Ref<DoorScript> active_;
};
