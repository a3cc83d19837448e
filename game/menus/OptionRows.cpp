/*
 * Finds the label of an option button and paints a row of such buttons. A label is a sibling of
 * its button, so both lookups go through the button's parent.
 */
#include "game/menus/OptionRows.h"

namespace optionrows {

engine::Text* captionOf(const engine::Object& button, int childIndex) {
    const engine::Object* parent = button.parent();
    // Only the upper bound is tested: callers must pass an index of 0 or more.
    if (!parent || childIndex >= parent->childCount()) return nullptr;
    return parent->childAt(childIndex)->getComponent<engine::Text>();
}

engine::Text* captionOf(const engine::Object& button, const std::string& childName) {
    const engine::Object* parent = button.parent();
    const engine::Object* label = parent ? parent->child(childName) : nullptr;
    return label ? label->getComponent<engine::Text>() : nullptr;
}

void recolour(const std::vector<engine::Ref<engine::Button>>& row, int chosen, const engine::Color& sel,
              const engine::Color& unSel,
              const std::function<engine::Text*(const engine::Object&)>& caption) {
    auto paint = [&](const engine::Button& b, const engine::Color& fill, const engine::Color& text) {
        if (auto* image = b.getComponent<engine::Image>()) image->color = fill;
        if (engine::Text* t = caption(b.object())) t->color = text;
    };
    // The whole row is reset first, then the chosen button is painted over it. An index outside
    // the row, such as -1, therefore leaves nothing chosen.
    for (const auto& b : row)
        if (b) paint(*b, unSel, engine::colors::black);
    if (chosen >= 0 && chosen < static_cast<int>(row.size()) && row[static_cast<std::size_t>(chosen)])
        paint(*row[static_cast<std::size_t>(chosen)], sel, engine::colors::white);
}

}  // namespace optionrows
