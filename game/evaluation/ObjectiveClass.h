#pragma once
// One objective card (a copy of the card template): its tick, shown once the objective is met, its
// picture, name and description, and the type of the objective it shows. The objectives panel, the
// career screens and the debriefing fill it; it has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Agenda.h"

class ObjectiveClass : public engine::Component {
    ENGINE_COMPONENT(ObjectiveClass)
  public:
    engine::Ref<engine::Object> status;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> objectiveName;
    engine::Ref<engine::Text> objectiveDescription;
    AgendaType agendaType = AgendaType::StationStop;

    template <class V>
    void fields(V& v) {
        v("status", status);
        v("icon", icon);
        v("objectiveName", objectiveName);
        v("objectiveDescription", objectiveDescription);
        v("agendaType", agendaType);
    }
};
