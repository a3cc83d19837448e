/*
 * Keeps the list of joined toggles and passes changes on to them. Toggles add and remove
 * themselves; when one goes on it calls `notifyToggleOn`, which switches the rest off through
 * their own setters.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* p = t.get(); p && !p->isDestroyed()) out.push_back(p);
    return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    return !activeToggles().empty();
}

void ToggleGroup::notifyToggleOn(Toggle* toggle, bool notify) {
    // `toggles()` returns a copy, so a listener may add or remove toggles during the loop.
    for (Toggle* t : toggles()) {
        if (t == toggle) continue;
        if (notify)
            t->setIsOn(false);
        else
            t->setIsOnWithoutNotify(false);
    }
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Without this, `Toggle::set` would keep the last one on.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (notify)
            t->setIsOn(false);
        else
            t->setIsOnWithoutNotify(false);
    }
    allowSwitchOff = saved;
}

void ToggleGroup::registerToggle(Toggle* toggle) {
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::unregisterToggle(Toggle* toggle) {
    // Also clears out references that have become empty.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

}  // namespace engine
