/*
 * Counts an experience meter up one point per frame, carrying what exceeds a level's range over
 * into the next level. Only the XP within the level is stored in "prevxp"; the level itself stays
 * in the component.
 */
#include "game/evaluation/XPMeterRange.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(XPMeterRange)

void XPMeterRange::caption(int xp) {
    if (engine::Text* t = text.get())
        t->text = std::to_string(xp) + "XP/" + std::to_string(getRange()) + "XP";
}

void XPMeterRange::start() {
    if (engine::Text* t = text.get()) t->text.clear();
    if (engine::Text* t = driverLevelText.get()) t->text = "Driver Level: " + std::to_string(driverLevel);
    caption(engine::Prefs::getInt("prevxp", 0));
}

void XPMeterRange::update() {
    if (!world().developer() || !engine::Input::instance().getKeyDown(engine::Key::M)) return;
    startRoutine(FixRange(engine::Random::range(453, 923), engine::Prefs::getInt("prevxp", 0)),
                 "XPMeterRange.FixRange");
}

// Each pass fills one level, whose range is 150 times the level. From level 1 with 100 XP and 500
// earned: the first pass stops at 150 with 450 left, level 2 takes 300 of that, and level 3 ends
// at 150 of 450.
engine::Routine XPMeterRange::FixRange(int earnedXP, int previousXP) {
    for (;;) {
        currentXP = previousXP;
        const int range = getRange();
        // An exactly full level is no overflow: the meter stops at the range and the level rises
        // only with the next XP.
        if (range < earnedXP + previousXP) {
            targetXP = range;
            futureTargetXP = previousXP + earnedXP - range;
        } else {
            targetXP = previousXP + earnedXP;
            futureTargetXP = 0;
        }
        while (currentXP <= targetXP) {
            caption(currentXP);
            currentXP += 1;
            co_await engine::nextFrame();
        }
        // The loop leaves currentXP one above the target, so it is set back before being shown and
        // stored.
        currentXP = targetXP;
        caption(currentXP);
        engine::Prefs::setInt("prevxp", currentXP);
        if (futureTargetXP == 0) co_return;
        driverLevel += 1;
        if (engine::Text* t = driverLevelText.get()) t->text = "Driver Level: " + std::to_string(driverLevel);
        earnedXP = futureTargetXP;
        previousXP = 0;
    }
}
