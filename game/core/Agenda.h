#pragma once
// One career objective, saved inside the career record.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"
#include "game/core/EngineClass.h"
#include "game/core/SerializationCorvantis.h"

class SimulationData;

ENGINE_ENUM(AgendaType, StationStop = 0, Pantograph = 1, Comfort = 2, Accuracy = 3, Timeliness = 4,
            Headlight = 5, Cabinlight = 6, Wiper = 7, Door = 8, PayloadSpeed = 9);
ENGINE_ENUM(AgendaStatus, complete = 0, incomplete = 1);
ENGINE_ENUM(Repeatable, yes = 0, no = 1);
ENGINE_ENUM(ScoreLevel, Average = 0, Good = 1, Great = 2, Perfect = 3, Null = 4);

// Two integers made with every objective and left at 0.
struct AgendaData {
    int id = 0;
    int novality = 0;

    template <class V>
    void fields(V& v) {
        v("id", id);
        v("novality", novality);
    }
};

class Agenda : public SerializationCorvantis {
  public:
    AgendaType agendaName = AgendaType::StationStop;
    AgendaStatus agendaStatus = AgendaStatus::incomplete;
    JobType agendaAvalibility = JobType::Mixed;
    Repeatable _agendaMultiple = Repeatable::yes;
    ScoreLevel _agendaCategoryScoreType = ScoreLevel::Null;
    int _permitId = 0;
    float numbericalTarget = 0.0f;
    std::optional<std::string> title;   // none in a record made without values
    std::optional<std::string> phrase;  // rich text; "#" marks where the target is shown
    int icon = 0;
    AgendaData agenda_Data;

    // An empty objective (the record reader fills it).
    Agenda() = default;
    // A template objective: status incomplete and the creation target.
    Agenda(AgendaType type, std::string phrase, int permitId, int icon, JobType jobType,
           Repeatable repeatable, std::string title, ScoreLevel level);
    // A copy with every field.
    std::shared_ptr<Agenda> copy() const { return std::make_shared<Agenda>(*this); }

    // Without a scenario: the creation target (comfort by driver level, a payload speed limit,
    // else 0). With one: the scenario target (station stops after the start; 1 for accuracy and
    // timeliness; the creation target for the other types).
    void ThresholdAssignment(const SimulationData* scenario);

    // The description as the player reads it, the same on the objectives panel, the career
    // confirmation and the debriefing: every "#" becomes the target, for stops, comfort, accuracy and
    // timeliness as its shortest number ("3", "2.5"), for a speed limit in the player's unit (target ×
    // unit factor, whole); the other types keep their description as stored.
    std::string describe(float speedUnitFactor) const;
    // With the unit of the saved options (km/h: 2, mph: 1.2428).
    std::string describe() const;
    static float speedUnitFactor();

    template <class V>
    void fields(V& v) {
        v("agendaName", agendaName);
        v("agendaStatus", agendaStatus);
        v("agendaAvalibility", agendaAvalibility);
        v("_agendaMultiple", _agendaMultiple);
        v("_agendaCategoryScoreType", _agendaCategoryScoreType);
        v("_permitId", _permitId);
        v("numbericalTarget", numbericalTarget);
        v("title", title);
        v("phrase", phrase);
        v("icon", icon);
        v("agenda_Data", agenda_Data);
    }
};

using AgendaList = SharedList<std::shared_ptr<Agenda>>;
