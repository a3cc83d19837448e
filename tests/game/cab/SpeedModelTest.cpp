// The power model and one frame of speed integration: traction (quantised), coasting, both ways of
// braking, the clamps, the follower's signed speed and the rounded readout.
#include <cmath>

#include "CabFixture.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainLength.h"

namespace {
using cabtest::CabScene;

TEST(EnginePowerCalculationTest, TheTrainIsWeighedByItsCountedVehicles) {
    engine::World world;
    struct Case {
        std::vector<std::pair<CoachModel, float>> vehicles;
        float weight, factor, doubleHeading;
    };
    const std::vector<Case> cases = {
        {{{CoachModel::Engine, 50.0f}}, 50.0f, 1.25f, 1.0f},
        {{{CoachModel::Engine, 100.0f}, {CoachModel::Passenger, 400.0f}}, 500.0f, 1.0f, 1.0f},
        {{{CoachModel::Engine, 1000.0f}, {CoachModel::Freight, 1000.0f}}, 2000.0f, 0.75f, 1.0f},
        // a second locomotive doubles the heading; a seated one adds no weight and no heading
        {{{CoachModel::Engine, 100.0f}, {CoachModel::Engine, 100.0f}}, 200.0f, 1.1875f, 1.3f},
        {{{CoachModel::Engine, 100.0f}, {CoachModel::SeatedEngine, 900.0f}}, 100.0f, 1.25f, 1.0f},
        {{{CoachModel::Engine, 100.0f}, {CoachModel::EngineReverse, 100.0f}, {CoachModel::Engine, 100.0f}},
         300.0f,
         1.125f,
         1.0f},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        // Each case gets its own point in the shared world, with the vehicles as its children. The
        // pattern lists compartments, and each compartment points at the length component that
        // carries the type and the weight, so both links are set before init() is called.
        engine::Object* point = world.createObject("point");
        auto* data = point->addComponent<TrainData>();
        for (const auto& [model, weight] : cases[k].vehicles) {
            engine::Object* v = world.createObject("vehicle", point);
            auto* length = v->addComponent<TrainLength>();
            length->CoachType = model;
            length->weight = weight;
            auto* c = v->addComponent<CompartmentData>();
            c->lengthData = length;
            data->TrainPattern.emplace_back(c);
        }
        auto* power = point->addComponent<EnginePowerCalculation>();
        power->trainData = data;
        power->init();
        EXPECT_FLOAT_EQ(power->weight, cases[k].weight);
        EXPECT_FLOAT_EQ(power->weight_factor, cases[k].factor);
        EXPECT_FLOAT_EQ(power->double_heading, cases[k].doubleHeading);
    }
}

// An empty string means the content is usable. The problems are provoked one at a time: no curve,
// then a curve without a top speed, then both present.
TEST(EnginePowerCalculationTest, ContentWithoutACurveOrATopSpeedIsRefused) {
    EnginePowerCalculation power;
    EXPECT_NE(power.contentProblem(), "");
    power.power_curve = {{0.0f, 1.0f}};
    EXPECT_NE(power.contentProblem(), "") << "no top speed";
    power.top_speed = 160;
    EXPECT_EQ(power.contentProblem(), "");
    // the curve between and beyond its keys
    power.power_curve = {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
    // 0.25 lies halfway between the keys at 0 and 0.5, so the value is halfway between 1 and 0.5.
    // Outside the keys the nearest end key's value holds.
    EXPECT_FLOAT_EQ(power.curveAt(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(power.curveAt(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(power.curveAt(2.0f), 0.0f);
}

// One ApplySpeeds from a speed, a throttle and a brake (manual braking) or none (automatic).
TEST_F(CabScene, OneFrameOfIntegration) {
    const float wf = power->weight_factor;  // an empty train: 1.25
    struct Case {
        const char* name;
        float speed, throttle;
        int manual;  // Accelsimple
        float brakeLever;
        float expected;
    };
    // The expected values are built in the order traction, coasting, brake, and coasting works on
    // the speed after traction. With a factor of 1.25, a power of 500 adds 5 per second, coasting
    // at 50 takes 0.75 per second, and a full brake takes 10.3125 per second.
    auto traction = [&](float p) { return wf * dt() * p * 0.008f; };
    auto coast = [&](float v) { return v + wf * dt() * v * -0.012f; };
    auto brake = [&](float b) { return b * 5.5f * dt() * wf * 1.5f; };
    const std::vector<Case> cases = {
        {"throttle 0.5, manual brake 0.01", 50.0f, 0.5f, 1, 0.01f,
         coast(50.0f + traction(500.0f)) - brake(0.01f)},
        // 1000 x 0.0009 = 0.9 is cut to 0: no traction at all
        {"quantised traction", 50.0f, 0.0009f, 1, 0.0f, coast(50.0f)},
        {"automatic, throttle at 0.01: full brake", 50.0f, 0.01f, 0, 0.0f,
         coast(50.0f + traction(10.0f)) - brake(1.0f)},
        {"braking below 0 stops at 0", 0.05f, 0.0f, 1, 1.0f, 0.0f},
        {"above maxspeed: no traction, clamped", 250.0f, 1.0f, 1, 0.01f, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed and the braking mode are static and outlive a case, so each case writes all
        // four inputs. The lever translations are set directly, without going through the
        // counters.
        PlayerTrainManager::speed = c.speed;
        PlayerTrainManager::Accelsimple = c.manual;
        controls->accCounterTranslation = c.throttle;
        controls->brakeCounterTranslation = c.brakeLever;
        supervisor->ApplySpeeds();
        EXPECT_NEAR(PlayerTrainManager::speed, c.expected, 1e-4f);
        EXPECT_GE(PlayerTrainManager::speed, 0.0f);
    }
}

TEST_F(CabScene, AutomaticBrakingFollowsTheShortfallOfTheAcceleration) {
    controls->accCounterTranslation = 0.5f;
    struct Case {
        float speed_dt_per_s, fraction;
    };
    for (const Case& c : std::vector<Case>{{0.2f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.1f / 2.2f}, {-5.0f, 1.0f}}) {
        SCOPED_TRACE(c.speed_dt_per_s);
        EXPECT_NEAR(supervisor->simpleAccelation(c.speed_dt_per_s * dt()), c.fraction, 1e-5f);
    }
    // At a throttle of 0.01 the brake is full whatever the acceleration, even for a gain of 1 in a
    // single frame.
    controls->accCounterTranslation = 0.01f;
    EXPECT_EQ(supervisor->simpleAccelation(1.0f), 1.0f);
}

TEST_F(CabScene, TheFollowerIsSignedByTheDirectionAndTheReadoutRoundsHalvesToEven) {
    PlayerTrainManager::Accelsimple = 1;
    controls->brakeCounterTranslation = 0.0f;
    supervisor->powerCalculator = nullptr;  // no power model: the speed stays as set
    struct Case {
        Direction direction;
        float speed;
        float unit;
        const char* readout;
    };
    // The first three products are exact halves in binary: 2.5 reads 2, 3.5 reads 4 and 6.5 reads
    // 6. Rounding halves up would show 3 and 7 for the first and third rows. The last row, 124.28,
    // is an ordinary rounding.
    const std::vector<Case> cases = {{Direction::forward, 1.25f, 2.0f, "2"},
                                     {Direction::backward, 1.75f, 2.0f, "4"},
                                     {Direction::backward, 3.25f, 2.0f, "6"},
                                     {Direction::forward, 100.0f, 1.2428f, "124"}};
    for (const Case& c : cases) {
        train->direction = c.direction;
        supervisor->speed_unitRange = c.unit;
        PlayerTrainManager::speed = c.speed;
        supervisor->ApplySpeeds();
        // The follower is compared with the speed read back after the call, so the check covers
        // the conversion and its sign: 1.25 forward gives 0.25625, and 1.75 backward gives
        // -0.35875.
        const float v = PlayerTrainManager::speed;
        EXPECT_FLOAT_EQ(train->current_speed, c.direction == Direction::forward ? v * 0.205f : v * -0.205f);
        EXPECT_EQ(readouts[TextTypes::trainSpeed], c.readout) << v * c.unit;
    }
}

}  // namespace
