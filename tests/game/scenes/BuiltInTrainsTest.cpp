// The built-in vehicle templates as the train builder reads them, and the trains the drive builds
// from them (the freight diesel and the timber load come from the sample packages).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/spline/SplineController.h"
#include "game/trains/InteriorData.h"
#include "game/trains/PhysicalPosition.h"
#include "tests/support/DrivingSceneFixture.h"
#include "tests/support/VehicleFacing.h"

using namespace drivetest;

namespace {

struct BuiltInTrains : DrivingScene {
    BuiltInTrains() {
        // The fixture points the catalogue at stand-ins; these tests want the shipped templates.
        const std::vector<std::pair<int, const char*>> shipped = {
            {kStarterElectric, "Trains/StarterElectric"},
            {kRegionalSet, "Trains/RegionalSet"},
            {kPassengerCoaches, "Trains/PassengerCoach"},
            {kGoodsWagons, "Trains/GoodsWagon"}};
        for (const auto& [id, path] : shipped) entry(id)->local_link = path;
    }
};

bool inside(const engine::Object* o, const engine::Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

bool hasBoxBody(const engine::Object& o) {
    for (const auto* r : o.getComponents<engine::Renderer>())
        if (r->mesh.shape == engine::MeshShape::box && !r->materialDescriptions.empty()) return true;
    for (const engine::Object* c : o.children())
        if (hasBoxBody(*c)) return true;
    return false;
}

bool locomotiveKind(CoachModel kind) {
    return kind == CoachModel::Engine || kind == CoachModel::EngineReverse;
}

// What the builder needs of one vehicle template (or copy); the length range is the vehicle's class.
void expectVehicle(const engine::Object& v, float minLength, float maxLength) {
    SCOPED_TRACE(v.name);
    const auto* length = v.getComponent<TrainLength>();
    ASSERT_NE(length, nullptr);
    EXPECT_GE(length->length, minLength);
    EXPECT_LE(length->length, maxLength);
    EXPECT_GT(length->weight, 0.0f);
    EXPECT_NE(v.getComponent<CompartmentData>(), nullptr);
    EXPECT_TRUE(hasBoxBody(v));
    // A reference to the interior stays inside the vehicle, also in a copy of the vehicle alone (the
    // builder drops the interiors of repeated kinds).
    if (const auto* interior = v.getComponent<InteriorData>(); interior && interior->interior) {
        EXPECT_TRUE(inside(interior->interior.get(), v));
    }
    if (length->CoachType == CoachModel::Engine) {
        ASSERT_GT(v.childCount(), 0);
        EXPECT_NE(v.childAt(0)->child("cabin"), nullptr);
        EXPECT_NE(v.childAt(0)->child("interior"), nullptr);
    }
}

void expectCoachSet(const engine::Object& set, TrainType type) {
    const auto* config = set.getComponent<TrainConfigurationData>();
    ASSERT_NE(config, nullptr) << set.name;
    EXPECT_EQ(config->typeTrain, type);
    ASSERT_GT(set.childCount(), 0);
    EXPECT_EQ(config->percentage.size(), static_cast<std::size_t>(set.childCount()));
    for (const engine::Object* coach : set.children()) {
        expectVehicle(*coach, 13.5f, 26.5f);
        if (const auto* l = coach->getComponent<TrainLength>()) {
            EXPECT_FALSE(locomotiveKind(l->CoachType));
        }
    }
    // The default train of four coaches draws on every type.
    const std::vector<int> mix = TrainManager::CoachMix(4, config->percentage);
    EXPECT_EQ(std::accumulate(mix.begin(), mix.end(), 0), 4);
    for (int n : mix) EXPECT_GE(n, 1);
}

TEST_F(BuiltInTrains, TemplatesCarryWhatTheBuilderReads) {
    engine::Object* electric = engine::Resources::load("Trains/StarterElectric");
    ASSERT_NE(electric, nullptr);
    ASSERT_NE(electric->child("EnginePower"), nullptr);
    ASSERT_NE(electric->child("EngineModel"), nullptr);
    expectVehicle(*electric->child("EngineModel"), 17.5f, 20.5f);
    EXPECT_EQ(electric->child("EngineModel")->getComponent<TrainLength>()->CoachType, CoachModel::Engine);

    engine::Object* regional = engine::Resources::load("Trains/RegionalSet");
    ASSERT_NE(regional, nullptr);
    ASSERT_NE(regional->child("EnginePower"), nullptr);
    const engine::Object* set = regional->child("EngineModel");
    ASSERT_NE(set, nullptr);
    const auto* config = set->getComponent<TrainConfigurationData>();
    ASSERT_NE(config, nullptr);
    ASSERT_GE(set->childCount(), 6);
    EXPECT_EQ(config->percentage.size(), static_cast<std::size_t>(set->childCount()));
    for (const engine::Object* car : set->children()) expectVehicle(*car, 17.5f, 26.5f);
    EXPECT_EQ(set->childAt(0)->getComponent<TrainLength>()->CoachType, CoachModel::Engine);

    engine::Object* coaches = engine::Resources::load("Trains/PassengerCoach");
    ASSERT_NE(coaches, nullptr);
    ASSERT_NE(coaches->child("Coach"), nullptr);
    expectCoachSet(*coaches->child("Coach"), TrainType::passenger);

    engine::Object* wagons = engine::Resources::load("Trains/GoodsWagon");
    ASSERT_NE(wagons, nullptr);
    ASSERT_NE(wagons->child("Coach"), nullptr);
    expectCoachSet(*wagons->child("Coach"), TrainType::goods);
    int loadPoints = 0;
    for (const engine::Object* w : wagons->child("Coach")->children()) {
        EXPECT_EQ(w->getComponent<TrainLength>()->CoachType, CoachModel::Freight) << w->name;
        if (w->child("LoadPoint")) ++loadPoints;
    }
    EXPECT_GE(loadPoints, 1);
}

// Each kind of train from the catalogue: its vehicles in order, each laid over its own length and
// facing the way the train runs.
TEST_F(BuiltInTrains, TheDriveBuildsEveryVehicleOfEachTrain) {
    using K = CoachModel;
    struct Case {
        const char* name;
        int engine, coach, coaches, payload;
        std::vector<CoachModel> kinds;  // front to rear
        int loads;                      // vehicles carrying the payload
    };
    const std::vector<Case> cases = {
        // the drive's default: the first locomotive and coach set, four coaches
        {"electric and coaches",
         kStarterElectric,
         kPassengerCoaches,
         4,
         0,
         {K::Engine, K::Passenger, K::Passenger, K::Passenger, K::Restaurant},
         0},
        {"regional set",
         kRegionalSet,
         -1,
         4,
         0,
         {K::Engine, K::Passenger, K::Passenger, K::Restaurant, K::Passenger, K::EngineReverse},
         0},
        // five flat wagons carry the timber, two covered ones do not
        {"diesel and wagons",
         kFreightDiesel,
         kGoodsWagons,
         7,
         kTimber,
         {K::Engine, K::Freight, K::Freight, K::Freight, K::Freight, K::Freight, K::Freight, K::Freight},
         5},
    };
    packagesOnDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trip({1, 2}, c.engine, c.coach, c.coaches);
        scenario->payloadId = c.payload;
        ASSERT_TRUE(drive([] { return static_cast<bool>(Game::playerTrainManager); }));
        world.runFrame();
        EXPECT_TRUE(Game::failure.empty()) << Game::failure;
        ASSERT_EQ(vehicles(), static_cast<int>(c.kinds.size()));
        int loads = 0;
        const auto& pattern = Game::player->getComponent<TrainData>()->TrainPattern;
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            ASSERT_TRUE(pattern[k]) << k;
            const engine::Object& v = pattern[k]->object();
            expectVehicle(v, 13.5f, 26.5f);
            EXPECT_EQ(v.getComponent<TrainLength>()->CoachType, c.kinds[k]) << k;
            const auto* body = v.getComponent<PhysicalPosition>();
            ASSERT_NE(body, nullptr);
            ASSERT_TRUE(body->reference[0] && body->reference[1]) << k;
            const float front = body->reference[0]->getComponent<engine::SplineController>()->position();
            const float rear = body->reference[1]->getComponent<engine::SplineController>()->position();
            EXPECT_NEAR(std::fabs(front - rear), v.getComponent<TrainLength>()->length, 1e-3f) << k;
            testsupport::expectFacesItsFront(v);
            if (const engine::Object* point = v.child("LoadPoint")) loads += point->childCount() > 0 ? 1 : 0;
        }
        EXPECT_EQ(loads, c.loads);
        world.loadScene(1);
        world.runFrames(2);
    }
}

}  // namespace
