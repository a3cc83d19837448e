/*
 * Calls a function object once for each listed component class, passing the class as a template
 * argument and no value. The includes supply the full definitions a caller needs to create them.
 * Shared bases such as Graphic and Selectable are not listed.
 */
#pragma once
// Every component class of the UI toolkit, for registries that create components by type name:
//   engine::forEachUiComponentType([&]<class T>() { registry.add<T>(); });
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// `f` needs a call operator that is a template without parameters. The same object is called
// throughout, so it can gather state. A component class missing from this list is not visited.
template <class F>
void forEachUiComponentType(F&& f) {
    f.template operator()<RectTransform>();
    f.template operator()<Canvas>();
    f.template operator()<CanvasGroup>();
    f.template operator()<CanvasScaler>();
    f.template operator()<Text>();
    f.template operator()<Image>();
    f.template operator()<Button>();
    f.template operator()<Toggle>();
    f.template operator()<ToggleGroup>();
    f.template operator()<Slider>();
    f.template operator()<Dropdown>();
    f.template operator()<HorizontalLayoutGroup>();
    f.template operator()<VerticalLayoutGroup>();
    f.template operator()<GridLayoutGroup>();
    f.template operator()<RectMask>();
}

}  // namespace engine
