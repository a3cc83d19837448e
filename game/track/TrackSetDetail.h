#pragma once
// One set of a station scenery entry's templates: one template per detail layer (0 low to 3 ultra
// high), any of them left empty.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

struct TrackSetDetail {
    // The names of the detail layers, which are also the graphics levels.
    static constexpr const char* kLayerNames[4] = {"LowDetails", "MediumDetails", "HighDetails",
                                                   "UltraHighDetails"};

    std::vector<engine::Ref<engine::Object>> details;

    template <class V>
    void fields(V& v) {
        v("details", details);
    }
};
