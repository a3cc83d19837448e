#pragma once
// A list of spline point objects of the hand-laid test scene (TrainSpawnning).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class TrainPoints : public engine::Component {
    ENGINE_COMPONENT(TrainPoints)
  public:
    std::vector<engine::Ref<engine::Object>> train_points;

    template <class V>
    void fields(V& v) {
        v("train_points", train_points);
    }
};
