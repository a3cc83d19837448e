/*
 * Tells the record codec which classes may appear in saved records, each under a fixed text name.
 * Encode and Decode both call this before touching any bytes, so the file and cloud paths need no
 * separate start-up step. The permit save list is not among them: StoredPermitData registers its
 * own two classes.
 */
#include "game/core/SerializationCorvantis.h"

#include "engine/data/RecordRegistry.h"
#include "game/core/Agenda.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/DriverData.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/SimulationData.h"
#include "game/core/TimeCalculation.h"

void SerializationCorvantis::registerRecords() {
    using engine::RecordRegistry;
    // Registering again is a no-op, so this also restores the classes after a registry reset.
    RecordRegistry::registerRecord<TimeSpan>("TimeSpan");
    RecordRegistry::registerRecord<TimeCalculation>("TimeCalculation");
    RecordRegistry::registerRecord<Train>("Train");
    RecordRegistry::registerRecord<City>("City");
    RecordRegistry::registerRecord<PlayerData>("PlayerData");
    RecordRegistry::registerRecord<AgendaData>("AgendaData");
    RecordRegistry::registerRecord<Agenda>("Agenda");
    // SimulationData holds these lists through shared_ptr and they are saved as objects of their
    // own, so they are registered like the records that hold them.
    RecordRegistry::registerRecord<IntList>("List<int>");
    RecordRegistry::registerRecord<AgendaList>("List<Agenda>");
    // This list writes no fields, but SimulationData still saves the pointer to it.
    RecordRegistry::registerRecord<PermitList>("List<Permit>");
    RecordRegistry::registerRecord<SimulationData>("SimulationData");
    RecordRegistry::registerRecord<CareerSimulationData>("CareerSimulationData");
    RecordRegistry::registerRecord<GamePlayData>("GamePlayData");
    RecordRegistry::registerRecord<GraphicsData>("GraphicsData");
    RecordRegistry::registerRecord<OptionsData>("OptionsData");
    RecordRegistry::registerRecord<EngineSelection>("EngineSelection");
    RecordRegistry::registerRecord<CoachSelection>("CoachSelection");
    RecordRegistry::registerRecord<ConditionSelection>("ConditionSelection");
    RecordRegistry::registerRecord<RouteSelection>("RouteSelection");
    RecordRegistry::registerRecord<DriveSelection>("DriveSelection");
    RecordRegistry::registerRecord<DriverData>("DriverData");
}
