/*
 * Grows a list at its front on a developer key press.
 */
#include "game/core/GameDataController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(GameDataController)

void GameDataController::start() {
    for (int i = 0; i < 10; ++i) list.push_back(i);
}

void GameDataController::update() {
    if (!world().developer() || !engine::Input::instance().getKeyDown(engine::Key::A)) return;
    // Inserting at begin() shifts the existing elements back, so the front logged next is this 10.
    list.insert(list.begin(), 10);
    engine::log::debug(std::to_string(list.front()));
}
