#pragma once
// The main object of a route package: the route's shared objects (`common`: the track network and
// the world round it, copied once per drive) and the station scenery entries in build order, which
// the route loader copies near the player's train, layer by layer, as the drive goes on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/track/StationDetails.h"

class StationAssets : public engine::Component {
    ENGINE_COMPONENT(StationAssets)
  public:
    engine::Ref<engine::Object> common;
    std::vector<StationDetails> _stationDetails;

    template <class V>
    void fields(V& v) {
        v("common", common);
        v("_stationDetails", _stationDetails);
    }
};
