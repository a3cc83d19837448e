// The auto-hiding bars: the bottom bar hides at the 400th frame without a touch in the bottom eighth
// and slides to its hidden height; a touch in the band keeps it or brings it back; the side bar only
// moves when "gameplay3" is set.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiParts.h"
#include "game/presentation/AutoHide.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace {

class Bars : public ::testing::Test {
  protected:
    testsupport::TempFolder data;
    engine::World world;
    engine::Object* canvas = nullptr;

    void SetUp() override {
        testsupport::resetAllRegistries();
        engine::Paths::setPersistentData(data.path());
        engine::Prefs::reset();
        canvas = uiparts::canvas("canvas", nullptr, 0);
    }
    void TearDown() override { testsupport::resetAllRegistries(); }

    static glm::vec2 at(const engine::Component* c) {
        return c->getComponent<engine::RectTransform>()->anchoredPosition;
    }
    // Holds the mouse button down at `p` for one frame.
    void touch(glm::vec2 p) {
        engine::Input& in = engine::Input::of(world);
        in.setPointer(p);
        in.pointerDown(0);
        world.runFrame();
        in.pointerUp(0);
    }
};

TEST_F(Bars, TheBottomBarHidesAtThe400thIdleFrameAndStopsJustBelowItsHiddenHeight) {
    AutoHide* bar = AutoHide::buildBottomBar(canvas);
    world.runFrames(399);
    EXPECT_FALSE(bar->isSidebarHiding);
    EXPECT_EQ(at(bar).y, -483.0f);
    world.runFrame();
    EXPECT_TRUE(bar->isSidebarHiding);
    world.runFrames(60);
    EXPECT_LE(at(bar).y, -590.0f);
    EXPECT_GT(at(bar).y, -590.0f - AutoHide::kSpeed * autohide::kFixedStep);
    // A touch in the bottom eighth brings it back at once, to its shown height or just above.
    touch({640.0f, 89.0f});
    EXPECT_FALSE(bar->isSidebarHiding);
    world.runFrames(60);
    EXPECT_GE(at(bar).y, -483.0f);
    EXPECT_LT(at(bar).y, -483.0f + AutoHide::kSpeed * autohide::kFixedStep);
}

TEST_F(Bars, OnlyATouchInTheBottomEighthKeepsTheBarShown) {
    struct Case {
        float y;
        bool keptShown;
    };
    // 720 / 8 = 90: the band is below 90.
    for (const Case c : {Case{89.0f, true}, Case{90.0f, false}, Case{600.0f, false}}) {
        SCOPED_TRACE(c.y);
        AutoHide* bar = AutoHide::buildBottomBar(canvas);
        world.runFrames(300);
        touch({640.0f, c.y});
        world.runFrames(150);
        EXPECT_EQ(!bar->isSidebarHiding, c.keptShown);
        bar->object().parent()->destroy();
        world.runFrame();
    }
}

TEST_F(Bars, TheSideBarMovesOnlyWhenGameplay3IsSet) {
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        engine::Prefs::setInt(AutoHideZPX::kPreference, stored);
        engine::Object* column =
            uiparts::rect("column", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {160.0f, 400.0f});
        column->addComponent<AutoHideZPX>();
        world.runFrames(460);
        EXPECT_EQ(column->getComponent<AutoHideZPX>() != nullptr, stored != 0);
        EXPECT_EQ(column->getComponent<engine::RectTransform>()->anchoredPosition.x, stored ? -180.0f : 0.0f);
        if (stored) {
            touch({100.0f, 400.0f});  // the left eighth is below 160
            world.runFrames(30);
            EXPECT_EQ(column->getComponent<engine::RectTransform>()->anchoredPosition.x, 0.0f);
        }
        column->destroy();
        world.runFrame();
    }
}

}  // namespace
