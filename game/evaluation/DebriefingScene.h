#pragma once
// The debriefing scene's content, laid out in code on the 1280 x 720 reference screen: the header
// (outcome icon and line, driver level, credits, gems), the three stage pages under one parent that
// slides up a page per stage, the Next and main-menu buttons, and the frame's entry.
#include "engine/core/World.h"

struct DebriefingScene {
    static void build(engine::World& world);
};
