#pragma once
// The career's objective templates (a component of the career screen's object): the 13 objectives
// every scenario's list is copied from, built anew for each generation pass, and the objective
// pictures by Agenda::icon.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Agenda.h"

class AgendaController : public engine::Component {
    ENGINE_COMPONENT(AgendaController)

    static constexpr int kTemplateCount = 13;

    std::vector<std::shared_ptr<Agenda>> agendas;  // the templates, in table order
    std::vector<std::string> icon;                 // the objective pictures (resource paths)

    template <class V>
    void fields(V& v) {
        v("icon", icon);
    }

    // Builds the 13 templates anew (new objects, each with its creation target).
    void Init();
};
