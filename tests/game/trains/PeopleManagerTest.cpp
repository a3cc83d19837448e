// Platform crowds: crowd sizes by graphics level, the caps by pool and idle points, the alternating
// pools, boarding at the doors, alighting to the idle points, the developer key and the sample crowd
// content of route 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "CrowdTestSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/TrackChangeTechController.h"
#include "tests/support/Registries.h"

namespace {

using engine::Object;
using engine::Ref;

// Height is left out, because a figure and its target may differ in it without the figure having
// missed its target.
float horizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A placed set: distinct live figures of `pool`, each active at a distinct idle point of `platform`
// with a HumanMovement whose point is that idle point.
void expectPlacedOn(const std::vector<Ref<Object>>& set, Object* pool, Object* platform) {
    // The sets detect duplicates: insert reports false in its second member when the pointer is
    // already there, which would mean a figure used twice or two figures on one idle point.
    std::set<Object*> figures, points;
    Object* idle = platform->child(PeopleManager::idlePositionsName);
    for (const auto& ref : set) {
        Object* f = ref.get();
        // The fatal checks guard the dereferences that follow. They end this helper alone, so the
        // calling test carries on after a failure.
        ASSERT_NE(f, nullptr) << "an empty slot in a placed set";
        EXPECT_EQ(f->parent(), pool) << f->name;
        EXPECT_TRUE(f->activeSelf()) << f->name;
        EXPECT_TRUE(figures.insert(f).second) << f->name << " placed twice";
        auto* m = f->getComponent<HumanMovement>();
        ASSERT_NE(m, nullptr) << f->name;
        ASSERT_TRUE(m->point) << f->name;
        EXPECT_EQ(m->point->parent(), idle) << f->name;
        EXPECT_LT(glm::length(f->transform.position() - m->point->transform.position()), 1e-4f) << f->name;
        EXPECT_TRUE(points.insert(m->point.get()).second) << f->name << " shares an idle point";
    }
}

// An empty graphics value stands for no chosen level. The bounds are inclusive and concern the
// figures placed, while maxPeople is the manager's own limit.
struct GraphicsCase {
    std::optional<int> graphics;
    int maxPeople;
    int lowest;
    int highest;
};

TEST(PeopleManager, CrowdSizeFollowsTheGraphicsLevel) {
    // Level 1 halves the limit to 7 and gives a crowd of exactly 7. The other rows, including the
    // one without a level, keep 14 and draw a size from 10 to 13, so the limit itself is not
    // reached.
    const GraphicsCase cases[] = {
        {std::nullopt, 14, 10, 13}, {0, 14, 10, 13}, {1, 7, 7, 7}, {2, 14, 10, 13}, {3, 14, 10, 13},
    };
    for (const GraphicsCase& c : cases) {
        // The size is drawn at random, so several fixed seeds are tried. A failure can be repeated
        // from the seed in the trace.
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "graphics " << (c.graphics ? *c.graphics : -1) << " seed " << seed);
            CrowdScene scene(20, 20, c.graphics, seed);
            EXPECT_EQ(scene.manager->maxPeople, c.maxPeople);
            // With 20 idle points and 20 figures in each pool, neither can cap the crowd, and the
            // graphics level alone decides its size.
            Object* platform = makePlatform(20);
            scene.manager->SetPeople(platform);
            const int placed = liveFigures(scene.manager->peopleSet1);
            EXPECT_GE(placed, c.lowest);
            EXPECT_LE(placed, c.highest);
            EXPECT_EQ(placed, scene.manager->totalPeople);
            expectPlacedOn(scene.manager->peopleSet1, scene.pool1, platform);
        }
    }
}

// An empty idlePoints means the platform has no idle positions child at all, while 0 means the
// child exists without points. Both must give an empty set.
struct CapCase {
    const char* name;
    std::optional<int> idlePoints;
    int pool1;
    int pool2;
    int firstLowest, firstHighest;    // set 1, from pool 1
    int secondLowest, secondHighest;  // set 2, from pool 2
};

TEST(PeopleManager, SetsNeverReachPastTheirPoolOrTheIdlePoints) {
    // A set holds the smallest of the drawn size, the pool and the idle points: a draw of 10 to 13
    // with a pool of 3 gives 3. The row with a pool 1 of 4 also expects 4 from the 12 figures of
    // pool 2, so a size cut for the first set is not raised again for the second.
    const CapCase cases[] = {
        {"five idle points", 5, 20, 20, 5, 5, 5, 5},
        {"no idle positions child", std::nullopt, 20, 20, 0, 0, 0, 0},
        {"empty idle positions", 0, 20, 20, 0, 0, 0, 0},
        {"pool 2 smaller than the set", 20, 16, 3, 10, 13, 3, 3},
        {"pool 1 smaller than the set", 20, 4, 12, 4, 4, 4, 4},
        {"empty pool 2", 20, 16, 0, 10, 13, 0, 0},
    };
    for (const CapCase& c : cases) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            CrowdScene scene(c.pool1, c.pool2, std::nullopt, seed);
            Object* first = makePlatform(c.idlePoints, "First");
            Object* second = makePlatform(c.idlePoints, "Second");
            // The order matters: the first call draws from pool 1 and the second from pool 2,
            // which is how the expectations for the two sets are assigned.
            scene.manager->SetPeople(first);
            scene.manager->SetPeople(second);
            EXPECT_EQ(scene.manager->isIdlePosEmpty, !c.idlePoints || *c.idlePoints == 0);

            const auto& set1 = scene.manager->peopleSet1;
            const auto& set2 = scene.manager->peopleSet2;
            EXPECT_GE(static_cast<int>(set1.size()), c.firstLowest);
            EXPECT_LE(static_cast<int>(set1.size()), c.firstHighest);
            EXPECT_GE(static_cast<int>(set2.size()), c.secondLowest);
            EXPECT_LE(static_cast<int>(set2.size()), c.secondHighest);
            // Without idle points the sets are empty and there is nothing to compare, so the size
            // checks above are sufficient.
            if (c.idlePoints && *c.idlePoints > 0) {
                expectPlacedOn(set1, scene.pool1, first);
                expectPlacedOn(set2, scene.pool2, second);
            }
            // The running flag has to be clear even when nobody could be placed, or the manager
            // would appear busy to later calls.
            EXPECT_FALSE(scene.manager->isModuleRunning);
        }
    }
}

TEST(PeopleManager, PoolsAlternateAndAThirdSetWaitsForABoarding) {
    CrowdScene scene(20, 20);
    Object* a = makePlatform(12, "A");
    Object* b = makePlatform(12, "B");
    Object* c = makePlatform(12, "C");
    scene.manager->SetPeople(a);
    // The flag tells which pool is next. It turns true after set 1 and back to false after set 2,
    // so a third request would go to pool 1, whose figures are still standing on A.
    EXPECT_TRUE(scene.manager->swap);
    scene.manager->SetPeople(b);
    EXPECT_FALSE(scene.manager->swap);
    // These are copies of the lists, taken so that the state after the refused third call can be
    // compared with the state before it.
    const auto set1 = scene.manager->peopleSet1;
    const auto set2 = scene.manager->peopleSet2;

    scene.manager->SetPeople(c);
    EXPECT_EQ(scene.manager->people_set_in_place,
              (std::vector<std::string>{PeopleManager::set1Name, PeopleManager::set2Name}));
    EXPECT_EQ(scene.manager->peopleSet1, set1);
    EXPECT_EQ(scene.manager->peopleSet2, set2);
    EXPECT_FALSE(scene.manager->swap);
    EXPECT_FALSE(scene.manager->isModuleRunning);
    // Equal lists do not prove that the figures stayed put, so their places on A and B are checked
    // again as well.
    expectPlacedOn(set1, scene.pool1, a);
    expectPlacedOn(set2, scene.pool2, b);
}

TEST(PeopleManager, BoardingWithoutDoorTargetsOnlyMovesTheSetsName) {
    CrowdScene scene(20, 20);
    // No doors are created in this test, so the boarding finds no targets and the figures have
    // nowhere to walk.
    scene.manager->SetPeople(makePlatform(12));
    std::vector<glm::vec3> before;
    for (const auto& f : scene.manager->peopleSet1) before.push_back(f->transform.position());

    scene.run(scene.manager->EnTrainPeople());
    // The name changes lists as soon as the boarding starts, before its waiting time is over. The
    // lists therefore record which set a boarding has claimed and not whether its figures have
    // arrived.
    EXPECT_TRUE(scene.manager->people_set_in_place.empty());
    EXPECT_EQ(scene.manager->people_entrained, std::vector<std::string>{PeopleManager::set1Name});
    // 9.9 s and a further 0.2 s enclose the end of the 10 s wait, with the flag checked on both
    // sides of it.
    scene.runSeconds(9.9f);
    EXPECT_TRUE(scene.manager->isModuleRunning) << "the boarding waits 10 s";
    scene.runSeconds(0.2f);
    EXPECT_FALSE(scene.manager->isModuleRunning);

    for (std::size_t i = 0; i < before.size(); ++i) {
        Object* f = scene.manager->peopleSet1[i].get();
        EXPECT_EQ(f->transform.position(), before[i]) << f->name;
        EXPECT_TRUE(f->activeSelf()) << f->name;
        ASSERT_NE(f->getComponent<HumanMovement>(), nullptr) << f->name;
        EXPECT_EQ(f->getComponent<HumanMovement>()->type, 0) << f->name;
    }
}

// Boards set 1 of a 12-point platform at eight doors 2 units apart and checks each figure: it either
// stays at its idle point or rides at a door. Returns the number that boarded.
int boardAndCheck(CrowdScene& scene, Object* platform, const std::vector<Object*>& doors) {
    scene.manager->SetPeople(platform);
    scene.run(scene.manager->EnTrainPeople());
    // One second in, the walkers are under way but the boarding is not finished, so the walking
    // animation can be observed. Figures that stay behind have another type and are skipped.
    scene.runSeconds(1.0f);
    for (const auto& ref : scene.manager->peopleSet1) {
        auto* m = ref->getComponent<HumanMovement>();
        if (m->type != HumanMovement::walkingType) continue;
        EXPECT_EQ(ref->getComponent<engine::Animator>()->getInteger("animint"), 1) << ref->name;
        EXPECT_EQ(m->playingAnim, "walk") << ref->name;
    }
    // Together with the first second this makes 10.1 s, just past the 10 s wait, so the module
    // must be idle again.
    scene.runSeconds(9.1f);
    EXPECT_FALSE(scene.manager->isModuleRunning);

    int boarded = 0;
    for (const auto& ref : scene.manager->peopleSet1) {
        Object* f = ref.get();
        // Boarding is recognised by the parent, since a figure that enters the train is attached
        // to its door. It then rides hidden, without a live movement and with its animation
        // parameter back at 0.
        if (std::find(doors.begin(), doors.end(), f->parent()) != doors.end()) {
            ++boarded;
            EXPECT_FALSE(f->activeSelf()) << f->name;
            EXPECT_FALSE(hasLiveMovement(f)) << f->name;
            EXPECT_FLOAT_EQ(f->transform.localPosition.x, 0.0f) << f->name;
            EXPECT_FLOAT_EQ(f->transform.localPosition.y, 0.0f) << f->name;
            EXPECT_EQ(f->getComponent<engine::Animator>()->getInteger("animint"), 0) << f->name;
        } else {
            // The function returns an int, which rules out the ASSERT macros. A missing movement
            // is therefore recorded as a failure and the figure skipped, so the null pointer is
            // not used.
            auto* m = f->getComponent<HumanMovement>();
            if (!m) {
                ADD_FAILURE() << f->name << " neither boarded nor stayed";
                continue;
            }
            EXPECT_EQ(m->type, HumanMovement::stayingType) << f->name;
            EXPECT_TRUE(f->activeSelf()) << f->name;
            EXPECT_LT(glm::length(f->transform.position() - m->point->transform.position()), 1e-4f)
                << f->name;
        }
    }
    return boarded;
}

TEST(PeopleManager, BoardingWalksFiguresToTheNearestDoorAndIntoTheTrain) {
    // Whether a figure boards is random, so one seed might give no boarders or no stayers. Summing
    // over four seeds lets both outcomes be required.
    int boarded = 0, stayed = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        CrowdScene scene(20, 20, std::nullopt, seed);
        Object* platform = makePlatform(12);
        std::vector<Object*> doors = makeDoors(8, 2.0f);
        int b = boardAndCheck(scene, platform, doors);
        boarded += b;
        stayed += static_cast<int>(scene.manager->peopleSet1.size()) - b;
    }
    EXPECT_GT(boarded, 0);
    EXPECT_GT(stayed, 0) << "one figure in five stays on the platform";
}

TEST(PeopleManager, AlightingWalksToTheIdlePointsAndParksTheSet) {
    CrowdScene scene(20, 20, std::nullopt, 3);
    Object* platform = makePlatform(12);
    std::vector<Object*> doors = makeDoors(8, 2.0f);
    // Alighting needs figures that are already riding. This fatal check stops the test if the
    // chosen seed boarded nobody, as the loops over the riders would then pass without testing
    // anything.
    ASSERT_GT(boardAndCheck(scene, platform, doors), 0);
    const std::vector<Ref<Object>> set = scene.manager->peopleSet1;
    // Riders are picked out by being inactive, which after a boarding distinguishes them from the
    // figures that stayed on the platform. The list has to be built before DeTrainPeople makes
    // them active again.
    std::vector<Object*> riders;
    for (const auto& f : set)
        if (!f->activeSelf()) riders.push_back(f.get());

    scene.run(scene.manager->DeTrainPeople());
    EXPECT_TRUE(scene.manager->people_entrained.empty());
    ASSERT_EQ(HumanMovement::possibleTargets2.size(), scene.manager->idlePos.size());
    for (Object* f : riders) {
        // At the start of alighting a rider returns from its door to the pool and becomes visible.
        // Its point is the figure itself and not yet an idle point.
        EXPECT_EQ(f->parent(), scene.pool1) << f->name;
        EXPECT_TRUE(f->activeSelf()) << f->name;
        auto* m = f->getComponent<HumanMovement>();
        ASSERT_NE(m, nullptr) << f->name;
        EXPECT_EQ(m->type, HumanMovement::walkingType);
        EXPECT_EQ(m->point.get(), f);
    }

    // The walks start 0.2 s apart; none is longer than about 3.5 units at 0.5 units a second.
    const float started = 0.2f * static_cast<float>(set.size() + 1);
    scene.runSeconds(started + 8.0f);
    for (Object* f : riders) {
        EXPECT_FALSE(f->activeSelf()) << f->name << " is still walking";
        // A figure may go to whichever idle point it was given, so the nearest one is searched
        // for. A walk stops within targetReach of its target and not exactly on it, which explains
        // the tolerance.
        float nearest = 1e9f;
        for (const auto& p : scene.manager->idlePos)
            nearest = std::min(nearest, horizontalDistance(f->transform.position(), p->transform.position()));
        EXPECT_LE(nearest, HumanMovement::targetReach + 1e-3f) << f->name;
    }

    // After the walks the complete set is moved far away, including those who never boarded. The
    // figures are active again and have no movement, so the pool can be used for another platform.
    scene.runSeconds(2.2f);
    for (const auto& f : set) {
        EXPECT_EQ(f->transform.position(), glm::vec3(-1000.0f)) << f->name;
        EXPECT_TRUE(f->activeSelf()) << f->name;
        EXPECT_FALSE(hasLiveMovement(f.get())) << f->name;
    }
}

TEST(PeopleManager, DeveloperKeyListsTheBoardedSets) {
    for (bool developer : {true, false}) {
        SCOPED_TRACE(developer ? "developer" : "player");
        CrowdScene scene(20, 20, std::nullopt, 1, developer);
        scene.manager->SetPeople(makePlatform(12, "A"));
        scene.manager->SetPeople(makePlatform(12, "B"));
        // The two boardings are started back to back with no time run between them. Each takes one
        // of the waiting sets, which leaves both names in the list the key prints.
        scene.run(scene.manager->EnTrainPeople());
        scene.run(scene.manager->EnTrainPeople());
        ASSERT_EQ(scene.manager->people_entrained.size(), 2u);

        // Capturing starts after the boardings, so lines logged during the preparation do not mix
        // with the answer to the key.
        engine::LogCapture log;
        engine::Input& input = engine::Input::of(scene.world);
        // The tap is scheduled relative to the current frame because the scene has already run
        // some. Four frames then leave room for the press to be seen and handled.
        input.play(engine::InputScript().tapKey(input.frame() + 1, engine::Key::L));
        scene.world.runFrames(4);
        std::vector<std::string> lines;
        for (const auto& l : log.lines())
            if (l.text.rfind("people_entrained", 0) == 0) lines.push_back(l.text);
        if (developer)
            EXPECT_EQ(lines, (std::vector<std::string>{"people_entrained0\tpeopleSet1",
                                                       "people_entrained1\tpeopleSet2"}));
        else
            EXPECT_TRUE(lines.empty());
    }
}

}  // namespace

// ---------------------------------------------------------------- sample content

namespace {

TEST(PeopleManager, EveryPassengerPlatformOfRoute1GetsIdlePointsBesideItsTrain) {
    engine::World world;
    // The registries are shared between tests, so they are cleared before the route is built and
    // again at the end, keeping its items out of the tests that follow.
    testsupport::resetAllRegistries();
    const RouteDescription route =
        RouteDescription::load(std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/valley_line.json");
    BuiltRoute built = RouteBuilder::build(route);
    ASSERT_FALSE(built.network.stopPoints.empty());
    // The return value counts the stop points that have idle positions, not the ones newly added.
    // A second call therefore gives the same number.
    EXPECT_EQ(PeopleManager::addIdlePositionsBelow(*built.stations),
              static_cast<int>(built.network.stopPoints.size()));
    EXPECT_EQ(PeopleManager::addIdlePositionsBelow(*built.stations),
              static_cast<int>(built.network.stopPoints.size()))
        << "adding again keeps the points there";

    for (PlatformController* stop : built.network.stopPoints) {
        SCOPED_TRACE(stop->object().name);
        Object* idle = stop->object().child(PeopleManager::idlePositionsName);
        ASSERT_NE(idle, nullptr);
        // 14 is the highest maxPeople of any graphics level in the table above, so the idle points
        // do not limit the crowd on this route.
        ASSERT_GE(idle->childCount(), 14) << "room for the largest crowd";
        TrackItem* item = stop->trackItem();
        engine::Spline* track = item->connected_track.get();
        // The platform's side of the track seen along the track's own forward direction.
        const bool forward = stop->direction == Direction::forward;
        // The platform side is given as seen by the train, so it flips for a stop in the backward
        // direction. Forward with right gives +1 and backward with right gives -1, while backward
        // with left gives +1 again.
        const float side = (forward == (stop->platformPosition == PlatFormPosition::right)) ? 1.0f : -1.0f;
        for (Object* p : idle->children()) {
            const glm::vec3 at = p->transform.position();
            // The point is projected onto the track. The cross product of up and the tangent
            // points to the right of the track, for example +x for a track along +z, and
            // multiplying by side makes the offset positive on the platform side.
            const float s = track->nearestDistance(at);
            const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), track->tangentAt(s)));
            const float lateral = glm::dot(at - track->pointAt(s), right) * side;
            EXPECT_GT(lateral, 3.0f) << p->name << " stands on the platform side, clear of the train";
            EXPECT_LT(lateral, 5.0f) << p->name;
            // Behind means against the direction of travel, so the subtraction is reversed for a
            // backward stop. With a forward stop at 300, an idle point at 280 is 20 behind.
            const float behind = forward ? item->track_position - s : s - item->track_position;
            EXPECT_GT(behind, 5.0f) << p->name << " stands along the train, behind its front";
            EXPECT_LT(behind, 150.0f) << p->name;
            // Facing the track.
            EXPECT_LT(glm::dot(p->transform.forward(), right * side), -0.8f) << p->name;
        }
    }
    testsupport::resetAllRegistries();
}

TEST(PeopleManager, TheSampleCrowdStandsOnARoute1Platform) {
    // The component types are registered before the prefab is loaded, since the prefab is made up
    // of those components.
    engine::registerAnimComponents();
    engine::registerRenderComponents();
    PeopleManager::registerTypes();
    engine::World world;
    // A graphics level stored by an earlier test could reduce the crowd to 7 and break the
    // expectation of at least 10 below.
    engine::Prefs::deleteAll();
    testsupport::resetAllRegistries();
    const RouteDescription route =
        RouteDescription::load(std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/valley_line.json");
    BuiltRoute built = RouteBuilder::build(route);
    PeopleManager::addIdlePositionsBelow(*built.stations);

    Object* prefab = engine::Resources::load("People/PeopleManager");
    ASSERT_NE(prefab, nullptr);
    Object* crowd = engine::instantiate(*prefab);
    crowd->setActive(true);
    // The copy gets one active frame before it is examined, so that the manager can collect its
    // sample figures.
    world.runFrame();
    auto* manager = crowd->getComponent<PeopleManager>();
    ASSERT_NE(manager, nullptr);
    // The first pool has to supply the largest crowd of 14, while 7 in the second is enough for
    // the reduced level.
    EXPECT_GE(static_cast<int>(manager->peopleSamples1.size()), 14);
    EXPECT_GE(static_cast<int>(manager->peopleSamples2.size()), 7);
    for (const auto& f : manager->peopleSamples1) {
        ASSERT_NE(f->getComponent<engine::Animator>(), nullptr) << f->name;
        EXPECT_TRUE(f->getComponent<engine::Animator>()->hasParameter("animint")) << f->name;
        EXPECT_FALSE(f->activeSelf()) << f->name << " waits off stage";
    }

    PlatformController* kirchwald = built.network.stop("Kirchwald P1 F");
    ASSERT_NE(kirchwald, nullptr);
    manager->SetPeople(&kirchwald->object());
    EXPECT_GE(manager->peopleSet1.size(), 10u);
    expectPlacedOn(manager->peopleSet1, Object::find(PeopleManager::pool1Name), &kirchwald->object());
    // Placing a figure does not start its animation at once. A few frames let the movement
    // components run and choose the idle animation.
    world.runFrames(5);
    for (const auto& f : manager->peopleSet1)
        EXPECT_EQ(f->getComponent<HumanMovement>()->playingAnim, "idle");
    testsupport::resetAllRegistries();
}

}  // namespace
