#pragma once
// A drop-down list of options, one of them chosen.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Dropdown : public Selectable {
    ENGINE_COMPONENT(Dropdown)
  public:
    struct OptionData {
        std::string text;
        std::string image;  // a sprite name, may be empty

        bool operator==(const OptionData&) const = default;
        template <class V>
        void fields(V& v) {
            v("text", text);
            v("image", image);
        }
    };

    std::vector<OptionData> options;
    UiEvent<int> onValueChanged;
    // Show the chosen option (when set).
    Ref<Text> captionText;
    Ref<Image> captionImage;

    // The chosen index, within [0, options.size() - 1]; 0 when there are no options.
    int value() const;
    // Raises onValueChanged when the (clamped) index changes; refreshes the caption either way.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // The chosen option's text ("" when there are none).
    std::string selectedText() const;

    void addOptions(const std::vector<std::string>& texts);
    void addOptions(const std::vector<OptionData>& more);
    // Removes every option; the value becomes 0 without notice.
    void clearOptions();
    // Writes the chosen option into the caption text and image.
    void refreshShownValue();
    // The player's choice (front end, tests): sets the value when interactable; returns whether it did.
    bool select(int index);

    void awake() override { refreshShownValue(); }

    template <class V>
    void fields(V& v) {
        selectableFields(v);
        v("options", options);
        v("value", value_);
        v("captionText", captionText);
        v("captionImage", captionImage);
    }

  private:
    int clampIndex(int index) const;
    int value_ = 0;
};

}  // namespace engine
