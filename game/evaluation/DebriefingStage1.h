#pragma once
// The debriefing's first page: the trip in one sentence, the career objectives with the ones reached
// marked (career mode), and the four trip scores counting up in their circles, 0.3 s apart, then
// their total (the penalty counted off). Next slides on to the second page.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/ScreenType.h"
#include "game/evaluation/ScoreClass.h"

class DebriefingStage1 : public ScreenType {
    ENGINE_COMPONENT(DebriefingStage1)
  public:
    std::array<engine::Ref<engine::Object>, 3> stage1Objects;  // summary, objectives, scores
    engine::Ref<engine::Text> journeyInfo;
    engine::Ref<engine::Text> totalTargets;
    std::array<engine::Ref<ScoreClass>, 5> scores;  // four trip scores, then the total
    engine::Ref<engine::Object>
        objectiveSample;  // an objective card: children "status", "icon", "name", "description"
    engine::Ref<engine::Object> objectiveContentArea;
    std::vector<std::string> agendaIcon;  // the objectives' pictures, by Agenda::icon
    bool agendaCardInstantiated = false;

    void onOpen() override;
    void onNextButtonPressed() override;
    void InitializePerformanceCirles();
    engine::Routine Stage1();
    engine::Routine initiateAgendaCards();
    engine::Routine ScoreGathering();
    engine::Routine Spin(engine::Ref<ScoreClass> score, int type);

    struct Summary {
        std::string locomotive, from, to;
        float startHour = 8.0f, endHour = 8.0f;
        bool failed = false;
        int stopsMade = 0, stops = 0;
    };
    // The summary sentence, and the game minutes from the start hour to the end hour (across
    // midnight: the clock wraps from 24 to 0).
    static std::string summarySentence(const Summary& s);
    static int travelMinutes(float startHour, float endHour);
    // A trip score as the debriefing shows it: the record kept at the trip end.
    static float tripScore(int type);

    template <class V>
    void fields(V& v) {
        v("stage1Objects", stage1Objects);
        v("journeyInfo", journeyInfo);
        v("totalTargets", totalTargets);
        v("scores", scores);
        v("objectiveSample", objectiveSample);
        v("objectiveContentArea", objectiveContentArea);
        v("agendaIcon", agendaIcon);
        v("agendaCardInstantiated", agendaCardInstantiated);
    }
};
