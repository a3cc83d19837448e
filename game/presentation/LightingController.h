#pragma once
// The drive's lights that follow the time and the weather: the night lights, which come on once
// the hour has passed 19 and stay on for the rest of the drive, and the thunder light with its
// lightning, on only in a thunderstorm.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/scenery/Bound.h"

class LightingController : public engine::Component {
    ENGINE_COMPONENT(LightingController)
  public:
    engine::Ref<engine::Object> nightLight;
    engine::Ref<engine::Object> thunderLight;
    engine::Subscription zoneSubscription;

    // Both lights off; listens for the first zone change.
    void Initialize();
    void TurnOnNightLights();
    // The thunder light on, its lightning running.
    void StartThunder();

    // The first zone change ends the subscription and changes nothing.
    void LightStatus(boundState state);

    bool nightLightsOn() const;

    template <class V>
    void fields(V& v) {
        v("nightLight", nightLight);
        v("thunderLight", thunderLight);
    }
};

// On the night-light object: the scene's lamps glow while the object is active.
class NightLights : public engine::Component {
    ENGINE_COMPONENT(NightLights)
  public:
    void onEnable() override;
    void onDisable() override;

    template <class V>
    void fields(V&) {}
};
