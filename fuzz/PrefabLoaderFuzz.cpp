// Prefab JSON through the loader and the component registry (with the asset tests' components,
// which use every kind of field, and "@" references into the test prefabs): loading either fails
// with an error or gives a template with finite transforms whose instantiated copy has its shape.
// Prefabs have no writer, so the copy stands in for the round trip.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "PrefabShape.h"
#include "TestComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    engine::Paths::setResources(VELMORA_FIXTURES "/prefabs");
    FUZZ_CHECK(engine::ComponentRegistry::find("TrackItem") != nullptr);
    FUZZ_CHECK(engine::ComponentRegistry::find("WheelData") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World world;
    engine::Object* root = engine::Resources::loadFromText(world, fuzz::text(data, size), "Fuzz");
    if (!root) {
        FUZZ_CHECK(world.objectCount() == 0);  // nothing of a failed load is left in a scene
        return 0;
    }
    FUZZ_CHECK(root->isTemplate());
    FUZZ_CHECK(root->parent() == nullptr);
    FUZZ_CHECK(!root->activeInHierarchy());
    const int objects = fuzz::checkSaneTree(*root);
    engine::Object* copy = engine::instantiate(*root);
    FUZZ_CHECK(copy != nullptr);
    FUZZ_CHECK(!copy->isTemplate());
    fuzz::checkSameShape(*root, *copy);
    FUZZ_CHECK(world.objectCount() == static_cast<std::size_t>(objects));
    world.runFrame();  // awake, start and one update of the copy's components
    return 0;
}
