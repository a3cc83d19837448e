// The camera panel in the headless default drive, worked by its keys once the train runs (every
// view owned): C steps the categories round, each category shows one angle button per view of its
// list and each number key applies its view; in the exterior views [ and ] go from vehicle to
// vehicle; the rear view is chosen by its button. And the pantograph view of the opening raise.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PermitController.h"
#include "game/presentation/AngleClass.h"
#include "game/presentation/CameraController.h"
#include "game/trains/CabController.h"
#include "game/trains/PantoAnim.h"
#include "game/trains/PantographData.h"
#include "game/trains/TrainData.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

TEST(CameraDrive, CategoriesAnglesAndArrowsByTheirKeys) {
    testsupport::ProgramDrive program(false);
    engine::World& world = program.world;
    testsupport::KeyDriver driver(world);
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            return PlayerTrainManager::speed > 15.0f;
        },
        60 * 60 * 5));
    if (PermitController* permits = MainController::permitController.get())
        for (Permit* p : permits->getPermitsByCategory(PermitCategory::Camera))
            p->state = PermitState::purchased;
    CameraController* cameras = CameraController::current();
    ASSERT_NE(cameras, nullptr);
    engine::Input& input = engine::Input::of(world);
    const auto frame = [&] {
        driver.step();
        world.runFrame();
    };
    const auto press = [&](engine::Key key) {
        input.pressKey(key);
        frame();
        input.releaseKey(key);
        frame();
    };

    struct Row {
        CameraCategory category;  // after one more C
        int views;                // of the locomotive in the exterior views
    };
    ASSERT_EQ(cameras->currentCategory, CameraCategory::Driver);
    for (const Row& r : std::vector<Row>{{CameraCategory::Passenger, 1},
                                         {CameraCategory::Exterior, 2},
                                         {CameraCategory::Environment, 3},
                                         {CameraCategory::Driver, 1}}) {
        SCOPED_TRACE(static_cast<int>(r.category));
        press(engine::Key::C);
        ASSERT_EQ(cameras->currentCategory, r.category);
        const auto& list = cameras->anglesOf(r.category, cameras->currentExterior);
        ASSERT_EQ(static_cast<int>(list.size()), r.views);
        EXPECT_EQ(static_cast<int>(cameras->AllAnglesButton.size()), r.views);
        if (r.category == CameraCategory::Exterior) {
            // The number keys press the angle buttons once their set-up has given them a press.
            for (int i = 0; i < 5; ++i) frame();
            for (auto [key, type] : {std::pair{engine::Key::Digit2, CameraPermitType::Side},
                                     std::pair{engine::Key::Digit1, CameraPermitType::Front}}) {
                press(key);
                EXPECT_EQ(cameras->currentallAngle, type);
            }
            ASSERT_GE(cameras->anglesExterior.size(), 2u);
            press(engine::Key::RightBracket);
            EXPECT_EQ(cameras->currentExterior, 1);
            press(engine::Key::LeftBracket);
            EXPECT_EQ(cameras->currentExterior, 0);
        }
        if (r.category == CameraCategory::Environment) {
            // The rear view, the last of them, has its button like the others.
            for (int i = 0; i < 5; ++i) frame();
            ASSERT_EQ(list[2]->angle, CameraPermitType::Reverse);
            const AngleButton* button = cameras->AllAnglesButton[2].get();
            ASSERT_TRUE(button && button->container && button->container->activeInHierarchy());
            EXPECT_EQ(button->name->text, "Reverse Camera");
            press(engine::Key::Digit3);
            EXPECT_EQ(cameras->currentallAngle, CameraPermitType::Reverse);
            EXPECT_EQ(cameras->angleText->text, "REVERSE CAMERA");
        }
    }
}

// Above the lowest graphics quality the camera watches the opening pantograph raise from the
// locomotive's pantograph camera point, and the first category press then takes the Driver view.
namespace {
// The default drive at a graphics quality, driven by its keys up to the opening raise of the
// locomotive's pantograph.
struct RaiseDrive {
    testsupport::ProgramDrive program{false};
    engine::World& world = program.world;
    testsupport::KeyDriver driver{world};
    const PantographData* pantograph = nullptr;
    CameraController* cameras = nullptr;

    void untilTheRaise(int quality) {
        ASSERT_TRUE(program.untilTrainBuilt());
        ASSERT_TRUE(MainController::optionData);
        MainController::optionData->graphicsData = {GraphicsData{}, GraphicsData{}};
        MainController::optionData->graphicsData[0].graphicsButton = quality;
        const TrainData* train = Game::player->getComponent<TrainData>();
        ASSERT_TRUE(train && !train->TrainPattern.empty());
        pantograph = train->TrainPattern[0]->getComponent<PantographData>();
        ASSERT_TRUE(pantograph && pantograph->panto && pantograph->PantoCamera);
        ASSERT_TRUE(world.runUntil(
            [&] {
                driver.step();
                return pantograph->panto->_moving == PantoAnim::Moving::changing;
            },
            60 * 120));
        cameras = CameraController::current();
        ASSERT_NE(cameras, nullptr);
    }
};
}  // namespace

TEST(CameraDrive, ThePantographViewWatchesTheOpeningRaise) {
    RaiseDrive drive;
    drive.untilTheRaise(2);
    if (::testing::Test::HasFatalFailure()) return;
    engine::World& world = drive.world;
    testsupport::KeyDriver& driver = drive.driver;
    const PantographData* pantograph = drive.pantograph;
    CameraController* cameras = drive.cameras;
    EXPECT_EQ(cameras->mainCamera->object().parent(), pantograph->PantoCamera.get());
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            return pantograph->panto->_moving == PantoAnim::Moving::up;
        },
        60 * 10));
    EXPECT_EQ(cameras->mainCamera->object().parent(), pantograph->PantoCamera.get()) << "up, then 1 s";
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            return cameras->currentCategory == CameraCategory::Driver;
        },
        60 * 5));
    EXPECT_NE(cameras->mainCamera->object().parent(), pantograph->PantoCamera.get());
}

// At the lowest graphics quality the raise is not watched and the start platform waits one second,
// not for the raise.
TEST(CameraDrive, AtTheLowestQualityTheStartWaitsOneSecondNotForTheRaise) {
    RaiseDrive drive;
    drive.untilTheRaise(0);
    if (::testing::Test::HasFatalFailure()) return;
    engine::World& world = drive.world;
    testsupport::KeyDriver& driver = drive.driver;
    const PantographData* pantograph = drive.pantograph;
    CameraController* cameras = drive.cameras;
    const double raised = world.time().time;
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            EXPECT_NE(cameras->mainCamera->object().parent(), pantograph->PantoCamera.get());
            return cameras->currentCategory == CameraCategory::Driver;
        },
        60 * 10));
    EXPECT_NEAR(world.time().time - raised, 1.0, 0.05);
    // The raise goes on in the driver's view, which hides the model that carries it; a pause while it
    // is pending hides the cab's canvas, which comes back once the pantograph is up.
    CabController* cab = CabController::current();
    ASSERT_NE(cab, nullptr);
    ASSERT_EQ(pantograph->panto->_moving, PantoAnim::Moving::changing);
    engine::Input& input = engine::Input::of(world);
    for (int i = 0; i < 2; ++i) {
        input.pressKey(engine::Key::Escape);
        world.runFrame();
        input.releaseKey(engine::Key::Escape);
        world.runFrame();
    }
    EXPECT_FALSE(cab->canvasShown());
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            return pantograph->panto->_moving == PantoAnim::Moving::up;
        },
        60 * 10));
    world.runFrame();
    EXPECT_TRUE(cab->canvasShown());
}
