/*
 * Registers the two component types that route package data names.
 */
#include "game/track/StationAssets.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/track/AssetDetail.h"

ENGINE_REGISTER_COMPONENT(StationAssets)
ENGINE_REGISTER_COMPONENT(AssetDetail)
