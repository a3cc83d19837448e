#pragma once
// A station scenery entry of a route package: the sets of layer templates the route loader copies
// into the station's group, and the kind of scenery (for the editor; nothing reads it at run time).
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "game/track/TrackSetDetail.h"

enum class AssetTypeEnum {
    terrains = 0,
    buildings = 1,
    trees = 2,
    props = 3,
    essentials = 4,
    stations = 5,
    vegetations = 6,
    specials = 7,
    people = 8,
    common = 9,
    accessory = 10
};

template <>
struct engine::EnumNames<AssetTypeEnum> {
    static constexpr std::pair<std::string_view, AssetTypeEnum> values[] = {
        {"terrains", AssetTypeEnum::terrains},
        {"buildings", AssetTypeEnum::buildings},
        {"trees", AssetTypeEnum::trees},
        {"props", AssetTypeEnum::props},
        {"essentials", AssetTypeEnum::essentials},
        {"stations", AssetTypeEnum::stations},
        {"vegetations", AssetTypeEnum::vegetations},
        {"specials", AssetTypeEnum::specials},
        {"people", AssetTypeEnum::people},
        {"common", AssetTypeEnum::common},
        {"accessory", AssetTypeEnum::accessory}};
};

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
