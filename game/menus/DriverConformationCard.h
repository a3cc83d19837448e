#pragma once
// One stop row of a confirmation page: the station's name, "Origin" or "Destination" on the end
// rows, a tick box (ticked: the train stops here) and the arrival and departure clock times.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/CityClass.h"

class DriverConformationCard : public engine::Component {
    ENGINE_COMPONENT(DriverConformationCard)

    engine::Ref<engine::Text> stationName;
    engine::Ref<engine::Text> Info;
    engine::Ref<engine::Toggle> selection;
    engine::Ref<engine::Text> arrivalTime;
    engine::Ref<engine::Text> depatureTime;
    engine::Ref<CityClass> station;

    template <class V>
    void fields(V& v) {
        v("stationName", stationName);
        v("Info", Info);
        v("selection", selection);
        v("arrivalTime", arrivalTime);
        v("depatureTime", depatureTime);
    }

    bool ticked() const { return !selection || selection->isOn(); }
};
