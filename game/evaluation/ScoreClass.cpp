/*
 * Registers the debriefing's score display component with the engine's component registry.
 */
#include "game/evaluation/ScoreClass.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ScoreClass)
