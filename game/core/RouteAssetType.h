#pragma once
// The shared objects of a route's content.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RouteAssetType : public engine::Component {
    ENGINE_COMPONENT(RouteAssetType)

    std::vector<engine::Ref<engine::Object>> AssetTypeData;

    template <class V>
    void fields(V& v) {
        v("AssetTypeData", AssetTypeData);
    }
};
