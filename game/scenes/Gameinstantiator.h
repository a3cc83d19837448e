#pragma once
// Lays the driving scene's runtime root, one step per frame: a SignalController on every child of
// the route's "signal" object and the master volume at 0 (silence while the drive loads), the root
// object "GameScene"; the registry of controllers (a copy of "Assets/InputController", at scale
// zero until it is initialised); the Game object (a copy of "Assets/GameScript"); the game clock on
// "GameTimeData". The route loader creates it on the object "GameInstantor".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Gameinstantiator : public engine::Component {
    ENGINE_COMPONENT(Gameinstantiator)
  public:
    engine::Ref<engine::Object> signal;                // the route's "signal"
    std::vector<engine::Ref<engine::Object>> signals;  // its children

    void start() override;
    engine::Routine StartRoutine();

    template <class V>
    void fields(V& v) {
        v("signal", signal);
        v("signals", signals);
    }
};
