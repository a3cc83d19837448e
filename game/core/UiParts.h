#pragma once
// Small helpers for the driving scene's panels that are laid out in code: an object with a rect
// placed by its anchors, an image, a text. Positions and sizes are in screen pixels (1280 x 720 is
// the reference screen), the origin at the bottom-left of the parent rect.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace uiparts {

// A rect of `size` whose pivot sits at `position` relative to the anchor point `anchor` (0..1 of the
// parent on each axis).
inline engine::Object* rect(const std::string& name, engine::Object* parent, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    engine::Object* o = engine::createObject(name, parent);
    auto* r = o->addComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

// A root canvas over the whole screen.
inline engine::Object* canvas(const std::string& name, engine::Object* parent, int sortOrder) {
    engine::Object* o = engine::createObject(name, parent);
    o->addComponent<engine::RectTransform>()->stretch();
    o->addComponent<engine::Canvas>()->sortOrder = sortOrder;
    return o;
}

inline engine::Image* image(engine::Object* o, engine::Color color) {
    auto* i = o->addComponent<engine::Image>();
    i->color = color;
    return i;
}

// A text filling its own rect.
inline engine::Text* text(const std::string& name, engine::Object* parent, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, const std::string& value, int fontSize,
                          engine::Color color,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::Object* o = rect(name, parent, anchor, position, size);
    auto* t = o->addComponent<engine::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

// A button: a rect of its colour with a white caption across it.
inline engine::Button* button(const std::string& name, engine::Object* parent, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, const std::string& caption,
                              engine::Color color, glm::vec2 pivot = {0.5f, 0.5f}, int fontSize = 20) {
    engine::Object* o = rect(name, parent, anchor, position, size, pivot);
    image(o, color);
    text("caption", o, {0.5f, 0.5f}, {0.0f, 0.0f}, size, caption, fontSize, engine::colors::white);
    return o->addComponent<engine::Button>();
}

// Whether a screen point (pixels from the bottom-left) lies on the object's rect and the object is shown.
inline bool hits(const engine::Object& o, glm::vec2 point) {
    if (!engine::Canvas::isShown(o)) return false;
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    return engine::RectTransform::screenRectOf(o, screen).contains(point);
}

// Whether a press that began on the object is still held: a press of the primary button that goes
// down on it starts the hold, letting go ends it.
template <class Input>
bool heldOn(const engine::Object& o, const Input& in, bool wasHeld) {
    if (in.getMouseButtonDown(0)) return hits(o, in.mousePosition());
    return wasHeld && in.getMouseButton(0);
}

}  // namespace uiparts
