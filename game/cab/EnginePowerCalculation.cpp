/*
 * Turns throttle, brake and train weight into speed, one frame at a time. Each step function takes
 * a speed and returns the new one, so the caller chains them and keeps the result. init has to run
 * once the vehicles are in the train data, because its weight factor scales traction, coasting and
 * braking alike.
 */
#include "game/cab/EnginePowerCalculation.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/cab/DrivingController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainLength.h"

ENGINE_REGISTER_COMPONENT(EnginePowerCalculation)

std::string EnginePowerCalculation::contentProblem() const {
    if (top_speed <= 0) return "its power model has no top speed";
    if (power_curve.empty()) return "its power model has no power curve";
    return {};
}

float EnginePowerCalculation::curveAt(float x) const {
    if (power_curve.empty()) return 0.0f;
    if (x <= power_curve.front().x) return power_curve.front().y;
    for (std::size_t i = 1; i < power_curve.size(); ++i) {
        const glm::vec2 a = power_curve[i - 1];
        const glm::vec2 b = power_curve[i];
        // Keys (0, 1) and (0.5, 0.6) give 0.8 at x 0.25. The width test keeps the division off a
        // segment of no width.
        if (x <= b.x) return b.x > a.x ? a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y) : b.y;
    }
    return power_curve.back().y;
}

float EnginePowerCalculation::weightFactorOf(float w) {
    // A weight of 500 gives r 0.25 and so a factor of 1.0.
    const float r = (w - 100.0f) / 800.0f * 0.5f;
    return 1.25f - std::clamp(r, 0.0f, 0.5f);
}

void EnginePowerCalculation::init() {
    weight = 0.0f;
    if (TrainData* data = trainData.get()) {
        for (std::size_t i = 0; i < data->TrainPattern.size(); ++i) {
            CompartmentData* vehicle = data->TrainPattern[i].get();
            const TrainLength* length = vehicle ? vehicle->lengthData.get() : nullptr;
            if (!length) continue;
            switch (length->CoachType) {
                case CoachModel::Engine:
                    weight += length->weight;
                    // An engine in second place raises traction by 1.3, but not coasting or
                    // braking.
                    if (i == 1) double_heading = 1.3f;
                    break;
                case CoachModel::SeatedEngine:
                    break;
                default:
                    weight += length->weight;
                    break;
            }
        }
    }
    weight_factor = weightFactorOf(weight);
}

float EnginePowerCalculation::calculateSpeed(float v, float t) const {
    const float share = top_speed > 0 ? curveAt(v / static_cast<float>(top_speed)) : 0.0f;
    // Share 0.8, max_power 1000 and half throttle give 400, or 3.2 speed units a second at factor
    // 1.
    const float p = std::trunc(share * static_cast<float>(max_power) * t);
    return v + double_heading * (weight_factor * (engine::Time::deltaTime() * p * 0.008f));
}

float EnginePowerCalculation::decelaration(float v) const {
    return v + weight_factor * (engine::Time::deltaTime() * v * -0.012f);
}

float EnginePowerCalculation::braking(float v) const {
    const DrivingController* controls = DrivingController::current();
    const float b = controls ? controls->brakeCounterTranslation : 0.0f;
    // Can fall below zero; ApplySpeeds clamps the result.
    return v + b * -5.5f * engine::Time::deltaTime() * weight_factor * 1.5f;
}
