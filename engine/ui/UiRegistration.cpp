/*
 * Feeds the UI component type list into ComponentRegistry.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void registerUiComponents() {
    // T must be given explicitly, since the lambda takes no arguments.
    forEachUiComponentType([]<class T>() { ComponentRegistry::registerComponent<T>(T::staticTypeName()); });
}

}  // namespace engine
