#pragma once
// The career's generation pass (a component of the career screen's object), run on every open of
// the career screen: the pending scenarios topped up to a count that grows with the driver level,
// and every scenario whose trip was completed replaced in its place. Each scenario made or
// replaced writes one log line (summary()).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/career/CareerAgendaGeneration.h"

class CareerScreenController;
class CareerLevelGeneration;
class AgendaController;
class SimulationData;

class CareerGeneration : public engine::Component {
    ENGINE_COMPONENT(CareerGeneration)

    std::shared_ptr<SimulationData> careerData;  // the scenario being filled
    engine::Ref<::CareerScreenController> CareerScreenController;
    CareerAgendaGeneration careerAgendaGeneration;
    bool isGenerate = false;

    // Where the pass finds its parts; the career screen's own when unset (tests set them).
    engine::Ref<CareerLevelGeneration> levelGeneration;
    engine::Ref<AgendaController> agendaController;

    template <class V>
    void fields(V&) {}

    void GenerateLevels();
    static int availableRouteValue();
    // Fills `scenario`; false (the reason logged) when a list it chooses from is empty.
    bool CreateNewLevelGeneration(SimulationData& scenario);

    // One line of a scenario: level, locomotive, coach, stations, route, weather, time, start hour,
    // reward flag and objectives.
    static std::string summary(const SimulationData& scenario);
    // Saves MainController::simulationData; a failure is logged.
    static void saveCareer();

  private:
    CareerLevelGeneration* level();
    AgendaController* agendas();
    // A new scenario filled at the next start; null when it cannot be made (the start has then
    // left the candidates and the counter is as it was).
    std::shared_ptr<SimulationData> makeScenario(const char* how);
};
