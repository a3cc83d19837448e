#pragma once
// The vehicles of a train in formation order from the front: entry 0 the leading locomotive, then
// the second locomotive of a double-headed train, then the coaches or wagons. Filled by the train
// builder and never reordered (turning a train leaves it as it is).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/trains/CompartmentData.h"

class TrainData : public engine::Component {
    ENGINE_COMPONENT(TrainData)
  public:
    std::vector<engine::Ref<CompartmentData>> TrainPattern;

    template <class V>
    void fields(V& v) {
        v("TrainPattern", TrainPattern);
    }
};
