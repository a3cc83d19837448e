/*
 * Waits one frame after start, then fills in the door's object and its count, where a missing
 * parent means single.
 */
#include "game/trains/DoorType.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(DoorType)

void DoorType::start() {
    startRoutine(TakeObject(), "DoorType.TakeObject");
}

engine::Routine DoorType::TakeObject() {
    co_await engine::nextFrame();
    door = &object();
    const engine::Object* parent = object().parent();
    doorCount = parent && parent->name == "Twin" ? Count::twin : Count::single;
}
