#pragma once
// One scenario button of the career map: the locomotive and coach pictures, the stations, the
// distance and the level number of the scenario it shows.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SimulationData;

class CareerButton : public engine::Component {
    ENGINE_COMPONENT(CareerButton)

    engine::Ref<engine::Button> simulationB;
    engine::Ref<engine::Image> trainIcon, coachIcon;
    engine::Ref<engine::Text> station, distance, levelNumber;
    std::shared_ptr<SimulationData> data;

    template <class V>
    void fields(V& v) {
        v("simulationB", simulationB);
        v("trainIcon", trainIcon);
        v("coachIcon", coachIcon);
        v("station", station);
        v("distance", distance);
        v("levelNumber", levelNumber);
    }
};
