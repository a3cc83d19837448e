#include "game/scenes/InputController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cab/PlayerStopHook.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/TimeData.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/MessageSystem.h"
#include "game/evaluation/ScoreController.h"
#include "game/evaluation/TripEndHook.h"
#include "game/presentation/CheckFrameRate.h"
#include "game/presentation/WeatherClockHook.h"
#include "game/presentation/WeatherInitialiser.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/trains/CabController.h"

ENGINE_REGISTER_COMPONENT(InputController)

namespace {
// Every tick of the game clock moves the driving scene's weather, once the registry has made it.
[[maybe_unused]] const bool weatherFollowsTheClock = (
    WeatherClockHook::timeOfDay =
        [](float hours) {
            InputController* controllers = Game::inputController.get();
            if (WeatherInitialiser* weather = controllers ? controllers->weatherInitialiser.get() : nullptr)
                weather->timeInit(hours);
        },
    true);
}  // namespace

void InputController::registerTemplate() {
    WeatherInitialiser::registerTemplate();
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* root = world.createTemplate("InputController");
        auto* controllers = root->addComponent<InputController>();
        controllers->signal_mat = DrivingSceneLinks::defaultSignalMaterials();
        engine::Object* end = world.createObject("EndController", root);
        controllers->endController = end->addComponent<EndController>();
        MessageSystem* messages = MessageSystem::buildPanel(world, root);
        controllers->messageSystem = messages;
        auto* scoring = world.createObject("ScoreController", root)->addComponent<ScoreController>();
        scoring->messageSystem = messages;
        controllers->scoreController = scoring;
        return root;
    });
}

engine::Routine InputController::initialize() {
    initialised.clear();
    playerTrain = engine::Object::find("trainPlayer");
    if (engine::Object* train = playerTrain.get(); train && train->childCount() > 0)
        cabController = train->childAt(0)->getComponentInChildren<CabController>(true);
    if (!weatherInitialiser) {
        WeatherInitialiser::registerTemplate();
        if (engine::Object* t = engine::Resources::load(WeatherInitialiser::templatePath))
            weatherInitialiser = engine::instantiate(*t, &object())->getComponent<WeatherInitialiser>();
    }
    for (const char* name : kInitialisers) {
        const std::string step = name;
        if (step == "objectivesPanel" && Game::gamemode != GameMode::career_mode) continue;
        try {
            runInitialiser(step);
        } catch (const std::exception& e) {
            engine::log::error("initialising " + step + " failed: " + e.what());
        }
        initialised.push_back(step);
    }
    transform().localScale = glm::vec3(1.0f);
    everythingInitialised = true;
    engine::log::debug("driving scene initialised");
    co_await engine::nextFrame();
}

void InputController::runInitialiser(const std::string& name) {
    if (name == "weather") {
        if (WeatherInitialiser* weather = weatherInitialiser.get()) weather->Initialise();
    } else if (name == "messageCards") {
        if (MessageSystem* messages = messageSystem.get()) {
            messages->init();
            engine::Ref<MessageSystem> panel(messages);
            TripEndHook::messageQueue = [panel](int slot) {
                if (MessageSystem* m = panel.get()) m->messageQueue(slot);
            };
        }
    } else if (name == "scoring") {
        PlayerStopHook::playerSpeed = [] { return PlayerTrainManager::speed; };
        if (ScoreController* scoring = scoreController.get()) scoring->Initialize();
    } else if (name == "tripEnd") {
        if (EndController* end = endController.get()) end->Initialise();
    } else if (name == "gameClock") {
        if (TimeData* clock = Game::gameTimeData.get()) clock->Initalize();
    }
    // hints, cameras, the waiting-train overlay, the cab, the driving controls, the pause menu, the
    // message cards, the heads-up display, scoring, the doors, the permit panel and the objectives
    // panel are set up here by their subsystems.
}

void InputController::MyUpdate() {
    // The driving controls' per-frame step runs here once they exist.
}
