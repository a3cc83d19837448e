/*
 * Turns a frame's mouse state into clicks, slider drags and dropdown choices, from a hook that
 * runs before drawing. `run` asks in a fixed order: an open dialog, a debug panel, an open list,
 * then the widgets on the canvases. A press is remembered in `pressed_`, and the click follows on
 * release if `hitAt` still finds the same component. `openList_` carries an opened dropdown over
 * to later frames.
 */
#include "engine/ui/UiPointer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// The topmost hit under a point, walking in drawing order.
struct HitWalk {
    glm::vec2 point;
    Rect screen;
    // Each later hit replaces the earlier one, so the last drawn wins.
    Component* top = nullptr;

    void object(const Object& o) {
        // Leaves out the children as well.
        if (!Canvas::isShown(o)) return;
        bool measured = false;
        Rect r;
        // Measures the rectangle on first need and at most once per object, however many
        // components ask.
        auto inside = [&] {
            if (!measured) r = RectTransform::screenRectOf(o, screen), measured = true;
            return r.contains(point);
        };
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                // A plain graphic counts as a hit too, so it blocks the widgets drawn beneath it.
                if (g->raycastTarget && inside()) top = g;
            } else if (auto* s = dynamic_cast<Selectable*>(c.get())) {
                if (s->isInteractable() && inside()) top = s;
            }
        }
        for (int i = 0; i < o.childCount(); ++i) object(*o.childAt(i));
    }
};

// The interactable widget on the object or above it that takes a press on `hit`.
Selectable* widgetFor(Component* hit) {
    if (auto* s = dynamic_cast<Selectable*>(hit)) return s;
    // Starts at the hit's own object and climbs, so a press on a label inside a button reaches the
    // button.
    for (const Object* o = &hit->object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isInteractable()) return s;
    return nullptr;
}

Rect screenRect(glm::vec2 size) {
    return Rect{0.0f, 0.0f, size.x, size.y};
}

void slide(Slider& slider, glm::vec2 pointer, const Rect& screen) {
    Rect r = RectTransform::screenRectOf(slider.object(), screen);
    bool vertical =
        slider.direction == SliderDirection::BottomToTop || slider.direction == SliderDirection::TopToBottom;
    bool reversed =
        slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom;
    float f =
        vertical ? (pointer.y - r.y) / std::max(r.height, 1.0f) : (pointer.x - r.x) / std::max(r.width, 1.0f);
    // With a slider from x 100 to 300 and the pointer at 150, the fraction is 0.25, or 0.75 when
    // reversed; on a range of 0 to 10 that is 2.5 or 7.5. Clamping holds the value at the end when
    // the pointer goes past it.
    f = std::clamp(reversed ? 1.0f - f : f, 0.0f, 1.0f);
    slider.slideTo(slider.minValue() + f * (slider.maxValue() - slider.minValue()));
}

}  // namespace

UiPointer& UiPointer::of(World& world) {
    UiPointer& pass = world.service<UiPointer>();
    // Attaches on first use only; a second hook would handle each press twice.
    if (!pass.world_) pass.attach(world);
    return pass;
}

void UiPointer::attach(World& world) {
    world_ = &world;
    // The hook keeps this object and the world by reference, so both must live as long as it can
    // run.
    world.addPreDrawHook([this, &world] {
        const ScreenState& s = Screen::stateOf(world);
        run(world, glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
    });
}

// A list that stops being interactable counts as closed, even though `openList_` still refers to
// it.
Dropdown* UiPointer::openList() const {
    auto* list = dynamic_cast<Dropdown*>(openList_.get());
    return list && list->isInteractable() ? list : nullptr;
}

// Returns the widget that would take the press, else the bare graphic, else null.
Component* UiPointer::hitAt(World& world, glm::vec2 point, const Rect& screen) {
    HitWalk walk{point, screen};
    for (Canvas* canvas : Canvas::drawOrder(world)) walk.object(canvas->object());
    if (!walk.top) return nullptr;
    if (Selectable* s = widgetFor(walk.top)) return s;
    return walk.top;
}

UiPointer::DialogLayout UiPointer::dialogLayout(const Rect& screen) {
    // On a screen of 1000 by 600 the box is 520 by 220 at (240, 190), with the button at (604,
    // 204).
    float w = std::min(screen.width * 0.8f, 520.0f), h = std::min(screen.height * 0.6f, 220.0f);
    DialogLayout d;
    d.box = Rect{screen.x + (screen.width - w) / 2, screen.y + (screen.height - h) / 2, w, h};
    d.title = Rect{d.box.x + 16, d.box.yMax() - 44, d.box.width - 32, 32};
    d.message = Rect{d.box.x + 16, d.box.y + 64, d.box.width - 32, d.box.height - 64 - 52};
    d.button = Rect{d.box.xMax() - 16 - 140, d.box.y + 14, 140, 40};
    return d;
}

Rect UiPointer::listRow(const Rect& dropdown, int row) {
    Rect r = dropdown;
    // Rows hang below the dropdown, as y points up: one 30 high at y 200 has row 0 at 170 and row
    // 1 at 140.
    r.y = dropdown.y - dropdown.height * static_cast<float>(row + 1);
    return r;
}

int UiPointer::listRowAt(glm::vec2 point, const Rect& screen) const {
    Dropdown* list = openList();
    if (!list) return -1;
    Rect at = RectTransform::screenRectOf(list->object(), screen);
    for (int i = 0; i < static_cast<int>(list->options.size()); ++i)
        if (listRow(at, i).contains(point)) return i;
    return -1;
}

bool UiPointer::pointerOverUi(World& world, glm::vec2 size) const {
    if (Dialogs::of(world).isShowing()) return true;
    const Rect screen = screenRect(size);
    const glm::vec2 pointer = Input::of(world).mousePosition();
    // The rows are computed rectangles outside the object tree, so `hitAt` would miss them.
    if (Dropdown* list = openList())
        if (listRowAt(pointer, screen) >= 0 ||
            RectTransform::screenRectOf(list->object(), screen).contains(pointer))
            return true;
    return hitAt(world, pointer, screen) != nullptr;
}

void UiPointer::run(World& world, glm::vec2 size) {
    Input& input = Input::of(world);
    const bool down = input.getMouseButtonDown(0), up = input.getMouseButtonUp(0);
    auto* slider = dynamic_cast<Slider*>(pressed_.get());
    // Apart from a press or release, only a held slider needs work.
    if (!down && !up && !(slider && input.getMouseButton(0))) return;
    const Rect screen = screenRect(size);
    const glm::vec2 pointer = input.mousePosition();

    // The dialog on top: while it is open nothing under it can be worked.
    Dialogs& dialogs = Dialogs::of(world);
    if (dialogs.isShowing()) {
        const Rect button = dialogLayout(screen).button;
        // Press and release must both fall on the button.
        if (down) dialogPressed_ = button.contains(pointer);
        if (up) {
            if (dialogPressed_ && button.contains(pointer)) dialogs.press();
            dialogPressed_ = false;
        }
        // Forgets a press begun before the dialog opened, so it cannot become a click later.
        pressed_.reset();
        return;
    }
    dialogPressed_ = false;

    // A press on a debug panel's control is the panel's.
    if (const ImmediateGui* gui = world.findService<ImmediateGui>(); gui && down && gui->covers(pointer)) {
        pressed_.reset();
        return;
    }

    // An open list: the press picks a row (or nothing) and closes it.
    if (Dropdown* list = openList()) {
        if (down) {
            int row = listRowAt(pointer, screen);
            // Closed before `select` runs; `list` still points to the dropdown.
            openList_.reset();
            pressed_.reset();
            if (row >= 0) list->select(row);
        }
        return;
    }
    // Clears a reference that `openList` no longer accepts.
    openList_.reset();

    if (down) pressed_.reset(hitAt(world, pointer, screen));
    // Looked up again because the press may have changed `pressed_`. The slider jumps to the
    // pointer on the press itself, before any movement.
    slider = dynamic_cast<Slider*>(pressed_.get());
    if (slider && input.getMouseButton(0) && slider->isInteractable()) slide(*slider, pointer, screen);
    if (!up) return;
    Component* p = pressed_.get();
    // Cleared before the click is passed on, so code run by the click finds no press pending.
    pressed_.reset();
    // Releasing over something else cancels the click.
    if (!p || hitAt(world, pointer, screen) != p) return;
    if (auto* b = dynamic_cast<Button*>(p))
        b->click();
    else if (auto* t = dynamic_cast<Toggle*>(p))
        t->click();
    else if (auto* d = dynamic_cast<Dropdown*>(p); d && d->isInteractable())
        openList_.reset(d);
}

}  // namespace engine
