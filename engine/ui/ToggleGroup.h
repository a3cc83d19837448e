#pragma once
// Makes its toggles a set of which at most one is on (exactly one, unless switching off is allowed).
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup)
  public:
    ToggleGroup() = default;
    // A copy starts with no toggles: the copied toggles join it when they are enabled.
    ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;

    // The enabled toggles of the group, in the order they joined.
    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> activeToggles() const;  // those that are on
    bool anyTogglesOn() const;
    // Turns every other toggle of the group off.
    void notifyToggleOn(Toggle* toggle, bool notify = true);
    void setAllTogglesOff(bool notify = true);

    // Called by Toggle as it is enabled, disabled or moved between groups.
    void registerToggle(Toggle* toggle);
    void unregisterToggle(Toggle* toggle);

    template <class V>
    void fields(V& v) {
        v("allowSwitchOff", allowSwitchOff);
    }

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
