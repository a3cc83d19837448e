/*
 * Builds the door panel as a tree of UI rectangles and keeps the parts that change later in the
 * panel's fields. Construction runs from the root inwards: container, status band, door button
 * with its two icons, boarding box, and last the sound source on the root. The panel starts with
 * the closed icon showing and the open icon and completion tick hidden. Nothing here updates it
 * afterwards or ties the button to an action.
 */
#include "game/trains/DoorControl.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/core/UiParts.h"

ENGINE_REGISTER_COMPONENT(DoorControl)

namespace {
const engine::Color kPanel{0.08f, 0.09f, 0.11f, 0.88f};
const engine::Color kTrough{0.22f, 0.23f, 0.26f, 1.0f};
const engine::Color kCaption{0.85f, 0.86f, 0.88f, 1.0f};

// A progress bar of the boarding box: a trough holding a fill image that fills from the left.
engine::Image* bar(const std::string& name, engine::Object* box, float x, const std::string& caption,
                   engine::Color fill) {
    engine::Object* o = uiparts::rect(name, box, {0.5f, 0.5f}, {x, 0.0f}, {104.0f, 56.0f});
    uiparts::text("caption", o, {0.5f, 1.0f}, {0.0f, -10.0f}, {104.0f, 20.0f}, caption, 13, kCaption);
    engine::Object* trough = uiparts::rect("trough", o, {0.5f, 0.0f}, {0.0f, 14.0f}, {96.0f, 18.0f});
    uiparts::image(trough, kTrough);
    engine::Object* f = uiparts::rect("fill", trough, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Stretching replaces the zero size given above, so the fill follows its trough.
    f->getComponent<engine::RectTransform>()->stretch();
    engine::Image* image = uiparts::image(f, fill);
    image->fillMethod = engine::FillMethod::Horizontal;
    image->fillOrigin = 0;
    // Callers get the fill image, not the bar; the bar object is two parents up, past the trough.
    return image;
}
}  // namespace

DoorControl* DoorControl::build(engine::Object* parent) {
    engine::Object* root = uiparts::rect("DoorControl", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    root->getComponent<engine::RectTransform>()->stretch();
    auto* panel = root->addComponent<DoorControl>();

    // The whole panel: the door button on the left, the boarding box on the right, the band on top.
    // Above the camera panel along the bottom edge and right of the cab buttons' column.
    engine::Object* c = uiparts::rect("container", root, {0.5f, 0.0f}, {-290.0f, 190.0f}, {380.0f, 132.0f});
    uiparts::image(c, kPanel);
    panel->container = c;
    engine::Object* band = uiparts::rect("statusBand", c, {0.5f, 1.0f}, {0.0f, -4.0f}, {380.0f, 8.0f});
    // This red is only the starting colour; the field lets the door state recolour the band.
    panel->statusBand = uiparts::image(band, {0.93f, 0.109f, 0.109f, 1.0f});

    engine::Object* button = uiparts::rect("DoorB", c, {0.0f, 0.5f}, {66.0f, -4.0f}, {116.0f, 108.0f});
    uiparts::image(button, {0.18f, 0.19f, 0.22f, 1.0f});
    panel->DoorB = button->addComponent<engine::Button>();
    // The icons: a door leaf shut, and the two leaves slid apart.
    engine::Object* shut = uiparts::rect("doorClose", button, {0.5f, 0.5f}, {0.0f, 10.0f}, {60.0f, 60.0f});
    uiparts::image(uiparts::rect("leaf", shut, {0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 56.0f}),
                   {0.75f, 0.77f, 0.8f, 1.0f});
    // Drawn in the panel colour, the narrow seam makes the single leaf read as two.
    uiparts::image(uiparts::rect("seam", shut, {0.5f, 0.5f}, {0.0f, 0.0f}, {2.0f, 56.0f}), kPanel);
    panel->doorClose = shut;
    engine::Object* open = uiparts::rect("doorOpen", button, {0.5f, 0.5f}, {0.0f, 10.0f}, {60.0f, 60.0f});
    // The leaves are 14 wide with centres 44 apart, which leaves an opening of 30.
    uiparts::image(uiparts::rect("left", open, {0.5f, 0.5f}, {-22.0f, 0.0f}, {14.0f, 56.0f}),
                   {0.75f, 0.77f, 0.8f, 1.0f});
    uiparts::image(uiparts::rect("right", open, {0.5f, 0.5f}, {22.0f, 0.0f}, {14.0f, 56.0f}),
                   {0.75f, 0.77f, 0.8f, 1.0f});
    // Both icons sit in the same place on the button, so only one should be active at a time.
    open->setActive(false);
    panel->doorOpen = open;
    panel->doorStatus = uiparts::text("doorStatus", button, {0.5f, 0.0f}, {0.0f, 14.0f}, {116.0f, 20.0f},
                                      "DOORS (O)", 13, kCaption);

    // If positions are rectangle centres, the button spans 8 to 124 of the container's 380 and
    // this box 130 to 374, so widening one means moving the other.
    engine::Object* box = uiparts::rect("statusBox", c, {1.0f, 0.5f}, {-128.0f, -4.0f}, {244.0f, 108.0f});
    uiparts::image(box, {0.13f, 0.14f, 0.17f, 1.0f});
    panel->statusBox = box;
    // Keep this name: the divider has no field of its own and is reached as a child of statusBox.
    engine::Object* divider = uiparts::rect("divider", box, {0.5f, 0.5f}, {0.0f, 0.0f}, {2.0f, 84.0f});
    uiparts::image(divider, {0.5f, 0.52f, 0.56f, 1.0f});
    // The bars are 104 wide and 120 apart, leaving a gap of 16 for the divider.
    panel->detrainProgress = bar("detrainBar", box, -60.0f, "ALIGHTING", {1.0f, 0.62f, 0.2f, 1.0f});
    panel->entrainProgress = bar("entrainBar", box, 60.0f, "BOARDING", {0.35f, 0.75f, 1.0f, 1.0f});
    engine::Object* tick = uiparts::rect("completedTick", box, {0.5f, 0.0f}, {0.0f, 12.0f}, {150.0f, 20.0f});
    uiparts::image(tick, {0.529f, 0.85f, 0.109f, 1.0f});
    uiparts::text("caption", tick, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 20.0f}, "ALL ABOARD", 13,
                  {0.05f, 0.1f, 0.02f, 1.0f});
    // As a child of statusBox, the tick also disappears whenever the box is hidden.
    tick->setActive(false);
    panel->completedTick = tick;

    auto* sound = root->addComponent<engine::AudioSource>();
    sound->clipName = "noise:0.5";
    sound->playOnAwake = false;
    sound->volume = 0.5f;
    panel->doorSoundOpen = sound;
    return panel;
}
