#pragma once
// The UI's pointer pass: once per frame, after late update and before drawing, the primary pointer
// button works the widget trees of the shown root canvases. Every front end (the window, headless
// runs, tests) runs the same pass, so a scripted click does what a mouse click does.
//
// Who takes a press: the open one-button dialog first (nothing under it can be worked), then an open
// drop-down list, then the topmost hit under the pointer. A hit is an interactable Selectable or an
// enabled Graphic with `raycastTarget`, in drawing order (canvases by sort order, each tree depth
// first, later siblings on top). The topmost hit hands the press to the nearest interactable Selectable
// on its object or above it (a button's label passes the press to its button); a hit without one takes
// the press itself, so a panel, a loading screen or a box drawn over widgets covers them. A click is a
// press and a release on the same widget: a button clicks, a toggle flips, a drop-down opens its list;
// a slider follows the pointer while the button is held.
//
// The pass walks the widget trees only in frames where the button goes down or up or drags a slider.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Component;
class Dropdown;
class Object;
class World;

class UiPointer {
  public:
    // The pass of a world, made on first use and hooked into its frame.
    static UiPointer& of(World& world);

    // The pass itself (the hook runs it); `screen` is the size of the screen in pixels.
    void run(World& world, glm::vec2 screen);

    // The widget (or covering graphic) under a point, by the rule above; null over nothing.
    static Component* hitAt(World& world, glm::vec2 point, const Rect& screen);
    // Whether the pointer is over something of the UI (a dialog, an open list or a hit) now.
    bool pointerOverUi(World& world, glm::vec2 screen) const;

    // The widget the button went down on (until it goes up).
    Component* pressed() const { return pressed_.get(); }
    // The drop-down whose list is open.
    Dropdown* openList() const;
    void closeList() { openList_.reset(); }

    // The layout of the one-button dialog on a screen, shared by the pass and the drawing.
    struct DialogLayout {
        Rect box, title, message, button;
    };
    static DialogLayout dialogLayout(const Rect& screen);
    // Row `row` of an open drop-down list, drawn below the drop-down's rectangle.
    static Rect listRow(const Rect& dropdown, int row);
    // The row of the open list under a point; -1 when none.
    int listRowAt(glm::vec2 point, const Rect& screen) const;

  private:
    void attach(World& world);

    World* world_ = nullptr;
    Ref<Component> pressed_;
    Ref<Component> openList_;
    bool dialogPressed_ = false;
};

}  // namespace engine
