#pragma once
// The parts of one vehicle: shortcuts to the other components of the vehicle's root object, looked
// up once when the vehicle copy starts (null for a part the vehicle does not have).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/trains/DoorData.h"
#include "game/trains/SoundData.h"
#include "game/trains/TrainConfigurationData.h"
#include "game/trains/TrainLength.h"
#include "game/trains/WheelData.h"

class CompartmentData : public engine::Component {
    ENGINE_COMPONENT(CompartmentData)
  public:
    engine::Ref<WheelData> wheelData;
    engine::Ref<DoorData> doorData;
    engine::Ref<SoundData> soundData;
    engine::Ref<TrainConfigurationData> trainConfigData;
    engine::Ref<TrainLength> lengthData;

    // Fills the five shortcuts from the components of its own object.
    void start() override;

    template <class V>
    void fields(V& v) {
        v("wheelData", wheelData);
        v("doorData", doorData);
        v("soundData", soundData);
        v("trainConfigData", trainConfigData);
        v("lengthData", lengthData);
    }
};
