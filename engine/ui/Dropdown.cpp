/*
 * Keeps the chosen index within an option list that can change at any time: the index is clamped
 * when set and again when read, and changes made through these methods end by refreshing the
 * caption.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

int Dropdown::clampIndex(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const {
    return clampIndex(value_);
}

void Dropdown::setValue(int index) {
    // Compares clamped indices: with three options a stored 5 reads as 2, so setting 2 stores 2
    // but raises nothing.
    int before = value();
    value_ = clampIndex(index);
    refreshShownValue();
    // Raised last, so handlers already see the new value and caption.
    if (value_ != before) onValueChanged.raise(value_);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshShownValue();
}

std::string Dropdown::selectedText() const {
    if (options.empty()) return {};
    return options[static_cast<std::size_t>(value())].text;
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    const OptionData* chosen = options.empty() ? nullptr : &options[static_cast<std::size_t>(value())];
    if (Text* t = captionText.get()) t->text = chosen ? chosen->text : std::string();
    if (Image* i = captionImage.get()) {
        i->sprite = chosen ? chosen->image : std::string();
        // An option without an image name disables the image component; choosing one that has a
        // name enables it again.
        i->setEnabled(!i->sprite.empty());
    }
}

bool Dropdown::select(int index) {
    if (!isInteractable()) return false;
    setValue(index);
    return true;
}

}  // namespace engine
