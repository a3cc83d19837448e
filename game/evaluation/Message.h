#pragma once
// One slot of the driving messages' table (MessageSystem::kind): the text a card shows, how long it
// stays, the symbol picture and its tint, and whether it is shown at every difficulty.
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

// The symbol picture of a card (an index into MessageSystem::categorySymbols).
ENGINE_ENUM(categories, tutorial = 0, speed = 1, signal = 2, station = 3, trackChange = 4, route = 5, win = 6,
            lose = 7);
ENGINE_ENUM(polarities, positive = 0, negative = 1, neutral = 2);
// The palette entry (MessageSystem::colors) that tints the symbol.
ENGINE_ENUM(color, yellow = 0, red = 1, green = 2, blue = 3, maroon = 4, grey = 5, greener = 6, orange = 7,
            white = 8, lightBlue = 9);
ENGINE_ENUM(priorities, low = 0, medium = 1, high = 2, ultimate = 3, task = 4);
// `skip` messages are shown only at the lowest difficulty; `essential` ones always.
ENGINE_ENUM(content, essential = 0, skip = 1);

inline constexpr int kCategoryCount = 8;
inline constexpr int kPaletteSize = 10;

struct Message {
    std::string phrase;  // the card's text, and what duplicates are recognised by
    std::string key;     // "MS_" and a name
    int duration = 3;    // seconds; 100 for cards that stay until they are taken away
    int position = 0;
    int helpType = 0;
    categories category = categories::station;
    polarities polarity = polarities::neutral;
    ::color color = ::color::blue;
    priorities priority = priorities::low;
    ::content content = ::content::essential;

    template <class V>
    void fields(V& v) {
        v("phrase", phrase);
        v("key", key);
        v("duration", duration);
        v("position", position);
        v("helpType", helpType);
        v("category", category);
        v("polarity", polarity);
        v("color", color);
        v("priority", priority);
        v("content", content);
    }
};
