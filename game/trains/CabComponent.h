#pragma once
// The light part of a cab item: for a cab light or headlight, its object shown is the lamp lit. Its
// light beams (renderers below it) get the driving scene's beam material when it first wakes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/trains/SwitchData.h"

class CabObject;

class CabComponent : public engine::Component {
    ENGINE_COMPONENT(CabComponent)
  public:
    SwitchData _switchData;
    std::vector<engine::Ref<engine::Object>> _lightbeamObj;

    void awake() override;
    // Shows (Enable) or hides (Disable) the part, for cab lights and headlights only.
    void Enable(CabObject& obj);
    void Disable(CabObject& obj);

    template <class V>
    void fields(V& v) {
        v("_lightbeamObj", _lightbeamObj);
    }
};
