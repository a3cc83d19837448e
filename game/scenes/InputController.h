#pragma once
// The driving scene's registry of controllers: the component of a copy of the template
// "Assets/InputController", made by the scene's root builder under "GameScene" and reached as
// Game::inputController. It stays at scale zero until `initialize` has set every controller up.
//
// `initialize` runs its initialisers in a fixed order; each names itself in `initialised` as it
// runs. The ones whose subsystem exists do their work (the weather, the trip end, the game
// clock); the others are empty steps that their subsystems fill in place, in the same order.
//
// It is a scene root rather than a cab or content class because it builds the driving scene out of
// cab, evaluation, presentation and track parts. It wires what the sibling folders of layer 4
// cannot reach themselves: the pause menu's notification to the driving controls, the heads-up
// display, the doors (DoorScript, cab) and the objectives panel (TaskController, evaluation), and
// the station stops' notification to the display and the objectives panel. The cab's penalties and
// message slots go through RunEvaluationHook to the scoring and the message cards.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "game/cab/DoorScript.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PantographState.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/MessageSystem.h"
#include "game/evaluation/ScoreController.h"
#include "game/evaluation/TaskController.h"
#include "game/menus/PermitAccessControl.h"
#include "game/menus/PermitFloat.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraToGallery.h"
#include "game/presentation/CheckFrameRate.h"
#include "game/presentation/HelpController.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/presentation/RenderCamController.h"
#include "game/presentation/TextController.h"
#include "game/presentation/WeatherInitialiser.h"
#include "game/trains/CabController.h"

class InputController : public engine::Component {
    ENGINE_COMPONENT(InputController)
  public:
    static constexpr const char* templatePath = "Assets/InputController";
    // The initialisers of `initialize`, in their order; the last one only in career mode.
    static constexpr std::array<const char*, 15> kInitialisers = {
        "hints",           "cameras",   "weather",      "waitingTrainOverlay", "cab",
        "drivingControls", "pauseMenu", "messageCards", "headsUpDisplay",      "scoring",
        "tripEnd",         "doors",     "gameClock",    "permitPanel",         "objectivesPanel"};

    engine::Ref<CheckFrameRate> checkframerate;  // the first drive's frame-rate probe
    // The scene's scoring and message cards (made with the template), the heads-up display and the
    // pause menu (children of the template).
    engine::Ref<ScoreController> scoreController;
    engine::Ref<MessageSystem> messageSystem;
    engine::Ref<TextController> textController;
    engine::Ref<PauseMenuManager> pauseMenuManager;
    engine::Ref<CameraController> cameraController;  // the camera panel
    engine::Ref<EndController> endController;
    engine::Ref<HelpController> helpController;          // the one-time hints
    engine::Ref<RenderCamController> renderController;   // the waiting-train overlay
    engine::Ref<CameraToGallery> screenShot;             // the screenshot panel (F12)
    engine::Ref<WeatherInitialiser> weatherInitialiser;  // made by `initialize`; empty before
    engine::Ref<DoorScript> doorScript;
    engine::Ref<TaskController> taskController;             // the objectives panel
    engine::Ref<PermitAccessControl> permitAccesssControl;  // the in-drive permit offer
    engine::Ref<PermitFloat> permitFloat;                   // the developers' floating offer (key D)
    engine::Ref<engine::Object> commonCanvas;               // the canvas the door panel moves under
    // Lamp materials of the signals: 0 red lit, 1 yellow lit, 2 green lit, 3 lamp off.
    std::array<std::shared_ptr<engine::Material>, 4> signal_mat;
    std::shared_ptr<engine::Material> _lightBeam;  // the head lamps' light beams

    // What `initialize` found of the player's train.
    engine::Ref<engine::Object> playerTrain;  // "trainPlayer"
    engine::Ref<CabController> cabController;
    engine::Ref<DrivingController> drivingControls;  // the locomotive's driving controls
    // Whether the trip's opening pantograph raise is pending: one flag, which the cab and the
    // pantographs read and clear where they sit (PantographState).
    static bool pantographStarting() { return PantographState::pantographStarting; }

    bool everythingInitialised = false;
    std::vector<std::string> initialised;  // the initialisers run, in order

    // In one step: finds "trainPlayer", takes its cab, makes the weather set-up, runs the
    // initialisers, restores the scale to one and sets everythingInitialised; ends a frame later.
    engine::Routine initialize();
    // The per-frame step Game calls: the driving controls' step, once they exist.
    void MyUpdate();

    // Registers the built-in template (once; again after Resources::reset).
    static void registerTemplate();

    template <class V>
    void fields(V& v) {
        v("checkframerate", checkframerate);
        v("scoreController", scoreController);
        v("messageSystem", messageSystem);
        v("textController", textController);
        v("pauseMenuManager", pauseMenuManager);
        v("cameraController", cameraController);
        v("endController", endController);
        v("helpController", helpController);
        v("renderController", renderController);
        v("screenShot", screenShot);
        v("weatherInitialiser", weatherInitialiser);
        v("doorScript", doorScript);
        v("taskController", taskController);
        v("commonCanvas", commonCanvas);
        v("playerTrain", playerTrain);
        v("cabController", cabController);
        v("drivingControls", drivingControls);
        v("everythingInitialised", everythingInitialised);
    }

  private:
    void runInitialiser(const std::string& name);
    void initialiseHints();
    void initialiseCameras();
    void initialiseWeather();
    void initialiseMessageCards();
    void initialiseScoring();
    void initialiseTripEnd();
    void initialiseDrivingControls();
    void initialiseHud();
    void initialiseDoors();
    void initialisePermitOffer();
    void initialiseObjectives();
    // The "cab" step: the player's cab controls and what they call above the trains.
    void initialiseCab();
    void initialiseOverlay();
};
