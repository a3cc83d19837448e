#pragma once
// The screen base lives in the core, where the debriefing's stages find it too.
#include "game/core/ScreenType.h"
