// Prefab JSON of the sample content through the loader, with every component class the game
// registers and "@" references into the built-in resources. Game components do game work when they
// wake, so the template is loaded twice and compared instead of instantiated.
#include <cstdint>

#include "FuzzSupport.h"
#include "PrefabShape.h"
#include "app/Registration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/data/Paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    engine::Paths::setResources(VELMORA_RESOURCES);
    app::registerComponentTypes();
    FUZZ_CHECK(engine::ComponentRegistry::names().size() > 10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::loadPrefab(fuzz::text(data, size), fuzz::Copy::loadAgain);
    return 0;
}
