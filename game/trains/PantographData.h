#pragma once
// On a vehicle model with a pantograph: the pantograph and the camera point of the pantograph view
// at the start platform.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/trains/PantoAnim.h"

class PantographData : public engine::Component {
    ENGINE_COMPONENT(PantographData)
  public:
    engine::Ref<PantoAnim> panto;
    engine::Ref<engine::Object> PantoCamera;

    template <class V>
    void fields(V& v) {
        v("panto", panto);
        v("PantoCamera", PantoCamera);
    }
};
