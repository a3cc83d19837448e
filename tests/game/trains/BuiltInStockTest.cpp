// The built-in rolling stock (assets/resources/Trains) builds into working trains, for the player
// and as computer-driven trains, each vehicle facing the way its train runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/spline/SplineComponents.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainData.h"
#include "tests/game/trains/TrainTestSupport.h"
#include "tests/support/VehicleFacing.h"

namespace {

// A scene copy of a named part of a built-in resource, as the spawners make them.
engine::Object* partOf(const std::string& resource, const std::string& part) {
    // A missing resource or part is recorded as a failure, but the function still returns, with
    // null, and the caller goes on. The loaded resource itself stays as it is; callers get a new
    // copy each time, so several trains can be built from one part.
    engine::Object* t = engine::Resources::load(resource);
    EXPECT_NE(t, nullptr) << resource;
    engine::Object* p = t ? t->child(part) : nullptr;
    EXPECT_NE(p, nullptr) << resource << " has no part " << part;
    return p ? engine::instantiate(*p) : nullptr;
}

// Vehicle k hangs between points k and k + 1, so a train of 7 vehicles needs 8 points. A failed
// assertion in here leaves only this helper, and the calling test carries on.
void expectLaidByLength(const TrainController& train) {
    auto& pattern = train.object().getComponent<TrainData>()->TrainPattern;
    std::vector<TrackItem*> points = trainPoints(train);
    ASSERT_EQ(points.size(), pattern.size() + 1);
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        ASSERT_TRUE(pattern[k]);
        ASSERT_TRUE(pattern[k]->lengthData) << "vehicle " << k << " has its TrainLength";
        EXPECT_GT(pattern[k]->lengthData->length, 0.0f);
        // The absolute value is taken because positions may rise or fall from the front of the
        // train to its rear, depending on the way it was laid.
        EXPECT_NEAR(std::fabs(pointPosition(points[k]) - pointPosition(points[k + 1])),
                    pattern[k]->lengthData->length, 1e-3f);
        auto* body = pattern[k]->object().getComponent<PhysicalPosition>();
        // The body is compared with the midpoint in space, while the check above measures the
        // distance between the same two points by their track positions.
        glm::vec3 mid =
            (points[k]->object().transform.position() + points[k + 1]->object().transform.position()) * 0.5f;
        EXPECT_LT(glm::length(body->transform().position() - mid), 1e-3f);
    }
    EXPECT_EQ(pattern[0]->lengthData->CoachType, CoachModel::Engine);
}

TEST(BuiltInStock, MixableAndIntegralTrainsBuildForThePlayerAndAsComputerTrains) {
    // The program registers the engine's component kinds at start-up; the content uses them.
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    engine::registerPhysicsComponents();
    engine::registerAnimComponents();
    engine::registerSplineComponents();
    struct Case {
        std::string engine;
        std::string coaches;  // empty: an integral set
        int count;
        // With separate coaches the locomotive comes on top of the count, so 6 coaches make 7
        // vehicles. For an integral set the count already covers the whole train, so 6 stays 6.
        std::size_t vehicles;
    };
    for (const Case& c : std::vector<Case>{{"Trains/StarterElectric", "Trains/PassengerCoach", 6, 7},
                                           {"Trains/StarterElectric", "Trains/GoodsWagon", 4, 5},
                                           {"Trains/RegionalSet", "", 6, 6}}) {
        SCOPED_TRACE(c.engine + " " + c.coaches);
        TrainWorld w("two_stations.json");
        // Both trains are built in the same world, the player's first, and at different stops, so
        // the second is laid while the first is still there.
        for (bool computer : {false, true}) {
            // Opened before the parts are loaded, so warnings from loading count as well as those
            // from building. Each pass has its own capture and is judged alone.
            engine::LogCapture log;
            // For the computer pass Game::player becomes an object other than the root the train
            // is built under, so the new train is not the player's.
            if (computer) Game::player.reset(engine::createObject("trainPlayer"));
            TrackItem* stop = w.stop(computer ? "East P1 B" : "West P1 F");
            engine::Object* model = partOf(c.engine, "EngineModel");
            engine::Object* power = partOf(c.engine, "EnginePower");
            engine::Object* root = engine::createObject(computer ? "ai" : "player");
            engine::Object* returned = nullptr;
            // The handler writes to a variable that lives for one pass only. The subscription is
            // kept so it can be removed after the build; left in place, it would write to a dead
            // variable when the next train is returned.
            auto s =
                w.trainManager->EnginePointReturnEvent.subscribe([&](engine::Object* p) { returned = p; });
            if (c.coaches.empty()) {
                w.trainManager->startRoutine(
                    w.trainManager->varnelTrainGeneratingOnpoint(stop, c.count, root, model, power, nullptr));
            } else {
                w.trainManager->startRoutine(w.trainManager->varnelTrainGeneratingOnepoint(
                    stop, c.count, root, model, partOf(c.coaches, "Coach"), power, nullptr, false, false));
            }
            // The build is a routine that may spread over several frames, so the test waits for
            // the event with a limit of 5, and the assertion below stops it if no train came.
            w.world.runUntil([&] { return returned != nullptr; }, 5);
            w.trainManager->EnginePointReturnEvent.unsubscribe(s);
            ASSERT_NE(returned, nullptr);
            w.world.runFrames(3);
            auto* train = returned->getComponent<TrainController>();
            EXPECT_EQ(returned->getComponent<TrainData>()->TrainPattern.size(), c.vehicles);
            // Compares with the very object passed in, so the power unit must be moved under the
            // returned point and not replaced by a copy.
            EXPECT_EQ(power->parent(), returned) << "the power unit rides under the locomotive point";
            expectLaidByLength(*train);
            // The null check matters because a failed assertion in expectLaidByLength does not end
            // this test, so an empty pattern entry can still get here.
            for (const auto& vehicle : returned->getComponent<TrainData>()->TrainPattern)
                if (vehicle) testsupport::expectFacesItsFront(vehicle->object());
            EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << log.text();
            EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
        }
    }
}

}  // namespace
