/*
 * Registers both test components so prefab data can name them.
 */
#include "TestComponents.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(assettest::WheelData)
ENGINE_REGISTER_COMPONENT(assettest::TrackItem)
