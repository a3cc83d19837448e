/*
 * Registers the component classes of the career screen by name, so that the engine can match the
 * names in a prefab to C++ types.
 */
#include "game/career/CareerTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/career/AgendaController.h"
#include "game/career/CareerButton.h"
#include "game/career/CareerConfirmationScreenController.h"
#include "game/career/CareerGeneration.h"
#include "game/career/CareerLevelGeneration.h"
#include "game/career/CareerMapScreenController.h"
#include "game/career/CareerProfileScreenController.h"
#include "game/career/CareerScreenController.h"
#include "game/evaluation/ObjectiveClass.h"

ENGINE_REGISTER_COMPONENT(CareerButton)

namespace CareerTypes {

// Each string stands for its class in the prefab data, so it has to keep its spelling there even
// when the class is renamed. The list also takes in ObjectiveClass, which comes from the
// evaluation code, and CareerButton, whose registration macro stands above.
void registerTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::registerComponent<CareerScreenController>("CareerScreenController");
    ComponentRegistry::registerComponent<CareerMapScreenController>("CareerMapScreenController");
    ComponentRegistry::registerComponent<CareerConfirmationScreenController>(
        "CareerConfirmationScreenController");
    ComponentRegistry::registerComponent<CareerProfileScreenController>("CareerProfileScreenController");
    ComponentRegistry::registerComponent<CareerButton>("CareerButton");
    ComponentRegistry::registerComponent<CareerGeneration>("CareerGeneration");
    ComponentRegistry::registerComponent<CareerLevelGeneration>("CareerLevelGeneration");
    ComponentRegistry::registerComponent<AgendaController>("AgendaController");
    ComponentRegistry::registerComponent<ObjectiveClass>("ObjectiveClass");
}

}  // namespace CareerTypes
