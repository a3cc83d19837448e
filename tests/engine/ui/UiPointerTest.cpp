// The UI's pointer pass, worked through engine::Input as a front end feeds it.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"

using namespace engine;

namespace {
struct UiPointerTest : ::testing::Test {
    World world;
    Input& input = Input::of(world);
    Object* canvas = nullptr;

    UiPointerTest() {
        UiPointer::of(world);
        canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->stretch();
    }

    // An image at the centre `at` (screen pixels of the 1280x720 screen), of this size.
    Object* panel(const char* name, glm::vec2 at, glm::vec2 size, Object* parent = nullptr) {
        Object* o = world.createObject(name, parent ? parent : canvas);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        o->addComponent<Image>();
        return o;
    }
    Button* button(const char* name, glm::vec2 at, int& clicks) {
        auto* b = panel(name, at, {200, 80})->addComponent<Button>();
        b->onClick.subscribe([&clicks] { ++clicks; });
        return b;
    }
    void press(glm::vec2 at) {
        input.setPointer(at);
        input.pointerDown();
        world.runFrame();
    }
    void release(glm::vec2 at) {
        input.setPointer(at);
        input.pointerUp();
        world.runFrame();
    }
    void click(glm::vec2 at) {
        press(at);
        release(at);
    }
};
}  // namespace

TEST_F(UiPointerTest, TheTopmostHitTakesTheClickAndALabelPassesItToItsButton) {
    int under = 0, over = 0;
    button("under", {300, 300}, under);
    Button* top = button("over", {320, 300}, over);
    // A label on the top button, drawn above it, still works the button.
    Object* label = world.createObject("Label", &top->object());
    label->addComponent<RectTransform>()->stretch();
    label->addComponent<Text>()->text = "OK";

    click({320, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    click({210, 300});  // only the lower button is there
    EXPECT_EQ(under, 1);

    // A press on one widget and a release on another is no click.
    press({320, 300});
    release({210, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(UiPointerTest, CoveringGraphicsHiddenCanvasesAndDialogsKeepTheClickFromWhatIsUnder) {
    int clicks = 0;
    button("b", {300, 300}, clicks);

    // A panel drawn above the button covers it, unless it takes no hits.
    Object* cover = panel("cover", {300, 300}, {400, 400});
    click({300, 300});
    EXPECT_EQ(clicks, 0);
    cover->getComponent<Image>()->raycastTarget = false;
    click({300, 300});
    EXPECT_EQ(clicks, 1);
    cover->setActive(false);

    // A screen of its own canvas, disabled: its button takes nothing.
    Object* screen = world.createObject("screen", canvas);
    screen->addComponent<RectTransform>()->stretch();
    auto* screenCanvas = screen->addComponent<Canvas>();
    int onScreen = 0;
    auto* b = button("onScreen", {900, 300}, onScreen);
    b->object().setParent(screen);
    screenCanvas->setEnabled(false);
    click({900, 300});
    EXPECT_EQ(onScreen, 0);
    screenCanvas->setEnabled(true);
    click({900, 300});
    EXPECT_EQ(onScreen, 1);

    // An open dialog takes every press: only its own button works.
    bool pressed = false;
    Dialogs::of(world).show("Title", "Message", "OK", [&] { pressed = true; });
    click({300, 300});
    EXPECT_EQ(clicks, 1);
    const Rect ok = UiPointer::dialogLayout(Rect{0, 0, 1280, 720}).button;
    click(ok.center());
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(Dialogs::of(world).isShowing());
}

TEST_F(UiPointerTest, AToggleFlipsAndAReferenceCanvasScalesToTheScreen) {
    // Laid out on 1920x1080 and shown on the 1280x720 screen: everything at two thirds.
    canvas->addComponent<CanvasScaler>();
    auto* toggle = panel("t", {960, 540}, {300, 150})->addComponent<Toggle>();
    ASSERT_TRUE(toggle->isOn());
    click({640 + 90, 360 + 45});  // inside 2/3 of the half-size
    EXPECT_FALSE(toggle->isOn());
    click({640 + 110, 360});  // beyond 2/3 of 150
    EXPECT_FALSE(toggle->isOn());
    Screen::stateOf(world).width = 1920;
    Screen::stateOf(world).height = 1080;
    click({960 + 140, 540});
    EXPECT_TRUE(toggle->isOn());
}
