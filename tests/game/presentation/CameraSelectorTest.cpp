// The driving camera selector on a train of five vehicles built in code: the angle lists it reads
// from the vehicles, the category round, the angle buttons bound by the camera permits, the exterior
// arrows and the signal camera over signals the locomotive detects one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/HintHook.h"
#include "game/track/TrackItem.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "tests/game/core/PermitFixture.h"
#include "tests/support/Registries.h"

namespace {

using T = CameraPermitType;
using C = CameraCategory;

constexpr int kSeated = 701, kDriver = 702, kFront = 703, kBirdEye = 704, kSignal = 705, kSide = 706,
              kOrbit = 707;

struct CameraSelectorTest : PermitTest {
    std::vector<engine::Object*> vehicles;
    engine::Object* rear = nullptr;  // the last vehicle's rear track point
    GameData* data = nullptr;
    TrainController* train = nullptr;
    CameraController* cameras = nullptr;

    CameraSelectorTest() {
        for (auto [name, id, state] : {std::tuple{"Seated", kSeated, PermitState::purchased},
                                       {"Driver", kDriver, PermitState::purchased},
                                       {"Front", kFront, PermitState::purchased},
                                       {"BirdEye", kBirdEye, PermitState::unlocked},
                                       {"Signal", kSignal, PermitState::purchased},
                                       {"Side", kSide, PermitState::unlocked},
                                       {"Orbit", kOrbit, PermitState::purchased}})
            add(std::string(name) + " Camera", id, 0, state)->permitCategory = PermitCategory::Camera;
        registerPermits();
        data = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData.reset(data);
    }
    ~CameraSelectorTest() override { testsupport::resetAllRegistries(); }

    static void view(engine::World& w, engine::Object* holder, const std::string& name, C category, T type,
                     int id, glm::vec3 at = glm::vec3(0.0f)) {
        engine::Object* o = w.createObject(name, holder);
        o->transform.localPosition = at;
        auto* a = o->addComponent<AngleClass>();
        a->category = category;
        a->angle = type;
        a->Angle_id = id;
    }

    // The player's train of `count` vehicles 20 apart: each with Front and Side outside, the
    // locomotive with its driver's view and an orbit view of its own, every other vehicle with a
    // seat, vehicle 2 with a driver's view and a rear view of its own.
    void makeTrain(int count) {
        engine::Object* player = world.createObject("player");
        Game::player.reset(player);
        train = player->addComponent<TrainController>();
        auto* pattern = player->addComponent<TrainData>();
        for (int i = 0; i < count; ++i) {
            engine::Object* v = world.createObject("vehicle" + std::to_string(i));
            v->transform.localPosition = {0.0f, 0.0f, -20.0f * static_cast<float>(i)};
            pattern->TrainPattern.emplace_back(v->addComponent<CompartmentData>());
            engine::Object* outside = world.createObject("exteriorAngles", v);
            view(world, outside, "Front", C::Exterior, T::Front, kFront, {0, 3, 12});
            view(world, outside, "Side", C::Exterior, T::Side, kSide, {12, 3, 0});
            if (i == 0) {
                view(world, world.createObject("driverAngles", v), "Driver", C::Driver, T::Driver, kDriver);
                view(world, world.createObject("environmentAngles", v), "Orbit", C::Environment, T::Orbit,
                     kOrbit);
                continue;
            }
            engine::Object* seats = world.createObject("passengerAngles", world.createObject("interior", v));
            view(world, seats, "Seat" + std::to_string(i), C::Passenger, T::Seated, kSeated);
            if (i == 2) {
                engine::Object* cab = world.createObject("driverAngles", v);
                view(world, cab, "Cab", C::Driver, T::Cabin, kDriver);
                view(world, cab, "Back", C::Driver, T::Reverse, kDriver);
            }
            vehicles.push_back(v);
        }
        vehicles.insert(vehicles.begin(), &pattern->TrainPattern[0]->object());
        auto* position = vehicles.back()->addComponent<PhysicalPosition>();
        rear = world.createObject("rearPoint");
        rear->transform.localPosition = {0.0f, 0.0f, -20.0f * static_cast<float>(count - 1) - 8.0f};
        position->reference[1] = rear;
        cameras = world.createObject("cameraPanel")->addComponent<CameraController>();
        cameras->Initialize();
    }

    std::vector<T> types(const std::vector<engine::Ref<AngleClass>>& list) const {
        std::vector<T> out;
        for (const auto& a : list) out.push_back(a->angle);
        return out;
    }
    // Presses angle button `i` once its set-up routine has run.
    void pressButton(int i) {
        world.runFrames(10);
        ASSERT_LT(i, static_cast<int>(cameras->AllAnglesButton.size()));
        cameras->AllAnglesButton[i]->button->click();
    }
    AngleClass* applied() const { return cameras->appliedAngle(); }
};

TEST_F(CameraSelectorTest, FiveVehiclesGiveTheirAngleListsAndDefaults) {
    makeTrain(5);
    EXPECT_EQ(types(cameras->anglesDriver), (std::vector<T>{T::Driver, T::Cabin}))
        << "a middle vehicle's rear view is not a driver's view";
    EXPECT_EQ(cameras->anglesPassenger.size(), 3u) << "middle vehicles 1 to 3; the last one is not";
    ASSERT_EQ(cameras->anglesExterior.size(), 5u);
    for (const auto& list : cameras->anglesExterior)
        EXPECT_EQ(types(list), (std::vector<T>{T::Front, T::Side}));
    EXPECT_EQ(types(cameras->anglesEnvironment),
              (std::vector<T>{T::BirdEye, T::Signal, T::Orbit, T::Reverse}));
    EXPECT_EQ(cameras->builtInEnvironmentCount, 2);

    engine::Object& back = cameras->anglesEnvironment.back()->object();
    EXPECT_EQ(back.parent(), vehicles[4]) << "the rear view rides on the last vehicle";
    const glm::vec3 expected = rear->transform.position() + glm::vec3(0.0f, 1.5f, 0.0f);
    EXPECT_NEAR(glm::length(back.transform.position() - expected), 0.0f, 1e-4f);
    cameras->birdeyeview();
    EXPECT_EQ(cameras->anglesEnvironment[0]->object().parent(), vehicles[2]) << "5 / 2 = vehicle 2";

    // The first owned view of each list; Environment owns only the signal view and the orbit.
    EXPECT_EQ(cameras->CategoryCurrentAngle, (std::array<int, 5>{0, 0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(cameras->mainCamera->farClipPlane, 200.0f);
}

TEST_F(CameraSelectorTest, TheCategoryButtonGoesRoundTheCategoriesOfTheTrain) {
    struct Row {
        bool onlyEngine;
        std::vector<C> round;  // after each press, the first one included
    };
    for (const Row& r : {Row{false, {C::Driver, C::Passenger, C::Exterior, C::Environment, C::Driver}},
                         Row{true, {C::Driver, C::Exterior, C::Environment, C::Driver}}}) {
        SCOPED_TRACE(r.onlyEngine);
        testsupport::resetAllRegistries();
        MainController::permitController.reset(controller);
        Game::gameData.reset(data);
        data->is_OnlyEngine = r.onlyEngine;
        makeTrain(r.onlyEngine ? 1 : 5);
        for (C expected : r.round) {
            cameras->CategoryBtnFunc();
            EXPECT_EQ(cameras->currentCategory, expected);
            EXPECT_EQ(cameras->category_text->text, cameraCategoryCaption(expected));
            EXPECT_EQ(cameras->AllAnglesButton.size(), cameras->anglesOf(expected).size());
        }
    }
    // A press while the station's views show gives Driver, and so does the drive's first press.
    cameras->CategoryBtnFunc();
    cameras->currentCategory = C::Station;
    cameras->CategoryBtnFunc();
    EXPECT_EQ(cameras->currentCategory, C::Driver);
}

TEST_F(CameraSelectorTest, AngleButtonsApplyOwnedViewsAndOfferLockedOnes) {
    makeTrain(5);
    std::vector<int> offered;
    CameraController::offerPermit = [&](Permit* p, int, int) { offered.push_back(p ? p->permitId : 0); };
    cameras->CategoryBtnFunc();  // Driver, its two buttons set up
    world.runFrames(10);
    cameras->CategoryBtnFunc();  // Passenger
    cameras->CategoryBtnFunc();  // Exterior, on the locomotive's Front
    ASSERT_EQ(applied()->angle, T::Front);
    // Before its set-up the second button has no press, not the Driver list's second one (whose
    // owned permit would have shown the locked Side view).
    cameras->AllAnglesButton[1]->button->click();
    EXPECT_EQ(applied()->angle, T::Front);
    EXPECT_TRUE(offered.empty());

    struct Step {
        const char* what;
        int button;
        bool buyFirst;
        T view;
        const char* caption;
        std::vector<int> offered, used;
    };
    const Step steps[] = {
        {"locked: the offer, the view and its caption stay", 1, false, T::Front, "FRONT CAMERA", {kSide}, {}},
        {"bought: applied and recorded", 1, true, T::Side, "SIDE CAMERA", {kSide}, {kSide}},
        {"the other view", 0, false, T::Front, "FRONT CAMERA", {kSide}, {kSide, kFront}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.buyFirst) controller->GetPermit(kSide)->state = PermitState::purchased;
        pressButton(s.button);
        EXPECT_EQ(applied()->angle, s.view);
        EXPECT_EQ(cameras->angleText->text, s.caption);
        EXPECT_EQ(offered, s.offered);
        EXPECT_EQ(data->usedPermitGameplay, s.used);
    }
    // Pressing the chosen view again does nothing: the camera stays where the player left it.
    cameras->mainCamera->transform().setPosition({0.0f, 99.0f, 0.0f});
    pressButton(0);
    EXPECT_FLOAT_EQ(cameras->mainCamera->transform().position().y, 99.0f);
    // A round of the categories comes back to the view chosen last.
    pressButton(1);
    for (int i = 0; i < 4; ++i) cameras->CategoryBtnFunc();
    ASSERT_EQ(cameras->currentCategory, C::Exterior);
    EXPECT_EQ(applied()->angle, T::Side);
    EXPECT_EQ(cameras->CategoryCurrentAngle[2], 1);
}

TEST_F(CameraSelectorTest, TheArrowsStopAtTheEndsAndKeepTheLocomotivesButtons) {
    makeTrain(5);
    // Every refresh of the views asks for the camera hint, whether or not the buttons change.
    int asked = 0;
    HintHook::cryForHelp = [&](int type) { asked += type == static_cast<int>(HelpType::Camera) ? 1 : 0; };
    for (int i = 0; i < 3; ++i) cameras->CategoryBtnFunc();
    ASSERT_EQ(cameras->currentCategory, C::Exterior);
    EXPECT_EQ(asked, 3);
    struct Step {
        bool next;
        int vehicle;
        bool refreshed;
    };
    for (const Step& s : {Step{false, 0, false},
                          {true, 1, true},
                          {true, 2, true},
                          {true, 3, true},
                          {true, 4, true},
                          {true, 4, false},
                          {false, 3, true}}) {
        const int before = asked;
        s.next ? cameras->CamNextBtnFunc() : cameras->CamPrevBtnFunc();
        EXPECT_EQ(asked - before, s.refreshed ? 1 : 0);
        EXPECT_EQ(cameras->currentExterior, s.vehicle);
        EXPECT_EQ(applied(), cameras->anglesExterior[s.vehicle][0].get());
        EXPECT_EQ(cameras->TotalCameraAngle[0].get(), cameras->anglesExterior[0][0].get());
    }
}

TEST_F(CameraSelectorTest, TheSignalCameraWaitsAtTheLastSignalUntilTheNextIsNearer) {
    makeTrain(5);
    auto signal = [&](const char* name, float at) {
        auto* s = world.createObject(name)->addComponent<TrackItem>();
        s->track_position = at;
        return s;
    };
    TrackItem* a = signal("A", 100.0f);
    TrackItem* b = signal("B", 300.0f);
    TrackItem* c = signal("C", 600.0f);
    constexpr int kind = static_cast<int>(TrackItemType::Signal);
    engine::Object& view = cameras->anglesEnvironment[1]->object();
    using S = CameraController::SignalAssign;
    struct Pass {
        TrackItem* ahead;  // the signal the locomotive detects, or none
        float position;
        TrackItem* under;  // where the view stands after the pass
        float x;           // its local x (3 high)
        S assign;
    };
    const Pass passes[] = {
        {nullptr, 0.0f, nullptr, 0.0f, S::NoSignalAssigned},  // nothing ahead: it waits
        {a, 10.0f, a, 2.0f, S::SignalAssigned},
        {a, 90.0f, a, 2.0f, S::SignalAssigned},
        {b, 150.0f, a, 4.0f, S::NextSignalFound},  // nearer the one passed
        {b, 199.0f, a, 4.0f, S::NextSignalFound},
        {b, 200.0f, b, 4.0f, S::SignalAssigned},  // as near the next: it jumps
        {c, 440.0f, b, 4.0f, S::NextSignalFound},
        {c, 460.0f, c, 4.0f, S::SignalAssigned},
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.position);
        train->is_item_exist[kind] = p.ahead != nullptr;
        train->track_item[kind] = p.ahead;
        train->current_position = p.position;
        cameras->signalPass();
        EXPECT_EQ(cameras->assign, p.assign);
        if (!p.under) continue;
        EXPECT_EQ(view.parent(), &p.under->object());
        EXPECT_EQ(view.transform.localPosition, glm::vec3(p.x, 3.0f, 0.0f));
    }
    // In the drive the signal view's key starts the routine, one pass every half second.
    for (int i = 0; i < 3; ++i) cameras->CategoryBtnFunc();
    const int before = cameras->signalPasses;
    cameras->CategoryBtnFunc();
    ASSERT_EQ(cameras->currentCategory, C::Environment);
    ASSERT_EQ(applied()->angle, T::Signal);
    world.runFrames(70);
    EXPECT_EQ(cameras->signalPasses - before, 3);
    EXPECT_EQ(view.parent(), &c->object());
    cameras->CategoryBtnFunc();
    world.runFrames(70);
    EXPECT_EQ(cameras->signalPasses - before, 3) << "leaving Environment stops it";
}

}  // namespace
