#pragma once
// The power model of the player's locomotive, on its "EnginePower" object (the first child of the
// locomotive point). The locomotive's content gives the power curve (the share of max_power at a
// speed, as a fraction of top_speed: keys of [fraction, share], straight lines between them, flat
// beyond the ends), top_speed and max_power; `init` weighs the train once it is built.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/trains/TrainData.h"

class EnginePowerCalculation : public engine::Component {
    ENGINE_COMPONENT(EnginePowerCalculation)
  public:
    std::vector<glm::vec2> power_curve;
    int top_speed = 0;
    int max_power = 0;
    engine::Ref<TrainData> trainData;
    float weight = 0.0f;
    float weight_factor = 1.25f;
    float double_heading = 1.0f;

    // What is wrong with the content for driving (no curve, a top speed of 0 or less), or "".
    std::string contentProblem() const;
    // The share of the curve at x.
    float curveAt(float x) const;

    // Weighs the train: weight, double heading and the weight factor.
    void init();
    // One frame of traction at throttle fraction t.
    float calculateSpeed(float current_speed, float throtle_percentage) const;
    // One frame of coasting resistance.
    float decelaration(float speed) const;
    // One frame of braking at the driving controls' brake fraction.
    float braking(float speed) const;

    // The weight factor of a counted weight: 1.25 at 100 or less down to 0.75 at 900 or more.
    static float weightFactorOf(float weight);

    template <class V>
    void fields(V& v) {
        v("power_curve", power_curve);
        v("top_speed", top_speed);
        v("max_power", max_power);
        v("trainData", trainData);
        v("weight", weight);
        v("weight_factor", weight_factor);
        v("double_heading", double_heading);
    }
};
