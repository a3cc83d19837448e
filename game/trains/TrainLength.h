#pragma once
// A vehicle's template record: its length between its two spline points, its kind and its weight.
#include "engine/core/Component.h"
#include "game/trains/CoachModel.h"

class TrainLength : public engine::Component {
    ENGINE_COMPONENT(TrainLength)
  public:
    // Distance along the track between the vehicle's front and rear spline points.
    float length = 0.0f;
    int category = 0;
    float wheel_pos1 = 0.0f;
    float wheel_pos2 = 0.0f;
    float offset = 0.0f;
    CoachModel CoachType = CoachModel::Passenger;
    float weight = 0.0f;

    template <class V>
    void fields(V& v) {
        v("length", length);
        v("category", category);
        v("wheel_pos1", wheel_pos1);
        v("wheel_pos2", wheel_pos2);
        v("offset", offset);
        v("CoachType", CoachType);
        v("weight", weight);
    }
};
