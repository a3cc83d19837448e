#pragma once
// The parts of a vehicle template that the train builder keeps or removes: the interior holder,
// the exterior model switch and holder, and the list of doors. The cab and presentation code give
// them their behaviour; here they carry what the builder and the camera set-up read.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// A vehicle's interior holder.
class InteriorData : public engine::Component {
    ENGINE_COMPONENT(InteriorData)
  public:
    engine::Ref<engine::Object> interior;  // the vehicle's interior object; may be empty

    template <class V>
    void fields(V& v) {
        v("interior", interior);
    }
};

// Holder of a vehicle's exterior model (used on the player's train only).
class ExteriorData : public engine::Component {
    ENGINE_COMPONENT(ExteriorData)
  public:
    engine::Ref<engine::Object> exterior;

    template <class V>
    void fields(V& v) {
        v("exterior", exterior);
    }
};

// The exterior and interior model switch of the player's locomotive.
class ExteriorSwitch : public engine::Component {
    ENGINE_COMPONENT(ExteriorSwitch)
  public:
    engine::Ref<ExteriorData> exteriorData;

    template <class V>
    void fields(V& v) {
        v("exteriorData", exteriorData);
    }
};

// A vehicle's list of its doors.
class DoorData : public engine::Component {
    ENGINE_COMPONENT(DoorData)
  public:
    std::vector<engine::Ref<engine::Object>> doors;

    template <class V>
    void fields(V& v) {
        v("doors", doors);
    }
};
