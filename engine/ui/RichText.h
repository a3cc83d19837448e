#pragma once
// The markup of the UI's texts: <b>bold</b>, <i>italic</i>, <size=N>larger or smaller</size> and
// <color=#RRGGBB>coloured</color> (or #RRGGBBAA), nested in any order. Only a tag that is closed
// again in the right order is markup; any other '<' (an unknown tag, a tag never closed, a closing
// tag that closes nothing) is part of the text and shown as typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

struct RichSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the text's own size
    std::optional<Color> color;
};

// The text in spans of one look each, in order; adjacent spans differ in their look.
std::vector<RichSpan> parseRichText(std::string_view text);
// What a player reads: the text without its markup.
std::string plainText(std::string_view text);

}  // namespace engine
