#pragma once
// The info component of the payload info object: the payload records of its items.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/PayLoadClass.h"

class PayLoadInfo : public engine::Component {
    ENGINE_COMPONENT(PayLoadInfo)

    std::vector<engine::Ref<PayLoadClass>> payLoadClass;

    template <class V>
    void fields(V& v) {
        v("payLoadClass", payLoadClass);
    }
};
