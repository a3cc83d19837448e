#pragma once
// A station scenery entry of a route package: the sets of layer templates the route loader copies
// into the station's group, and the kind of scenery (for the editor; nothing reads it at run time).
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"
#include "game/track/TrackSetDetail.h"

ENGINE_ENUM(AssetTypeEnum, terrains = 0, buildings = 1, trees = 2, props = 3, essentials = 4, stations = 5,
            vegetations = 6, specials = 7, people = 8, common = 9, accessory = 10);

class AssetDetail : public engine::Component {
    ENGINE_COMPONENT(AssetDetail)
  public:
    std::vector<TrackSetDetail> assets;  // empty slots (sets without details) allowed
    AssetTypeEnum assetTypeEnum = AssetTypeEnum::stations;

    template <class V>
    void fields(V& v) {
        v("assets", assets);
        v("assetTypeEnum", assetTypeEnum);
    }
};
