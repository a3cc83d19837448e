#pragma once
// One card of the locomotive and coach pages: picture, status mark, motive power and job marks,
// name, speed and weight. Cards are copies of the page's template card.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DriveTrainCard : public engine::Component {
    ENGINE_COMPONENT(DriveTrainCard)

    engine::Ref<engine::Image> trainIcon;
    engine::Ref<engine::Image> statusImage;
    std::vector<engine::Ref<engine::Image>> MotivePower;  // the second one is always hidden
    std::vector<engine::Ref<engine::Image>> JobType;      // passenger, goods, other
    engine::Ref<engine::Button> train;
    engine::Ref<engine::Text> trainName;
    engine::Ref<engine::Text> speed;
    engine::Ref<engine::Text> weight;
    engine::Ref<engine::Object> driverPayLoad;  // an optional payload panel

    template <class V>
    void fields(V& v) {
        v("trainIcon", trainIcon);
        v("statusImage", statusImage);
        v("MotivePower", MotivePower);
        v("JobType", JobType);
        v("train", train);
        v("trainName", trainName);
        v("speed", speed);
        v("weight", weight);
        v("driverPayLoad", driverPayLoad);
    }
};
