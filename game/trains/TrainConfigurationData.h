#pragma once
// The configuration of a coach set (the shares of its coach types) or of an integral set.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

// The kind of a train.
ENGINE_ENUM(TrainType, passenger = 0, goods = 1, express = 2, superfast = 3);

class TrainConfigurationData : public engine::Component {
    ENGINE_COMPONENT(TrainConfigurationData)
  public:
    // One entry per child coach template, in child order: 1 means exactly one coach of that type,
    // any other value the share in per cent of the remaining coaches.
    std::vector<int> percentage;
    TrainType typeTrain = TrainType::passenger;

    template <class V>
    void fields(V& v) {
        v("percentage", percentage);
        v("typeTrain", typeTrain);
    }
};
