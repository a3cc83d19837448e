/*
 * Builds the template that holds the driving scene's controllers and, once the player's train
 * exists, initialises and connects them. initialize() finds the train's cab and levers, runs the
 * named steps through runInitialiser() in the order of kInitialisers, then shows the whole and
 * sets everythingInitialised. The steps connect parts through events, such as pause, station stop
 * and climax, and through static hooks that other code calls. Hooks can outlive a scene, so they
 * capture a Ref or look their object up at each call, and do nothing or give a neutral answer when
 * it is gone.
 */
#include "game/scenes/InputController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/PantographState.h"
#include "game/cab/PlayerStopHook.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/TimeData.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/MessageSystem.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/evaluation/ScoreController.h"
#include "game/evaluation/TripEndHook.h"
#include "game/menus/CollectivePermitInside.h"
#include "game/menus/UIManager.h"
#include "game/presentation/AutoHide.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CheckFrameRate.h"
#include "game/presentation/HintHook.h"
#include "game/presentation/WaitingTrainHook.h"
#include "game/presentation/WeatherClockHook.h"
#include "game/presentation/WeatherInitialiser.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/trains/CabController.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(InputController)

namespace {
// Every tick of the game clock moves the driving scene's weather, once the registry has made it.
[[maybe_unused]] const bool weatherFollowsTheClock = (
    WeatherClockHook::timeOfDay =
        [](float hours) {
            // Installed during static initialisation, before any driving scene exists, so the
            // weather is looked up afresh on each tick; ticks that come before it is made, or
            // after it is gone, do nothing.
            InputController* controllers = Game::inputController.get();
            if (WeatherInitialiser* weather = controllers ? controllers->weatherInitialiser.get() : nullptr)
                weather->timeInit(hours);
        },
    true);
}  // namespace

void InputController::registerTemplate() {
    // Called ahead of the early return so that the weather template is registered even when this
    // one already is.
    WeatherInitialiser::registerTemplate();
    // A second drive finds the template in place, so registering happens once for this path.
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* root = world.createTemplate("InputController");
        auto* controllers = root->addComponent<InputController>();
        controllers->signal_mat = DrivingSceneLinks::defaultSignalMaterials();
        controllers->_lightBeam = DrivingSceneLinks::defaultLightBeam();
        engine::Object* end = world.createObject("EndController", root);
        controllers->endController = end->addComponent<EndController>();
        controllers->helpController = HelpController::build(root);
        MessageSystem* messages = MessageSystem::buildPanel(world, root);
        controllers->messageSystem = messages;
        auto* scoring = world.createObject("ScoreController", root)->addComponent<ScoreController>();
        scoring->messageSystem = messages;
        controllers->scoreController = scoring;
        controllers->textController =
            world.createObject("TextController", root)->addComponent<TextController>();
        controllers->pauseMenuManager =
            world.createObject("PauseMenuManager", root)->addComponent<PauseMenuManager>();
        controllers->cameraController =
            world.createObject("CameraController", root)->addComponent<CameraController>();
        controllers->doorScript = world.createObject("DoorScript", root)->addComponent<DoorScript>();
        engine::Object* common = world.createObject("CommonCanvas", root);
        common->addComponent<engine::RectTransform>()->stretch();
        common->addComponent<engine::Canvas>()->sortOrder = 6;
        controllers->commonCanvas = common;
        controllers->taskController = TaskController::build(world, root);
        controllers->renderController = RenderCamController::build(root);
        controllers->screenShot = CameraToGallery::build(root);
        return root;
    });
}

// Call it when trainPlayer is in the scene: a train that is missing or has no children leaves cab
// and levers as they were, and steps that find them null skip themselves. The work is done in one
// go; the single wait comes at the end.
engine::Routine InputController::initialize() {
    initialised.clear();
    // Held true while the steps run; afterwards it stays true only for a passenger locomotive.
    PantographState::pantographStarting = true;
    playerTrain = engine::Object::find("trainPlayer");
    if (engine::Object* train = playerTrain.get(); train && train->childCount() > 0) {
        engine::Object* body = train->childAt(0);
        if (engine::Object* cab = body->child("CabController"))
            cabController = cab->getComponent<CabController>();
        if (engine::Object* controls = body->child("DrivingController"))
            drivingControls = controls->getComponent<DrivingController>();
    }
    // A weather object already present is kept, so a repeated call does not make a second one.
    if (!weatherInitialiser) {
        WeatherInitialiser::registerTemplate();
        if (engine::Object* t = engine::Resources::load(WeatherInitialiser::templatePath))
            weatherInitialiser = engine::instantiate(*t, &object())->getComponent<WeatherInitialiser>();
    }
    // The objectives are judged in every mode (outside career mode there are none to tick).
    if (TaskController* tasks = taskController.get()) {
        // The hook is static and can be called after this scene is gone; the Ref then yields null
        // and the call is dropped.
        engine::Ref<TaskController> judge(tasks);
        RunEvaluationHook::completedTask = [judge](int type, int value) {
            if (TaskController* t = judge.get()) t->CompletedTask(static_cast<AgendaType>(type), value);
        };
    }
    // The subsystems' set-up steps, in order.
    for (const char* name : kInitialisers) {
        // As a std::string the name is compared by its text; comparing the const char pointers
        // would compare addresses.
        const std::string step = name;
        // Outside career mode the panel's canvas is switched off and the step is skipped, so
        // objectivesPanel does not appear in initialised either.
        if (step == "objectivesPanel" && Game::gamemode != GameMode::career_mode) {
            if (TaskController* tasks = taskController.get())
                if (engine::Canvas* canvas = tasks->getComponent<engine::Canvas>()) canvas->setEnabled(false);
            continue;
        }
        // An exception ends only its own step: it is logged and the next step runs. The name still
        // goes into initialised, so that list tells which steps were tried, not which succeeded.
        try {
            runInitialiser(step);
        } catch (const std::exception& e) {
            engine::log::error("initialising " + step + " failed: " + e.what());
        }
        initialised.push_back(step);
        // The clock text is shown only now, after the game clock had its step, so it does not
        // appear with an unset time.
        if (step == "gameClock")
            if (TextController* hud = textController.get())
                if (TextData* clock = hud->slot(TextTypes::time)) clock->object().setActive(true);
    }
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const EngineClass* engine =
        data && catalogue ? catalogue->GetRecordFromID<EngineClass>(data->engine_id) : nullptr;
    // Missing game data, a missing catalogue or a missing record counts like a non-passenger
    // locomotive and clears the flag.
    if (!engine || engine->jobType != JobType::Passenger) PantographState::pantographStarting = false;
    if (DoorScript* doors = doorScript.get()) doors->DoorTaskHandled = true;
    // The copy was made at scale zero, so nothing of it shows until the steps are through;
    // everythingInitialised waits for them in the same way.
    transform().localScale = glm::vec3(1.0f);
    everythingInitialised = true;
    engine::log::debug("driving scene initialised");
    co_await engine::nextFrame();
}

namespace {
// Null until Game has a player train supervisor with a stop controller; callers then leave out the
// station-stop part of their wiring.
StationStopController* playerStops() {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    return supervisor ? supervisor->stationStopController.get() : nullptr;
}

// Tells `c` of the pause menu's pauses and of the player's station stops.
template <class C>
void followPauseAndStops(PauseMenuManager* pause, C* c) {
    // Either source may be absent, and the other is still connected. The type C needs both
    // PauseEventFired and StationStopEventFired.
    if (pause) pause->pauseEvent.subscribe(c, [c](bool paused) { c->PauseEventFired(paused); });
    if (StationStopController* stops = playerStops())
        stops->StationStopEvent.subscribe(c, [c](bool stopped) { c->StationStopEventFired(stopped); });
}
}  // namespace

// Names are matched exactly against the entries of kInitialisers; a name without a branch does
// nothing and raises no error, so a new step needs an entry there and a branch here.
void InputController::runInitialiser(const std::string& name) {
    if (name == "hints") {
        initialiseHints();
    } else if (name == "cameras") {
        initialiseCameras();
    } else if (name == "weather") {
        initialiseWeather();
    } else if (name == "messageCards") {
        initialiseMessageCards();
    } else if (name == "scoring") {
        initialiseScoring();
    } else if (name == "tripEnd") {
        initialiseTripEnd();
    } else if (name == "cab") {
        initialiseCab();
    } else if (name == "gameClock") {
        if (TimeData* clock = Game::gameTimeData.get()) clock->Initalize();
    } else if (name == "drivingControls") {
        initialiseDrivingControls();
    } else if (name == "waitingTrainOverlay") {
        initialiseOverlay();
    } else if (name == "pauseMenu") {
        if (PauseMenuManager* pause = pauseMenuManager.get()) pause->Init();
        // The screenshot panel resumes the drive through the pause menu.
        if (CameraToGallery* shot = screenShot.get()) shot->Init();
    } else if (name == "doors") {
        initialiseDoors();
    } else if (name == "objectivesPanel") {
        initialiseObjectives();
    } else if (name == "permitPanel") {
        initialisePermitOffer();
    } else if (name == "headsUpDisplay") {
        initialiseHud();
    }
    // hints, the waiting-train overlay, the cab and the permit panel are set up here by their
    // subsystems.
}

void InputController::initialiseHints() {
    if (HelpController* hints = helpController.get()) {
        hints->Initialize();
        // Reads the levers as they stand, not how they got there: an accCounter of 0.3 answers yes
        // for Accelerator and no for Braking, and 0 answers the reverse. Without levers, or for a
        // kind without a case, the answer is no.
        hints->actionDone = [](HelpType type) {
            const DrivingController* levers = DrivingController::current();
            if (!levers) return false;
            switch (type) {
                case HelpType::Accelerator:
                    return levers->accCounter > 0.0f;  // the throttle opened
                case HelpType::Braking:
                    return levers->accCounter == 0.0f;  // the throttle closed
                case HelpType::Reverse:
                    return levers->isReverseImage;  // set to reverse
                default:
                    return false;
            }
        };
        engine::Ref<HelpController> self(hints);
        HintHook::cryForHelp = [self](int type) {
            if (HelpController* h = self.get()) h->CryForHelp(type);
        };
    }
}

void InputController::initialiseCameras() {
    if (CameraController* cameras = cameraController.get()) {
        // The hooks go in before Initialize so the cameras can already ask them. A missing player
        // train counts as standing.
        PlayerStopHook::playerStands = [] {
            PlayerTrainManager* p = Game::playerTrainManager.get();
            return !p || p->state == PlayerState::stopping;
        };
        PlayerStopHook::playerTopSpeed = [] { return static_cast<float>(PlayerTrainManager::maxspeed); };
        PlayerStopHook::touchInBorder = [] { return PlayerTrainManager::isOutPos; };
        // The scoring step sets the same hook without this test, so whichever of the two runs
        // first, stopState ends up answering from the stop controller.
        if (!PlayerStopHook::stopState)
            if (StationStopController* s = playerStops()) {
                engine::Ref<StationStopController> stops(s);
                PlayerStopHook::stopState = [stops] { return stops ? static_cast<int>(stops->state) : 0; };
            }
        cameras->Initialize();
        followPauseAndStops(pauseMenuManager.get(), cameras);
    }
}

void InputController::initialiseWeather() {
    if (WeatherInitialiser* weather = weatherInitialiser.get()) {
        if (CameraController* cameras = cameraController.get()) weather->mainCamera = cameras->mainCamera;
        weather->Initialize();
    }
}

void InputController::initialiseMessageCards() {
    if (MessageSystem* messages = messageSystem.get()) {
        messages->unselectedColor = UIManager::unSel;
        messages->init();
        engine::Ref<MessageSystem> panel(messages);
        TripEndHook::messageQueue = [panel](int slot) {
            if (MessageSystem* m = panel.get()) m->messageQueue(slot);
        };
    }
}

// Speed and stop kind are static and get their hooks in any case; the values of a single stop
// controller only when there is one. All are set before ScoreController::Initialize, which may
// already ask for them.
void InputController::initialiseScoring() {
    PlayerStopHook::playerSpeed = [] { return PlayerTrainManager::speed; };
    PlayerStopHook::clearStopKind = [] { StationStopController::_currentCityStops = StopState::none; };
    if (StationStopController* s = playerStops()) {
        engine::Ref<StationStopController> stops(s);
        PlayerStopHook::stopState = [stops] { return stops ? static_cast<int>(stops->state) : 0; };
        PlayerStopHook::stoppingDistance = [stops] { return stops ? stops->stoppingDistance : 0.0f; };
        PlayerStopHook::timeDifference = [stops] { return stops ? stops->timeDifference : 0.0f; };
        PlayerStopHook::stationStoppedCount = [] { return StationStopController::stationStoppedCount; };
        PlayerStopHook::stoppedStationId = [stops] { return stops ? stops->reachedStationId : 0; };
    }
    if (ScoreController* scoring = scoreController.get()) {
        scoring->Initialize();
    }
}

void InputController::initialiseTripEnd() {
    if (EndController* end = endController.get()) {
        end->messageSystem = messageSystem;
        end->Initialise();
        // True only when the drive was still playing: the first call then sets gameover and
        // returns true, and a second finds gameover and returns false. Without a player train it
        // returns false.
        TripEndHook::gameOver = [] {
            PlayerTrainManager* supervisor = Game::playerTrainManager.get();
            if (!supervisor) return false;
            const bool playing = supervisor->gameState == GameState::playing;
            supervisor->gameState = GameState::gameover;
            return playing;
        };
        engine::Ref<DrivingController> levers = drivingControls;
        TripEndHook::emergencyBrake = [levers] {
            if (DrivingController* c = levers.get()) c->EmergencyBrakeBtnFunc();
        };
        TripEndHook::stopsMade = [] { return StationStopController::stationStoppedCount; };
        // The driving panels hide at the trip's climax as they do for the waiting-train view.
        if (DrivingController* c = drivingControls.get())
            end->climaxEvent.subscribe(c, [c](bool on) { c->RenderCamEventFired(on); });
        if (TextController* hud = textController.get())
            end->climaxEvent.subscribe(hud, [hud](bool on) { hud->RenderCamEventFired(on); });
        if (CabController* cab = cabController.get())
            end->climaxEvent.subscribe(cab, [cab](bool on) { cab->RenderCamEventFired(on); });
        // The camera panel goes, and the drive can no longer be paused.
        if (CameraController* cameras = cameraController.get())
            end->climaxEvent.subscribe(cameras, [cameras](bool on) { cameras->ClimaxEventFired(on); });
        if (PauseMenuManager* pause = pauseMenuManager.get())
            end->climaxEvent.subscribe(pause, [pause](bool on) { pause->ClimaxEventFired(on); });
    }
}

void InputController::initialiseDrivingControls() {
    if (DrivingController* controls = drivingControls.get()) {
        controls->Init();
        if (PauseMenuManager* pause = pauseMenuManager.get())
            pause->pauseEvent.subscribe(controls,
                                        [controls](bool paused) { controls->PauseEventFired(paused); });
    }
}

// The display follows station stops as well as pauses, which is why it goes through
// followPauseAndStops, unlike the driving controls.
void InputController::initialiseHud() {
    if (TextController* hud = textController.get()) {
        hud->Initialize();
        followPauseAndStops(pauseMenuManager.get(), hud);
    }
}

// Without a pause menu there is no offer at all, since the panel is built on it. The offer and its
// panel are made once and reused when the step runs again, while links and hooks are set anew.
void InputController::initialisePermitOffer() {
    PauseMenuManager* pause = pauseMenuManager.get();
    if (!pause) return;
    PermitAccessControl* offer = permitAccesssControl.get();
    if (!offer) {
        offer = PermitAccessControl::build(object());
        permitAccesssControl = offer;
    }
    offer->pauseMenu = pause;
    offer->cameraController = cameraController;
    if (!offer->panel) offer->panel = CollectivePermitInside::build(*pause);
    offer->Initialize();
    // Developers open a floating offer of a random permit with D.
    if (world().developer() && !permitFloat) permitFloat = PermitFloat::build(object());
    // A press on a locked camera angle offers its permit.
    engine::Ref<PermitAccessControl> held(offer);
    // The two indexes are stored before AssignListener so that they are in place when the offer is
    // made; the null control tells a camera's offer from a cab control's.
    CameraController::offerPermit = [held](Permit* permit, int k, int i) {
        PermitAccessControl* o = held.get();
        if (!o) return;
        o->cameraCategoryIndex = k;
        o->cameraIndex = i;
        o->AssignListener(permit, nullptr);
    };
    // So does a press on a locked cab control.
    CabController::offerPermit = [held](Permit* permit, CabObject* control) {
        if (PermitAccessControl* o = held.get()) o->AssignListener(permit, control);
    };
}

void InputController::initialiseDoors() {
    DoorScript* doors = doorScript.get();
    if (!doors) return;
    // Cab and canvas are linked before Initialize, and isDoor is read only after it.
    doors->cab = cabController;
    doors->commonCanvas = commonCanvas;
    doors->Initialize();
    // Set ahead of the isDoor test, so the hook also answers for a train without doors.
    PlayerStopHook::doorTaskHandledNow = [] { return DoorScript::taskHandled(); };
    // A train without doors listens to nothing.
    if (!doors->isDoor) return;
    if (PauseMenuManager* pause = pauseMenuManager.get())
        pause->pauseEvent.subscribe(doors, [doors](bool paused) { doors->PauseEventFired(paused); });
    if (EndController* end = endController.get())
        end->climaxEvent.subscribe(doors, [doors](bool climax) { doors->RenderCamEventFired(climax); });
}

// Reached only in career mode, since initialize skips this step otherwise.
void InputController::initialiseObjectives() {
    TaskController* tasks = taskController.get();
    if (!tasks) return;
    tasks->initialize();
    if (PauseMenuManager* pause = pauseMenuManager.get())
        pause->pauseEvent.subscribe(tasks, [tasks](bool paused) { tasks->PauseEventFired(paused); });
    if (StationStopController* stops = playerStops())
        stops->StationStopEvent.subscribe(tasks,
                                          [tasks](bool stopped) { tasks->StationStopEventFired(stopped); });
    // The climax is passed on as a pause, so the objectives react to the trip's end just as they
    // do to the pause menu.
    if (EndController* end = endController.get())
        end->climaxEvent.subscribe(tasks, [tasks](bool climax) { tasks->PauseEventFired(climax); });
}

// The levers, the path and the doors reach the cab as static hooks, set before Initialize so that
// it can use them from the start. Without a cab none of them is set here.
void InputController::initialiseCab() {
    CabController* cab = cabController.get();
    if (!cab) return;
    engine::Ref<DrivingController> levers = drivingControls;
    CabController::emergencyBrake = [levers] {
        if (DrivingController* c = levers.get()) c->EmergencyBrakeBtnFunc();
    };
    CabController::pathOpen = [] {
        PlayerTrainManager* supervisor = Game::playerTrainManager.get();
        const TrainPathFinder* planner = supervisor ? supervisor->pathFinder.get() : nullptr;
        // No supervisor or no planner counts as a closed path; with a planner, any completion
        // state but no_path counts as open.
        return planner && planner->completion_state != PathCompletionState::no_path;
    };
    // The door item is the doors' button; the doors' work holds the canvas back until it is settled.
    CabController::doorPress = [] {
        if (DoorScript* doors = DoorScript::current()) doors->DoorButtonPress();
    };
    CabController::doorTaskHandled = [] { return DoorScript::taskHandled(); };
    cab->Initialize();
    // The cab canvas's bars hide when the player leaves their edge alone: the bottom bar always, the
    // column of cab buttons at the left only by the stored choice "gameplay3".
    if (engine::Canvas* canvas = cab->CabCanvas.get()) AutoHide::buildBottomBar(&canvas->object());
    // The test keeps a column that already hides itself from getting a second AutoHideZPX when the
    // step runs again.
    if (engine::Object* column = cab->canvasContainer.get(); column && !column->getComponent<AutoHideZPX>())
        column->addComponent<AutoHideZPX>();
    if (PauseMenuManager* pause = pauseMenuManager.get())
        pause->pauseEvent.subscribe(cab, [cab](bool paused) { cab->PauseEventFired(paused); });
    if (StationStopController* stops = playerStops()) {
        stops->StationStopEvent.subscribe(cab, [cab](bool stopped) { cab->StationStopEventFired(stopped); });
        // The emergency-brake item is available above walking speed only.
        if (CabObject* brake = cab->item(CabItemCategory::emergencybrake)) {
            engine::Ref<CabObject> item(brake);
            // The item subscribes for itself and gets the static speed each time the stop
            // controller fires; without a stop controller or such an item nothing is connected.
            stops->playerSpeedDelegate.subscribe(brake, [item] {
                if (CabObject* o = item.get()) o->PlayerSpeed(PlayerTrainManager::speed);
            });
        }
    }
}

void InputController::initialiseOverlay() {
    RenderCamController* overlay = renderController.get();
    if (!overlay) return;
    overlay->playerPathStatus = [] {
        PlayerTrainManager* p = Game::playerTrainManager.get();
        return p ? static_cast<int>(p->playerPathStatus) : 0;
    };
    overlay->signalDistance = [] {
        PlayerTrainManager* p = Game::playerTrainManager.get();
        // kNone stands for no distance when there is no player train, since 0 would read as being
        // right at the item.
        return p ? p->dist_to_trackitem[3] : PlayerTrainManager::kNone;
    };
    overlay->doorTaskHandled = [] { return PlayerStopHook::doorTaskHandled(); };
    overlay->Inititalize();
    if (PauseMenuManager* pause = pauseMenuManager.get())
        pause->pauseEvent.subscribe(overlay, [overlay](bool p) { overlay->PauseEventFired(p); });
    // The driving panels that hide under the overlay, in their order.
    if (CameraController* cameras = cameraController.get())
        overlay->renderCamEvent.subscribe(cameras, [cameras](bool on) { cameras->RenderCamEventFired(on); });
    if (CabController* cab = cabController.get())
        overlay->renderCamEvent.subscribe(cab, [cab](bool on) { cab->RenderCamEventFired(on); });
    if (DrivingController* c = drivingControls.get())
        overlay->renderCamEvent.subscribe(c, [c](bool on) { c->RenderCamEventFired(on); });
    if (MessageSystem* messages = messageSystem.get())
        overlay->renderCamEvent.subscribe(messages,
                                          [messages](bool on) { messages->RenderCamEventFired(on); });
    if (TextController* hud = textController.get())
        overlay->renderCamEvent.subscribe(hud, [hud](bool on) { hud->RenderCamEventFired(on); });
    if (DoorScript* doors = doorScript.get())
        overlay->renderCamEvent.subscribe(doors, [doors](bool on) { doors->RenderCamEventFired(on); });
    // In other modes the objectives have no set-up and their canvas is off, so they are left out
    // here.
    if (TaskController* tasks = taskController.get(); tasks && Game::gamemode == GameMode::career_mode)
        overlay->renderCamEvent.subscribe(tasks, [tasks](bool on) { tasks->RenderCamEventFired(on); });
    engine::Ref<RenderCamController> self(overlay);
    // Looked up at each call rather than captured, so the hooks follow a player train that appears
    // or goes after this step.
    auto playerPlanner = [] {
        PlayerTrainManager* p = Game::playerTrainManager.get();
        return p ? p->pathFinder.get() : nullptr;
    };
    WaitingTrainHook::watchPath = [self, playerPlanner] {
        if (RenderCamController* o = self.get())
            if (TrainPathFinder* planner = playerPlanner()) o->RenderCamNoPathFunc(planner);
    };
    WaitingTrainHook::watchSignal = [self, playerPlanner](engine::Component* signal) {
        // A null signal is passed on as a null TrackItem rather than dropped; only a missing
        // overlay or planner ends the call.
        if (RenderCamController* o = self.get())
            if (TrainPathFinder* planner = playerPlanner())
                o->SignalRendercamConditionFunc(planner,
                                                signal ? signal->getComponent<TrackItem>() : nullptr);
    };
    WaitingTrainHook::overlayActive = [self] { return self && self->isRenderCamActive; };
    // Copied after the hook is set above; a copy made earlier would have held the old function.
    CabController::overlayActive = WaitingTrainHook::overlayActive;
    // A path watch asked for before the overlay existed is started now, which needs watchPath to
    // be set first. Clearing the flag ahead of the call keeps the request from being served twice.
    if (WaitingTrainHook::pathWatchPending) {
        WaitingTrainHook::pathWatchPending = false;
        WaitingTrainHook::startPathWatch();
    }
}

// Passes the caller's update on to the driving controls alone; until initialize has found them, it
// does nothing.
void InputController::MyUpdate() {
    if (DrivingController* controls = drivingControls.get()) controls->MyUpdate();
}
