/*
 * Gathers a vehicle's doors one frame after start; each collect replaces the earlier list.
 */
#include "game/trains/DoorData.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"

ENGINE_REGISTER_COMPONENT(DoorData)

void DoorData::start() {
    startRoutine(Collect(), "DoorData.Collect");
}

engine::Routine DoorData::Collect() {
    co_await engine::nextFrame();
    collect();
}

void DoorData::collect() {
    doors.clear();
    // The search starts at the children, so a DoorType on this object itself is not listed.
    for (engine::Object* child : object().children())
        for (DoorType* d : child->getComponentsInChildren<DoorType>(true)) doors.emplace_back(d);
}
