/*
 * Holds a label's string and look as data only. It measures nothing itself: `layoutText` reads the
 * fields to break, shrink and place the words.
 */
#pragma once
// A text label.
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiTheme.h"

namespace engine {

ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
  public:
    // The theme is read once, here at construction.
    Text() { color = UiTheme::current().text; }

    std::string text;
    std::string font;  // a font name; empty for the front end's default font
    // Multiplied by the layout's pixels per unit; layout treats values below 1 as 1.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;

    template <class V>
    void fields(V& v) {
        graphicFields(v);
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("lineSpacing", lineSpacing);
    }
};

}  // namespace engine
