#pragma once
// The career objectives during a drive, reached as InputController::taskController: a button (and
// Tab) that opens and closes the list of objective cards, with the number of objectives still open,
// and the judging of the objectives as the trip reaches values (CompletedTask).
//
// An objective is met when its target is at most the value reached: stops made, the comfort score
// (whole), stops rated at the asked level or better, a cab feature used (target 0). A speed limit is
// the other way round: it is met when the trip's highest speed is at most the target. A met
// objective ticks its cards and counts once per card in GameData::agendaCompletedCount.
//
// The registry initialises the panel only in career mode; CompletedTask is called in every mode and
// finds no cards outside it. When the scene brings no panel, `build` lays one out in code.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/Agenda.h"
#include "game/evaluation/ObjectiveClass.h"

class TaskController : public engine::Component {
    ENGINE_COMPONENT(TaskController)
  public:
    engine::Ref<engine::Canvas> container;
    engine::Ref<engine::Button> TaskButton;
    engine::Ref<engine::Text> agendaCount;
    engine::Ref<engine::Object> agendaLayout;
    engine::Ref<engine::Object> taskMenu;
    engine::Ref<engine::Object> agendaSample;
    std::vector<engine::Ref<ObjectiveClass>> agendaCard;
    std::vector<std::string> agendaIcon;  // the objective pictures (sprites), by Agenda::icon

    // The objectives' symbols by Agenda::icon, as the career screen lists them: accuracy, timeliness,
    // comfort, stops, speed, pantograph, cab light, headlight, wiper.
    static const std::vector<std::string>& pictures();

    // Lays a panel out under `parent` and returns it.
    static TaskController* build(engine::World& world, engine::Object* parent);

    void initialize();
    // Re-checks the open objectives of a type against a reached value (for comfort, accuracy and
    // timeliness the value comes from the trip's scores), then shows the open count.
    void CompletedTask(AgendaType _agenda, int thersholdRange);
    void ChangeCardState(AgendaType _agenda);
    void DestoryCard();
    void ChangeTaskCategory();
    void ToggleTaskMenu();
    void PauseEventFired(bool _ispaused);
    void StationStopEventFired(bool _isstation);
    void RenderCamEventFired(bool _renderCam);
    // Tab works the panel's button as a click would.
    void update() override;

    // The value an objective is judged on.
    static int reachedValue(const Agenda& agenda, int thersholdRange);
    static bool isMet(const Agenda& agenda, int value);
    // The objectives of the drive not yet complete.
    static int openCount();

    template <class V>
    void fields(V& v) {
        v("container", container);
        v("TaskButton", TaskButton);
        v("agendaCount", agendaCount);
        v("agendaLayout", agendaLayout);
        v("taskMenu", taskMenu);
        v("agendaSample", agendaSample);
    }

  private:
    void setCanvas(bool enabled);
    bool initialised_ = false;
};
