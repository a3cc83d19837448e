// Vehicle bodies between their spline points, parked while a far computer train runs reduced; wheel
// spinning; crash colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainData.h"
#include "game/trains/WheelData.h"
#include "game/trains/WheelType.h"
#include "tests/game/trains/TrainTestSupport.h"
#include "tests/support/Registries.h"

namespace {

// Walks the train's pattern in order, so index 0 is the first vehicle. The callers dereference the
// results without a check, so each vehicle must carry its PhysicalPosition.
std::vector<PhysicalPosition*> bodies(const TrainController& train) {
    std::vector<PhysicalPosition*> out;
    for (const auto& c : train.object().getComponent<TrainData>()->TrainPattern)
        out.push_back(c->object().getComponent<PhysicalPosition>());
    return out;
}

bool isFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Checks a body against the midpoint of its two reference points and the line from the first to
// the second. A dot product above 0.9999 allows a tilt of about 0.8 degrees. The points must lie
// apart, since normalizing a zero difference yields no usable direction.
void expectBetweenItsPoints(const PhysicalPosition& body) {
    glm::vec3 a = body.reference[0]->transform.position();
    glm::vec3 b = body.reference[1]->transform.position();
    glm::vec3 at = body.transform().position();
    EXPECT_LT(glm::length(at - (a + b) * 0.5f), 1e-3f);
    EXPECT_GT(glm::dot(body.transform().forward(), glm::normalize(b - a)), 0.9999f)
        << "the body's forward axis points from its front point to its rear point";
}

TEST(VehicleBodies, HangBetweenTheirPointsAfterTheFramesMovement) {
    TrainWorld w("terminus.json");
    w.switchNamed("Endhaven Throat")->switchTracks = true;
    TrainController* train = w.buildSimple("Endhaven P2 F", 3);
    train->isPlayer = true;
    w.drive(train, 25.0f);
    // The sample is taken right after a frame, so a body placed before its points had moved would
    // be off by that frame's travel. With one check per 100 frames, 30 places along the route are
    // compared.
    for (int i = 0; i < 3000; ++i) {  // over the throat and round the bend of the main track
        w.world.runFrame();
        if (i % 100 == 0)
            for (PhysicalPosition* body : bodies(*train)) expectBetweenItsPoints(*body);
    }
    for (PhysicalPosition* body : bodies(*train)) {
        EXPECT_FALSE(body->isAI);
        EXPECT_FALSE(body->parked());
    }
}

TEST(VehicleBodies, TwoPointsAtOnePlaceKeepTheBodysRotation) {
    TrainWorld w("two_stations.json");
    TrainController* train = w.buildSimple("West P1 F", 1);
    w.world.runFrame();
    PhysicalPosition* body = bodies(*train)[0];
    glm::quat before = body->transform().rotation();
    // Putting both points at one place makes their difference zero, which gives no direction to
    // turn the body to. The call to place() follows directly, with no frame in between to move the
    // points apart again.
    body->reference[1]->transform.setPosition(body->reference[0]->transform.position());
    body->place();
    // A rotation built from a zero direction would hold NaN, so this is checked apart from the
    // comparison with the earlier rotation. The midpoint of two equal points is that same point,
    // hence the exact comparison of positions below.
    EXPECT_TRUE(isFinite(body->transform().rotation()));
    EXPECT_EQ(body->transform().rotation(), before);
    EXPECT_EQ(body->transform().position(), body->reference[0]->transform.position());
}

TEST(VehicleBodies, AFarComputerTrainIsParkedAndComesBackInTheSameFrame) {
    TrainWorld w("two_stations.json");
    engine::Object* root = engine::createObject("ai");
    engine::Object* returned = nullptr;
    w.trainManager->EnginePointReturnEvent.subscribe([&](engine::Object* p) { returned = p; });
    w.trainManager->startRoutine(w.trainManager->varnelTrainGeneratingOnepoint(
        w.stop("West P1 F"), 2, root, makeVehicle("Loco", 20.0f, CoachModel::Engine),
        makeCoachSet({{18.0f, CoachModel::Passenger}}, {100}), nullptr, nullptr, false, false));
    w.world.runFrame();  // the second step: the train is there
    ASSERT_NE(returned, nullptr);
    auto* driver = returned->addComponent<AITrainManager>();  // attached right after the build
    // Switched off before the next frame runs, so the bodies never see this driver active until
    // the test turns it on further down.
    driver->soundActive = false;
    auto* train = returned->getComponent<TrainController>();

    // Undecided for the first frames: placed even though the driver is inactive.
    w.world.runFrames(2);
    for (PhysicalPosition* body : bodies(*train)) {
        EXPECT_FALSE(body->isAI);
        expectBetweenItsPoints(*body);
    }
    // Two frames have passed undecided; within these three more the bodies must have taken the
    // train for a computer train and moved to the parking place.
    w.world.runFrames(3);
    for (PhysicalPosition* body : bodies(*train)) {
        EXPECT_TRUE(body->isAI);
        EXPECT_TRUE(body->parked());
        EXPECT_EQ(body->transform().position(), PhysicalPosition::kParking);
    }
    // A single frame has to do both: clear the parked state and put the body back between its
    // points. Checking parked() alone would miss a body still lying at the parking place.
    driver->soundActive = true;
    w.world.runFrame();
    for (PhysicalPosition* body : bodies(*train)) {
        EXPECT_FALSE(body->parked());
        expectBetweenItsPoints(*body);
    }
    // Parking again takes one frame, because isAI is already settled and only the driver's
    // soundActive has changed.
    driver->soundActive = false;
    w.world.runFrame();
    for (PhysicalPosition* body : bodies(*train))
        EXPECT_EQ(body->transform().position(), PhysicalPosition::kParking);
}

TEST(VehicleBodies, ADriverAttachedLateIsStillFound) {
    TrainWorld w("two_stations.json");
    TrainController* train = w.buildSimple("West P1 F", 1);
    // Ten frames is longer than the five in which the test above expects a decision, so a body
    // that looked for a driver only at the start would fail here.
    w.world.runFrames(10);
    PhysicalPosition* body = bodies(*train)[0];
    EXPECT_FALSE(body->isAI) << "no driver yet: undecided";
    train->object().addComponent<AITrainManager>()->soundActive = false;
    w.world.runFrames(2);
    EXPECT_TRUE(body->isAI);
    EXPECT_TRUE(body->parked());
}

TEST(Wheels, TurnAboutTheirOwnAxisUnlessPaused) {
    engine::World world;
    testsupport::resetAllRegistries();
    engine::Object* vehicle = engine::createObject("Wagon");
    auto* wheels = vehicle->addComponent<WheelData>();
    // The axle sits two levels below the vehicle, under the bogie, so the wheel list must be
    // filled from deeper than the direct children.
    engine::Object* axle = engine::createObject("Axle", engine::createObject("Bogie", vehicle));
    axle->addComponent<WheelType>();
    world.runFrame();
    ASSERT_EQ(wheels->wheel.size(), 1u);
    // A turn by t about x is stored as x = sin(t/2), w = cos(t/2), so twice atan2(x, w) gives t
    // back with its sign: -30 degrees reads as -30. This holds only while the axle turns about x
    // alone.
    auto angle = [&] {
        const glm::quat& q = axle->transform.localRotation;
        return glm::degrees(2.0f * std::atan2(q.x, q.w));
    };

    struct Case {
        const char* what;
        bool pauseMenu;
        bool paused;
        int direction;
        float speed;
        // At speed 2 the wheels make 120 degrees a second, that is 60 for each unit of speed. Over
        // the quarter second below, the defaults reach 30 degrees and the reversed case -30.
        float degreesPerSecond;
    };
    bool paused = false;
    for (const Case& c : std::vector<Case>{{"no pause menu yet", false, false, 1, 2.0f, 0.0f},
                                           {"defaults", true, false, 1, 2.0f, 120.0f},
                                           {"reversed", true, false, -1, 2.0f, -120.0f},
                                           {"standing", true, false, 1, 0.0f, 0.0f},
                                           {"paused", true, true, 1, 2.0f, 0.0f}}) {
        // The hook holds a reference to the local flag, so the value assigned on the next line is
        // the one it returns. It must not be called once this test has returned. A null hook
        // stands for the first case, in which the wheels stay still.
        PauseHook::isPaused = c.pauseMenu ? std::function<bool()>([&] { return paused; }) : nullptr;
        paused = c.paused;
        wheels->direction = c.direction;
        wheels->speed = c.speed;
        // Back to no rotation for each case, otherwise the angles of earlier cases would add up.
        axle->transform.localRotation = glm::quat(1, 0, 0, 0);
        world.runFrames(15);  // a quarter second at 60 frames a second
        EXPECT_NEAR(angle(), c.degreesPerSecond * 0.25f, 0.05f) << c.what;
    }
    testsupport::resetAllRegistries();
}

TEST(CrashColliders, TriggerBoxesWithFrozenBodies) {
    engine::World world;
    engine::Object* player = engine::createObject("player");
    engine::Object* last = engine::createObject("compartment5");
    TrainManager::AddCrashCollider(player, last);
    // Both ends of the train are held to the same setup. The null checks are assertions because
    // the lines after them dereference the box and the body.
    for (engine::Object* o : {player, last}) {
        auto* box = o->getComponent<engine::BoxCollider>();
        auto* body = o->getComponent<engine::Rigidbody>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_EQ(box->size, glm::vec3(2, 2, 2));
        EXPECT_EQ(body->mass, 100.0f);
        EXPECT_FALSE(body->useGravity);
        EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::FreezeAll);
    }
}

}  // namespace
