#pragma once
// One dot of the career map: the station's name tag (shown at the ends of a path), the dot, the
// ring of a station reached and the line images drawn from this dot (only one dot needs a second).
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

struct CareerMapDot {
    engine::Ref<engine::Object> NameTag;
    engine::Ref<engine::Image> dot;
    engine::Ref<engine::Image> ring;
    std::vector<engine::Ref<engine::Image>> line;

    template <class V>
    void fields(V& v) {
        v("NameTag", NameTag);
        v("dot", dot);
        v("ring", ring);
        v("line", line);
    }
};
