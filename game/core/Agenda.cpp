/*
 * Sets the target of a career objective and writes it into the objective's text. The constructor
 * picks a target without a scenario; a later call with one replaces it for stops, accuracy and
 * timeliness and leaves it alone for the other types. The text is built on request from the stored
 * phrase, so one objective can be read in either speed unit.
 */
#include "game/core/Agenda.h"

#include <charconv>
#include <cmath>

#include "engine/core/Random.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/SimulationData.h"

Agenda::Agenda(AgendaType type, std::string phraseText, int permitId, int iconIndex, JobType jobType,
               Repeatable repeatable, std::string titleText, ScoreLevel level)
    : agendaName(type),
      agendaStatus(AgendaStatus::incomplete),
      agendaAvalibility(jobType),
      _agendaMultiple(repeatable),
      _agendaCategoryScoreType(level),
      _permitId(permitId),
      title(std::move(titleText)),
      phrase(std::move(phraseText)),
      icon(iconIndex) {
    ThresholdAssignment(nullptr);
}

void Agenda::ThresholdAssignment(const SimulationData* scenario) {
    if (scenario) {
        switch (agendaName) {
            case AgendaType::StationStop:
                // The start is not counted: 4 station ids give a target of 3. The size is made
                // signed before the subtraction, so an empty list gives -1 and not a huge unsigned
                // number.
                numbericalTarget = static_cast<float>(static_cast<int>(scenario->stationIDs->size()) - 1);
                break;
            case AgendaType::Accuracy:
            case AgendaType::Timeliness:
                numbericalTarget = 1.0f;
                break;
            default:
                break;  // the creation target stays
        }
        return;
    }
    switch (agendaName) {
        case AgendaType::Comfort: {
            // Without a player record the level counts as 1, the lowest band.
            const int level = MainController::playerdata ? MainController::playerdata->driverLevel : 1;
            if (level <= 3)
                numbericalTarget = static_cast<float>(engine::Random::range(25, 60));
            else if (level <= 7)
                numbericalTarget = static_cast<float>(engine::Random::range(40, 80));
            else
                numbericalTarget = static_cast<float>(engine::Random::range(60, 95));
            break;
        }
        case AgendaType::PayloadSpeed: {
            const int t = engine::Random::range(50, 131);
            const int step = engine::Random::range(0, 2) == 1 ? 10 : 5;
            // Moves up to the next multiple of step, by a full step when t already is one: 73
            // becomes 75 with step 5 and 80 with step 10, while 50 becomes 55 or 60.
            numbericalTarget = static_cast<float>(t + step - (t % step));
            break;
        }
        default:
            numbericalTarget = 0.0f;
            break;
    }
}

namespace {
std::string shortest(float value) {
    char buffer[32];
    // Gives 3 as "3", where std::to_string would give "3.000000".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}
}  // namespace

float Agenda::speedUnitFactor() {
    const OptionsData* options = MainController::optionData.get();
    const auto row = static_cast<std::size_t>(GamePlayEnumData::Speed_Unit);
    // Missing options, or a list too short to hold the row, count as km/h.
    const bool mph =
        options && row < options->gamePlayData.size() && options->gamePlayData[row].gamePlayToggle;
    return mph ? 1.2428f : 2.0f;
}

std::string Agenda::describe() const {
    return describe(speedUnitFactor());
}

std::string Agenda::describe(float unitFactor) const {
    std::string text = phrase.value_or("");
    std::string target;
    switch (agendaName) {
        case AgendaType::StationStop:
        case AgendaType::Comfort:
        case AgendaType::Accuracy:
        case AgendaType::Timeliness:
            target = shortest(numbericalTarget);
            break;
        case AgendaType::PayloadSpeed:
            // A stored 60 is shown as 120 in km/h and, rounded from 74.568, as 75 in mph.
            target = std::to_string(std::lrint(numbericalTarget * unitFactor));
            break;
        default:
            return text;
    }
    // The search resumes after the inserted target, so text just put in is not scanned again.
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + target.size()))
        text.replace(at, 1, target);
    return text;
}
