/*
 * Hands the request to the world's material library and returns its count.
 */
#include "engine/render/GarbageCollector.h"

#include "engine/render/MaterialLibrary.h"

namespace engine {

int GarbageCollector::collect(World& world) {
    return MaterialLibrary::of(world).dropUnused();
}

}  // namespace engine
