/*
 * Switches a value on and off, keeps the check mark in step and obeys the group's rule. The
 * setters and `click` end in `set`, which may call the group, which in turn calls the setters of
 * the other toggles. `onEnable` clears the value directly and raises no event.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::awake() {
    showGraphic();
}

void Toggle::onEnable() {
    if (ToggleGroup* g = group_.get()) {
        g->registerToggle(this);
        // Joining a group that already has a toggle on: that one stays on.
        if (isOn_ && g->activeToggles().size() > 1) {
            isOn_ = false;
            showGraphic();
        }
    }
}

void Toggle::onDisable() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
    group_.reset(group);
    if (group && isActiveAndEnabled()) {
        group->registerToggle(this);
        // Unlike in `onEnable`, the newcomer wins here and the others go off.
        if (isOn_) group->notifyToggleOn(this);
    }
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

bool Toggle::click() {
    if (!isInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (inGroup && !on && !g->allowSwitchOff) {
        // The last toggle on in the group stays on.
        bool othersOn = false;
        for (Toggle* t : g->activeToggles()) othersOn = othersOn || t != this;
        if (!othersOn) on = true;
    }
    bool changed = on != isOn_;
    // Stored before the group is told: the others may go off only because `activeToggles` already
    // finds this one on.
    isOn_ = on;
    showGraphic();
    if (inGroup && on) g->notifyToggleOn(this, notify);
    if (changed && notify) onValueChanged.raise(on);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace engine
