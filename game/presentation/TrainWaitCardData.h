#pragma once
// One card of the waiting-train overlay's pool: the train waited for, its destination, a picture of
// its locomotive and its distance to its next station. The overlay fills it; it has no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TrainWaitCardData : public engine::Component {
    ENGINE_COMPONENT(TrainWaitCardData)
  public:
    engine::Ref<engine::Text> train;     // the train's display name, upper case
    engine::Ref<engine::Text> distance;  // its distance to its next station, whole
    engine::Ref<engine::Text> station;   // its destination, upper case
    engine::Ref<engine::Image> trainImage;
    engine::Ref<engine::Image> signalLight;
    engine::Ref<engine::Object> RenderData;  // the train the card describes
    bool isUsed = false;

    template <class V>
    void fields(V& v) {
        v("train", train);
        v("distance", distance);
        v("station", station);
        v("trainImage", trainImage);
        v("signalLight", signalLight);
        v("RenderData", RenderData);
        v("isUsed", isUsed);
    }
};
