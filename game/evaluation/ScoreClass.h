#pragma once
// One score display of the debriefing: which trip score it shows, the value shown and the value of
// a full scale, its text and its object. The debriefing fills it; it has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"

class ScoreClass : public engine::Component {
    ENGINE_COMPONENT(ScoreClass)
  public:
    ScoreType type = ScoreType::accuracy;
    float scoreValue = 0.0f;
    int maxValue = 100;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Object> scoreParent;

    template <class V>
    void fields(V& v) {
        v("type", type);
        v("scoreValue", scoreValue);
        v("maxValue", maxValue);
        v("scoreText", scoreText);
        v("scoreParent", scoreParent);
    }
};
