#pragma once
// The info component of the coach info object: the coach records of its items.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/CoachClass.h"

class CoachInfo : public engine::Component {
    ENGINE_COMPONENT(CoachInfo)

    std::vector<engine::Ref<CoachClass>> coachClass;

    template <class V>
    void fields(V& v) {
        v("coachClass", coachClass);
    }
};
