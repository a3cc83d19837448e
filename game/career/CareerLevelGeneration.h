#pragma once
// The route side of career generation and the novelty rule (a component of the career screen):
// the least-novel choice of permits, the stop limit, the start candidates, the destination walk over
// the station graph, the path, the novelty of the location permits along it, the route id, and the
// locomotive, coach, weather, time and reward choices.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/CityClass.h"
#include "game/core/PermitTypes.h"

class Permit;

class CareerLevelGeneration : public engine::Component {
    ENGINE_COMPONENT(CareerLevelGeneration)

    std::vector<Permit*> PermitId;  // the working permit list of the current step
    CityClass* fromObject = nullptr;
    CityClass* toObject = nullptr;
    std::vector<CityClass*> fromRoutes;  // the start candidates; the first is the next start
    std::vector<CityClass*> toRoutes;    // the destination candidates of the current start
    std::vector<int> cityId;             // station ids of the available location permits
    std::vector<int> stationid;          // the chosen path, start first
    int inBetweenStop = 1;               // the stop limit
    bool isNewGrenerationLevel = false;

    template <class V>
    void fields(V&) {}

    // --- the least-novel choice
    // Ascending by novelty, with the exchange scheme.
    static std::vector<Permit*>& PercentageOfUsage(std::vector<Permit*>& permits);
    // The chosen permit raised below its limit, the others lowered above 1; each copied into the
    // saved permit states.
    static void NovaltyIncreases_Decrease(const std::vector<Permit*>& permits, int chosenPermitId);

    // --- the route side
    void GetStationCount();
    void PossibilityRoute(bool orderByNovelty);
    static std::vector<Permit*>& RemoveUnwantedData(std::vector<Permit*>& permits);
    static std::vector<CityClass*>& RouteOrderData(const std::vector<Permit*>& permits,
                                                   std::vector<CityClass*>& nodes);
    // Type 1: start fromRoutes[index], draw the destination and find the path; type 0: destination
    // toRoutes[index], find the path. False, with `stationid` empty, when there is no destination or
    // no path (the reason is in `failure`).
    bool RouteSelection(int index, int type);
    void Traverse(CityClass* node);
    void IsSelect();
    void RouteSelectionPermit(const std::vector<int>& pathStationIds);
    static int FetchRouteIdFromFromRoute(const std::vector<int>& stationIds);

    // --- the content choices; 0 when the list to choose from is empty
    int EngineSelectionAutoMatic();
    int CoachSelectionAutoMatic();
    int WeatherData();
    int TimeData();
    bool IsReward() const;
    static std::vector<Permit*>& RemoveUnwatedLoco(std::vector<Permit*>& permits, Engine_type kind);
    void RemoveUnwantedCondition(ConditionType kind);

    // Why the last choice failed.
    std::string failure;

  private:
    int locoSelection(Engine_type kind);
    void conditionSelection(ConditionType kind);
};
