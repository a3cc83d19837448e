#pragma once
// The moving 3D part of a cab item: a switch turns and a button moves at once between its two ends,
// a knob or lever turns smoothly over 101 frames, a hold item does not move. The item's status
// follows the part.
#include <string_view>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumNames.h"
#include "game/trains/SwitchData.h"

class CabObject;

ENGINE_ENUM(CabBehaviour, Switch = 0, hold = 1, button = 2, knob = 3, lever = 4);

class CabControl : public engine::Component {
    ENGINE_COMPONENT(CabControl)
  public:
    static constexpr float kStep = 0.01f;

    CabBehaviour _behaviour = CabBehaviour::Switch;
    SwitchData _switchData;
    LerpData _lerpData;
    engine::Ref<engine::AudioSource> controlsAudio;

    void Enable(CabObject& obj);
    void Disable(CabObject& obj);
    engine::Routine EnableRoutine(engine::Ref<CabObject> obj);
    engine::Routine DisbleRoutine(engine::Ref<CabObject> obj);
    // The lever's rotation for a value on the axes whose end angles differ.
    void leverTo(float value);

    template <class V>
    void fields(V& v) {
        v("_behaviour", _behaviour);
        v("_switchData", _switchData);
        v("_lerpData", _lerpData);
        v("controlsAudio", controlsAudio);
    }

  private:
    void moveTo(CabObject& obj, bool on);
    engine::Routine turn(engine::Ref<CabObject> obj, glm::vec3 from, glm::vec3 to, bool enable);
};
