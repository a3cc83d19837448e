#pragma once
// The scenario record of one drive: what is driven, where, under which conditions, with which
// career objectives, and the trip's results. One exists per process, on the persistent object
// "GameData", registered as Game::gameData; it is never saved to a file.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "game/core/Agenda.h"
#include "game/core/CityClass.h"
#include "game/core/SimulationData.h"

class Permit;

ENGINE_ENUM(TripType, singleTrip = 0, roundtrip = 1, multiTrip = 2);
ENGINE_ENUM(Weather, Clear = 0, Overcast = 1, Rain = 2, Thunderstorm = 3, Fog = 4, Snow = 5);
// Index of each entry of GameData::ScoreData.
ENGINE_ENUM(ScoreType, accuracy = 0, timeliness = 1, penalty = 2, comfort = 3);
inline constexpr int kScoreTypeCount = 4;

// One trip score as the scoring keeps it: for accuracy and timeliness the latest stop's rating, the
// running sum of the stop ratings and, per score level, the stops rated at that level or better;
// the trip value is their average, the comfort level or the penalty sum.
struct ScoreData {
    ScoreType type = ScoreType::accuracy;
    float currentScore = 0.0f;
    float collectiveScore = 0.0f;
    std::array<int, 5> scoreData{};  // indexed by ScoreLevel
    float previousScore = 0.0f;

    template <class V>
    void fields(V& v) {
        v("type", type);
        v("currentScore", currentScore);
        v("collectiveScore", collectiveScore);
        v("scoreData", scoreData);
        v("previousScore", previousScore);
    }
};

// One stop of GameData::StationList.
struct StationListClass {
    engine::Ref<CityClass> city;  // the stop's station-graph node
    StopState stopState = StopState::none;

    template <class V>
    void fields(V& v) {
        v("city", city);
        v("stopState", stopState);
    }
};

// One stop of the timetable. timerData is minutes; arrivalData and depatureData are hours of the
// game day with the start hour added (they may exceed 24).
struct TimerData {
    float timerData = 0.0f;    // running minutes from the previous stop, 0 for the first
    float WaitingTime = 0.0f;  // 30, 36 or 42
    float arrivalData = 0.0f;
    float depatureData = 0.0f;
    float id = 0.0f;  // the stop's station id

    template <class V>
    void fields(V& v) {
        v("timerData", timerData);
        v("WaitingTime", WaitingTime);
        v("arrivalData", arrivalData);
        v("depatureData", depatureData);
        v("id", id);
    }
};

// The permits of one category that the debriefing offers.
struct CareerPermitData {
    std::vector<engine::Ref<Permit>> NotPurchasedPermit;

    template <class V>
    void fields(V& v) {
        v("NotPurchasedPermit", NotPurchasedPermit);
    }
};

class GameData : public engine::Component {
    ENGINE_COMPONENT(GameData)

    // --- set-up
    int engine_id = 0;
    int coach_id = 0;
    int payloadId = 0;  // 0 or less: none
    int route_id = 0;
    int starting_station = 0;
    int ending_station = 0;
    engine::Ref<CityClass> StartingStation;  // free drive only
    engine::Ref<CityClass> EndingStation;
    std::vector<int> stationid;  // the stops in driving order, start first
    std::vector<StationListClass> StationList;
    std::vector<TimerData> timerData;
    TripType _tripType = TripType::singleTrip;
    int number_of_stations = 0;  // stops after the start
    int number_of_cars = 4;
    bool is_OnlyEngine = false;
    bool is_DoubleEngine = false;
    int weather = 0;  // a Weather value; -1 not chosen
    int weatherId = 0;
    float timer = 8.0f;  // hour of the day; -1 not chosen
    int timeId = 0;
    // The career objectives: a career trip makes this the scenario's own list.
    std::shared_ptr<AgendaList> activeAgendas = std::make_shared<AgendaList>();
    std::shared_ptr<SimulationData> careerData;  // the career scenario being played

    // --- per-trip results
    std::vector<int> usedPermitGameplay;
    std::vector<float> ScoreData;  // indexed by ScoreType; empty until the first ClearData
    // The scoring's four records (indexed by ScoreType), kept so that a reload of the driving scene
    // in mid-trip goes on from them; empty until the first scene of a trip scores.
    std::vector<::ScoreData> scoreRecords;
    int stationStopped = 0;
    // Kept for the debriefing: the hour the trip started (at the start platform, kept over a change of
    // route), the hour it ended, the stops made after the start platform, and the objectives' pictures.
    float tripStartHour = 8.0f;
    float tripEndHour = 8.0f;
    int tripStops = 0;
    std::vector<std::string> agendaIcons;
    int taskCompletedCount = 0;
    int agendaCompletedCount = 0;
    std::vector<CareerPermitData> NotPurchasedPermit;  // indexed by PermitCategory

    // Resets the per-trip results before a trip; the set-up fields keep their values.
    void ClearData();
    // Adds a permit id used during the trip, once; ids of 0 or less are ignored.
    void usedPermitGameplayGiven(int permit);

    // The fields that data and copies carry; the shared records (activeAgendas, careerData) and the
    // debriefing's permit lists are set by code only.
    template <class V>
    void fields(V& v) {
        v("engine_id", engine_id);
        v("coach_id", coach_id);
        v("payloadId", payloadId);
        v("route_id", route_id);
        v("starting_station", starting_station);
        v("ending_station", ending_station);
        v("StartingStation", StartingStation);
        v("EndingStation", EndingStation);
        v("stationid", stationid);
        v("StationList", StationList);
        v("timerData", timerData);
        v("_tripType", _tripType);
        v("number_of_stations", number_of_stations);
        v("number_of_cars", number_of_cars);
        v("is_OnlyEngine", is_OnlyEngine);
        v("is_DoubleEngine", is_DoubleEngine);
        v("weather", weather);
        v("weatherId", weatherId);
        v("timer", timer);
        v("timeId", timeId);
        v("usedPermitGameplay", usedPermitGameplay);
        v("ScoreData", ScoreData);
        v("scoreRecords", scoreRecords);
        v("stationStopped", stationStopped);
        v("tripStartHour", tripStartHour);
        v("tripEndHour", tripEndHour);
        v("tripStops", tripStops);
        v("agendaIcons", agendaIcons);
        v("taskCompletedCount", taskCompletedCount);
        v("agendaCompletedCount", agendaCompletedCount);
    }
};
