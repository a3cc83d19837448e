/*
 * Fetches the device facts held by the current world's service.
 */
#include "engine/services/Device.h"

#include "engine/core/World.h"

namespace engine {

Device& Device::current() {
    return World::current().service<Device>();
}

}  // namespace engine
