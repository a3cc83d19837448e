#pragma once
// One station scenery entry of a route package: a template carrying an AssetDetail, and the
// station-graph id of the station it belongs to (several entries may share a station).
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

struct StationDetails {
    engine::Ref<engine::Object> stationAssetss;
    int stationId = 0;

    template <class V>
    void fields(V& v) {
        v("stationAssetss", stationAssetss);
        v("stationId", stationId);
    }
};
