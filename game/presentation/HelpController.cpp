#include "game/presentation/HelpController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_REGISTER_COMPONENT(HelpController)

void HelpController::CryForHelp(HelpType type) {
    ++asked;
    engine::log::debug("hint " + std::to_string(static_cast<int>(type)) + " asked for");
}
