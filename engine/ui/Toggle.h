#pragma once
// An on/off switch, optionally one of a ToggleGroup.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
  public:
    UiEvent<bool> onValueChanged;
    // The check mark: enabled exactly while the toggle is on (when set).
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes. In a group that does not allow switching off, the
    // last toggle that is on stays on; switching one on switches the others of its group off.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    // The player's click: flips the value when interactable; returns whether the click was taken.
    bool click();

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    template <class V>
    void fields(V& v) {
        selectableFields(v);
        v("isOn", isOn_);
        v("group", group_);
        v("graphic", graphic);
    }

  private:
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
