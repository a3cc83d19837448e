#pragma once
// Marks a payload's content object; it has no data and no behaviour.
#include "engine/core/Component.h"

class PayLoadData : public engine::Component {
    ENGINE_COMPONENT(PayLoadData)

    template <class V>
    void fields(V&) {}
};
