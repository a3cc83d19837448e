// A career drive Aldenbrück - Kirchwald played through its keys only: the key driver works the
// levers and the doors; on the way the player steps the camera through its categories (C), picks an
// angle (2), zooms with the wheel, switches the head lights on (J) and presses the locked cab light
// (K), whose permit offer opens in place of the light. The train stops at Kirchwald, the headlight
// objective is met and the desk's head-light switch and the lamps are on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/DriveOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/presentation/CameraController.h"
#include "game/scenes/InputController.h"
#include "game/trains/CabComponent.h"
#include "game/trains/CabController.h"
#include "game/trains/CabObject.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

constexpr const char* kObjectives = R"([
  {"agendaName": "StationStop", "numbericalTarget": 1, "title": "Station stops", "phrase": "Stop at # stations"},
  {"agendaName": "Headlight", "numbericalTarget": 0, "title": "Headlight", "phrase": "Switch the headlight on"}
])";

// The player's own presses on top of the key driver's: one key a frame, pressed and let go.
struct Presses {
    engine::Input& input;
    std::vector<engine::Key> queue;
    engine::Key held = engine::Key::None;

    // The key let go this frame (its press has been seen), or None.
    engine::Key step() {
        if (held != engine::Key::None) {
            const engine::Key seen = held;
            input.releaseKey(held);
            held = engine::Key::None;
            return seen;
        }
        if (!queue.empty()) {
            held = queue.front();
            queue.erase(queue.begin());
            input.pressKey(held);
        }
        return engine::Key::None;
    }
};

}  // namespace

TEST(CabDrive, CameraAndCabKeysOnTheWayToKirchwald) {
    engine::LogCapture log;
    testsupport::ProgramDrive program(false, [](app::DriveOptions& drive) {
        drive.from = 1;
        drive.to = 2;
        drive.career = true;
        EXPECT_EQ(app::readObjectives(kObjectives, drive.objectives), std::nullopt);
    });
    engine::World& world = program.world;
    testsupport::KeyDriver driver(world);
    Presses presses{engine::Input::of(world), {}};
    std::vector<CameraCategory> categories;  // after each C
    bool cabPressed = false, zoomed = false;
    float fieldOfView = 0.0f;
    const bool stopped = world.runUntil(
        [&] {
            driver.step();
            CameraController* cameras = CameraController::current();
            CabController* cab = CabController::current();
            if (presses.step() == engine::Key::C && cameras) categories.push_back(cameras->currentCategory);
            // Once under way with the cab canvas showing: the camera round and the cab keys.
            if (!cabPressed && cab && cab->canvasShown() && PlayerTrainManager::speed > 20.0f && cameras) {
                cabPressed = true;
                presses.queue = {engine::Key::C,      engine::Key::C, engine::Key::C, engine::Key::C,
                                 engine::Key::Digit2, engine::Key::J, engine::Key::K};
            }
            if (cabPressed && !zoomed && presses.queue.empty() && cameras && cameras->mainCamera) {
                zoomed = true;
                fieldOfView = cameras->mainCamera->fieldOfView;
                engine::Input::of(world).scroll(2.0f);
            }
            return StationStopController::stationStoppedCount >= 1 || MainController::endResult == 22;
        },
        60 * 60 * 20);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(cabPressed);

    // The four C presses went round the categories: driver, passenger, exterior and environment.
    ASSERT_EQ(categories.size(), 4u);
    EXPECT_EQ(std::set<CameraCategory>(categories.begin(), categories.end()).size(), 4u);
    EXPECT_TRUE(log.contains("cab: headLight pressed, now on"));
    EXPECT_TRUE(log.contains("cab: cabLight is locked; the offer of Cab Light opens"));
    EXPECT_TRUE(log.contains("objective met: Headlight"));
    CabController* cab = CabController::current();
    ASSERT_NE(cab, nullptr);
    CabObject* head = cab->item(CabItemCategory::headLight);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->_status, CabObject::status::on);
    EXPECT_TRUE(head->cabComponent->object().activeSelf());
    EXPECT_EQ(cab->item(CabItemCategory::cabLight)->_status, CabObject::status::off);
    ASSERT_NE(CameraController::current()->mainCamera.get(), nullptr);
    EXPECT_NE(CameraController::current()->mainCamera->fieldOfView, fieldOfView) << "the wheel zooms";
    EXPECT_GE(Game::gameData->usedPermitGameplay.size(), 1u);
}

// At night the player's head lights start lit, and each lower lamp's beam carries the driving
// scene's see-through beam material, which a frame draws after the opaque world.
TEST(CabDrive, AtNightTheHeadLightBeamsAreDrawnSeeThrough) {
    testsupport::ProgramDrive program(false, [](app::DriveOptions& drive) { drive.hour = 21.0f; });
    engine::World& world = program.world;
    ASSERT_TRUE(world.runUntil(
        [] { return Game::inputController && Game::inputController->everythingInitialised; }, 900));
    CabController* cab = Game::inputController->cabController.get();
    ASSERT_NE(cab, nullptr);
    CabComponent* lamps = nullptr;
    for (const auto& item : cab->cabObjects)
        if (item && item->_itemCategory == CabItemCategory::headLight) lamps = item->cabComponent.get();
    ASSERT_NE(lamps, nullptr);
    EXPECT_TRUE(lamps->object().activeInHierarchy());
    ASSERT_EQ(lamps->_lightbeamObj.size(), 2u);
    const std::shared_ptr<engine::Material> beam = Game::inputController->_lightBeam;
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->shader, "Transparent");
    EXPECT_LT(beam->color().a, 1.0f);
    const engine::RenderFrame frame = engine::RenderFrame::gather(world, {1280, 720});
    for (const auto& ref : lamps->_lightbeamObj) {
        ASSERT_TRUE(ref);
        const auto* renderer = ref->getComponent<engine::Renderer>();
        ASSERT_NE(renderer, nullptr) << ref->name;
        EXPECT_EQ(renderer->sharedMaterial(), beam) << ref->name;
        const auto drawn = std::find_if(frame.items.begin(), frame.items.end(),
                                        [&](const engine::RenderItem& i) { return i.renderer == renderer; });
        ASSERT_NE(drawn, frame.items.end()) << ref->name;
        EXPECT_TRUE(drawn->transparent) << ref->name;
    }
}
