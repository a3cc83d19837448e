// Prefab JSON through the loader and the component registry, with the asset tests' components
// (between them every kind of field) and "@" references into the test prefabs: loading either fails
// with an error or gives a template with finite transforms whose instantiated copy has its shape.
// Prefabs have no writer, so the copy stands in for the round trip.
#include <cstdint>

#include "FuzzSupport.h"
#include "PrefabShape.h"
#include "TestComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/data/Paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    engine::Paths::setResources(VELMORA_FIXTURES "/prefabs");
    FUZZ_CHECK(engine::ComponentRegistry::find("TrackItem") != nullptr);
    FUZZ_CHECK(engine::ComponentRegistry::find("WheelData") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::loadPrefab(fuzz::text(data, size), fuzz::Copy::instantiate);
    return 0;
}
