#pragma once
// A vehicle's list of its doors.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class DoorData : public engine::Component {
    ENGINE_COMPONENT(DoorData)
  public:
    std::vector<engine::Ref<engine::Object>> doors;

    template <class V>
    void fields(V& v) {
        v("doors", doors);
    }
};
