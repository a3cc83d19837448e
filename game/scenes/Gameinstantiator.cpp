/*
 * Sets up the driving scene in one coroutine launched by start(), with frame waits between its
 * steps. What it makes is published through statics of Game and DrivingSceneLinks, where other
 * code finds it. GameScene comes first because the later template copies are parented to it, and
 * the controllers are published before the Game object is made.
 */
#include "game/scenes/Gameinstantiator.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/core/SoundObject.h"
#include "game/core/TimeData.h"
#include "game/scenes/InputController.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/track/SignalController.h"

ENGINE_REGISTER_COMPONENT(Gameinstantiator)

void Gameinstantiator::start() {
    startRoutine(StartRoutine(), "Gameinstantiator.StartRoutine");
}

engine::Routine Gameinstantiator::StartRoutine() {
    signals.clear();
    signal = engine::Object::find("signal");
    if (engine::Object* s = signal.get()) {
        for (engine::Object* child : s->children()) {
            signals.emplace_back(child);
            // A child that already brings its own controller keeps it, so none gets two.
            if (!child->getComponent<SignalController>()) child->addComponent<SignalController>();
        }
    } else {
        engine::log::error("the driving scene has no \"signal\" object");
    }
    engine::AudioSystem::of(world()).masterVolume = 0.0f;
    engine::Object* scene = world().createObject("GameScene");
    scene->transform.localPosition = glm::vec3(0.0f);
    scene->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    Game::GameScene = scene;
    co_await engine::nextFrame();

    // The template has to be registered before load can find it by its path.
    InputController::registerTemplate();
    if (engine::Object* t = engine::Resources::load(InputController::templatePath)) {
        engine::Object* copy = engine::instantiate(*t, Game::GameScene.get());
        copy->transform.localScale = glm::vec3(0.0f);
        if (auto* controllers = copy->getComponent<InputController>()) {
            Game::inputController = controllers;
            DrivingSceneLinks::inputController.reset(controllers);
            DrivingSceneLinks::signal_mat = controllers->signal_mat;
            if (controllers->_lightBeam) DrivingSceneLinks::lightBeam = controllers->_lightBeam;
        }
        // The sound object hangs under the copy, so it exists only when the template could be
        // loaded.
        Game::soundObjectFunction = world().createObject("SoundObject", copy)->addComponent<SoundObject>();
    }
    co_await engine::nextFrame();

    co_await engine::nextFrame();

    Game::registerTemplates();
    if (engine::Object* t = engine::Resources::load(Game::templatePath))
        engine::instantiate(*t, Game::GameScene.get());
    co_await engine::nextFrame();

    Game::gameTimeData = world().createObject("GameTimeData")->addComponent<TimeData>();
    co_await engine::nextFrame();
}
