#include "game/presentation/AutoHide.h"

#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FeatureManager.h"
#include "game/core/UiParts.h"

ENGINE_REGISTER_COMPONENT(AutoHide)
ENGINE_REGISTER_COMPONENT(AutoHideZPX)

namespace {

// The position a bar slides along: its anchored position when it is laid out on a canvas.
glm::vec2 position(engine::Object& bar) {
    if (const auto* r = bar.getComponent<engine::RectTransform>()) return r->anchoredPosition;
    return glm::vec2(bar.transform.localPosition);
}

void place(engine::Object& bar, glm::vec2 at) {
    if (auto* r = bar.getComponent<engine::RectTransform>()) r->anchoredPosition = at;
    bar.transform.localPosition = glm::vec3(at, bar.transform.localPosition.z);
}

// The primary pointer (a held mouse button or the first touch), when it is down.
bool primaryPointer(glm::vec2& at) {
    const engine::Input& in = engine::Input::instance();
    if (in.touchCount() > 0) {
        at = in.getTouch(0).position;
        return true;
    }
    if (!in.getMouseButton(0)) return false;
    at = in.mousePosition();
    return true;
}

// One frame of a bar's count: a touch in the band restarts it (and shows a hiding bar); every
// kIdleFrames frames without one, a shown bar hides.
template <class Show, class Hide>
void countFrame(int& count, bool hiding, bool inBand, Show show, Hide hide) {
    ++count;
    if (inBand) {
        count = 1;
        if (hiding) show();
    }
    if (count % autohide::kIdleFrames == 0 && !hiding) hide();
}

}  // namespace

// ---------------------------------------------------------------- bottom bar

void AutoHide::Initialize() {
    sidebarcount = 1;
    isSidebarHiding = false;
}

void AutoHide::update() {
    glm::vec2 at{0.0f};
    const bool inBand = primaryPointer(at) && at.y < static_cast<float>(engine::Screen::height() / 8);
    countFrame(
        sidebarcount, isSidebarHiding, inBand,
        [this] { startRoutine(ShowSideBar(), "AutoHide.ShowSideBar"); },
        [this] { startRoutine(HideSideBar(), "AutoHide.HideSideBar"); });
}

engine::Routine AutoHide::HideSideBar() {
    isSidebarHiding = true;
    engine::Object& bar = object();
    while (position(bar).y > down && isSidebarHiding) {
        place(bar, position(bar) - glm::vec2(0.0f, kSpeed * autohide::kFixedStep));
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
}

engine::Routine AutoHide::ShowSideBar() {
    isSidebarHiding = false;
    engine::Object& bar = object();
    while (position(bar).y < up && !isSidebarHiding) {
        place(bar, position(bar) + glm::vec2(0.0f, kSpeed * autohide::kFixedStep));
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
}

AutoHide* AutoHide::buildBottomBar(engine::Object* canvas) {
    // The bar's frame has its origin `up` above the bottom edge, so that the bar stands on the edge
    // when shown and lies wholly below it when hidden; it keeps clear of the camera panel at the left.
    engine::Object* frame =
        uiparts::rect("bottomBarFrame", canvas, {0.5f, 0.0f}, {0.0f, 483.0f}, {0.0f, 0.0f});
    engine::Object* bar =
        uiparts::rect("bottomBar", frame, {0.5f, 0.5f}, {150.0f, -483.0f}, {940.0f, 22.0f}, {0.5f, 0.0f});
    uiparts::image(bar, {0.04f, 0.05f, 0.07f, 0.6f});
    uiparts::text(
        "bottomBarKeys", bar, {0.5f, 0.5f}, {0.0f, 0.0f}, {930.0f, 22.0f},
        "W/S THROTTLE    UP/DOWN BRAKE    F REVERSER    H HORN    C CAMERA    TAB OBJECTIVES    F12 PHOTO",
        12, {0.85f, 0.87f, 0.9f, 1.0f});
    return bar->addComponent<AutoHide>();
}

// ---------------------------------------------------------------- side bar

void AutoHideZPX::reset() {
    sidebar = {};
    sidebarcount = 0;
    isSidebarHiding = false;
}

void AutoHideZPX::start() {
    if (engine::Prefs::getInt(kPreference, 0) == 0) {
        destroy();
        return;
    }
    sidebar = &object();
    isSidebarHiding = false;
    sidebarcount = 1;
}

void AutoHideZPX::update() {
    try {
        glm::vec2 at{0.0f};
        const bool inBand = primaryPointer(at) && at.x < static_cast<float>(engine::Screen::width() / 8);
        countFrame(
            sidebarcount, isSidebarHiding, inBand,
            [this] { startRoutine(ShowSideBar(), "AutoHideZPX.ShowSideBar"); },
            [this] { startRoutine(HideSideBar(), "AutoHideZPX.HideSideBar"); });
    } catch (const std::exception& e) {
        FeatureManager::handleException(std::string("AutoHideZPX.update: ") + e.what());
    }
}

engine::Routine AutoHideZPX::HideSideBar() {
    isSidebarHiding = true;
    while (engine::Object* bar = sidebar.get()) {
        if (!(position(*bar).x > left && isSidebarHiding)) {
            place(*bar, {-180.0f, 0.0f});
            break;
        }
        place(*bar, position(*bar) - glm::vec2(kHideSpeed * autohide::kFixedStep, 0.0f));
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
}

engine::Routine AutoHideZPX::ShowSideBar() {
    isSidebarHiding = false;
    while (engine::Object* bar = sidebar.get()) {
        if (!(position(*bar).x < right && !isSidebarHiding)) {
            place(*bar, {0.0f, 0.0f});
            break;
        }
        place(*bar, position(*bar) + glm::vec2(kShowSpeed * autohide::kFixedStep, 0.0f));
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
}
