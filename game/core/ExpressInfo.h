#pragma once
// The info component of the express services (no place among the catalogue's info objects).
#include <vector>

#include "engine/core/Component.h"
#include "game/core/ExpressClass.h"

class ExpressInfo : public engine::Component {
    ENGINE_COMPONENT(ExpressInfo)

    std::vector<engine::Ref<ExpressClass>> expressClass;

    template <class V>
    void fields(V& v) {
        v("expressClass", expressClass);
    }
};
