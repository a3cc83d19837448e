/*
 * Links a vehicle to five of its sibling components at start, each through one helper that passes
 * over those marked for destruction.
 */
#include "game/trains/CompartmentData.h"

#include "game/trains/DoorData.h"
#include "game/trains/SoundData.h"
#include "game/trains/TrainConfigurationData.h"
#include "game/trains/TrainLength.h"
#include "game/trains/WheelData.h"

namespace {
// A component of the object that is not already marked for destruction.
template <class T>
T* liveComponent(const engine::Object& o) {
    for (T* c : o.getComponents<T>())
        if (!c->isDestroyed()) return c;
    // Without a live match the shortcut becomes null, so readers must test it before use.
    return nullptr;
}
}  // namespace

void CompartmentData::start() {
    wheelData.reset(liveComponent<WheelData>(object()));
    doorData.reset(liveComponent<DoorData>(object()));
    soundData.reset(liveComponent<SoundData>(object()));
    trainConfigData.reset(liveComponent<TrainConfigurationData>(object()));
    lengthData.reset(liveComponent<TrainLength>(object()));
}
