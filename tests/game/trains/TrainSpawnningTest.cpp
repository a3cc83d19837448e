// The test train spawner: vehicle centres nose to tail from the start position, one vehicle every
// second frame, and the built-in test set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "game/trains/TrainLength.h"
#include "game/trains/TrainSpawnning.h"

namespace {

using engine::Object;

// A test set of vehicles with the given lengths in place of the built-in one.
class TestSetOverride {
  public:
    // The lengths are captured by copy, since the loader runs later, when a spawner loads the set.
    // The vehicles become children of the model in the order given, which is also the order in
    // which they are laid out.
    explicit TestSetOverride(std::vector<float> lengths) {
        engine::Resources::registerBuiltin(TrainSpawnning::testSetPath, [lengths](engine::World& w) {
            Object* root = w.createTemplate("Engine_Test");
            Object* model = w.createObject("EngineModel", root);
            for (std::size_t i = 0; i < lengths.size(); ++i) {
                Object* v = w.createObject("Vehicle" + std::to_string(i), model);
                v->addComponent<engine::SplineController>();
                v->addComponent<TrainLength>()->length = lengths[i];
            }
            return root;
        });
    }
    // Keeps the override from outlasting its test: the last test here loads the same path and
    // needs the built-in set.
    ~TestSetOverride() { engine::Resources::unregisterBuiltin(TrainSpawnning::testSetPath); }
};

struct SpawnScene {
    engine::World world;
    engine::Spline* track = nullptr;
    TrainSpawnning* spawner = nullptr;

    // The track is straight along z from the origin, so a distance on it equals a z coordinate. A
    // TestSetOverride must exist before the first frame, when the spawner loads its set.
    explicit SpawnScene(int position) {
        track = engine::createObject("Track")->addComponent<engine::Spline>(
            std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}});
        spawner = engine::createObject("Spawner")->addComponent<TrainSpawnning>();
        spawner->Track.reset(track);
        spawner->Position = position;
    }
    float placedAt(std::size_t i) const {
        return spawner->Train_Model[i]->getComponent<engine::SplineController>()->position();
    }
};

struct CentreCase {
    std::vector<float> lengths;
    int position;
    std::vector<float> centres;
};

// A centre is the start position plus the lengths of the vehicles before it plus half its own. For
// 18, 22, 22 from 0 that is 9, 18 + 11 = 29 and 40 + 11 = 51. An empty set must load and yield no
// centres.
TEST(TrainSpawnning, VehiclesStandNoseToTailFromThePosition) {
    const CentreCase cases[] = {
        {{20, 16}, 100, {110, 128}},
        {{18, 22, 22}, 0, {9, 29, 51}},
        {{25}, 40, {52.5f}},
        {{}, 100, {}},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lengths.size() << " vehicles at " << c.position);
        TestSetOverride set(c.lengths);
        SpawnScene scene(c.position);
        scene.world.runFrame();  // start
        ASSERT_TRUE(scene.spawner->engine_model);
        EXPECT_EQ(scene.spawner->Train_Model.size(), c.lengths.size());
        EXPECT_EQ(scene.spawner->Train_Model_Position, c.centres);
        // Two frames for each vehicle and one more for the routine to finish; the centres
        // themselves were known after the start frame.
        scene.world.runFrames(2 * static_cast<int>(c.lengths.size()) + 1);
        for (std::size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_FLOAT_EQ(scene.placedAt(i), c.centres[i]) << "vehicle " << i;
            EXPECT_NEAR(scene.spawner->Train_Model[i]->transform.position().z, c.centres[i], 1e-2f);
        }
        EXPECT_EQ(scene.world.runningRoutineCount(), 0) << "the routine ends after the last vehicle";
    }
}

TEST(TrainSpawnning, OneVehicleEverySecondFrame) {
    TestSetOverride set({10, 10, 10});
    SpawnScene scene(200);
    scene.world.runFrame();  // start: the routine begins
    // -1 stands for not placed yet. The start at 200 puts even the first centre at 205, so a
    // position above 0 proves that a vehicle was placed.
    std::vector<int> placedInFrame(3, -1);
    for (int frame = 1; frame <= 8; ++frame) {
        scene.world.runFrame();
        for (std::size_t i = 0; i < 3; ++i)
            if (placedInFrame[i] < 0 && scene.placedAt(i) > 0.0f) placedInFrame[i] = frame;
    }
    EXPECT_EQ(placedInFrame, (std::vector<int>{2, 4, 6}));
}

TEST(TrainSpawnning, TheBuiltInTestSetLoadsAndIsLaidOut) {
    engine::registerRenderComponents();
    SpawnScene scene(300);
    // One start frame and two per vehicle: ten frames are enough for four vehicles, and a longer
    // built-in set would need more.
    scene.world.runFrames(10);
    ASSERT_TRUE(scene.spawner->engine_model);
    ASSERT_GE(scene.spawner->Train_Model.size(), 2u);
    // Runs along the train as the edge where the next vehicle begins: its centre lies half a
    // length further, and the edge then moves on by the full length.
    float front = 300.0f;
    for (std::size_t i = 0; i < scene.spawner->Train_Model.size(); ++i) {
        Object* v = scene.spawner->Train_Model[i].get();
        const float half = v->getComponent<TrainLength>()->length / 2.0f;
        EXPECT_FLOAT_EQ(scene.placedAt(i), front + half) << v->name;
        front += 2.0f * half;
    }
}

}  // namespace
