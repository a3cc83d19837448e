#pragma once
// One station card of the route pages; also a side-view picture of the confirmation page's
// formation row (only `country` is used there).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class DriveRouteCard : public engine::Component {
    ENGINE_COMPONENT(DriveRouteCard)

    engine::Ref<engine::Button> station;
    engine::Ref<engine::Text> stationName;
    engine::Ref<engine::Image> country;
    engine::Ref<engine::Toggle> Stop;  // not used by the route pages

    template <class V>
    void fields(V& v) {
        v("station", station);
        v("stationName", stationName);
        v("country", country);
        v("Stop", Stop);
    }
};
