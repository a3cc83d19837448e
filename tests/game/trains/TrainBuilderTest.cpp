// The train builder: the coach mix, both builders' layout and timing, the trimming of computer-driven
// trains, the interior rule and the payload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/trains/CabComponent.h"
#include "game/trains/CabController.h"
#include "game/trains/CabObject.h"
#include "game/trains/CameraShakeValue.h"
#include "game/trains/CompartmentSoundManager.h"
#include "game/trains/ExteriorData.h"
#include "game/trains/ExteriorSwitch.h"
#include "game/trains/InteriorData.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/SoundData.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainManagerPosition.h"
#include "game/trains/WheelData.h"
#include "tests/game/trains/ScenarioSupport.h"
#include "tests/game/trains/TrainTestSupport.h"

namespace {

// Feeds CoachMix a table of train lengths and percentages and compares the count it returns for
// each coach type, then checks that the counts together never exceed the requested number.
TEST(CoachMix, CountsPerTypeAndClampedTotal) {
    struct Case {
        int N;
        std::vector<int> pct;
        std::vector<int> counts;
    };
    // With N = 2 and shares 34/33/33 the largest share ends with 0, because the two smaller ones
    // already take one coach each. With N = 8 and 1/60/40 the 1 percent type still gets a coach,
    // and 60 percent gets the 5 left after 1 and 2.
    for (const Case& c : std::vector<Case>{
             {8, {1, 60, 40}, {1, 5, 2}},
             {5, {50, 50}, {3, 2}},  // the earlier of two equal shares takes the remainder
             {4, {50, 50}, {2, 2}},
             {2, {34, 33, 33}, {0, 1, 1}},
             {3, {1, 1, 98}, {1, 1, 1}},
             {6, {1, 100}, {1, 5}},
             // Minimum counts of one add up to more than N: laid in type order up to N.
             {2, {1, 1, 1, 50}, {1, 1, 0, 0}},
             {0, {1, 60, 40}, {0, 0, 0}},
             {1, {20, 20, 20, 20, 20}, {0, 1, 0, 0, 0}},
         }) {
        std::vector<int> got = TrainManager::CoachMix(c.N, c.pct);
        EXPECT_EQ(got, c.counts) << "N = " << c.N;
        // The sum is checked separately from the exact counts because the minimum of one coach per
        // type can ask for more places than there are. Four types in a train of 2 must still give
        // 2 coaches at most.
        int total = 0;
        for (int n : got) total += n;
        EXPECT_LE(total, c.N);
    }
}

// A locomotive template with every part the builder keeps or removes.
engine::Object* makeLocomotive(const std::string& name = "Loco", float length = 20.0f) {
    // The tree matters to the tests: the cabin and the interior hang under Body, while the camera
    // angles and the cab controller are direct children of the vehicle. hasChild and childNames
    // look at one level only, so moving a part changes what they find.
    engine::Object* v = makeVehicle(name, length, CoachModel::Engine);
    engine::Object* body = engine::createObject("Body", v);
    engine::createObject("cabin", body);
    engine::Object* inner = engine::createObject("interior", body);
    v->addComponent<InteriorData>()->interior.reset(inner);
    v->addComponent<ExteriorData>()->DataExterior.reset(body);
    v->addComponent<ExteriorSwitch>();
    v->addComponent<WheelData>();
    v->addComponent<SoundData>();
    // These names are looked up as plain strings by the tests on trimming, so a renamed child
    // would make the checks for removed parts pass without testing anything.
    for (const char* child : {"exteriorAngles", "driverAngles", "DrivingController", "trainsoundmanager"})
        engine::createObject(child, v);
    engine::Object* cab = engine::createObject("CabController", v);
    auto* controller = cab->addComponent<CabController>();
    // Two items of different categories let a test tell apart the lamp the builder saves from the
    // one it drops together with the cab.
    for (auto [category, lampName] : {std::pair{CabItemCategory::headLight, "Headlight"},
                                      std::pair{CabItemCategory::cabLight, "CabLamp"}}) {
        // The lamp sits two levels below the vehicle, under its switch and the CabController. A
        // lamp later found directly under the locomotive must therefore have been moved there by
        // the builder.
        engine::Object* item = engine::createObject(std::string(lampName) + "Switch", cab);
        auto* cabObject = item->addComponent<CabObject>();
        cabObject->_itemCategory = category;
        engine::Object* lamp = engine::createObject(lampName, item);
        // Lamps start switched off, so an active headlight after a build shows that the builder
        // lit it.
        lamp->setActive(false);
        cabObject->cabComponent.reset(lamp->addComponent<CabComponent>());
        controller->cabObjects.emplace_back(cabObject);
    }
    return v;
}

// A coach template: an interior (with camera angles when asked), exterior angles and load points.
engine::Object* makeCoach(const std::string& name, float length, CoachModel kind, bool passengerAngles,
                          engine::Object* parent) {
    engine::Object* v = makeVehicle(name, length, kind, parent);
    engine::Object* inner = engine::createObject("interior", v);
    // The camera angles inside the interior decide whether a coach may keep that interior, so this
    // flag selects the branch of the interior rule under test.
    if (passengerAngles) engine::createObject("passengerAngles", inner);
    v->addComponent<InteriorData>()->interior.reset(inner);
    v->addComponent<ExteriorData>();
    v->addComponent<WheelData>();
    engine::createObject("exteriorAngles", v);
    // Two load points of the same name let the payload test show that only the first one is
    // filled.
    engine::createObject("LoadPoint", v);
    engine::createObject("LoadPoint", v);
    return v;
}

// Builds a coach set with one Passenger template per entry of passengerAngles, named Coach1,
// Coach2 and so on. The percentages go by the order of these templates, so both lists should have
// the same length.
engine::Object* makeSet(const std::vector<bool>& passengerAngles, const std::vector<int>& pct,
                        TrainType type = TrainType::goods) {
    engine::Object* set = engine::createObject("CoachSet");
    auto* config = set->addComponent<TrainConfigurationData>();
    config->percentage = pct;
    config->typeTrain = type;
    for (std::size_t i = 0; i < passengerAngles.size(); ++i)
        makeCoach("Coach" + std::to_string(i + 1), 18.0f, CoachModel::Passenger, passengerAngles[i], set);
    return set;
}

// Lists the direct children in their order, leaving out those marked as destroyed, so that a part
// the builder has removed is not counted even if it is still attached.
std::vector<std::string> childNames(const engine::Object& o) {
    std::vector<std::string> out;
    for (engine::Object* c : o.children())
        if (!c->isDestroyed()) out.push_back(c->name);
    return out;
}

// A child that is missing and one that is marked as destroyed both count as absent. Grandchildren
// are not searched.
bool hasChild(const engine::Object& o, const std::string& name) {
    engine::Object* c = o.child(name);
    return c && !c->isDestroyed();
}

// Returns the positions in the order of trainPoints, with the locomotive point first, so the
// differences between neighbours are the vehicle lengths.
std::vector<float> laidPositions(const TrainController& train) {
    std::vector<float> out;
    for (TrackItem* p : trainPoints(train)) out.push_back(pointPosition(p));
    return out;
}

// Gives each test a new world on the two-station route. The train manager, the registry and the
// frame loop are all reached through w.
class TrainBuilder : public ::testing::Test {
  protected:
    TrainWorld w{"two_stations.json"};
};

// Walks through one build of a locomotive and three coaches step by step. The order of the checks
// is part of the test: the layout is complete when startRoutine returns, but the train controller
// and the return event come with the next frame.
TEST_F(TrainBuilder, MixableBuildLaysThePointsAndWiresTheTrainOneFrameLater) {
    engine::Object* root = engine::createObject("train");
    engine::Object* loco = makeLocomotive();
    engine::Object* set = makeSet({true, true}, {1, 100}, TrainType::goods);
    engine::Object* power = engine::createObject("EnginePower");
    engine::Object* returned = nullptr;
    // Subscribed before the routine starts, so the test can tell whether the event fires too
    // early; returned stays null until the second step.
    w.trainManager->EnginePointReturnEvent.subscribe([&](engine::Object* p) { returned = p; });

    w.trainManager->startRoutine(w.trainManager->varnelTrainGeneratingOnepoint(
        w.stop("West P1 F"), 3, root, loco, set, power, nullptr, false, false));

    // First step, within the call: vehicles copied, points named, positions and references set.
    ASSERT_EQ(w.trainManager->num_car.size(), 4u);
    // A train of n vehicles needs n + 1 points, since neighbouring vehicles share the point
    // between them: 4 vehicles give 5 points.
    ASSERT_EQ(w.trainManager->train_points.size(), 5u);
    engine::Object* point = w.trainManager->train_points[0].get();
    auto* laid = point->getComponent<TrainManagerPosition>();
    ASSERT_NE(laid, nullptr);
    // The first point lies at 302. The 20 long locomotive puts the next one at 282, and three
    // coaches of 18 give 264, 246 and 228.
    EXPECT_EQ(laid->position, (std::vector<float>{302, 282, 264, 246, 228}));
    std::vector<std::string> pointNames;
    for (const auto& p : w.trainManager->train_points) pointNames.push_back(p->name);
    EXPECT_EQ(pointNames, (std::vector<std::string>{"EnginePoint", "compartment1", "compartment2",
                                                    "compartment3", "compartment4"}));
    EXPECT_EQ(point->getComponent<TrainData>()->TrainPattern.size(), 4u);
    EXPECT_EQ(power->parent(), point);
    EXPECT_NE(point->getComponent<CameraShakeValue>(), nullptr);
    // Vehicle k rests on points k and k + 1, so its rear reference is also the front reference of
    // the vehicle behind it.
    for (std::size_t k = 0; k < 4; ++k) {
        auto* body = w.trainManager->num_car[k]->getComponent<PhysicalPosition>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->reference[0].get(), w.trainManager->train_points[k].get());
        EXPECT_EQ(body->reference[1].get(), w.trainManager->train_points[k + 1].get());
    }
    EXPECT_EQ(TrainManager::last_compart.get(), w.trainManager->num_car[3].get());
    // No controller may exist yet: code that needs the train has to wait for the return event and
    // not just for the engine point.
    EXPECT_EQ(point->getComponent<TrainController>(), nullptr);
    EXPECT_EQ(returned, nullptr);

    // The locomotive template goes at the end of this frame, the coach set after the second step.
    engine::Ref<engine::Object> setRef(set);
    // Runs the second step, which adds the controller to the engine point and then hands that
    // point out through the event.
    w.world.runFrame();
    EXPECT_EQ(returned, point);
    auto* train = point->getComponent<TrainController>();
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->trainType, TrainType::goods);
    EXPECT_EQ(train->direction, Direction::forward);
    std::vector<TrackItem*> points = trainPoints(*train);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0]->trackItemType, TrackItemType::Train);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(points[i]->trackItemType, TrackItemType::Compartment);
    EXPECT_EQ(laidPositions(*train), (std::vector<float>{302, 282, 264, 246, 228}));

    // The further frames let the track items start and the templates be destroyed; the checks
    // below would come too early right after the second step.
    w.world.runFrames(3);
    EXPECT_FALSE(setRef) << "the coach set is destroyed after the second step";
    for (TrackItem* p : points) EXPECT_TRUE(p->isInitialized);
    EXPECT_EQ(w.registry->train_list.size(), 1u);
    EXPECT_NE(train->planner(), nullptr);
    // Starts at 1 because point 0 carries the controller itself; the coach points have to find it
    // through their own lookup.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(points[i]->getTrainController(), train) << "coach point " << i << " knows its train";
    // The shortcuts of each vehicle, filled when the copies started.
    auto& pattern = point->getComponent<TrainData>()->TrainPattern;
    for (const auto& c : pattern) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->lengthData);
        EXPECT_TRUE(c->wheelData);
    }
    EXPECT_EQ(pattern[0]->lengthData->CoachType, CoachModel::Engine);
}

// On a backward stop the train stands behind its locomotive at larger positions, so lengths are
// added: 2598 + 20 = 2618, then 18 for each coach up to 2672.
TEST_F(TrainBuilder, BackwardPlatformLaysTheTrainTowardsLargerPositions) {
    TrainController* train = w.buildSimple("East P1 B", 3);
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->direction, Direction::backward);
    EXPECT_EQ(laidPositions(*train), (std::vector<float>{2598, 2618, 2636, 2654, 2672}));
    for (TrackItem* p : trainPoints(*train))
        EXPECT_EQ(p->getDirection(), static_cast<int>(Direction::backward));
}

// Covers the two trains without coaches. The requested coach count still sizes num_car, while
// TrainPattern holds just the vehicles that were really built.
TEST_F(TrainBuilder, LocomotiveAloneAndDoubleHeaded) {
    // Alone: one vehicle, two points, spare slots left empty.
    TrainController* alone = w.buildMixable(w.stop("West P1 F"), makeLocomotive(), makeSet({true}, {100}), 4,
                                            "alone", false, true);
    // Four coaches are requested, so num_car has 1 + 4 = 5 slots with only slot 0 filled. The last
    // slot is empty, and so is last_compart.
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->object().getComponent<TrainData>()->TrainPattern.size(), 1u);
    EXPECT_EQ(w.trainManager->num_car.size(), 5u);
    EXPECT_TRUE(w.trainManager->num_car[0]);
    for (std::size_t k = 1; k < 5; ++k) EXPECT_FALSE(w.trainManager->num_car[k]);
    EXPECT_FALSE(TrainManager::last_compart);
    ASSERT_EQ(trainPoints(*alone).size(), 2u);
    EXPECT_EQ(trainPoints(*alone)[1]->object().name, "compartment1");

    // Double-headed, locomotives alone: two vehicles of kind Engine; the second without cab parts.
    setScenario(true, 8.0f);
    TrainController* pair =
        w.buildMixable(w.stop("East P1 F"), makeLocomotive(), makeSet({true}, {100}), 2, "pair", true, true);
    // Two locomotives and two unused coach places make 4 slots, while the 2 vehicles built need 3
    // points.
    ASSERT_NE(pair, nullptr);
    auto& pattern = pair->object().getComponent<TrainData>()->TrainPattern;
    ASSERT_EQ(pattern.size(), 2u);
    EXPECT_EQ(pattern[1]->lengthData->CoachType, CoachModel::Engine);
    ASSERT_EQ(trainPoints(*pair).size(), 3u);
    EXPECT_EQ(trainPoints(*pair)[2]->object().name, "compartment2");
    // The second locomotive is hauled like a coach: it loses the parts used for driving and gets a
    // CompartmentSoundManager, which its SoundData must refer to.
    engine::Object& second = pattern[1]->object();
    for (const char* gone : {"DrivingController", "CabController", "trainsoundmanager", "driverAngles"})
        EXPECT_FALSE(hasChild(second, gone)) << gone;
    EXPECT_TRUE(hasChild(second, "exteriorAngles"));
    ASSERT_TRUE(hasChild(second, "CompartmentSoundManager"));
    EXPECT_EQ(second.getComponent<SoundData>()->CompartmentSound.get(),
              second.child("CompartmentSoundManager")->getComponent<CompartmentSoundManager>());
    // The second locomotive is a repeated Engine: its interior goes, the leader keeps its own.
    EXPECT_FALSE(hasChild(*second.child("Body"), "interior"));
    EXPECT_TRUE(hasChild(*pattern[0]->object().child("Body"), "interior"));
    EXPECT_EQ(w.trainManager->num_car.size(), 4u);
    EXPECT_FALSE(TrainManager::last_compart);
}

// The scenario asks for double heading but the call does not, so the slot count grows without a
// second locomotive: 1 + 1 + 2 = 4 slots for 3 vehicles. Code that walks num_car must expect an
// empty slot at the end.
TEST_F(TrainBuilder, ScenarioDoubleHeadingGivesAComputerTrainASpareSlot) {
    setScenario(true, 8.0f);
    TrainController* train = w.buildMixable(w.stop("West P1 F"), makeLocomotive(), makeSet({true}, {100}), 2);
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(w.trainManager->num_car.size(), 4u);
    EXPECT_EQ(train->object().getComponent<TrainData>()->TrainPattern.size(), 3u);
    EXPECT_FALSE(TrainManager::last_compart);
}

// Builds a player's train and a computer-driven one at four hours around the limits of the night.
// Both 6.0 and 20.0 still count as day; 5.99 and 20.01 are night.
TEST(TrainBuilderComputerTrains, LoseCabPartsAndShowHeadlightsOnlyAtNight) {
    struct Case {
        float hour;
        bool headlight;
    };
    for (const Case& c : std::vector<Case>{{5.99f, true}, {6.0f, false}, {20.0f, false}, {20.01f, true}}) {
        // A new world for each hour keeps trains and templates of the previous case out of the
        // name lookups and the registry.
        TrainWorld w("two_stations.json");
        setScenario(false, c.hour);
        // The player's train, built first, keeps all of its parts at any hour.
        TrainController* player =
            w.buildMixable(w.stop("West P1 F"), makeLocomotive(), makeSet({true}, {100}), 1, "trainPlayer");
        ASSERT_NE(player, nullptr);
        engine::Object& playerLoco = player->object().getComponent<TrainData>()->TrainPattern[0]->object();
        for (const char* kept : {"exteriorAngles", "driverAngles", "DrivingController", "CabController"})
            EXPECT_TRUE(hasChild(playerLoco, kept)) << kept;
        EXPECT_NE(playerLoco.getComponent<ExteriorSwitch>(), nullptr);
        // At night its head lights are lit too, hung under the locomotive, and its cab keeps the item.
        EXPECT_EQ(playerLoco.child("Headlight") != nullptr, c.headlight) << c.hour;
        if (engine::Object* lit = playerLoco.child("Headlight")) {
            EXPECT_TRUE(lit->activeSelf());
        }
        // Names the root of the first train as the player before the second build, so that the
        // second train is built while another one belongs to the player.
        Game::player.reset(player->object().parent());

        TrainController* ai =
            w.buildMixable(w.stop("East P1 F"), makeLocomotive(), makeSet({true}, {100}), 1, "ai");
        ASSERT_NE(ai, nullptr);
        auto& pattern = ai->object().getComponent<TrainData>()->TrainPattern;
        engine::Object& loco = pattern[0]->object();
        // An empty list means that both the cabin and the interior are gone from Body.
        EXPECT_EQ(childNames(*loco.child("Body")), std::vector<std::string>{}) << c.hour;
        for (const char* gone : {"exteriorAngles", "driverAngles", "DrivingController", "CabController"})
            EXPECT_FALSE(hasChild(loco, gone)) << gone << " at " << c.hour;
        EXPECT_EQ(loco.getComponent<ExteriorSwitch>(), nullptr);
        EXPECT_EQ(loco.getComponent<ExteriorData>(), nullptr);
        EXPECT_NE(loco.getComponent<WheelData>(), nullptr) << "the locomotive's wheels keep turning";
        // Removing the CabController would take the lamp along, so at night it has to be hung
        // under the locomotive first. By day it disappears with the cab.
        engine::Object* lamp = loco.child("Headlight");
        EXPECT_EQ(lamp != nullptr, c.headlight) << c.hour;
        if (lamp) {
            EXPECT_TRUE(lamp->activeSelf());
        }
        // The cab lamp was built in the same way as the headlight and differs in its category,
        // which shows that the category decides what is kept.
        EXPECT_FALSE(hasChild(loco, "CabLamp")) << "only headlights are saved";
        engine::Object& coach = pattern[1]->object();
        // The coach keeps its load points and gets its coach sound.
        EXPECT_EQ(childNames(coach),
                  (std::vector<std::string>{"LoadPoint", "LoadPoint", "CompartmentSoundManager"}));
        EXPECT_EQ(coach.getComponent<ExteriorData>(), nullptr);
        EXPECT_EQ(coach.getComponent<WheelData>(), nullptr);
        EXPECT_FALSE(pattern[1]->wheelData) << "a removed wheel spinner leaves the shortcut empty";
    }
}

// A locomotive with a Body but nothing inside must not stop the build: the two missing parts are
// logged as warnings and the train is finished.
TEST_F(TrainBuilder, MissingCabinOrInteriorIsLoggedAndSkipped) {
    Game::player.reset(engine::createObject("trainPlayer"));
    engine::Object* loco = makeVehicle("Bare", 20.0f, CoachModel::Engine);
    engine::createObject("Body", loco);
    // The capture has to exist before the build, because the warnings are written while the train
    // is being made.
    engine::LogCapture log;
    TrainController* train = w.buildMixable(w.stop("West P1 F"), loco, makeSet({true}, {100}), 2);
    ASSERT_NE(train, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "has no \"cabin\""));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "has no \"interior\""));
    // One locomotive and two coaches are 3 vehicles, so 4 points show that the whole train was
    // laid.
    EXPECT_EQ(trainPoints(*train).size(), 4u);
}

TEST_F(TrainBuilder, InteriorRuleKeepsOneInteriorPerKind) {
    // Type 0 has no camera angles in its interior; type 1 has them.
    TrainController* train =
        w.buildMixable(w.stop("West P1 F"), makeLocomotive(), makeSet({false, true}, {1, 99}), 3);
    // The shares 1 and 99 over three coaches give one of type 0 and two of type 1, so pattern[1]
    // has no camera angles while pattern[2] and pattern[3] have them.
    ASSERT_NE(train, nullptr);
    auto& pattern = train->object().getComponent<TrainData>()->TrainPattern;
    ASSERT_EQ(pattern.size(), 4u);
    EXPECT_TRUE(hasChild(*pattern[0]->object().child("Body"), "interior"))
        << "the leading locomotive keeps its own";
    EXPECT_FALSE(hasChild(pattern[1]->object(), "interior")) << "no camera angles: the interior goes";
    EXPECT_TRUE(hasChild(pattern[2]->object(), "interior")) << "first of its kind with angles keeps it";
    EXPECT_FALSE(hasChild(pattern[3]->object(), "interior")) << "a repeated kind loses it";
    // Both coach types are of kind Passenger. The one without angles must not use up that kind, or
    // pattern[2] would lose its interior as a repeat; Passenger is therefore listed once, next to
    // Engine.
    EXPECT_EQ(w.trainManager->coachTypes,
              (std::vector<CoachModel>{CoachModel::Engine, CoachModel::Passenger}));
}

TEST_F(TrainBuilder, PayloadGoesUnderTheFirstLoadPointOnly) {
    // The payload has a child of its own, so it is a small tree and not a single object.
    engine::Object* payload = engine::createObject("Timber");
    engine::createObject("Log", payload);
    TrainController* train = w.buildMixable(w.stop("West P1 F"), makeLocomotive(), makeSet({true}, {100}), 2,
                                            "train", false, false, payload);
    ASSERT_NE(train, nullptr);
    auto& pattern = train->object().getComponent<TrainData>()->TrainPattern;
    EXPECT_EQ(pattern[0]->object().child("LoadPoint"), nullptr);
    // Starts behind the locomotive, which has no load point. Both coaches must get their own copy
    // of the payload.
    for (std::size_t k = 1; k < pattern.size(); ++k) {
        std::vector<engine::Object*> points = pattern[k]->object().children();
        std::vector<engine::Object*> loadPoints;
        // Collected by hand in child order because the two load points share a name and a lookup
        // by name could not tell them apart.
        for (engine::Object* c : points)
            if (c->name == "LoadPoint") loadPoints.push_back(c);
        ASSERT_EQ(loadPoints.size(), 2u);
        ASSERT_EQ(loadPoints[0]->childCount(), 1);
        EXPECT_EQ(loadPoints[0]->childAt(0)->name, "Timber");
        EXPECT_EQ(loadPoints[0]->childAt(0)->transform.localPosition, glm::vec3(0.0f));
        EXPECT_EQ(loadPoints[1]->childCount(), 0);
    }
    // The template stood at the top level, so a Timber whose parent is a LoadPoint is one of the
    // copies.
    EXPECT_EQ(engine::Object::find("Timber")->parent()->name, "LoadPoint") << "the template is gone";
}

// Covers the second builder, where the set itself holds the whole train, the leading vehicle
// included, and no separate locomotive is passed in. Its six vehicles are laid in the order of the
// set.
TEST_F(TrainBuilder, IntegralSetOfSixVehicles) {
    Game::player.reset(engine::createObject("trainPlayer"));
    engine::Object* set = engine::createObject("RegionalSet");
    set->addComponent<TrainConfigurationData>()->percentage = {0, 0, 0, 0, 0, 0};
    // The leader is 22 long and the others 20, so a builder that used one length for the whole
    // train would fail the position check.
    engine::Object* lead = makeLocomotive("Car1", 22.0f);
    lead->setParent(set);
    for (int i = 2; i <= 6; ++i)
        makeCoach("Car" + std::to_string(i), 20.0f,
                  i == 6 ? CoachModel::EngineReverse : CoachModel::Passenger, true, set);
    engine::Object* root = engine::createObject("regional");
    engine::Object* returned = nullptr;
    w.trainManager->EnginePointReturnEvent.subscribe([&](engine::Object* p) { returned = p; });
    w.trainManager->startRoutine(
        w.trainManager->varnelTrainGeneratingOnpoint(w.stop("West P1 F"), 6, root, set, nullptr, nullptr));
    EXPECT_TRUE(w.trainManager->total_car.empty()) << "the integral builder keeps its own points";
    // Enough frames for the second step, which returns the engine point, and for the removal of
    // the set checked at the end.
    w.world.runFrames(4);
    ASSERT_NE(returned, nullptr);
    auto* train = returned->getComponent<TrainController>();
    std::vector<TrackItem*> points = trainPoints(*train);
    ASSERT_EQ(points.size(), 7u);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(points[i]->object().name, "compartment" + std::to_string(i));
    // 302 - 22 = 280 behind the leader, then steps of 20 down to 180: seven points for six
    // vehicles.
    EXPECT_EQ(laidPositions(*train), (std::vector<float>{302, 280, 260, 240, 220, 200, 180}));
    EXPECT_EQ(train->trainType, TrainType::passenger);
    // All six slots are filled here, so last_compart is the vehicle in the last one.
    EXPECT_EQ(TrainManager::last_compart.get(), w.trainManager->num_car[5].get());

    auto& pattern = returned->getComponent<TrainData>()->TrainPattern;
    ASSERT_EQ(pattern.size(), 6u);
    engine::Object& leading = pattern[0]->object();
    // The integral leader keeps its exterior switch through its own trimming; the first further
    // vehicle takes it away, the others lose their own exterior holder.
    EXPECT_EQ(leading.getComponent<ExteriorSwitch>(), nullptr);
    EXPECT_EQ(leading.getComponent<ExteriorData>(), nullptr);
    // The first further vehicle is the exception: its trimming acts on the leader's exterior
    // parts, so its own ExteriorData stays. The loop over the others therefore starts at 2.
    EXPECT_NE(pattern[1]->object().getComponent<ExteriorData>(), nullptr);
    for (std::size_t k = 2; k < 6; ++k) EXPECT_EQ(pattern[k]->object().getComponent<ExteriorData>(), nullptr);
    // Interior, exterior angles and wheels are lost by every vehicle behind the leader, so this
    // loop starts at 1, unlike the one above.
    for (std::size_t k = 1; k < 6; ++k) {
        EXPECT_FALSE(hasChild(pattern[k]->object(), "interior"));
        EXPECT_FALSE(hasChild(pattern[k]->object(), "exteriorAngles"));
        EXPECT_EQ(pattern[k]->object().getComponent<WheelData>(), nullptr);
    }
    EXPECT_FALSE(engine::Object::find("RegionalSet"));
}

}  // namespace
