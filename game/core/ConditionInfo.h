#pragma once
// The info component of the condition info object: the condition records of its items.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/ConditionClass.h"

class ConditionInfo : public engine::Component {
    ENGINE_COMPONENT(ConditionInfo)

    std::vector<engine::Ref<ConditionClass>> conditionClass;

    template <class V>
    void fields(V& v) {
        v("conditionClass", conditionClass);
    }
};
