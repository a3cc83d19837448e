// One crowd figure: the choice of target, walks that arrive and stop, the idle snap to its point and
// what its removal leaves behind.
#include <gtest/gtest.h>

#include <vector>

#include "CrowdTestSupport.h"
#include "engine/core/Log.h"
#include "tests/support/Registries.h"

namespace {

using engine::Object;

// Runs the walks, as the crowd's manager does.
class WalkRunner : public engine::Component {
    // Has no data of its own and only owns the walk routines. Arrival deactivates the figure, so
    // the walks run on a separate object that stays active.
    ENGINE_COMPONENT(WalkRunner)
  public:
    template <class V>
    void fields(V&) {}
};

struct FigureScene {
    engine::World world{engine::WorldOptions{1.0 / 60.0, 7, false}};
    WalkRunner* runner = nullptr;
    Object* figure = nullptr;
    HumanMovement* movement = nullptr;

    FigureScene() {
        testsupport::resetAllRegistries();
        runner = engine::createObject("Runner")->addComponent<WalkRunner>();
        figure = makeFigure("Figure", nullptr);
        // makeFigure() leaves its figures inactive, as they wait in a pool, so it has to be
        // switched on before it can start.
        figure->setActive(true);
        movement = figure->addComponent<HumanMovement>();
        // The idle step snaps a figure to its point. With the figure as its own point, that snap
        // leaves it at the origin, where the distances in the tests are measured from.
        movement->point.reset(figure);
        world.runFrames(6);  // started and idle
    }
    ~FigureScene() { testsupport::resetAllRegistries(); }

    // Position and yaw are set before the door is registered, because registering stores the
    // position the door has at that moment as the one to aim for.
    Object* door(const glm::vec3& at, float yaw = 0.0f) {
        Object* d = engine::createObject("Door");
        d->transform.setPosition(at);
        d->transform.setEulerAngles({0.0f, yaw, 0.0f});
        HumanMovement::addDoorTarget(*d);
        return d;
    }
    // True sends the figure to the registered doors, false to the idle points.
    engine::RoutineHandle walk(bool entrain) {
        return runner->startRoutine(movement->MoveTowardsDoor(entrain));
    }
};

struct NearestCase {
    const char* name;
    std::vector<glm::vec3> registered;  // where each door stood when it was added
    std::vector<glm::vec3> now;         // where it stands when the walk begins
    int expected;
    glm::vec3 targetPos;
};

// The choice uses where the doors stand now, the aim uses the stored position. A door registered
// at 2 and now at 3 still beats one at 6, yet the figure heads for 2. A door registered at 1 and
// now at 9 loses to one at 5.
TEST(HumanMovement, WalksToTheDoorNearestNowAimingAtItsStoredPosition) {
    const NearestCase cases[] = {
        {"nearest of three",
         {{0, 0, 5}, {0, 0, 2}, {0, 0, 9}},
         {{0, 0, 5}, {0, 0, 2}, {0, 0, 9}},
         1,
         {0, 0, 2}},
        {"a tie takes the first", {{3, 0, 0}, {-3, 0, 0}}, {{3, 0, 0}, {-3, 0, 0}}, 0, {3, 0, 0}},
        {"a door that moved away", {{0, 0, 1}, {0, 0, 5}}, {{0, 0, 9}, {0, 0, 5}}, 1, {0, 0, 5}},
        {"a door that moved a little", {{0, 0, 2}, {0, 0, 6}}, {{0, 0, 3}, {0, 0, 6}}, 0, {0, 0, 2}},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.name);
        FigureScene scene;
        std::vector<Object*> doors;
        for (const glm::vec3& p : c.registered) doors.push_back(scene.door(p));
        // Moving the doors only after all are registered leaves their stored positions behind,
        // which sets the two kinds of position apart.
        for (std::size_t i = 0; i < doors.size(); ++i) doors[i]->transform.setPosition(c.now[i]);
        // No frame is run before the checks: the routine has picked its target by the time
        // startRoutine() returns.
        scene.walk(true);
        EXPECT_EQ(scene.movement->target.get(), doors[static_cast<std::size_t>(c.expected)]);
        EXPECT_EQ(scene.movement->targetPos, c.targetPos);
        EXPECT_TRUE(scene.movement->isloaded);
    }
}

struct ArrivalCase {
    const char* name;
    glm::vec3 door;
    float yaw;
};

TEST(HumanMovement, WalkersReachTheirTargetAndStop) {
    const ArrivalCase cases[] = {
        {"ahead", {0, 0, 3}, 0},
        {"behind, turned", {-2, 0, -2}, 135},
        {"higher than the figure", {1, 1.5f, 2.5f}, 0},
        {"lower than the figure", {0, -2, 2}, 90},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.name);
        FigureScene scene;
        scene.door(c.door, c.yaw);
        engine::RoutineHandle h = scene.walk(true);
        // Half a second in, the figure must still be on its way for the walk animation to be seen.
        scene.world.runFrames(30);
        EXPECT_EQ(scene.figure->getComponent<engine::Animator>()->getInteger("animint"), 1);
        EXPECT_EQ(scene.movement->playingAnim, "walk");
        // The limit of 1800 frames is 30 seconds of world time; a figure that circles its target
        // without arriving fails here.
        ASSERT_TRUE(scene.world.runUntil([&] { return !scene.world.isRunning(h); }, 60 * 30));
        const glm::vec3 at = scene.figure->transform.position();
        EXPECT_FALSE(scene.figure->activeSelf());
        // Only x and z count for the arrival, since the doors may stand higher or lower than the
        // figure. The small extra allows for rounding.
        EXPECT_LE(glm::length(glm::vec2(at.x - c.door.x, at.z - c.door.z)),
                  HumanMovement::targetReach + 1e-4f);
        EXPECT_FLOAT_EQ(at.y, 0.0f) << "a figure walks at its own height";
        scene.world.runFrames(10);
        EXPECT_EQ(scene.figure->transform.position(), at) << "an arrived figure stands still";
    }
}

TEST(HumanMovement, AlightingWalksToTheNearestIdlePoint) {
    FigureScene scene;
    Object* idle = engine::createObject("Idle Positions");
    std::vector<engine::Ref<Object>> points;
    // The nearest point is neither first nor last in the list: from the origin the distances are
    // about 6.1, 2.2 and 4.1, so index 1 is expected.
    for (float z : {6.0f, 2.0f, 4.0f}) {
        Object* p = engine::createObject("Idle", idle);
        p->transform.setPosition({1.0f, 0.0f, z});
        points.emplace_back(p);
    }
    HumanMovement::setIdleTargets(points);
    // The capture has to be open before the walk begins, because the line is logged as soon as the
    // routine starts.
    engine::LogCapture log;
    engine::RoutineHandle h = scene.walk(false);
    EXPECT_TRUE(
        log.contains("Deeeeeeeeeeettttttttttttrrrrrrrrraaaaaaaaaaaaaaaaiiiiiiiiiiiiiinnnnnnnnnnnnnn"));
    EXPECT_EQ(scene.movement->target.get(), points[1].get());
    ASSERT_TRUE(scene.world.runUntil([&] { return !scene.world.isRunning(h); }, 60 * 30));
    EXPECT_LE(glm::length(scene.figure->transform.position() - glm::vec3(1, 0, 2)),
              HumanMovement::targetReach + 1e-4f);
}

TEST(HumanMovement, NothingToWalkToEndsTheWalkWhereTheFigureStands) {
    FigureScene scene;
    engine::LogCapture log;
    engine::RoutineHandle h = scene.walk(true);
    // The routine ends within startRoutine(), before a frame has passed. Unlike an arrival, this
    // leaves the figure active.
    EXPECT_FALSE(scene.world.isRunning(h));
    EXPECT_TRUE(log.contains("nowhere to walk to"));
    EXPECT_TRUE(scene.figure->activeSelf());
    EXPECT_FALSE(scene.movement->target);
}

TEST(HumanMovement, TheIdleStepWaitsForItsPointThenSnapsToIt) {
    engine::World world;
    testsupport::resetAllRegistries();
    Object* figure = makeFigure("Figure", nullptr);
    figure->setActive(true);
    auto* m = figure->addComponent<HumanMovement>();
    // Without a point the idle step holds back: ten frames leave the figure at the origin, though
    // its animator already has its speed.
    world.runFrames(10);
    EXPECT_EQ(figure->transform.position(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(m->animator->speed, 1.5f);
    EXPECT_FALSE(m->isloaded);

    Object* point = engine::createObject("Idle");
    point->transform.setPosition({2.0f, 0.0f, 3.0f});
    point->transform.setEulerAngles({0.0f, 45.0f, 0.0f});
    m->point.reset(point);
    // One frame is enough for the snap to position and rotation; the idle animation is checked a
    // frame later.
    world.runFrames(1);
    EXPECT_LT(glm::length(figure->transform.position() - glm::vec3(2, 0, 3)), 1e-5f);
    EXPECT_LT(glm::length(figure->transform.eulerAngles() - glm::vec3(0, 45, 0)), 1e-3f);
    world.runFrames(1);
    EXPECT_EQ(m->playingAnim, "idle");
    EXPECT_EQ(m->animator->getInteger("animint"), 0);
}

TEST(HumanMovement, RemovingTheComponentStopsTheFigureAndEndsItsWalk) {
    FigureScene scene;
    // Far enough that the figure is still walking after 20 frames, so the removal interrupts a
    // walk in progress.
    scene.door({0, 0, 20});
    engine::RoutineHandle h = scene.walk(true);
    scene.world.runFrames(20);
    // Fetched from the figure because it is read again after the movement component is gone.
    engine::Animator* animator = scene.figure->getComponent<engine::Animator>();
    ASSERT_EQ(animator->getInteger("animint"), 1);
    scene.movement->destroy();
    scene.world.runFrames(1);
    EXPECT_EQ(animator->getInteger("animint"), 0);
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    // Taken after the frame in which the component was removed, so the later comparison shows that
    // the leftover routine no longer moves the figure.
    const glm::vec3 at = scene.figure->transform.position();
    scene.world.runFrames(2);
    EXPECT_FALSE(scene.world.isRunning(h));
    EXPECT_EQ(scene.figure->transform.position(), at);
}

TEST(HumanMovement, FiguresMirrorTheSharedTargetListsWhenTheyHaveEntries) {
    FigureScene scene;
    Object* d = scene.door({0, 0, 2});
    scene.world.runFrames(1);
    ASSERT_EQ(scene.movement->possibleTargetsPublic.size(), 1u);
    EXPECT_EQ(scene.movement->possibleTargetsPublic[0].get(), d);
    // Clearing empties the shared door list and the stored positions with it, but the figure's own
    // copy keeps its last entry, as it is refreshed only from a list that has entries.
    HumanMovement::clearDoorTargets();
    scene.world.runFrames(1);
    EXPECT_EQ(scene.movement->possibleTargetsPublic.size(), 1u) << "an empty list is not copied";
    EXPECT_TRUE(HumanMovement::possibleTargetspos.empty());
}

}  // namespace
