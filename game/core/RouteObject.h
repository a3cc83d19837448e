#pragma once
// One station scenery group built in the driving scene: the group object and its station id.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

struct RouteObject {
    engine::Ref<engine::Object> routeObjectData;
    int id = 0;

    template <class V>
    void fields(V& v) {
        v("routeObjectData", routeObjectData);
        v("id", id);
    }
};
