// The lever panel: drags and keys move the counters, every write outside a drag moves the value the
// next drag starts from, the clamps, the emergency brake; and the supervisor's border band.
#include "CabFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/evaluation/RunEvaluationHook.h"

namespace {
using cabtest::CabScene;

class DrivingControls : public CabScene {
  protected:
    engine::Input& input() { return engine::Input::of(world); }
    glm::vec2 centreOf(engine::Object* o) {
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                  static_cast<float>(engine::Screen::height())};
        return engine::RectTransform::screenRectOf(*o, screen).center();
    }
    // One frame of lever input: what was fed is seen, then the frame's edges are cleared.
    void step() {
        controls->MyUpdate();
        world.runFrame();
    }
    void SetUp() override {
        CabScene::SetUp();
        PlayerTrainManager::Accelsimple = 1;
        controls->container->setActive(true);
        controls->brakeHandle->setActive(true);  // manual braking shows the brake lever
        controls->accLeverFactor = controls->brakingFactor = 200.0f;
    }
};

TEST_F(DrivingControls, DragsAndKeysMoveTheCountersAndTheNextDragStartsWhereTheyLeftThem) {
    const float width = static_cast<float>(engine::Screen::width());
    step();
    EXPECT_EQ(controls->brakeCounter, 1.0f) << "the first shown frame clamps the brake to 1";
    // A drag up by a tenth of the screen width adds a tenth of the factor.
    const glm::vec2 at = centreOf(controls->accCollider.get());
    input().setPointer(at);
    input().pointerDown();
    step();
    input().setPointer(at + glm::vec2(0.0f, width / 10.0f));
    step();
    EXPECT_NEAR(controls->accCounter, 20.0f, 1e-3f);
    EXPECT_NEAR(controls->accCounterTranslation, 0.2f, 1e-5f);
    input().pointerUp();
    step();
    // W held for a second: 50 counts more.
    input().pressKey(engine::Key::W);
    for (int i = 0; i < 60; ++i) step();
    input().releaseKey(engine::Key::W);
    step();
    EXPECT_NEAR(controls->accCounter, 70.0f, 0.5f);
    // A new drag starts from there, not from the value the last drag left.
    const float before = controls->accCounter;
    input().setPointer(at);
    input().pointerDown();
    step();
    input().setPointer(at + glm::vec2(0.0f, width / 20.0f));
    step();
    EXPECT_NEAR(controls->accCounter, before + 10.0f, 1e-3f);
    // Dragging far beyond the top clamps, and the drag after starts from 100.
    input().setPointer(at + glm::vec2(0.0f, width));
    step();
    EXPECT_EQ(controls->accCounter, 100.0f);
    input().pointerUp();
    step();
    input().setPointer(at);
    input().pointerDown();
    step();
    input().setPointer(at - glm::vec2(0.0f, width / 10.0f));
    step();
    EXPECT_NEAR(controls->accCounter, 80.0f, 1e-3f);
    input().pointerUp();
    step();
    // A touch off the levers moves nothing.
    input().setPointer({10.0f, 10.0f});
    input().pointerDown();
    step();
    input().setPointer({10.0f, 400.0f});
    step();
    EXPECT_NEAR(controls->accCounter, 80.0f, 1e-3f);
    input().pointerUp();
    step();
    // Hidden, the panel takes no input.
    controls->container->setActive(false);
    input().pressKey(engine::Key::S);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(controls->accCounter, 80.0f, 1e-3f);
}

TEST_F(DrivingControls, TheEmergencyBrakeNeedsThrottleAndSpeedAndLeavesTheNextDragAtItsValues) {
    struct Case {
        float speed, throttle;
        bool acts;
    };
    std::vector<int> queued;  // the message slots asked for
    RunEvaluationHook::messageQueue = [&queued](int slot) { queued.push_back(slot); };
    for (const Case& c :
         std::vector<Case>{{10.0f, 30.0f, false}, {10.5f, 0.0f, false}, {10.5f, 30.0f, true}}) {
        SCOPED_TRACE(c.speed);
        queued.clear();
        PlayerTrainManager::speed = c.speed;
        controls->setThrottle(c.throttle);
        controls->setBrake(20.0f);
        input().pressKey(engine::Key::Space);
        step();
        input().releaseKey(engine::Key::Space);
        step();
        EXPECT_EQ(controls->accCounter, c.acts ? 0.0f : c.throttle);
        EXPECT_EQ(controls->brakeCounter, c.acts ? 100.0f : 20.0f);
        EXPECT_EQ(queued, c.acts ? std::vector<int>{12} : std::vector<int>{});
        // The next brake drag starts from 100, not from the 20 before the emergency brake.
        const glm::vec2 at = centreOf(controls->brakeCollider.get());
        input().setPointer(at);
        input().pointerDown();
        step();
        input().setPointer(at - glm::vec2(0.0f, engine::Screen::width() / 20.0f));
        step();
        EXPECT_NEAR(controls->brakeCounter, (c.acts ? 100.0f : 20.0f) - 10.0f, 1e-3f);
        input().pointerUp();
        step();
    }
}

TEST(BorderBandTest, TheBandIsTheOuterStripOfTheScreenByIntegerDivision) {
    struct Case {
        glm::vec2 touch;
        int width, height;
        bool inBand;
    };
    const std::vector<Case> cases = {
        {{960.0f, 360.0f}, 1280, 720, false},  // x = W - W/4 exactly: inside
        {{961.0f, 360.0f}, 1280, 720, true},   // one pixel more
        {{99.5f, 360.0f}, 1001, 720, true},    // W/10 = 100
        {{100.0f, 360.0f}, 1001, 720, false}, {{500.0f, 89.0f}, 1280, 720, true},  // y < H/8 = 90
        {{500.0f, 631.0f}, 1280, 720, true},                                       // y > H - H/8 = 630
        {{500.0f, 630.0f}, 1280, 720, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerTrainManager::inBorderBand(c.touch, c.width, c.height), c.inBand)
            << c.touch.x << "," << c.touch.y;
}

}  // namespace
