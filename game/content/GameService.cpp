#include "game/content/GameService.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GameService)
