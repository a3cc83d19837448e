#pragma once
// A permit for a station, with its marker on the career map.
#include "engine/core/Ref.h"
#include "game/core/Permit.h"
#include "game/core/PermitTypes.h"

class LocationPermit : public Permit {
    ENGINE_COMPONENT(LocationPermit)

    int cityId = 0;                             // the station it unlocks
    engine::Ref<engine::Component> mapPostion;  // the station's marker on the career map

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("cityId", cityId);
        v("mapPostion", mapPostion);
    }
};
