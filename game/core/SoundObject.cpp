/*
 * Registers the marker component with the engine's component registry; it has no behaviour.
 */
#include "game/core/SoundObject.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SoundObject)
