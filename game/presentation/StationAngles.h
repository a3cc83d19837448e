#pragma once
// A station's own camera views, on the object that holds its stop item, in the order the station
// category lists them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/presentation/AngleClass.h"

class StationAngles : public engine::Component {
    ENGINE_COMPONENT(StationAngles)
  public:
    std::vector<engine::Ref<AngleClass>> Angle;

    template <class V>
    void fields(V& v) {
        v("Angle", Angle);
    }
};
