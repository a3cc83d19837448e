// The driven parts of the player's locomotive in the headless default drive, worked by their cab
// keys once the train runs: the pantograph (P) lowers and rises again and a press while it moves is
// lost; the wipers (I) sweep one sweep after the other until switched off, finish the sweep under
// way and ignore a press meanwhile; and the camera's categories (C) swap the locomotive's exterior
// and interior models. (The sample stock brings no pantograph or wiper sounds.)
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/presentation/CameraController.h"
#include "game/trains/CabController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/ExteriorData.h"
#include "game/trains/InteriorData.h"
#include "game/trains/PantoAnim.h"
#include "game/trains/PantographData.h"
#include "game/trains/TrainData.h"
#include "game/trains/WiperAnim.h"
#include "game/trains/WiperAnimData.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

class VehicleParts : public testing::Test {
  protected:
    testsupport::ProgramDrive program{false};
    engine::World& world = program.world;

    void SetUp() override {
        testsupport::KeyDriver driver(world);
        ASSERT_TRUE(world.runUntil(
            [&] {
                driver.step();
                CabController* cab = CabController::current();
                return PlayerTrainManager::speed > 15.0f && cab && cab->canvasShown();
            },
            60 * 60 * 5));
        driver.letGo();
        const auto* train = Game::player->getComponent<TrainData>();
        ASSERT_TRUE(train && !train->TrainPattern.empty() && train->TrainPattern[0]);
        locomotive = &train->TrainPattern[0]->object();
    }

    void press(engine::Key key) {
        engine::Input::of(world).pressKey(key);
        world.runFrame();
        engine::Input::of(world).releaseKey(key);
        world.runFrame();
    }

    engine::Object* locomotive = nullptr;
};

}  // namespace

TEST_F(VehicleParts, ThePantographLowersAndRisesByItsKeyAndLosesAPressWhileItMoves) {
    const auto* data = locomotive->getComponent<PantographData>();
    ASSERT_TRUE(data && data->panto);
    PantoAnim& panto = *data->panto;
    ASSERT_TRUE(panto.isPlayers());
    ASSERT_EQ(panto._moving, PantoAnim::Moving::up) << "raised at the start platform";

    press(engine::Key::P);
    EXPECT_EQ(panto._moving, PantoAnim::Moving::changing);
    press(engine::Key::P);  // lost: the pantograph still moves
    ASSERT_TRUE(world.runUntil([&] { return panto._moving != PantoAnim::Moving::changing; }, 60 * 10));
    EXPECT_EQ(panto._moving, PantoAnim::Moving::down) << "the second press did not turn it round";

    press(engine::Key::P);
    ASSERT_EQ(panto._moving, PantoAnim::Moving::changing);
    ASSERT_TRUE(world.runUntil([&] { return panto._moving != PantoAnim::Moving::changing; }, 60 * 10));
    EXPECT_EQ(panto._moving, PantoAnim::Moving::up);
}

TEST_F(VehicleParts, TheWipersSweepUntilSwitchedOffAndFinishTheirSweep) {
    // The wiper's permit bought during the drive: the item bound as dependent now works.
    Permit* permit = MainController::permitController->GetPermit(204);
    ASSERT_NE(permit, nullptr);
    permit->state = PermitState::purchased;
    const auto* data = locomotive->getComponent<WiperAnimData>();
    ASSERT_TRUE(data && !data->_wiperanim.empty());
    std::vector<WiperAnim*> wipers;
    for (const auto& w : data->_wiperanim) {
        ASSERT_TRUE(w);
        wipers.push_back(w.get());
        ASSERT_EQ(w->_moving, WiperAnim::Moving::off);
    }

    press(engine::Key::I);
    world.runFrames(90);
    for (WiperAnim* w : wipers) {
        EXPECT_EQ(w->_moving, WiperAnim::Moving::On);
        EXPECT_GE(w->sweeps, 2) << "one sweep after the other";
    }

    // Off in the middle of a sweep: it finishes; a press meanwhile does nothing.
    ASSERT_TRUE(world.runUntil([&] { return wipers[0]->anima && wipers[0]->anima->isPlaying(); }, 60 * 5));
    press(engine::Key::I);
    const int sweeps = wipers[0]->sweeps;
    EXPECT_EQ(wipers[0]->_moving, WiperAnim::Moving::off);
    ASSERT_TRUE(wipers[0]->anima->isPlaying()) << "the last sweep still runs";
    press(engine::Key::I);
    EXPECT_EQ(wipers[0]->_moving, WiperAnim::Moving::off) << "ignored while the last sweep runs";
    ASSERT_TRUE(world.runUntil([&] { return !wipers[0]->anima->isPlaying(); }, 60 * 10));
    world.runFrames(2);
    EXPECT_EQ(wipers[0]->sweeps, sweeps) << "no sweep after the last";
    EXPECT_EQ(wipers[0]->_moving, WiperAnim::Moving::off);
    // At rest the next press starts it again.
    press(engine::Key::I);
    EXPECT_EQ(wipers[0]->_moving, WiperAnim::Moving::On);
}

TEST_F(VehicleParts, TheCamerasCategoriesSwapTheExteriorAndInteriorModels) {
    const auto* exterior = locomotive->getComponent<ExteriorData>();
    const auto* interior = locomotive->getComponent<InteriorData>();
    ASSERT_TRUE(exterior && exterior->DataExterior && interior && interior->interior);
    CameraController& cameras = *CameraController::current();
    ASSERT_EQ(cameras.currentCategory, CameraCategory::Driver);
    EXPECT_FALSE(exterior->DataExterior->activeSelf()) << "from the cab, the exterior is hidden";
    EXPECT_TRUE(interior->interior->activeSelf());
    for (int i = 0; i < 4 && cameras.currentCategory != CameraCategory::Exterior; ++i) press(engine::Key::C);
    ASSERT_EQ(cameras.currentCategory, CameraCategory::Exterior);
    EXPECT_TRUE(exterior->DataExterior->activeSelf());
    EXPECT_FALSE(interior->interior->activeSelf());
    for (int i = 0; i < 4 && cameras.currentCategory != CameraCategory::Driver; ++i) press(engine::Key::C);
    ASSERT_EQ(cameras.currentCategory, CameraCategory::Driver);
    EXPECT_FALSE(exterior->DataExterior->activeSelf());
    EXPECT_TRUE(interior->interior->activeSelf());
}
