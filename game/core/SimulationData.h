#pragma once
// One career scenario.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "game/core/Agenda.h"
#include "game/core/SerializationCorvantis.h"
#include "game/core/TimeCalculation.h"

class Permit;

ENGINE_ENUM(SimulationType, Normal = 0, Incentivised = 1, WithoutPermit = 2);

// Permits a scenario may use. Permits are scene objects, not saved records: the list is saved as
// a shared object with no entries, and reads back empty.
struct PermitList : std::vector<engine::Ref<Permit>> {
    template <class V>
    void fields(V&) {}
};

class SimulationData {
  public:
    SimulationType type = SimulationType::Normal;
    int trainID = 0;
    int coachID = 0;
    int routeID = 0;
    int permitId = -1;
    std::shared_ptr<IntList> stationIDs = std::make_shared<IntList>();  // the stops in travel order
    int weather = 0;         // catalogue id of the weather condition
    int time = 0;            // catalogue id of the time-of-day condition
    float time_Data = 0.0f;  // start hour
    int creditsRequired = 0;
    int creditsRewarded = 0;
    int xpGained = 0;
    std::shared_ptr<PermitList> permitsUsable = std::make_shared<PermitList>();
    TimeCalculation careerTimeCalculation;
    bool IsSucess = false;
    std::shared_ptr<AgendaList> activeAgendas = std::make_shared<AgendaList>();
    int no_of_Level = 0;
    bool isRewards = false;

    SimulationData() = default;
    // Takes the other's values and shares (does not copy) its stop, permit and objective lists;
    // a new careerTimeCalculation, IsSucess and isRewards false.
    static std::shared_ptr<SimulationData> copyOf(const SimulationData& other);

    // A file can hold null lists; they read back as empty ones.
    void afterLoad();

    template <class V>
    void fields(V& v) {
        v("type", type);
        v("trainID", trainID);
        v("coachID", coachID);
        v("routeID", routeID);
        v("permitId", permitId);
        v("stationIDs", stationIDs);
        v("weather", weather);
        v("time", time);
        v("time_Data", time_Data);
        v("creditsRequired", creditsRequired);
        v("creditsRewarded", creditsRewarded);
        v("xpGained", xpGained);
        v("permitsUsable", permitsUsable);
        v("careerTimeCalculation", careerTimeCalculation);
        v("IsSucess", IsSucess);
        v("activeAgendas", activeAgendas);
        v("no_of_Level", no_of_Level);
        v("isRewards", isRewards);
    }
};
